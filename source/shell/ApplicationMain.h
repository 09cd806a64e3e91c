#pragma once
// The program's start-up: describes the application, registers the asset
// libraries and fonts, opens the window, preloads the libraries and, once
// they are done, creates the root sprite (and through it the game and its
// first screen).
#include <memory>
#include <string>

#include "host/Application.h"
#include "host/WindowAttributes.h"
#include "runtime/AnonObject.h"

namespace display {
class Preloader;
class Stage;
class StageHost;
}  // namespace display

namespace beatwick {

class ApplicationMain {
 public:
  ApplicationMain() = delete;

  static constexpr const char* TITLE = "Beatwick': VS PELLO";

  // Process entry: reads the command line, runs create with no configuration
  // and the event loop, and returns the exit code.
  static int main(int argc, char** argv);

  // Start-up steps up to the start of loading, on `application`. The event
  // loop is the caller's (main runs it; tests drive it by hand). Returns
  // the stage the game will run on.
  static display::Stage& create(host::Application& application, const rt::Ref<rt::AnonObject>& config);
  // Runs once, when the libraries are loaded: the root sprite, then "resize"
  // and, in full-screen mode, "fullScreen" on the stage.
  static void start(display::Stage& stage);
  // Drops the stage and its connection to the application.
  static void shutdown();

  static void describe(host::Application& application);
  // The window and context attributes: the game's values, then the
  // configuration's fields by name, then the command line's "--window-" options.
  static host::WindowAttributes windowAttributes(const rt::Ref<rt::AnonObject>& config);

 private:
  static std::unique_ptr<display::StageHost> stageHost_;
  // The loading screen's frame, from create until the game has started.
  static rt::Ref<display::Preloader> loadingScreen_;
};

}  // namespace beatwick
