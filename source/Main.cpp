// Process start-up: install the last-chance error handler, register the engine's
// classes, then open the window and run the game object on it.
#include <cstdio>
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkGameWindow.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/BkAssets.h"
#include "host/Application.h"
#include "host/System.h"
#include "host/WindowAttributes.h"
#include "runtime/UncaughtError.h"
#include "source/Version.h"

namespace {

constexpr int kGameWidth = 1280;
constexpr int kGameHeight = 720;
constexpr int kFrameRate = 120;

// The first screen until the title screen exists: the engine's own logo,
// centred, which shows the whole path from the game object to the window.
class StartState : public brindlekit::BkState {
 public:
  void create() override {
    brindlekit::BkState::create();
    auto logo = rt::make<brindlekit::BkSprite>(0, 0, brindlekit::BkAssets::DEFAULT_LOGO);
    logo->screenCenter();
    add(logo);
  }
};

void showErrorBox(const std::string& title, const std::string& message) {
  host::System::showFatalError(message);
}

int runGame(int argc, char** argv) {
  std::printf("%s %s (build %s)\n", beatwick::kGameTitle, beatwick::kGameVersion, beatwick::kGameBuild);
  host::System::setArguments(argc, argv);

  host::WindowAttributes attributes;
  attributes.title = beatwick::kGameTitle;
  attributes.width = kGameWidth;
  attributes.height = kGameHeight;
  attributes.frameRate = kFrameRate;
  host::System::parseArguments(attributes);

  host::Application application;
  rt::UncaughtError::setMessageBox(&showErrorBox);
  brindlekit::BkG::initStatics();
  auto game = rt::make<brindlekit::BkGame>(kGameWidth, kGameHeight, [] { return rt::make<StartState>(); }, 1.0,
                                           kFrameRate, kFrameRate, true);
  int exitCode = brindlekit::BkGameWindow::run(application, game, attributes);
  game = nullptr;
  brindlekit::BkG::shutdown();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  rt::UncaughtError::installTerminateHandler();
  int exitCode = 0;
  int reported = rt::UncaughtError::run([&] { exitCode = runGame(argc, argv); });
  return reported != 0 ? reported : exitCode;
}
