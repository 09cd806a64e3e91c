// Start-up: the window attributes and their overrides, the libraries handed
// to the preloader, and the order in which the game comes up once they are
// loaded.
#include <gtest/gtest.h>

#include <thread>

#include "brindlekit/BkG.h"
#include "brindlekit/system/BkPreloader.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/ProgressEvent.h"
#include "host/Application.h"
#include "host/Preloader.h"
#include "host/System.h"
#include "host/Window.h"
#include "source/shell/ApplicationMain.h"
#include "source/shell/Main.h"
#include "source/shell/ManifestResources.h"
#include "source/online/DiscordClient.h"
#include "source/menus/TitleState.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Checks what the game is started with and then a whole headless start-up. The first tests call
// windowAttributes() and ManifestResources::init() directly with different configurations. The
// others go through runStartUp(), which creates the application, listens on the stage and the
// loading screen, runs frames until Main exists and copies its findings into a StartRun before
// everything is shut down. Command-line arguments, the display root and the asset libraries are
// process-wide, so arguments must be set before the start and are cleared after each test.
class ApplicationMainTest : public GameTest {
 protected:
  void TearDown() override {
    // After a start-up test this is the second shutdown, and after the other tests nothing was
    // created, so shutdown() must bear both.
    ApplicationMain::shutdown();
    display::Lib::current = nullptr;
    // Arguments left over, such as the full-screen one, would change the window of every later
    // test.
    host::System::setArguments(std::vector<std::string>{});
    GameTest::TearDown();
  }
  static rt::Ref<rt::AnonObject> configWithRoot(const std::string& root) {
    auto config = rt::make<rt::AnonObject>();
    config->set("rootPath", root);
    return config;
  }
};

TEST_F(ApplicationMainTest, WindowAttributesTakeTheConfigurationThenTheCommandLine) {
  // A null configuration is allowed and gives the built-in attributes.
  host::WindowAttributes plain = ApplicationMain::windowAttributes(nullptr);
  EXPECT_EQ(plain.width, 1280);
  EXPECT_EQ(plain.height, 720);
  EXPECT_TRUE(plain.resizable);
  EXPECT_FALSE(plain.fullscreen);
  EXPECT_EQ(plain.title, "Beatwick': VS PELLO");
  // Frame rate and position stay unset, which is different from zero: nobody has asked for a
  // value.
  EXPECT_FALSE(plain.frameRate.has_value());
  EXPECT_FALSE(plain.x.has_value());
  EXPECT_EQ(plain.context.colorDepth, 32);
  EXPECT_TRUE(plain.context.depth);
  EXPECT_TRUE(plain.context.stencil);
  EXPECT_TRUE(plain.context.hardware);
  EXPECT_FALSE(plain.context.vsync);

  auto config = rt::make<rt::AnonObject>();
  config->set("width", 1920);
  config->set("height", 1080);
  config->set("vsync", true);
  // The first argument is the program's name. Only height and full screen are named here, so the
  // width of 1920 must still come from the configuration.
  host::System::setArguments(std::vector<std::string>{"beatwick", "--window-height=900", "--window-fullscreen=true"});
  host::WindowAttributes overridden = ApplicationMain::windowAttributes(config);
  EXPECT_EQ(overridden.width, 1920);
  EXPECT_EQ(overridden.height, 900) << "the command line comes after the configuration";
  EXPECT_TRUE(overridden.fullscreen);
  EXPECT_TRUE(overridden.context.vsync);
}

TEST_F(ApplicationMainTest, ManifestPathsFollowTheRootPathAsGiven) {
  struct Case {
    rt::Ref<rt::AnonObject> config;
    std::string songs;
  } cases[] = {
      {nullptr, "./manifest/songs.json"},
      {rt::make<rt::AnonObject>(), "./manifest/songs.json"},
      {configWithRoot("data/"), "data/manifest/songs.json"},
      {configWithRoot("data"), "datamanifest/songs.json"},
      {configWithRoot(""), "manifest/songs.json"},
  };
  // The root is put in front of the path with no separator added, so "data" gives
  // "datamanifest/songs.json" and callers must bring their own slash. Without a configuration, or
  // with one that has no rootPath, "./" is used.
  for (const Case& c : cases) {
    ManifestResources::init(c.config);
    EXPECT_EQ(host::Assets::libraryPaths()["songs"], c.songs);
  }
  EXPECT_EQ(host::Assets::libraryPaths()["week6"], "manifest/week6.json");
  // No library is registered yet, so every one is to be loaded by name and none is handed over
  // ready.
  EXPECT_EQ(ManifestResources::preloadLibraryNames, ManifestResources::libraryIds());
  EXPECT_TRUE(ManifestResources::preloadLibraries.empty());

  registerTestLibrary("shared", {});
  ManifestResources::init(nullptr);
  // A library that is already registered is handed over as an object and leaves the list of names,
  // so of 11 libraries 10 remain to be loaded.
  ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
  EXPECT_EQ(ManifestResources::preloadLibraries[0]->name(), "shared");
  EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 10u);
  EXPECT_EQ(ManifestResources::preloadLibraryNames[1], "wobbet");
}

// What a start-up left behind, as plain values: the application lives only inside runStartUp(), so
// nothing in here may point into it.
struct StartRun {
  std::vector<std::string> order;
  std::string printed;
  int loaded = 0;
  int total = 0;
  bool startScreen = false;
  bool loadingScreen = false;
  std::vector<int> progressSeen;
  bool loadingScreenLeft = false;
  bool rootFirstChildIsMain = false;
};

