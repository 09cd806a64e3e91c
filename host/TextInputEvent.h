#pragma once
// Text typed by the user (after the keyboard layout and input method), UTF-8.
#include <string>

namespace host {

struct TextInputEvent {
  std::string text;
};

}  // namespace host
