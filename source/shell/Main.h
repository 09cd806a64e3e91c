#pragma once
// The game's root display object, the first child of the display root. When
// it reaches the stage it fits the game's logical size to the window, creates
// the game object with the first screen, checks the warm-up video and adds
// the frame-rate counter on top. Screens reach it through current() to change
// the frame-rate cap and show, hide or recolour the counter.
#include <cstdint>

#include "brindlekit/BkGame.h"
#include "brindlekit/util/BkColor.h"
#include "display/FPS.h"
#include "display/Sprite.h"

namespace beatwick {

class Main : public display::Sprite {
 public:
  static constexpr const char* WARM_UP_VIDEO = "assets/videos/DO NOT DELETE OR GAME WILL CRASH/dontDelete.webm";

  // Whether screens show the engine's version texts (the "watermark" setting).
  static bool watermarks;

  // Creates the root sprite and adds it to the display root.
  static rt::Ref<Main> main();
  // The root sprite: the display root's first child, or null before start-up.
  static Main* current();
  // The screen the game opens with: the title screen.
  static brindlekit::BkGame::StateFactory firstScreen();

  Main();
  void construct() override;

  void init();
  void setupGame();

  void toggleFPS(bool fpsEnabled);
  void changeFPSColor(brindlekit::BkColor color);
  void setFPSCap(double cap);
  double getFPSCap() const;
  double getFPS() const;

  int32_t gameWidth = 1280;
  int32_t gameHeight = 720;
  brindlekit::BkGame::StateFactory initialState;
  double zoom = -1;
  int32_t framerate = 120;
  bool skipSplash = true;
  bool startFullscreen = false;
  rt::Ref<brindlekit::BkGame> game;
  rt::Ref<display::FPS> fpsCounter;

 private:
  void setupVideo();

  display::ListenerId addedToStage_ = 0;
  bool initialised_ = false;
};

}  // namespace beatwick
