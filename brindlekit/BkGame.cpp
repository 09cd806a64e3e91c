#include "brindlekit/BkGame.h"

#include <algorithm>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/BkPreparedImages.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"
#include "display/DeferredFrees.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/TextureUploads.h"
#include "display/text/GlyphCache.h"
#include "display/events/Event.h"
#include "display/Sprite.h"
#include "host/Assets.h"
#include "host/FreedHeap.h"

namespace brindlekit {

BkGame::StateFactory BkGame::splashFactory;
BkGame::StateFactory BkGame::splashNextState;

BkGame::BkGame(int32_t gameWidth, int32_t gameHeight, StateFactory initialState, double zoom,
               int32_t updateFramerate, int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : _initialState(std::move(initialState)),
      _skipSplash(skipSplash),
      _startFullscreen(startFullscreen),
      _gameWidth(gameWidth),
      _gameHeight(gameHeight),
      _zoom(zoom),
      _updateFramerate(updateFramerate),
      _drawFramerate(drawFramerate) {}

BkGame::~BkGame() {
  stopListeningToStage();
  if (_assetsChangeToken) host::Assets::removeChangeListener(_assetsChangeToken);
  if (BkG::game == this) BkG::game = nullptr;
}

void BkGame::construct() {
  display::Sprite::construct();
  if (!getTimer) getTimer = defaultTimer();
  if (!giveHeapBack) giveHeapBack = host::giveFreedHeapBack;
  const int32_t width = _gameWidth == 0 ? stageWidth() : _gameWidth;
  const int32_t height = _gameHeight == 0 ? stageHeight() : _gameHeight;
  BkG::init(this, width, height, _zoom);
  BkG::set_updateFramerate(_updateFramerate);
  BkG::set_drawFramerate(_drawFramerate);
  _accumulator = _stepMS;
  if (!_initialState) _initialState = [] { return rt::make<BkState>(); };
  _addedListener = addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event&) { create(); });
}

BkGame::Timer BkGame::defaultTimer() {
  return [] { return display::Lib::getTimer(); };
}

int32_t BkGame::getTicks() const { return getTimer() - _startTime; }

namespace {
const display::Stage* sizingStage(const display::Stage* own) {
  if (own) return own;
  return display::Lib::current ? display::Lib::current->stage() : nullptr;
}
}  // namespace

int32_t BkGame::stageWidth() const {
  const display::Stage* s = sizingStage(stage());
  return s ? s->stageWidth() : 0;
}
int32_t BkGame::stageHeight() const {
  const display::Stage* s = sizingStage(stage());
  return s ? s->stageHeight() : 0;
}
int32_t BkGame::stageFrameRate() const { return stage() ? static_cast<int32_t>(stage()->frameRate()) : 0; }

void BkGame::setStageFrameRate(int32_t rate) {
  if (stage()) stage()->setFrameRate(rate);
}

void BkGame::listenToStage() {
  display::Stage* target = stage();
  _listenedStage = target;
  _stageListeners = {
      target->addEventListener(display::Event::DEACTIVATE, [this](display::Event&) { onFocusLost(); }),
      target->addEventListener(display::Event::ACTIVATE, [this](display::Event&) { onFocus(); }),
      target->addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) { onEnterFrame(); }),
      target->addEventListener(display::Event::RESIZE, [this](display::Event&) { onResize(); }),
  };
  // Once off the stage the game must not be called by it any more.
  addEventListener(display::Event::REMOVED_FROM_STAGE, [this](display::Event&) { stopListeningToStage(); });
}

void BkGame::stopListeningToStage() {
  if (!_listenedStage) return;
  const std::string_view types[] = {display::Event::DEACTIVATE, display::Event::ACTIVATE, display::Event::ENTER_FRAME,
                                    display::Event::RESIZE};
  for (size_t i = 0; i < _stageListeners.size(); ++i) _listenedStage->removeEventListener(types[i], _stageListeners[i]);
  _stageListeners.clear();
  _listenedStage = nullptr;
}

