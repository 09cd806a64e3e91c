// The registry's dealings with services defined by other engine packages,
// kept next to the includes of their headers.
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/input/BkSwipe.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/input/touch/BkTouchManager.h"
#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/gamepad/id/BkGamepadRawIDs.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/BitmapLogFrontEnd.h"
#include "brindlekit/system/frontEnds/ConsoleFrontEnd.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "brindlekit/system/frontEnds/WatchFrontEnd.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/system/BkSplash.h"
#include "brindlekit/system/scaleModes/RatioScaleMode.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/util/BkDestroyUtil.h"

namespace brindlekit {

// Most of these stay null until initServices; the input managers and plug-ins wait longer, for
// initInputs.
rt::Ref<BkRect> BkG::worldBounds;
rt::Ref<BkSave> BkG::save;
rt::Ref<BkRandom> BkG::random;
rt::Ref<BkKeyboard> BkG::keys;
rt::Ref<InputFrontEnd> BkG::inputs;
rt::Ref<PluginFrontEnd> BkG::plugins;
rt::Ref<BitmapFrontEnd> BkG::bitmap;
rt::Ref<BaseScaleMode> BkG::scaleMode;
rt::Ref<BkMouse> BkG::mouse;
rt::Ref<BkTouchManager> BkG::touches;
rt::Ref<BkGamepadManager> BkG::gamepads;
std::vector<rt::Ref<BkSwipe>> BkG::swipes;
rt::Ref<ConsoleFrontEnd> BkG::console;
rt::Ref<LogFrontEnd> BkG::log;
rt::Ref<BitmapLogFrontEnd> BkG::bitmapLog;
rt::Ref<WatchFrontEnd> BkG::watch;
rt::Ref<DebuggerFrontEnd> BkG::debugger;

namespace {

// Made once: the log keeps the trace function in force when it was made,
// and code may hold on to any of them.
void makeDiagnosticFrontEnds() {
  // Each is tested on its own, so a repeated initStatics keeps the existing objects.
  // shutdownServices does not drop them either.
  if (!BkG::console) BkG::console = rt::make<ConsoleFrontEnd>();
  if (!BkG::log) BkG::log = rt::make<LogFrontEnd>();
  if (!BkG::bitmapLog) BkG::bitmapLog = rt::make<BitmapLogFrontEnd>();
  if (!BkG::watch) BkG::watch = rt::make<WatchFrontEnd>();
  if (!BkG::debugger) BkG::debugger = rt::make<DebuggerFrontEnd>();
}

}  // namespace

void BkG::initServices() {
  makeDiagnosticFrontEnds();
  // An empty rectangle for now; resetWorldBounds gives it its real size once the game size is
  // known.
  worldBounds = BkRect::get(0, 0, 0, 0);
  save = rt::make<BkSave>();
  random = rt::make<BkRandom>();
  keys = nullptr;
  // Starts without the registry's keyboard, mouse, touch and gamepad managers, which initInputs
  // adds when a game is created.
  inputs = rt::make<InputFrontEnd>();
  bitmap = rt::make<BitmapFrontEnd>();
  plugins = nullptr;
  scaleMode = rt::make<RatioScaleMode>(false);
  // A game created without its skip-splash flag shows the engine's splash once.
  BkSplash::install();
  // Managers from an earlier run belonged to the previous input front end, so their references are
  // cleared along with it.
  mouse = nullptr;
  touches = nullptr;
  gamepads = nullptr;
  swipes.clear();
  BkPointer::initStatics();
  BkGamepadInputID::initStatics();
  BkGamepadRawIDs::initStatics();
  BkGamepadManager::initStatics();
}

void BkG::shutdownServices() {
  // Plug-ins exist only after initInputs, so a shutdown without a game finds null here.
  if (plugins) {
    for (auto& plugin : plugins->list) {
      if (plugin) plugin->destroy();
    }
  }
  plugins = nullptr;
  if (inputs) inputs->destroy();
  inputs = nullptr;
  // The registry's own references to the managers are dropped too, so that none is reachable here
  // once the input front end is destroyed.
  keys = nullptr;
  mouse = nullptr;
  touches = nullptr;
  gamepads = nullptr;
  swipes.clear();
  if (bitmap) bitmap->reset();
  bitmap = nullptr;
  // The rectangle came from BkRect::get and is handed back through put, whose result replaces the
  // reference.
  worldBounds = BkDestroyUtil::put(worldBounds);
  // Unbinding without a write: what the game wanted kept, it flushed itself.
  if (save) save->destroy();
  save = nullptr;
  random = nullptr;
  scaleMode = nullptr;
}

void BkG::initInputs() {
  if (inputs) keys = inputs->add(rt::make<BkKeyboard>());
  // The mouse is built on the game's input container, so the game pointer must be set and that
  // container made before this runs. No mouse is registered yet on a first start, so set_mouse
  // simply adds it.
  if (inputs && game) set_mouse(rt::make<BkMouse>(game->_inputContainer));
  if (inputs) touches = inputs->add(rt::make<BkTouchManager>());
  if (inputs) gamepads = inputs->add(rt::make<BkGamepadManager>());
  // The save object has existed since initServices but is bound only now, when a game starts.
  if (save) save->bind(BkSave::ENGINE_NAME);
  plugins = rt::make<PluginFrontEnd>();
}

// The front ends stay registered across a game reset: each is told to clear itself, and no
// reference is dropped or remade.
void BkG::resetServices() {
  if (random) random->resetInitialSeed();
  if (bitmap) bitmap->reset();
  if (inputs) inputs->reset();
  if (sound) sound->destroy(true);
}

void BkG::resetWorldBounds() {
  // Leaves a margin of 10 on every side. A 640 by 480 game gets a rectangle of 660 by 500 starting
  // at -10, -10, so it ends at 650 and 490.
  if (worldBounds) worldBounds->set(-10, -10, width + 20, height + 20);
}

void BkG::resetInputsOnStateSwitch() {
  if (inputs) inputs->onStateSwitch();
}

// Makes pixel-perfect positions the default for objects only when blitting; it reads renderBlit,
// so that flag must be current.
void BkG::applyRenderMethodToObjects() { BkObject::defaultPixelPerfectPosition = renderBlit; }

void BkG::updateInputs() {
  if (inputs) inputs->update();
}

void BkG::inputsFocusLost() {
  if (inputs) inputs->onFocusLost();
}

void BkG::inputsFocusGained() {
  if (inputs) inputs->onFocus();
}

// The parameter hides the static of the same name, so plug-ins receive the time the caller passes.
void BkG::updatePlugins(double elapsed) {
  if (plugins) plugins->update(elapsed);
}

void BkG::drawPlugins() {
  if (plugins) plugins->draw();
}

rt::Ref<BkMouse> BkG::set_mouse(const rt::Ref<BkMouse>& newMouse) {
  // With no input front end or a null argument the current mouse stays, and the result may itself
  // be null.
  if (!inputs || !newMouse) return mouse;
  if (!mouse) return mouse = inputs->add(newMouse);
  // This extra reference keeps the old mouse alive after it has been replaced in the list and in
  // the registry, until destroy has run.
  rt::Ref<BkMouse> old = mouse;
  // The old mouse was not in the list, so the new one is not adopted.
  if (!inputs->replace(rt::Ref<IBkInputManager>(old), newMouse)) return old;
  mouse = newMouse;
  // Destroyed only after the registry points at the new mouse, so code reached from destroy does
  // not find the old one there.
  old->destroy();
  return mouse;
}

void BkG::clearSwipes() { swipes.clear(); }
void BkG::clearGraphicCache() {
  if (bitmap) bitmap->clearCache();
}

const rt::Ref<BaseScaleMode>& BkG::set_scaleMode(const rt::Ref<BaseScaleMode>& mode) {
  scaleMode = mode;
  // Without a stage there is nothing to measure against, so the mode is only stored.
  if (game && game->hasStage()) game->onResize();
  return scaleMode;
}

void BkG::resizeGame(int32_t width, int32_t height) {
  // The parameters hide the registry's width and height, which this function does not change
  // itself; the scale mode decides what to do with the size.
  if (scaleMode) scaleMode->onMeasure(width, height);
}

void BkG::rebuildGraphicTextures() {
  if (bitmap) bitmap->onContext();
}

}  // namespace brindlekit
