#pragma once
// The object that hosts the engine and runs its frame loop. On every
// enter-frame it measures the elapsed milliseconds, runs as many fixed steps
// as the accumulator allows (capped by _maxAccumulation) and draws once. It
// owns the current state and applies state switches and game resets at the
// start of the next step.
//
// The loop talks to its stage only through the small set of stage operations
// below (size, frame rate, being on a stage). Without a display they keep
// their values here, so the loop runs headless in tests; BkGameStage binds
// them to the display layer's stage for the windowed run.
#include <cstdint>
#include <functional>

#include "runtime/Object.h"

namespace brindlekit {

class BkState;

class BkGame : public rt::Object {
 public:
  using StateFactory = std::function<rt::Ref<BkState>()>;
  using Timer = std::function<int32_t()>;

  int32_t focusLostFramerate = 10;
  int32_t ticks = 0;
  bool filtersEnabled = true;
  bool _gameJustStarted = false;
  // Makes a new instance of the first state at every game reset.
  StateFactory _initialState;
  rt::Ref<BkState> _state;
  int32_t _total = 0;
  int32_t _startTime = 0;
  double _accumulator = 0;
  double _elapsedMS = 0;
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;
  bool _lostFocus = false;
  bool _skipSplash = false;
  bool _startFullscreen = false;
  rt::Ref<BkState> _requestedState;
  bool _resetGame = false;
  bool _created = false;

  // Milliseconds of a monotonic clock; replaceable (tests drive the loop with
  // a fake clock). All time measurement of the game goes through it.
  Timer getTimer;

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

  // Runs once the game is on a stage: first reset, first switch, first resize.
  // Does nothing (and keeps waiting) while there is no stage.
  void create();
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
  int32_t getTicks() const;

  // Stage operations.
  virtual bool hasStage() const { return _onStage; }
  virtual int32_t stageWidth() const { return _stageWidth; }
  virtual int32_t stageHeight() const { return _stageHeight; }
  virtual int32_t stageFrameRate() const { return _stageFrameRate; }
  virtual void setStageFrameRate(int32_t rate) { _stageFrameRate = rate; }
  // Headless stand-in for being added to a stage of the given size.
  void attachHeadlessStage(int32_t width, int32_t height);

 private:
  static Timer defaultTimer();

  int32_t _gameWidth;
  int32_t _gameHeight;
  double _zoom;
  int32_t _updateFramerate;
  int32_t _drawFramerate;
  bool _onStage = false;
  int32_t _stageWidth = 0;
  int32_t _stageHeight = 0;
  int32_t _stageFrameRate = 0;
};

}  // namespace brindlekit
