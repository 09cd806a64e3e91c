/*
 * Lets a script move, resize and measure the application's window. Each function looks the window
 * up afresh; without one the setters do nothing and the getters give 0. Requested positions and
 * sizes are fitted to the display when its size is known, and otherwise go through as given, apart
 * from a minimum size of 1.
 */
#include "source/modchart/ModchartWindowFunctions.h"

#include <algorithm>
#include <array>

#include "host/Application.h"
#include "host/Window.h"

namespace beatwick {

namespace {

using Args = ModchartArgs;

host::Window* window() {
  host::Application* application = host::Application::current();
  return application ? application->window() : nullptr;
}

// `value` kept within 0 .. limit - extent (0 when the extent does not fit).
int clampedPosition(int value, int extent, int limit) { return std::clamp(value, 0, std::max(0, limit - extent)); }

rt::Dynamic none() { return rt::Dynamic(); }

rt::Dynamic setWindowPos(ModchartState&, const Args& args) {
  host::Window* target = window();
  if (!target) return none();
  int x = args.integer(0);
  int y = args.integer(1);
  // A 1280 wide window on a 1920 wide display gets an x from 0 to 640. A window wider than the
  // display goes to 0, since the upper bound may not fall below the lower one in std::clamp.
  if (auto display = target->displaySize()) {
    x = clampedPosition(x, target->width(), display->width);
    y = clampedPosition(y, target->height(), display->height);
  }
  // First along x at the current height, then to the new y, as two moves.
  target->move(x, target->y());
  target->move(x, y);
  return none();
}

rt::Dynamic resizeWindow(ModchartState&, const Args& args) {
  host::Window* target = window();
  if (!target) return none();
  int width = std::max(1, args.integer(0));
  int height = std::max(1, args.integer(1));
  // A display side of 0 is ignored, as capping to it would undo the minimum of 1 set above. With a
  // 1920 wide display, 5000 becomes 1920 and -20 becomes 1.
  if (auto display = target->displaySize(); display && display->width > 0 && display->height > 0) {
    width = std::min(width, display->width);
    height = std::min(height, display->height);
  }
  target->resize(width, height);
  return none();
}

// The getter is a template argument, so each one yields a plain function that fits the table.
template <int (host::Window::*Read)() const>
rt::Dynamic read(ModchartState&, const Args&) {
  host::Window* target = window();
  return rt::Dynamic(target ? (target->*Read)() : 0);
}

template <int host::Window::DisplaySize::*Side>
rt::Dynamic screen(ModchartState&, const Args&) {
  host::Window* target = window();
  auto display = target ? target->displaySize() : std::nullopt;
  return rt::Dynamic(display ? (*display).*Side : 0);
}

constexpr std::array<ModchartFunction, 8> list{{
    {"setWindowPos", &setWindowPos},
    {"getWindowX", &read<&host::Window::x>},
    {"getWindowY", &read<&host::Window::y>},
    {"resizeWindow", &resizeWindow},
    {"getScreenWidth", &screen<&host::Window::DisplaySize::width>},
    {"getScreenHeight", &screen<&host::Window::DisplaySize::height>},
    {"getWindowWidth", &read<&host::Window::width>},
    {"getWindowHeight", &read<&host::Window::height>},
}};

}  // namespace

ModchartFunctionList ModchartWindowFunctions::functions() { return list; }

}  // namespace beatwick
