/*
 * Gives sub-states their own step tracking, separate from the screen beneath: update replays each
 * step passed, settles on the step reached and then runs the base update.
 */
#include "source/shell/MusicBeatSubstate.h"

#include "source/shell/BeatSteps.h"
#include "source/song/Conductor.h"

namespace beatwick {

void MusicBeatSubstate::updateCurStep() { curStep = Conductor::stepAt(Conductor::songPosition); }

void MusicBeatSubstate::update(double elapsed) {
  const int32_t oldStep = curStep;
  updateCurStep();
  const int32_t reached = curStep;
  BeatSteps::walk(oldStep, reached, [this](int32_t step) {
    curStep = step;
    // Set before stepHit so that a beatHit called from it sees the matching beat.
    curBeat = BeatSteps::beatOf(step);
    stepHit();
  });
  curStep = reached;
  curBeat = BeatSteps::beatOf(reached);
  brindlekit::BkSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
  if (curStep % 4 == 0) beatHit();
}

}  // namespace beatwick
