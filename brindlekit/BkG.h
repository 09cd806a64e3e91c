#pragma once
// The global registry every part of the engine and the game reads: the game
// object, the current state, the game size, the clock of the current step,
// the frame rates, the render path, the world bounds and the service objects
// (front ends). Statics only.
//
// Start-up values are set by initStatics(), called once by the process
// start-up (and by tests between cases), never by C++ static initialisation
// order. shutdown() drops every service so nothing outlives main().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkRenderMethod.h"
#include "brindlekit/system/BkVersion.h"
#include "runtime/Object.h"

namespace display {
class DisplayObject;
class Stage;
}  // namespace display

namespace brindlekit {

class BkBasic;
class BkCamera;
class PostProcess;
class BkGame;
class BkObject;
class BkSprite;
class BkState;
class BkRect;
class BkSave;
class BkRandom;
class BkKeyboard;
class InputFrontEnd;
class PluginFrontEnd;
class BitmapFrontEnd;
class CameraFrontEnd;
class SoundFrontEnd;
class SignalFrontEnd;
class VCRFrontEnd;
class BaseScaleMode;
class BkMouse;
class BkSwipe;
class BkTouchManager;
class BkGamepadManager;
class ConsoleFrontEnd;
class LogFrontEnd;
class BitmapLogFrontEnd;
class WatchFrontEnd;
class DebuggerFrontEnd;

// Derives from rt::Object only so that its statics can be registered for
// access by name; it is never instantiated.
class BkG : public rt::Object {
 public:
  BkG() = delete;

  static bool autoPause;
  static bool fixedTimestep;
  static double timeScale;
  static int32_t worldDivisions;
  static rt::Ref<BkCamera> camera;
  static rt::Ref<BkVersion> VERSION;
  // The game object is owned by the display list (or the start-up code); the
  // registry only points at it.
  static BkGame* game;
  static int32_t updateFramerate;
  static int32_t drawFramerate;
  static std::optional<BkRenderMethod> renderMethod;
  static bool renderBlit;
  static bool renderTile;
  // Seconds of the current step, already scaled by timeScale.
  static double elapsed;
  static double maxElapsed;
  static int32_t width;
  static int32_t height;
  static rt::Ref<BkRect> worldBounds;
  // The scale mode and the keyboard, mouse, touch and gamepad managers join
  // the registry with the input and system services that define them.
  static rt::Ref<BkSave> save;
  static rt::Ref<BkRandom> random;
  // The keyboard the registry added to `inputs` (null before init).
  static rt::Ref<BkKeyboard> keys;
  static rt::Ref<InputFrontEnd> inputs;
  static rt::Ref<VCRFrontEnd> vcr;
  static rt::Ref<BitmapFrontEnd> bitmap;
  static rt::Ref<CameraFrontEnd> cameras;
  static rt::Ref<PluginFrontEnd> plugins;
  static int32_t initialWidth;
  static int32_t initialHeight;
  static double initialZoom;
  static rt::Ref<SoundFrontEnd> sound;
  static rt::Ref<SignalFrontEnd> signals;
  // How the game sits in the window; a ratio-keeping mode from start-up.
  static rt::Ref<BaseScaleMode> scaleMode;
  // Takes a new scale mode and, once a game exists, re-measures at once.
  static const rt::Ref<BaseScaleMode>& set_scaleMode(const rt::Ref<BaseScaleMode>& mode);
  static rt::Ref<BkMouse> mouse;
  static rt::Ref<BkTouchManager> touches;
  // The gamepad manager, added to `inputs` after the keyboard, mouse and touches.
  static rt::Ref<BkGamepadManager> gamepads;
  // Finished presses of this step; emptied at the end of every step.
  static std::vector<rt::Ref<BkSwipe>> swipes;
  // The diagnostic front ends: made the first time the statics are set up
  // and kept, never replaced, to the end of the process.
  static rt::Ref<ConsoleFrontEnd> console;
  static rt::Ref<LogFrontEnd> log;
  static rt::Ref<BitmapLogFrontEnd> bitmapLog;
  static rt::Ref<WatchFrontEnd> watch;
  static rt::Ref<DebuggerFrontEnd> debugger;

  // Puts every static back to its start-up value and creates the front ends
  // that exist before any game object.
  static void initStatics();
  // Drops every service and the game pointer (end of the process or a test).
  static void shutdown();
  // Registers the core classes for access by name, bases first; idempotent.
  static void registerClasses();

