/*
 * Runs the program from the command line to teardown. main first lets the command line end the
 * run, then sets up statics, script classes and screen hooks before the application exists, builds
 * the window and stage in create, and stays in exec until the game ends. Loading is a chain of
 * callbacks: the host preloader drives the loading screen, whose completion calls start, which
 * enters the game's own Main. The stage host and loading screen are static because those callbacks
 * need them after create has returned; shutdown lets them go while the application is still alive.
 */
#include "source/shell/ApplicationMain.h"

#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/system/BkPreloader.h"
#include "display/Lib.h"
#include "display/Preloader.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "display/events/Event.h"
#include "display/events/FullScreenEvent.h"
#include "host/ExitSignals.h"
#include "host/Preloader.h"
#include "host/System.h"
#include "host/Window.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "runtime/UncaughtError.h"
#include "source/cutscene/CutsceneReflection.h"
#include "source/cutscene/DialogueBox.h"
#include "source/cutscene/VideoState.h"
#include "source/editor/ChartingState.h"
#include "source/modchart/ModchartStateReflection.h"
#include "source/online/DiscordClient.h"
#include "source/online/NGio.h"
#include "source/options/OptionsReflection.h"
#include "source/play/GameOverSubstate.h"
#include "source/play/PauseSubState.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/play/ZabbitPause.h"
#include "source/shell/CommandLine.h"
#include "source/shell/Main.h"
#include "source/shell/ManifestResources.h"
#include "source/shell/PackFolder.h"
#include "source/shell/StaleTemporaries.h"
#include "source/shell/Version.h"
#include "source/song/Replay.h"
#include "source/stage/BackgroundDancer.h"
#include "source/stage/BackgroundGirls.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/WiggleEffect.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

std::unique_ptr<display::StageHost> ApplicationMain::stageHost_;
rt::Ref<display::Preloader> ApplicationMain::loadingScreen_;

namespace {

// The host's box takes only a message, so the title is dropped.
void showErrorBox(const std::string& title, const std::string& message) { host::System::showFatalError(message); }

// The game's classes that scripts reach by name (the engine registers its own first).
void registerGameClasses() {
  Zovrel::registerClass();
  HealthIcon::registerClass();
  BackgroundGirls::registerClass();
  BackgroundDancer::registerClass();
  WiggleEffect::registerClass();
  OptionsReflection::registerClasses();
  CutsceneReflection::registerClasses();
  Replay::registerClass();
  ChartingState::registerClass();
  ModchartStateReflection::registerClass();
}

// The screens the play opens that live in other parts of the game.
void installScreens() {
  // Each hook is a factory that makes a new screen on every call, so the play can open these
  // screens through PlayScreens alone.
  PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
    return rt::make<PauseSubState>(x, y);
  };
  PlayScreens::alternativePause = []() -> rt::Ref<brindlekit::BkState> { return rt::make<ZabbitPause>(); };
  PlayScreens::chartEditor = []() -> rt::Ref<brindlekit::BkState> { return rt::make<ChartingState>(); };
  PlayScreens::gameOver = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
    return rt::make<GameOverSubstate>(x, y);
  };
  // The dialogue box names its song the way the song folders do.
  DialogueBox::currentSong = [] {
    // Read when asked, not when installed, so it follows the current song: "My Song" gives
    // "My-Song", and no song gives an empty string.
    return PlayState::SONG ? rt::StringTools::replace(PlayState::SONG->song, " ", "-") : std::string();
  };
  // Outside story mode the result is null and onFinish is never called, so the caller has to carry
  // on by itself.
  PlayScreens::dialogueBox = [](const std::vector<std::string>& lines,
                                std::function<void()> onFinish) -> rt::Ref<brindlekit::BkBasic> {
    // Only story intros show a dialogue.
    if (!PlayState::isStoryMode) return nullptr;
    return DialogueBox::forCurrentSong(lines, std::move(onFinish));
  };
  PlayScreens::video = [](const std::string& source,
                          rt::Ref<brindlekit::BkState> next) -> rt::Ref<brindlekit::BkState> {
    return rt::make<VideoState>(source, next);
  };
}

}  // namespace

int ApplicationMain::main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // A value here is the exit code of a run that ends on the command line, before any engine state
  // or window has been made.
  if (auto ended = CommandLine::handle(argc > 0 ? argv[0] : "beatwick", args)) return *ended;
  PackFolder::enterBesideExecutable();
  // Set ahead of the statics and the application, so an uncaught error in the steps below already
  // has a box to show in.
  rt::UncaughtError::setMessageBox(&showErrorBox);
  brindlekit::BkG::initStatics();
  NGio::initStatics();
  registerGameClasses();
  installScreens();
  int exitCode = 0;
  host::ExitSignals::install();
  {
    // The inner block destroys the application before BkG::shutdown runs. shutdown() stays inside
    // it because the stage host was built on this application.
    host::Application application;
    create(application, nullptr);
    StaleTemporaries::removeAll();
    exitCode = application.exec();
    // The presence thread, if a screen started it, ends with the game.
    DiscordClient::stop();
    shutdown();
  }
  brindlekit::BkG::shutdown();
  return exitCode;
}

