#pragma once
// The object that hosts the engine and runs its frame loop. On every
// enter-frame it measures the elapsed milliseconds, runs as many fixed steps
// as the accumulator allows (capped by _maxAccumulation) and draws once. It
// owns the current state and applies state switches and game resets at the
// start of the next step.
//
// It is the display-list sprite that hosts the engine: nothing runs until it
// is added to a stage, which then drives it with its "enterFrame",
// "activate", "deactivate" and "resize" events. A stage made without a
// window (display::Stage on its own) drives it the same way in tests.
#include <cstdint>
#include <functional>
#include <vector>

#include "display/BitmapFilter.h"
#include "display/Sprite.h"
#include "display/events/EventDispatcher.h"
#include "runtime/Object.h"

namespace rt {
class ClassInfo;
}

namespace brindlekit {

class BkState;

class BkGame : public display::Sprite {
 public:
  using StateFactory = std::function<rt::Ref<BkState>()>;
  using Timer = std::function<int32_t()>;

  int32_t focusLostFramerate = 10;
  int32_t ticks = 0;
  // Fixed steps run so far: the stamp of reads that must happen once per step.
  int64_t steps = 0;
  bool filtersEnabled = true;
  bool _gameJustStarted = false;
  // Makes a new instance of the first state at every game reset.
  StateFactory _initialState;
  // The class of the volume overlay the sound front end makes (no arguments;
  // BkSoundTray or a registered subclass). Null: BkSoundTray itself.
  const rt::ClassInfo* _customSoundTray = nullptr;
  rt::Ref<BkState> _state;
  int32_t _total = 0;
  int32_t _startTime = 0;
  double _accumulator = 0;
  double _elapsedMS = 0;
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;
  bool _lostFocus = false;
  // Set by a state switch: the freed heap goes back to the system once, in
  // a frame of the new state with room for it (handBackHeapIfRoom).
  bool _heapBackDue = false;
  // Frames drawn since the switch that set _heapBackDue, its own included.
  int32_t _framesSinceSwitch = 0;
  std::vector<rt::Ref<display::BitmapFilter>> _filters;
  // Child the mouse listens on; display objects added "below the mouse" go under it.
  rt::Ref<display::Sprite> _inputContainer = rt::make<display::Sprite>();
  bool _skipSplash = false;
  bool _startFullscreen = false;
  rt::Ref<BkState> _requestedState;
  bool _resetGame = false;
  bool _created = false;

  // Milliseconds of a monotonic clock; replaceable (tests drive the loop with
  // a fake clock). All time measurement of the game goes through it.
  Timer getTimer;
  // Gives the heap's free pages back to the system (host::giveFreedHeapBack);
  // replaceable, so tests see when it happens.
  std::function<void()> giveHeapBack;

  // The hand-back after a switch costs up to ~5 ms after a screen that freed
  // many small blocks (the story menu's), too much for the switch's own frame,
  // which holds the new screen's set-up and first draw. It waits for a frame
  // from HEAP_BACK_FIRST_FRAME on whose own steps and draw took at most
  // HEAP_BACK_ROOM_MS, and is done by HEAP_BACK_LAST_FRAME whatever the frames
  // took, so resident memory still leaves with each screen.
  static constexpr int32_t HEAP_BACK_FIRST_FRAME = 2;
  static constexpr int32_t HEAP_BACK_LAST_FRAME = 60;
  static constexpr int32_t HEAP_BACK_ROOM_MS = 4;

  // The engine splash: a factory for it and the state it hands over to. With
  // no splash factory installed the game always starts on its initial state.
  static StateFactory splashFactory;
  static StateFactory splashNextState;

  // Create with rt::make: the set-up (registry init, frame rates) runs in
  // construct(), so stage operations of a subclass are the ones used.
  // A width or height of 0 takes the stage size. Without an initial state
  // the game starts on an empty BkState. The frame rates must be above 0.
  BkGame(int32_t gameWidth = 0, int32_t gameHeight = 0, StateFactory initialState = nullptr, double zoom = 1.0,
         int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
         bool startFullscreen = false);
  ~BkGame() override;
  void construct() override;
  static void registerClass();

  // Runs once the game is on a stage: first reset, first switch, first resize.
  // Does nothing (and keeps waiting) while there is no stage.
  void create();
  // Applied to the game sprite at the next update while filtersEnabled.
  void setFilters(std::vector<rt::Ref<display::BitmapFilter>> filters) {
    _filters = std::move(filters);
    _filtersChanged = true;
  }
  void onEnterFrame();
  void onFocus();
  void onFocusLost();
  void onResize();
  void resizeGame(int32_t width, int32_t height);

  void resetGame();
  void switchState();
  void gameStart();
  void step();
  void update();
  void updateElapsed();
  void updateInput();
  void draw();
  // Replays are started and stopped by the VCR front end; the loop's hook
  // for them does nothing.
  void handleReplayRequests() {}
  int32_t getTicks() const;

  // The stage operations the loop uses; size 0 and no frame rate off stage.
  // The size is that of the root object's stage while the game itself is
  // not on one yet (so a game of size 0 made before it is added still gets
  // the window's size).
  bool hasStage() const { return stage() != nullptr; }
  int32_t stageWidth() const;
  int32_t stageHeight() const;
  int32_t stageFrameRate() const;
  void setStageFrameRate(int32_t rate);

 private:
  static Timer defaultTimer();

  int32_t _gameWidth;
  int32_t _gameHeight;
  double _zoom;
  int32_t _updateFramerate;
  int32_t _drawFramerate;
  void listenToStage();
  void stopListeningToStage();
  // Filters go to the sprite only when they change: assigning them copies.
  void applyFilters();
  // After a frame's draw, which took `frameMs` of its own: the freed heap goes
  // back when it is due and this frame has room (see HEAP_BACK_FIRST_FRAME).
  void handBackHeapIfRoom(int32_t frameMs);

  display::ListenerId _addedListener = 0;
  display::Stage* _listenedStage = nullptr;
  std::vector<display::ListenerId> _stageListeners;
  // The asset system's "change" listener (0: not listening).
  int _assetsChangeToken = 0;
  bool _filtersApplied = false;
  bool _filtersChanged = false;
};

}  // namespace brindlekit