  // Called once by the game object's constructor.
  static void init(BkGame* game, int32_t width, int32_t height, double zoom);
  static void initRenderMethod();
  // Per-game values; run at every game reset.
  static void reset();

  // Requests a switch at the start of the next update, if the current state lets it.
  static void switchState(const rt::Ref<BkState>& nextState);
  static void resetState();
  static void resetGame();

  // Frame-rate setters. A rate of 0 or below would make a step of infinite or
  // negative length (the step divides by it), so it is refused with an
  // rt::Error and nothing changes.
  static int32_t set_updateFramerate(int32_t value);
  static int32_t set_drawFramerate(int32_t value);

  // Resets every input manager when the input front end asks for it on a
  // state switch (also used when a sub-state opens).
  static void resetInputsOnStateSwitch();

  static BkState* get_state();
  static bool get_onMobile() { return false; }
  // Installs the mouse: added to the inputs, or put in the old one's place
  // there (the old one is then destroyed). When the old mouse is not listed
  // nothing changes. Returns the mouse in use afterwards.
  static rt::Ref<BkMouse> set_mouse(const rt::Ref<BkMouse>& newMouse);
  static display::Stage* get_stage();
  static void resizeGame(int32_t width, int32_t height);
  // Resizes the application's window; the stage's "resize" then reaches the
  // game. A size that is not positive, or no window, changes nothing.
  static void resizeWindow(int32_t width, int32_t height);
  static bool get_fullscreen();
  static bool set_fullscreen(bool value);
  // Inserts the child into the game sprite just below the mouse's input
  // container, moved by the modifier and clamped to the children's range.
  static rt::Ref<display::DisplayObject> addChildBelowMouse(const rt::Ref<display::DisplayObject>& child,
                                                           int32_t indexModifier = 0);
  static rt::Ref<display::DisplayObject> removeChild(const rt::Ref<display::DisplayObject>& child);
  // Screen passes are accepted and never rendered: the same pass comes back.
  static rt::Ref<PostProcess> addPostProcess(const rt::Ref<PostProcess>& postProcess);
  static void removePostProcess(const rt::Ref<PostProcess>& postProcess);
  // Opens the address with the desktop's opener (a desktop has no named
  // targets). An address that does not start with "http://" or "https://"
  // (in those letters) gets "http://" in front.
  static void openURL(const std::string& url, const std::string& target = "_blank");
  static std::string urlToOpen(const std::string& url);
  // addPostProcess, removePostProcess, resizeWindow and openURL by name.
  static void registerExternalServices();

  // Overlap tests (BkGCollision.cpp). Every object of group A (the current
  // state when null) is tested against every object of group B, or against
  // the other objects of group A when B is null or A itself; each pair whose
  // swept rectangles overlap and that the processing callback (when given)
  // accepts counts and goes to the notify callback. True when any pair
  // counted. One test runs at a time: a callback that starts another one
  // gets an rt::Error.
  using OverlapNotify = std::function<void(BkObject*, BkObject*)>;
  using OverlapProcess = std::function<bool(BkObject*, BkObject*)>;
  static bool overlap(BkBasic* groupA = nullptr, BkBasic* groupB = nullptr, OverlapNotify notifyCallback = nullptr,
                      OverlapProcess processCallback = nullptr);
  // overlap with separation as the processing callback.
  static bool collide(BkBasic* groupA = nullptr, BkBasic* groupB = nullptr, OverlapNotify notifyCallback = nullptr);
  // Whether the two sprites share a pixel on the camera where both are at
  // least `tolerance` opaque.
  static bool pixelPerfectOverlap(BkSprite* sprite1, BkSprite* sprite2, int32_t tolerance = 255,
                                  BkCamera* camera = nullptr);

  // The loop's calls into the services. Each is a no-op while its service is
  // absent, so the game object never tests for them itself.
  static void updateInputs();
  static void inputsFocusLost();
  static void inputsFocusGained();
  static void updatePlugins(double elapsed);
  static void drawPlugins();
  static void clearSwipes();
  static void clearGraphicCache();
  static void rebuildGraphicTextures();

 private:
  // The services other packages define (random generator, save, world
  // bounds, inputs, plug-ins, graphic cache) are created, reset and dropped
  // here, in BkGServices.cpp, next to the includes of their headers.
  static void initServices();
  static void shutdownServices();
  static void initInputs();
  static void resetServices();
  static void resetWorldBounds();
  static void applyRenderMethodToObjects();
};

}  // namespace brindlekit