void ApplicationMain::describe(host::Application& application) {
  auto& meta = application.meta();
  meta["build"] = kGameBuild;
  meta["company"] = "quillmarsh";
  meta["file"] = "Vs Pello";
  meta["name"] = TITLE;
  meta["packageName"] = "com.quillmarsh.vestoengine";
  meta["version"] = kGameVersion;
}

// Values are laid down in three layers, later ones winning: the defaults here, then the fields of
// config if there is one, then whatever parseArguments changes. main passes no config, so it uses
// the first and last.
host::WindowAttributes ApplicationMain::windowAttributes(const rt::Ref<rt::AnonObject>& config) {
  host::WindowAttributes attributes;
  attributes.allowHighDPI = false;
  attributes.alwaysOnTop = false;
  attributes.borderless = false;
  attributes.frameRate.reset();
  attributes.fullscreen = false;
  attributes.height = 720;
  attributes.hidden = false;
  attributes.maximized = false;
  attributes.minimized = false;
  attributes.resizable = true;
  attributes.title = TITLE;
  attributes.width = 1280;
  attributes.x.reset();
  attributes.y.reset();
  attributes.context = host::ContextAttributes{};
  if (config) {
    for (const auto& [name, value] : config->fields()) attributes.setByName(name, value.toString());
  }
  host::System::parseArguments(attributes);
  return attributes;
}

display::Stage& ApplicationMain::create(host::Application& application, const rt::Ref<rt::AnonObject>& config) {
  // Comes first because the library lists read near the end of this function belong to
  // ManifestResources.
  ManifestResources::init(config);
  describe(application);
  host::Window& window = application.createWindow(windowAttributes(config));

  // Sized from the window that was really made, which may differ from the 1280 by 720 asked for.
  auto stage = rt::make<display::Stage>(window.width(), window.height(), application.frameRate());
  stageHost_ = std::make_unique<display::StageHost>(application, stage);
  // The root sprite is made only if there is none and attached only if it is on no stage, so an
  // existing one keeps its place.
  if (!display::Lib::current) display::Lib::current = rt::make<display::Sprite>();
  if (!display::Lib::current->stage()) stage->addChild(display::Lib::current);

  host::Preloader& preloader = application.preloader();
  // A library that cannot be loaded costs only its own assets; the game
  // starts without it.
  preloader.onError = [](const std::string& message) { RT_TRACE("Asset library not loaded: " + message); };
  // The engine's loading screen is up while the libraries load; the game
  // starts once loading is complete and the screen has let go.
  loadingScreen_ = rt::make<display::Preloader>(rt::make<brindlekit::BkPreloader>());
  // The callbacks capture raw pointers, which keep nothing alive; loadingScreen_ holds the screen
  // until shutdown.
  display::Preloader* loadingScreen = loadingScreen_.get();
  preloader.onProgress = [loadingScreen](int loaded, int total) { loadingScreen->update(loaded, total); };
  preloader.onComplete = [loadingScreen] { loadingScreen->start(); };
  display::Stage* stageOfWindow = stage.get();
  loadingScreen_->onComplete = [stageOfWindow] { start(*stageOfWindow); };
  for (const auto& library : ManifestResources::preloadLibraries) preloader.addLibrary(library);
  for (const auto& name : ManifestResources::preloadLibraryNames) preloader.addLibraryName(name);
  // Called last, once every callback is set and every library added, so no progress, failure or
  // completion can go unheard.
  preloader.load();
  return *stage;
}

void ApplicationMain::start(display::Stage& stage) {
  // The game is built before the events below are sent, so listeners it adds to the stage hear the
  // first resize.
  Main::main();
  display::Event resize(display::Event::RESIZE, false, false);
  stage.dispatchEvent(resize);
  host::Application* application = host::Application::current();
  // A window that is already full screen made its change before the game was listening, so the
  // event is sent once here.
  if (application && application->window() && application->window()->fullscreen()) {
    display::FullScreenEvent fullScreen(display::FullScreenEvent::FULL_SCREEN, false, false, true, true);
    stage.dispatchEvent(fullScreen);
  }
}

// The root sprite is emptied and detached first. The loading screen goes before the stage host
// because its completion callback holds a raw pointer to the stage.
void ApplicationMain::shutdown() {
  if (display::Lib::current) {
    display::Lib::current->removeChildren();
    if (auto* parent = display::Lib::current->parent()) parent->removeChild(display::Lib::current);
  }
  loadingScreen_ = nullptr;
  stageHost_.reset();
}

}  // namespace beatwick
