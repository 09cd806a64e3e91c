/*
 * Each update derives the current step from the song position, replays the steps passed since the
 * last update through stepHit, and then settles on the step reached. Only after that do the
 * counter colour, the frame-rate cap and the base class's update run, so beat handlers act before
 * the base update of the same frame. The cap and the rainbow option are read from the save on
 * every update, so a changed setting takes effect without a new screen.
 */
#include "source/shell/MusicBeatState.h"

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkColor.h"
#include "brindlekit/util/BkSave.h"
#include "host/System.h"
#include "runtime/Trace.h"
#include "source/shell/BeatSteps.h"
#include "source/song/Conductor.h"
#include "source/settings/PlayerSettings.h"
#include "source/shell/Main.h"

namespace beatwick {

using brindlekit::BkG;

int32_t MusicBeatState::currentColor = 0;

namespace {
constexpr int32_t kRainbowFrames = 6;
constexpr double kHighestCap = 290;

rt::Dynamic setting(const char* key) {
  if (!BkG::save || !BkG::save->data) return rt::Dynamic();
  return BkG::save->data->get(key);
}
}  // namespace

MusicBeatState::MusicBeatState(rt::Ref<brindlekit::TransitionData> transIn,
                               rt::Ref<brindlekit::TransitionData> transOut)
    : brindlekit::BkUIState(std::move(transIn), std::move(transOut)) {}

void MusicBeatState::create() {
  applyFrameRateCap();
  // The diagnostic names this screen base and its line, whatever file it is in.
  if (transIn && transIn->region) rt::trace("source/MusicBeatState", 33, "reg " + transIn->region->toString());
  brindlekit::BkUIState::create();
}

void MusicBeatState::update(double elapsed) {
  // Must be taken before updateCurStep overwrites curStep, as it is the start of the walk.
  const int32_t oldStep = curStep;
  updateCurStep();
  updateBeat();
  const int32_t reached = curStep;
  BeatSteps::walk(oldStep, reached, [this](int32_t step) {
    // curStep and curBeat are set to the step being replayed, so handlers see that step and not
    // the one finally reached. At step 8, 8 % 4 is 0 and beatHit runs as well; at step 9 only
    // stepHit does.
    curStep = step;
    updateBeat();
    stepHit();
  });
  curStep = reached;
  updateBeat();
  cycleCounterColor();
  applyFrameRateCap();
  brindlekit::BkUIState::update(elapsed);
}

void MusicBeatState::updateCurStep() { curStep = Conductor::stepAt(Conductor::songPosition); }

void MusicBeatState::updateBeat() {
  lastBeat = curStep;
  curBeat = BeatSteps::beatOf(curStep);
}

void MusicBeatState::stepHit() {
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::cycleCounterColor() {
  // skippedFrames climbs from 0 to 6 over six updates and the seventh changes the colour, so the
  // colour moves once every seven updates. The count also grows while the option is off, so the
  // first change after switching it on can come at once.
  if (setting("fpsRain") == rt::Dynamic(true) && skippedFrames >= kRainbowFrames) {
    // Wrapped before use: after the seventh colour the index is 7, one past the end, and returns
    // to 0.
    if (currentColor >= static_cast<int32_t>(kRainbow.size())) currentColor = 0;
    if (Main* root = Main::current()) root->changeFPSColor(brindlekit::BkColor(kRainbow[currentColor]));
    ++currentColor;
    skippedFrames = 0;
  } else {
    ++skippedFrames;
  }
}

void MusicBeatState::applyFrameRateCap() {
  const rt::Dynamic cap = setting("fpsCap");
  Main* root = Main::current();
  if (!cap.isNumber() || !root) return;
  const double value = cap.toFloat();
  // A value above the highest cap, zero or a negative one is ignored, and the cap in force stays.
  if (value > kHighestCap || value <= 0) return;
  // Runs every update, so the setter is called only when the value differs.
  if (root->getFPSCap() != value) root->setFPSCap(value);
}

std::string MusicBeatState::urlToOpen(const std::string& url) {
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
  return "http://" + url;
}

void MusicBeatState::fancyOpenURL(const std::string& url) { host::System::openURL(urlToOpen(url)); }

rt::Ref<Controls> MusicBeatState::get_controls() const {
  return PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
}

}  // namespace beatwick
