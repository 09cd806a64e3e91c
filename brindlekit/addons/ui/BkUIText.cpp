/*
 * Fits a text to a requested height by changing its font size one step at a time and measuring the
 * redrawn picture after each step. resize runs this search, and refreshFrame brings frameHeight up
 * to date for its measurements. Cloning copies the look and the string, and destruction first
 * takes the focus off the widget.
 */
#include "brindlekit/addons/ui/BkUIText.h"

#include "brindlekit/addons/ui/BkUI.h"

#include <algorithm>
#include <cmath>

#include "display/text/TextField.h"

namespace brindlekit {

BkUIText::BkUIText(double x, double y, double fieldWidth, std::optional<std::string> text, int32_t size,
                   bool embeddedFont)
    : BkText(x, y, fieldWidth, std::move(text), size, embeddedFont) {}

double BkUIText::set_minimumHeight(double value) {
  minimumHeight = std::max(value, 1.0);
  return minimumHeight;
}

BkUIParams BkUIText::set_params(const BkUIParams& value) {
  params = value;
  return params;
}

void BkUIText::refreshFrame() {
  drawFrame(true);
  calcFrame(true);
}

void BkUIText::resize(double width, double height) {
  const double target = std::max(height, minimumHeight);
  // The direction is fixed for the whole search: a text of height 40 resized to 25 searches
  // downwards, one of height 20 upwards, and the loop ends once the gap closes or changes sign.
  const int32_t direction = get_height() > target ? -1 : 1;
  set_width(width);
  set_height(target);
  if (textField) textField->setWidth(get_width());
  const int32_t startSize = get_size();
  const int32_t startLines = textField ? textField->numLines() : 1;
  double gap = get_height() - frameHeight;
  int32_t steps = 0;
  while (direction * gap > 0) {
    if (steps >= RESIZE_STEP_LIMIT) {
      set_size(startSize);
      break;
    }
    ++steps;
    set_size(get_size() + direction);
    // A larger font that wraps the text onto an extra line is taken back by one step.
    if (direction > 0 && textField && textField->numLines() > startLines) {
      set_size(get_size() - 1);
      break;
    }
    refreshFrame();
    gap = target - frameHeight;
  }
  if (steps >= RESIZE_STEP_LIMIT) set_size(startSize);
  set_width(width);
  set_height(target);
  refreshFrame();
}

rt::Ref<BkSprite> BkUIText::clone() {
  auto copy = rt::make<BkUIText>();
  copy->set_width(get_width());
  copy->set_height(get_height());
  copy->setFormat(get_font(), get_size(), color);
  copy->set_alignment(get_alignment());
  copy->set_borderStyle(borderStyle);
  copy->set_borderColor(borderColor);
  copy->set_borderSize(borderSize);
  copy->set_borderQuality(borderQuality);
  copy->set_text(text);
  return copy;
}

void BkUIText::destroy() {
  BkUI::releaseFocusEverywhere(*this);
  BkText::destroy();
}

}  // namespace brindlekit