void BkGame::applyFilters() {
  const bool wanted = filtersEnabled && !_filters.empty();
  if (wanted == _filtersApplied && !_filtersChanged) return;
  display::Sprite::setFilters(wanted ? _filters : std::vector<rt::Ref<display::BitmapFilter>>{});
  _filtersApplied = wanted;
  _filtersChanged = false;
}

void BkGame::create() {
  if (_created || !hasStage()) return;
  _created = true;
  removeEventListener(display::Event::ADDED_TO_STAGE, _addedListener);
  _startTime = getTimer();
  _total = getTicks();
  BkG::set_fullscreen(_startFullscreen);
  stage()->scaleMode = "noScale";
  stage()->align = "topLeft";
  setStageFrameRate(BkG::drawFramerate);
  addChild(_inputContainer);
  resetGame();
  switchState();
  listenToStage();
  resizeGame(stageWidth(), stageHeight());
  // A library loaded, replaced or unloaded: graphics made from its images
  // take them again.
  if (!_assetsChangeToken) {
    _assetsChangeToken = host::Assets::addChangeListener([] {
      if (BkG::bitmap) BkG::bitmap->onAssetsReload();
    });
  }
}

void BkGame::onEnterFrame() {
  ticks = getTicks();
  _elapsedMS = ticks - _total;
  _total = ticks;

  if (_lostFocus && BkG::autoPause) return;

  if (BkG::vcr && BkG::vcr->paused) {
    if (BkG::vcr->stepRequested) {
      BkG::vcr->stepRequested = false;
    } else if (_state == _requestedState) {
      return;
    }
  }

  if (BkG::fixedTimestep) {
    _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation);
    while (_accumulator >= _stepMS) {
      step();
      _accumulator -= _stepMS;
    }
  } else {
    step();
  }
  draw();
  if (_heapBackDue) handBackHeapIfRoom(getTicks() - ticks);
}

void BkGame::handBackHeapIfRoom(int32_t frameMs) {
  const int32_t frame = _framesSinceSwitch++;
  if (frame < HEAP_BACK_FIRST_FRAME) return;
  if (frameMs > HEAP_BACK_ROOM_MS && frame < HEAP_BACK_LAST_FRAME) return;
  _heapBackDue = false;
  giveHeapBack();
}

void BkGame::step() {
  ++steps;
  if (_resetGame) {
    resetGame();
    _resetGame = false;
  }
  update();
}

void BkGame::resetGame() {
  BkG::signals->preGameReset->dispatch();
  if (_skipSplash || splashNextState || !splashFactory) {
    _requestedState = _initialState();
    if (!splashNextState) _gameJustStarted = true;
  } else {
    splashNextState = _initialState;
    _requestedState = splashFactory();
    _skipSplash = true;
  }
  BkG::reset();
  BkG::signals->postGameReset->dispatch();
}

void BkGame::switchState() {
  BkPreparedImages::onStateSwitch(_requestedState ? _requestedState->imagesShownFirst() : std::vector<std::string>());
  {
    // What the old screen's pictures held (pixels, textures) is freed over the
    // next frames: this one sets the new screen up and draws it.
    display::DeferredFrees::Collecting oldScreensPictures;
    if (BkG::cameras) BkG::cameras->reset();
    BkG::resetInputsOnStateSwitch();
    if (BkG::sound) BkG::sound->destroy(false);
    BkG::signals->preStateSwitch->dispatch();
    if (_state) _state->destroy();
    BkG::clearGraphicCache();
    // The glyphs the old screen's texts showed go with it; the new screen
    // rasterises what it shows.
    display::GlyphCache::instance().clear();
  }
  _state = _requestedState;
  if (_gameJustStarted) BkG::signals->preGameStart->dispatch();
  BkG::signals->preStateCreate->dispatch(rt::Dynamic(_state));
  _state->create();
  // The sounds only the old screen read (its music) go once the new one has
  // taken what it plays from the cache (a restarted song's voices are read
  // once), so each song's music leaves with the screen after it.
  host::Assets::releaseUnusedSounds();
  BkPreparedImages::onStateCreated();
  // This frame already holds the new screen's set-up and its first draw.
  display::TextureUploads::skipThisFrame();
  // The old screen is gone and the new one loaded: the pages both freed go
  // back to the system rather than staying resident through the next song,
  // but only after the new screen's first draw, which in blit mode paints
  // its sprites' frame pixels into blocks the old screen's just freed, and in
  // a later frame with room for it. A second switch before then counts its
  // frames afresh: one hand-back serves both.
  _heapBackDue = true;
  _framesSinceSwitch = 0;
  if (_gameJustStarted) gameStart();
  BkG::signals->postStateSwitch->dispatch();
}

