/*
 * Keeps the arguments, the verbose flag and the action that ends the process in function-local
 * statics shared by the whole program. `setArguments` stores the command line and `parseArguments`
 * applies it to the window attributes. The verbose flag is raised only while parsing, so `verbose`
 * answers false until then. `exit` asks the current application first and calls the stored action
 * only if that agrees.
 */
#include "host/System.h"

#include <SDL.h>

#include <cstdlib>

#include "host/Application.h"
#include "host/UrlOpener.h"
#include "host/Window.h"
#include "host/WindowAttributes.h"
#include "runtime/Error.h"

namespace host {

namespace {

// An array rather than a pointer, because `unknownOption` takes its length with sizeof.
constexpr const char kWindowPrefix[] = "--window-";
constexpr const char kVersionOption[] = "--version";
constexpr const char kVerboseOption[] = "-verbose";

bool isHelpOption(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "-help"; }

// Built on the first call, so it is usable even from another file's static initialisation.
std::vector<std::string>& storedArguments() {
  static std::vector<std::string> args;
  return args;
}

bool& verboseFlag() {
  static bool verbose = false;
  return verbose;
}

std::function<void(int)>& terminator() {
  static std::function<void(int)> end = [](int code) { std::exit(code); };
  return end;
}

}  // namespace

void System::setArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  setArguments(std::move(args));
}

void System::setArguments(std::vector<std::string> args) { storedArguments() = std::move(args); }

const std::vector<std::string>& System::arguments() { return storedArguments(); }

void System::parseArguments(WindowAttributes& attributes) { parseArguments(attributes, storedArguments()); }

// Arguments are applied in order: options accepted before one that throws stay in `attributes`,
// and a "-verbose" before it stays in force.
void System::parseArguments(WindowAttributes& attributes, const std::vector<std::string>& args) {
  const std::string prefix = kWindowPrefix;
  for (const std::string& arg : args) {
    if (arg == kVerboseOption) {
      verboseFlag() = true;
      continue;
    }
    // An argument shorter than the prefix simply compares unequal here; `compare` shortens the
    // range instead of throwing.
    if (arg.compare(0, prefix.size(), prefix) != 0) continue;
    // The first "=" ends the name, so a value may contain more of them: "--window-title=a=b" gives
    // the name "title" and the value "a=b".
    size_t equals = arg.find('=', prefix.size());
    if (equals == std::string::npos) {
      throw rt::Error("The option " + arg + " needs a value, as in " + arg + "=<value>.");
    }
    std::string name = arg.substr(prefix.size(), equals - prefix.size());
    // Checked on a copy: a refused option changes nothing.
    WindowAttributes checked = attributes;
    if (!checked.setByName(name, arg.substr(equals + 1))) {
      throw rt::Error("The option " + prefix + name + " does not accept \"" + arg.substr(equals + 1) +
                      "\", or is not a window option.");
    }
    attributes = std::move(checked);
  }
}

bool System::wantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (isHelpOption(arg)) return true;
  }
  return false;
}

bool System::wantsVersion(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == kVersionOption) return true;
  }
  return false;
}

std::optional<std::string> System::unknownOption(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // The sizeof counts the terminating zero, hence the minus one: 9 characters are compared. An
    // option added to the parsing has to be added here and to the usage text as well, since
    // nothing ties the three together.
    const bool known = isHelpOption(arg) || arg == kVersionOption || arg == kVerboseOption ||
                       arg.compare(0, sizeof(kWindowPrefix) - 1, kWindowPrefix) == 0;
    if (!known) return arg;
  }
  return std::nullopt;
}

std::string System::usage(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "\n"
         "Options:\n"
         "  --help                      print these options and exit\n"
         "  --version                   print the game's version and exit\n"
         "  -verbose                    also report the video driver, the OpenGL context\n"
         "                              and each asset library as it loads\n"
         "  --window-<name>=<value>     set a window attribute:\n"
         "      width, height           size in pixels (1 to 16384)\n"
         "      x, y                    position in pixels\n"
         "      frameRate               frames per second (1 to 1000) while the game starts;\n"
         "                              from the title screen on, the FPS Cap setting\n"
         "                              (Options, 120 unless changed) sets the rate\n"
         "      title                   window title\n"
         "      fullscreen, borderless, resizable, hidden, maximized, minimized,\n"
         "      alwaysOnTop, allowHighDPI               true or false\n"
         "      vsync, depth, stencil, hardware         true or false (OpenGL context)\n"
         "      antialiasing            samples per pixel (0 to 16)\n"
         "      type                    opengl (the default) or software: draw without\n"
         "                              OpenGL, as the game does when it gets no context\n"
         "      colorDepth              16, 24 or 32\n"
         "\n"
         "The game needs a display (an X11 or Wayland session) to open its window.\n";
}

bool System::verbose() { return verboseFlag(); }

void System::exit(int code) {
  // With no current application there is nobody to cancel, and the process ends at once.
  if (Application* app = Application::current()) {
    // False means the exit was cancelled, so callers must be ready for this function to return.
    if (!app->dispatchExit(code)) return;
  }
  terminator()(code);
}

void System::setTerminator(std::function<void(int code)> end) {
  // An empty function restores the default; storing it as it is would make the next `exit` throw
  // std::bad_function_call.
  terminator() = end ? std::move(end) : [](int code) { std::exit(code); };
}

void System::showFatalError(const std::string& message) {
  Application* app = Application::current();
  // Without a window, or with a headless one, no box is shown.
  if (app && app->window() && !app->window()->isHeadless()) app->window()->alert(message, "Error");
}

bool System::openURL(const std::string& url) { return UrlOpener::open(url); }

}  // namespace host
