/*
 * Shows a message in a panel centred over a dimmed stage, with a title above and a closing hint
 * below. The constructor creates the three text fields; layOut() then sizes and places them and
 * redraws the background for the given stage size.
 */
#include "display/AlertBox.h"

#include <algorithm>

#include "display/text/TextFormat.h"

namespace display {

namespace {

constexpr uint32_t kEnter = 13, kEscape = 27, kSpace = 32;
constexpr uint32_t kPanelColor = 0x202030, kEdgeColor = 0xE0E0F0, kTitleColor = 0xFFD060, kTextColor = 0xFFFFFF;
constexpr double kGap = 12;

// The limit counts bytes, and the three dots come on top of it.
std::string cut(const std::string& message) {
  if (message.size() <= AlertBox::MAX_MESSAGE_LENGTH) return message;
  size_t end = AlertBox::MAX_MESSAGE_LENGTH;
  // Never inside a UTF-8 sequence.
  while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
  return message.substr(0, end) + "...";
}

}  // namespace

AlertBox::AlertBox(const std::string& message, const std::string& title)
    : title_(makeText(title, TITLE_SIZE, kTitleColor, true)),
      message_(makeText(cut(message), MESSAGE_SIZE, kTextColor, false)),
      hint_(makeText(CLOSE_HINT, MESSAGE_SIZE, kEdgeColor, false)) {
  addChild(title_);
  addChild(message_);
  addChild(hint_);
}

rt::Ref<TextField> AlertBox::makeText(const std::string& text, double size, uint32_t color, bool bold) {
  auto field = rt::make<TextField>();
  field->selectable = false;
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setAutoSize(TextFieldAutoSize::Left);
  field->setWidth(PANEL_WIDTH - 2 * MARGIN);
  field->setDefaultTextFormat(TextFormat(std::string("_sans"), size, color, bold));
  field->setText(text);
  return field;
}

void AlertBox::layOut(int stageWidth, int stageHeight) {
  // The lower bound leaves the text fields a width of 1 on a very narrow stage.
  const double width = std::min(PANEL_WIDTH, std::max(2 * MARGIN + 1, stageWidth - 2 * MARGIN));
  // Widths are set before the heights are read, because wrapping makes the height depend on the
  // width.
  for (const auto& field : {title_, message_, hint_}) field->setWidth(width - 2 * MARGIN);
  const double height = 2 * MARGIN + title_->height() + message_->height() + hint_->height() + 2 * kGap;
  // A panel larger than the stage starts at 0, keeping its title in view.
  const double left = std::max(0.0, (stageWidth - width) / 2);
  const double top = std::max(0.0, (stageHeight - height) / 2);
  title_->setX(left + MARGIN);
  title_->setY(top + MARGIN);
  message_->setX(left + MARGIN);
  message_->setY(title_->y() + title_->height() + kGap);
  hint_->setX(left + MARGIN);
  hint_->setY(message_->y() + message_->height() + kGap);

  Graphics& g = *graphics();
  // Without this, repeated layouts would stack their dimming layers.
  g.clear();
  g.beginFill(0x000000, 0.6);
  g.drawRect(0, 0, stageWidth, stageHeight);
  g.endFill();
  g.lineStyle(2, kEdgeColor);
  g.beginFill(kPanelColor, 0.95);
  g.drawRect(left, top, width, height);
  g.endFill();
}

bool AlertBox::closesOnKey(uint32_t keyCode) { return keyCode == kEnter || keyCode == kEscape || keyCode == kSpace; }

}  // namespace display
