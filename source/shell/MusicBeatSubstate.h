#pragma once
// The base of the game's sub-states (pause, game over): the same step and
// beat tracking as the screens, with beatHit on every beat passed.
#include <cstdint>

#include "brindlekit/BkSubState.h"

namespace beatwick {

class MusicBeatSubstate : public brindlekit::BkSubState {
 public:
  double lastBeat = 0;
  double lastStep = 0;
  int32_t curStep = 0;
  int32_t curBeat = 0;

  MusicBeatSubstate() : brindlekit::BkSubState(0) {}

  void update(double elapsed) override;
  void updateCurStep();
  void stepHit();
  virtual void beatHit() {}
};

}  // namespace beatwick
