#pragma once
// An alert drawn in the window, for a desktop that offers no message box of
// its own: the title and the message on a panel over a dimmed screen, with
// how to close it. The stage's host shows it on top of everything and, while
// it is open, gives it the key presses and clicks instead of the game:
// ENTER, ESCAPE or SPACE, or a click, close it (the hint names them all).
#include <cstdint>
#include <string>

#include "display/Sprite.h"
#include "display/text/TextField.h"

namespace display {

class AlertBox : public Sprite {
 public:
  static constexpr double PANEL_WIDTH = 720;
  static constexpr double MARGIN = 24;
  static constexpr double TITLE_SIZE = 22;
  static constexpr double MESSAGE_SIZE = 16;
  // A message past this many bytes is cut: the panel stays on screen.
  static constexpr size_t MAX_MESSAGE_LENGTH = 2000;
  static constexpr const char* CLOSE_HINT = "ENTER, ESCAPE, SPACE or a click: close";

  AlertBox(const std::string& message, const std::string& title);

  // Lays the box out over a stage of this size.
  void layOut(int stageWidth, int stageHeight);
  // A key pressed while the box is open; true when it closes the box.
  static bool closesOnKey(uint32_t keyCode);

  const std::string& title() const { return title_->text(); }
  const std::string& message() const { return message_->text(); }

 private:
  static rt::Ref<TextField> makeText(const std::string& text, double size, uint32_t color, bool bold);

  rt::Ref<TextField> title_;
  rt::Ref<TextField> message_;
  rt::Ref<TextField> hint_;
};

}  // namespace display