void BkGame::gameStart() {
  BkG::signals->postGameStart->dispatch();
  _gameJustStarted = false;
}

void BkGame::update() {
  if (!_state || !_state->active || !_state->exists) return;
  if (_state != _requestedState) switchState();
  updateElapsed();
  BkG::signals->preUpdate->dispatch();
  updateInput();
  if (BkG::sound) BkG::sound->update(BkG::elapsed);
  BkG::updatePlugins(BkG::elapsed);
  // Hold the state: its update may request (not perform) a switch, but a
  // reference keeps the walk safe whatever it does.
  rt::Ref<BkState> state = _state;
  state->tryUpdate(BkG::elapsed);
  if (BkG::cameras) BkG::cameras->update(BkG::elapsed);
  BkG::signals->postUpdate->dispatch();
  BkG::clearSwipes();
  applyFilters();
}

void BkGame::updateElapsed() {
  if (BkG::fixedTimestep) {
    BkG::elapsed = BkG::timeScale * _stepSeconds;
  } else {
    BkG::elapsed = BkG::timeScale * (_elapsedMS / 1000.0);
    const double cap = BkG::timeScale * BkG::maxElapsed;
    if (BkG::elapsed > cap) BkG::elapsed = cap;
  }
}

void BkGame::updateInput() { BkG::updateInputs(); }

void BkGame::draw() {
  BkPreparedImages::update();
  display::DeferredFrees::freeSome();
  if (!_state || !_state->visible || !_state->exists) return;
  BkG::signals->preDraw->dispatch();
  CameraFrontEnd* cameras = BkG::cameras.get();
  if (cameras) cameras->lock();
  BkG::drawPlugins();
  rt::Ref<BkState> state = _state;
  state->draw();
  if (cameras) {
    cameras->render();
    cameras->unlock();
  }
  BkG::signals->postDraw->dispatch();
}

void BkGame::onFocusLost() {
  _lostFocus = true;
  BkG::signals->focusLost->dispatch();
  if (_state) _state->onFocusLost();
  if (!BkG::autoPause) return;
  setStageFrameRate(focusLostFramerate);
  if (BkG::sound) BkG::sound->onFocusLost();
  BkG::inputsFocusLost();
}

void BkGame::onFocus() {
  _lostFocus = false;
  BkG::signals->focusGained->dispatch();
  if (_state) _state->onFocus();
  if (!BkG::autoPause) return;
  setStageFrameRate(BkG::drawFramerate);
  if (BkG::sound) BkG::sound->onFocus();
  BkG::inputsFocusGained();
}

void BkGame::onResize() {
  const int32_t width = stageWidth();
  const int32_t height = stageHeight();
  if (BkG::renderTile) BkG::rebuildGraphicTextures();
  resizeGame(width, height);
}

void BkGame::resizeGame(int32_t width, int32_t height) {
  BkG::resizeGame(width, height);
  if (_state) _state->onResize(width, height);
  if (BkG::cameras) BkG::cameras->resize();
  BkG::signals->gameResized->dispatch(width, height);
}

}  // namespace brindlekit
