/*
 * Defines the registry's core statics and the calls that fill, reset and empty them. initStatics
 * sets the start-up values and makes what can exist without a game; init then stores the game and
 * its size, picks the render path and adds the inputs and sound. reset restores the per-game
 * values and shutdown drops the services. State switches and game resets are only noted on the
 * game object here, not carried out. The frame-rate setters turn a rate into step lengths stored
 * on the game, so init must run before them.
 */
#include "brindlekit/BkG.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/BkPreparedImages.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"
#include "display/DeferredFrees.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "runtime/Error.h"

namespace brindlekit {

// The start values here are repeated in initStatics, and some of them again in reset, so a changed
// default has to be changed in each place.
bool BkG::autoPause = true;
bool BkG::fixedTimestep = true;
double BkG::timeScale = 1.0;
int32_t BkG::worldDivisions = 6;
rt::Ref<BkCamera> BkG::camera;
rt::Ref<BkVersion> BkG::VERSION = rt::make<BkVersion>(4, 9, 0);
BkGame* BkG::game = nullptr;
int32_t BkG::updateFramerate = 0;
int32_t BkG::drawFramerate = 0;
// Empty until initRenderMethod has run; renderBlit and renderTile are both false until then.
std::optional<BkRenderMethod> BkG::renderMethod;
bool BkG::renderBlit = false;
bool BkG::renderTile = false;
double BkG::elapsed = 0;
double BkG::maxElapsed = 0.1;
int32_t BkG::width = 0;
int32_t BkG::height = 0;
rt::Ref<VCRFrontEnd> BkG::vcr;
rt::Ref<CameraFrontEnd> BkG::cameras;
int32_t BkG::initialWidth = 0;
int32_t BkG::initialHeight = 0;
double BkG::initialZoom = 0;
rt::Ref<SoundFrontEnd> BkG::sound;
rt::Ref<SignalFrontEnd> BkG::signals;

void BkG::initStatics() {
  registerClasses();
  autoPause = true;
  fixedTimestep = true;
  timeScale = 1.0;
  worldDivisions = 6;
  camera = nullptr;
  VERSION = rt::make<BkVersion>(4, 9, 0);
  game = nullptr;
  updateFramerate = 0;
  drawFramerate = 0;
  renderMethod.reset();
  renderBlit = false;
  renderTile = false;
  elapsed = 0;
  maxElapsed = 0.1;
  width = 0;
  height = 0;
  vcr = nullptr;
  sound = nullptr;
  initialWidth = 0;
  initialHeight = 0;
  initialZoom = 0;
  initServices();
  cameras = rt::make<CameraFrontEnd>();
  // initStatics may run again between tests, so signals left over from an earlier run are
  // destroyed before new ones take their place.
  if (signals) signals->destroy();
  signals = rt::make<SignalFrontEnd>();
}

void BkG::shutdown() {
  if (cameras) {
    for (auto& cam : cameras->list) {
      if (cam) cam->destroy();
    }
  }
  // This static lives outside the registry, so it is cleared separately; otherwise it could still
  // refer to cameras destroyed just above.
  BkCamera::defaultCameras = nullptr;
  camera = nullptr;
  game = nullptr;
  vcr = nullptr;
  cameras = nullptr;
  sound = nullptr;
  if (signals) signals->destroy();
  signals = nullptr;
  shutdownServices();
  BkPreparedImages::shutdown();
  // Comes last so that it also covers anything the destroy calls above may have queued.
  display::DeferredFrees::clear();
}

void BkG::init(BkGame* newGame, int32_t newWidth, int32_t newHeight, double zoom) {
  // Set before everything else: initRenderMethod looks for the stage through this pointer, and
  // initInputs makes the mouse only when it is set.
  game = newGame;
  // A negative size loses its sign, so -640 gives 640.
  width = static_cast<int32_t>(std::abs(static_cast<int64_t>(newWidth)));
  height = static_cast<int32_t>(std::abs(static_cast<int64_t>(newHeight)));
  initRenderMethod();
  initialWidth = width;
  initialHeight = height;
  BkCamera::defaultZoom = zoom;
  initialZoom = zoom;
  initInputs();
  BkAssets::registerFonts();
  vcr = rt::make<VCRFrontEnd>();
  sound = rt::make<SoundFrontEnd>();
}

namespace {

// The stage the game will be shown on: its own once added, else the one the
// display layer's root object is on.
const display::Stage* windowStage() {
  if (BkG::game && BkG::game->stage()) return BkG::game->stage();
  return display::Lib::current ? display::Lib::current->stage() : nullptr;
}

// The comparison is exact and case-sensitive; a context type outside these three selects blitting.
bool drawsThroughGL(const std::string& contextType) {
  return contextType == "opengl" || contextType == "opengles" || contextType == "webgl";
}

}  // namespace

void BkG::initRenderMethod() {
  // Without a stage nothing says otherwise: the display layer's default is GL.
  const display::Stage* stage = windowStage();
  // The test for a missing stage comes first, so contextType is never read through null. No stage
  // or "webgl" gives DRAW_TILES, while "cairo" gives BLITTING.
  renderMethod = !stage || drawsThroughGL(stage->contextType) ? BkRenderMethod::DRAW_TILES : BkRenderMethod::BLITTING;
  renderBlit = renderMethod == BkRenderMethod::BLITTING;
  renderTile = renderMethod == BkRenderMethod::DRAW_TILES;
  // Must follow the assignment of renderBlit, which this call copies into the objects' default.
  applyRenderMethodToObjects();
}

// Leaves the frame rates, render method and initial size alone. The world bounds are computed from
// width and height, so those must already be set.
void BkG::reset() {
  resetServices();
  elapsed = 0;
  timeScale = 1.0;
  maxElapsed = 0.1;
  autoPause = true;
  fixedTimestep = true;
  resetWorldBounds();
  worldDivisions = 6;
}

void BkG::switchState(const rt::Ref<BkState>& nextState) {
  if (!game) return;
  BkState* current = game->_state.get();
  // The current state can refuse by returning false, and the request is then dropped. Without a
  // current state there is nothing to ask.
  if (current && !current->switchTo(nextState)) return;
  // Only one request is held: a second call before the game picks it up replaces the first.
  game->_requestedState = nextState;
}

void BkG::resetState() {
  if (!game || !game->_state) return;
  // Asks for a fresh instance made by the current state itself; that state can still refuse the
  // switch.
  switchState(game->_state->newInstance());
}

void BkG::resetGame() {
  if (game) game->_resetGame = true;
}

namespace {
void requireGame(const char* setter) {
  if (!BkG::game) throw rt::Error(std::string(setter) + ": the game object does not exist yet");
}

void requirePositiveRate(const char* setter, int32_t value) {
  if (value <= 0) {
    throw rt::Error(std::string(setter) + ": a frame rate must be above 0, got " + std::to_string(value));
  }
}
}  // namespace

int32_t BkG::set_updateFramerate(int32_t value) {
  requireGame("BkG.set_updateFramerate");
  requirePositiveRate("BkG.set_updateFramerate", value);
  updateFramerate = value;
  // The floating-point 1000.0 keeps the fraction: a rate of 60 gives about 16.67 ms, or 0.01667 s.
  game->_stepMS = 1000.0 / value;
  game->_stepSeconds = game->_stepMS / 1000.0;
  // The cap must hold at least one whole step. At a rate of 10 the step is 100 ms, so a cap of
  // 32.3 is raised to 100.
  if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  return value;
}

int32_t BkG::set_drawFramerate(int32_t value) {
  requireGame("BkG.set_drawFramerate");
  requirePositiveRate("BkG.set_drawFramerate", value);
  drawFramerate = value;
  // Without a stage the rate is only stored in the registry here.
  if (game->hasStage()) game->setStageFrameRate(drawFramerate);
  // Two drawn frames less one millisecond: at 60 that is about 32.33 ms.
  game->_maxAccumulation = 2000.0 / drawFramerate - 1;
  // The update step is the lower limit again. With 60 draws and 30 updates the step of 33.33 ms
  // exceeds 32.33, so the cap becomes 33.33.
  if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
  return value;
}

BkState* BkG::get_state() { return game ? game->_state.get() : nullptr; }

display::Stage* BkG::get_stage() { return game ? game->stage() : nullptr; }

bool BkG::get_fullscreen() {
  display::Stage* stage = get_stage();
  return stage && (stage->displayState == "fullScreen" || stage->displayState == "fullScreenInteractive");
}

bool BkG::set_fullscreen(bool value) {
  // Returns the requested value even when there is no stage to apply it to.
  if (display::Stage* stage = get_stage()) stage->displayState = value ? "fullScreen" : "normal";
  return value;
}

rt::Ref<display::DisplayObject> BkG::addChildBelowMouse(const rt::Ref<display::DisplayObject>& child,
                                                         int32_t indexModifier) {
  if (!game) throw rt::Error("BkG.addChildBelowMouse: the game object does not exist yet");
  const int32_t children = game->numChildren();
  // Inserting at the container's own index pushes the container up by one, which leaves the child
  // directly below it. With 5 children and the container at 3, modifier 0 gives 3 and modifier 10
  // is clamped from 13 to 5.
  const int32_t container = game->getChildIndex(game->_inputContainer.get());
  // Sum in 64 bits: a large modifier must clamp, not wrap.
  const int64_t index = std::clamp<int64_t>(int64_t{container} + indexModifier, 0, children);
  game->addChildAt(child, static_cast<int>(index));
  return child;
}

rt::Ref<display::DisplayObject> BkG::removeChild(const rt::Ref<display::DisplayObject>& child) {
  // A null child, or one the game does not contain, is left alone and still returned.
  if (game && child && game->contains(child.get())) game->removeChild(child);
  return child;
}


}  // namespace brindlekit
