#pragma once
// Everything createWindow needs to open the window. Optional fields left
// empty let the platform choose (position, frame rate).
#include <optional>
#include <string>

#include "host/ContextAttributes.h"

namespace host {

struct WindowAttributes {
  // What the window size and frame-rate options accept.
  static constexpr int kMaxSize = 16384;
  static constexpr double kMinFrameRate = 1;
  static constexpr double kMaxFrameRate = 1000;

  bool allowHighDPI = false;
  bool alwaysOnTop = false;
  bool borderless = false;
  std::optional<double> frameRate;
  bool fullscreen = false;
  int height = 720;
  bool hidden = false;
  bool maximized = false;
  bool minimized = false;
  bool resizable = true;
  std::string title;
  int width = 1280;
  std::optional<int> x;
  std::optional<int> y;
  ContextAttributes context;

  // Sets the window attribute called `name`, or failing that the context
  // attribute of that name, from its text form. Returns false (and changes
  // nothing) for an unknown name, a value that does not parse, or a width,
  // height or frame rate outside the limits above.
  bool setByName(const std::string& name, const std::string& value);
};

}  // namespace host