// Runs the start-up on a headless application until the first screen is up.
StartRun runStartUp(const std::string& root) {
  StartRun run;
  host::Application application(host::ApplicationOptions{true, true});
  // Capturing begins before create(), so that messages printed while the libraries are being set
  // up are counted too.
  testing::internal::CaptureStdout();
  auto config = rt::make<rt::AnonObject>();
  config->set("rootPath", root);
  display::Stage& stage = ApplicationMain::create(application, config);
  stage.addEventListener("resize", [&](display::Event&) {
    // The entry itself records whether the first screen existed when the event came, so comparing
    // the list checks the number of events, their order and their timing at once.
    run.order.push_back(std::string("resize") + (Main::current() && brindlekit::BkG::get_state() ? " after the first screen" : ""));
  });
  stage.addEventListener("fullScreen", [&](display::Event&) { run.order.push_back("fullScreen"); });
  // The engine's loading screen is on the display root while the libraries load.
  rt::Ref<display::DisplayObject> screen =
      display::Lib::current->numChildren() > 0 ? display::Lib::current->getChildAt(0) : nullptr;
  // The reference held in screen keeps the loading screen alive after it leaves the root, which
  // lets its parent be asked for later. With no screen the cast gives null and the flag stays
  // false.
  run.loadingScreen = dynamic_cast<brindlekit::BkPreloader*>(screen.get()) != nullptr;
  if (screen) {
    screen->addEventListener(display::ProgressEvent::PROGRESS, [&](display::Event& e) {
      auto& progress = static_cast<display::ProgressEvent&>(e);
      run.progressSeen.push_back(static_cast<int>(progress.bytesLoaded));
    });
  }
  // Frames run, so the loading screen can show itself and let go.
  for (int i = 0; i < 500 && !Main::current(); ++i) {
    // Each turn is 16 ms for the application but at least 2 ms of real time. A start-up that never
    // finishes gives up after 500 turns, and the expectations then fail instead of the test
    // hanging.
    application.advanceFrame(16);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Also false when there never was a loading screen, so true means that it was shown and then
  // removed.
  run.loadingScreenLeft = screen && !screen->parent();
  run.rootFirstChildIsMain = display::Lib::current->numChildren() > 0 &&
                             display::Lib::current->getChildAt(0).get() == Main::current();
  run.printed = testing::internal::GetCapturedStdout();
  run.loaded = application.preloader().loaded();
  run.total = application.preloader().total();
  // Read before the shutdown below, while the state still exists.
  run.startScreen = dynamic_cast<TitleState*>(brindlekit::BkG::get_state()) != nullptr;
  // As the program does at its end: the title screen started the presence thread.
  DiscordClient::stop();
  ApplicationMain::shutdown();
  return run;
}

TEST_F(ApplicationMainTest, StartsOnceAfterEveryLibraryWasTriedAndGoesOnWithoutMissingOnes) {
  ScratchDir pack;
  // The pack holds the manifest of one library only, so the other ten must fail to load.
  pack.write("manifest/shared.json",
             R"({"name":"shared","rootPath":"../","assets":[{"id":"assets/shared/images/stageback.png","type":"IMAGE"}]})");
  // The slash is needed because the root path is used exactly as given.
  const StartRun run = runStartUp(pack.path().string() + "/");
  EXPECT_EQ(run.order, (std::vector<std::string>{"resize after the first screen"}));
  EXPECT_TRUE(run.loadingScreen) << "the engine's loading screen shows while the libraries load";
  ASSERT_FALSE(run.progressSeen.empty());
  EXPECT_EQ(run.progressSeen.back(), 11) << "the progress reached the screen";
  EXPECT_TRUE(run.loadingScreenLeft);
  EXPECT_TRUE(run.rootFirstChildIsMain) << "the root sprite is the display root's first child";
  // A library that failed still counts as done. If it did not, the count would stop at 1 of 11 and
  // the game would never start.
  EXPECT_EQ(run.loaded, 11);
  EXPECT_EQ(run.total, 11);
  EXPECT_TRUE(host::Assets::hasLibrary("shared"));
  EXPECT_TRUE(run.startScreen);
  size_t missing = 0;
  // Counts the messages by searching on from one character past each match. 11 libraries less the
  // one in the pack leave 10.
  for (size_t at = run.printed.find("Asset library not loaded"); at != std::string::npos;
       at = run.printed.find("Asset library not loaded", at + 1)) {
    ++missing;
  }
  EXPECT_EQ(missing, 10u) << run.printed;
  EXPECT_NE(run.printed.find("week3"), std::string::npos) << run.printed;
  // The warm-up video is absent as well; that is reported, and the title screen still comes up.
  EXPECT_NE(run.printed.find("Missing warm-up video"), std::string::npos) << run.printed;
}

TEST_F(ApplicationMainTest, InFullScreenTheFullScreenEventFollowsTheResize) {
  ScratchDir pack;
  // Set before the start, since the window attributes are read from the arguments when the
  // application is created. The pack is empty, so here the game comes up without a single library
  // from it.
  host::System::setArguments(std::vector<std::string>{"beatwick", "--window-fullscreen=true"});
  const StartRun run = runStartUp(pack.path().string() + "/");
  EXPECT_EQ(run.order, (std::vector<std::string>{"resize after the first screen", "fullScreen"}));
}

}  // namespace
}  // namespace beatwick::test
