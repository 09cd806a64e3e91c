/*
 * Builds the game once the root sprite has a stage. construct calls init directly or leaves it to
 * the stage event, and init lets setupGame run a single time. setupGame fixes the logical size
 * first, because the game object is created with it, then adds the game, the video and the counter
 * in that order. The later setters act on the stage or the counter and do nothing while it is
 * missing.
 */
#include "source/shell/Main.h"

#include <cmath>

#include "display/Lib.h"
#include "display/Stage.h"
#include "display/events/Event.h"
#include "host/Assets.h"
#include "runtime/Trace.h"
#include "runtime/Error.h"
#include "source/cutscene/GlobalVideo.h"
#include "source/menus/TitleState.h"
#include "source/cutscene/WebmHandler.h"
#include "source/settings/SaveValue.h"

namespace beatwick {

bool Main::watermarks = true;

rt::Ref<Main> Main::main() {
  if (!display::Lib::current) display::Lib::current = rt::make<display::Sprite>();
  auto root = rt::make<Main>();
  display::Lib::current->addChild(root);
  return root;
}

Main* Main::current() {
  const auto& root = display::Lib::current;
  // Only child 0 is looked at, so a sprite of another type placed before the root makes this
  // return null.
  if (!root || root->numChildren() == 0) return nullptr;
  return dynamic_cast<Main*>(root->getChildAt(0).get());
}

brindlekit::BkGame::StateFactory Main::firstScreen() {
  return [] { return rt::make<TitleState>(); };
}

Main::Main() : initialState(firstScreen()) {}

void Main::construct() {
  display::Sprite::construct();
  if (stage()) {
    init();
  } else {
    addedToStage_ = addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event&) { init(); });
  }
}

void Main::init() {
  if (addedToStage_) {
    removeEventListener(display::Event::ADDED_TO_STAGE, addedToStage_);
    addedToStage_ = 0;
  }
  // A second call would otherwise build another game and counter.
  if (initialised_) return;
  initialised_ = true;
  setupGame();
}

void Main::setupGame() {
  const int stageWidth = stage()->stageWidth();
  const int stageHeight = stage()->stageHeight();
  // -1 asks for a computed zoom; another value keeps the preset size. A 1920 by 1200 stage has
  // ratios 1.5 and 1.67; the smaller fits both sides, giving zoom 1.5 and a logical size of 1280
  // by 800.
  if (zoom == -1) {
    const double ratioX = static_cast<double>(stageWidth) / gameWidth;
    const double ratioY = static_cast<double>(stageHeight) / gameHeight;
    zoom = std::min(ratioX, ratioY);
    gameWidth = static_cast<int32_t>(std::ceil(stageWidth / zoom));
    gameHeight = static_cast<int32_t>(std::ceil(stageHeight / zoom));
  }
  game = rt::make<brindlekit::BkGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate, skipSplash,
                                      startFullscreen);
  addChild(game);
  setupVideo();
  fpsCounter = rt::make<display::FPS>(10, 3, 0xFFFFFF);
  addChild(fpsCounter);
  fpsCounter->setVisible(SaveValue::isTrue("fps"));
}

// Cut-scenes share one video player, opened here on a small file and kept
// above the game. A pack without that file (or a file that does not decode)
// loses only the cut-scenes: start-up says so once and goes on.
void Main::setupVideo() {
  auto handler = rt::make<WebmHandler>();
  handler->source(WARM_UP_VIDEO);
  try {
    handler->makePlayer();
  } catch (const rt::Error& error) {
    RT_TRACE("Missing warm-up video: " + error.message());
    return;
  }
  handler->webm->setName("WEBM SHIT");
  addChild(handler->webm);
  // Reached only when the player opened, so a failed handler is never shared.
  GlobalVideo::setWebm(handler);
}

void Main::toggleFPS(bool fpsEnabled) {
  if (fpsCounter) fpsCounter->setVisible(fpsEnabled);
}

void Main::changeFPSColor(brindlekit::BkColor color) {
  // The mask keeps the low 24 bits: 0xFF112233 becomes 0x112233.
  if (fpsCounter) fpsCounter->setTextColor(static_cast<uint32_t>(color.getThis()) & 0xFFFFFF);
}

void Main::setFPSCap(double cap) {
  // Changes the stage's rate only; the framerate field keeps the value the game was created with.
  if (display::Stage* s = stage()) s->setFrameRate(cap);
}

double Main::getFPSCap() const {
  const display::Stage* s = stage();
  return s ? s->frameRate() : 0;
}

double Main::getFPS() const { return fpsCounter ? fpsCounter->currentFPS() : 0; }

}  // namespace beatwick
