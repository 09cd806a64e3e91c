#include "brindlekit/addons/ui/BkUINumericStepper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

// A float as "%.15g" shows it: at most 15 significant digits, no trailing zeros.
std::string shortText(double number) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", number);
  return buffer;
}

std::string displayed(double value, int32_t decimals, bool percent) {
  // In 64-bit floating point throughout: a value beyond the 32-bit range
  // (123456789.123 at 3 decimals) shows as itself, not wrapped around.
  const double scale = std::pow(10.0, decimals);
  const double shown = percent ? value * 100 : value;
  const double scaled = scale * shown;
  // So many decimals that the scaled value leaves the floating-point range:
  // rounding there could not change any of the 15 digits shown anyway.
  if (!std::isfinite(scaled)) return shortText(shown) + (percent ? "%" : "");
  return shortText(std::floor(scaled + 0.5) / scale) + (percent ? "%" : "");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Whether all of `text` is one decimal number: a sign, digits with at most
// one point among or around them, and an exponent with digits.
bool isWholeNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// The number an entry holds, or none when it is not one number (letters
// after it, a lone sign, two points, a value out of the floating-point
// range). A percent stepper also takes the "%" it shows.
std::optional<double> typedNumber(std::string_view text, bool percent) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  const bool percentSign = percent && !text.empty() && text.back() == '%';
  if (percentSign) text.remove_suffix(1);
  if (!isWholeNumber(text)) return std::nullopt;
  double number = rt::Std::parseFloat(text);
  if (!std::isfinite(number)) return std::nullopt;
  return percent ? number / 100 : number;
}

}  // namespace

BkUINumericStepper::BkUINumericStepper(double x, double y, double stepSizeArg, double defaultValue, double minArg,
                                       double maxArg, int32_t decimalsArg, int32_t stackArg, rt::Ref<BkText> textField,
                                       rt::Ref<BkUITypedButton> buttonPlus, rt::Ref<BkUITypedButton> buttonMinus,
                                       bool percent)
    : BkUIGroup(x, y),
      button_plus(std::move(buttonPlus)),
      button_minus(std::move(buttonMinus)),
      text_field(std::move(textField)),
      x_(x),
      y_(y),
      initialStep_(stepSizeArg),
      initialValue_(defaultValue),
      initialMin_(minArg),
      initialMax_(maxArg),
      initialDecimals_(decimalsArg),
      initialStack_(stackArg),
      initialPercent_(percent) {}

void BkUINumericStepper::construct() {
  BkUIGroup::construct();
  if (!text_field) text_field = rt::make<BkUIInputText>(0, 0, 25);
  text_field->set_x(0);
  text_field->set_y(0);
  text_field->set_text(shortText(initialValue_));
  if (auto* input = dynamic_cast<BkUIInputText*>(text_field.get())) {
    input->set_lines(1);
    input->callback = [this](const std::string& text, const std::string& action) { _onInputTextEvent(text, action); };
    input->focusLost = [this] { commitTyped(); };
    input->broadcastToBkUI = false;
  }
  stepSize = initialStep_;
  set_decimals(initialDecimals_);
  set_min(initialMin_);
  set_max(initialMax_);
  set_value(initialValue_);
  set_isPercent(initialPercent_);
  const int32_t size = static_cast<int32_t>(text_field->get_height()) + 1;
  if (!button_plus) button_plus = makeButton(BkUIAssets::IMG_PLUS, size);
  if (!button_minus) button_minus = makeButton(BkUIAssets::IMG_MINUS, size);
  add(text_field);
  add(button_plus);
  add(button_minus);
  button_plus->onUp->callback = [this] { _onPlus(); };
  button_minus->onUp->callback = [this] { _onMinus(); };
  button_plus->broadcastToBkUI = false;
  button_minus->broadcastToBkUI = false;
  set_stack(initialStack_);
}

rt::Ref<BkUITypedButton> BkUINumericStepper::makeButton(const std::string& mark, int32_t size) {
  auto button = rt::make<BkUITypedButton>(0, 0);
  const BkUITypedButton::Assets assets = {rt::Dynamic(BkUIAssets::IMG_BUTTON_THIN)};
  const BkUITypedButton::Slices slices = {BkUIAssets::sliceOf(BkUIAssets::SLICE9_BUTTON_THIN)};
  button->loadGraphicSlice9(&assets, size, size, &slices, 0, -1, false, 18, 18);
  button->set_label(rt::make<BkSprite>(0, 0, mark));
  return button;
}

double BkUINumericStepper::set_value(double v) {
  // A step that is not a number keeps the value.
  if (std::isnan(v)) v = value;
  // The field is rewritten: whatever was typed into it is replaced.
  typedPending_ = false;
  value = v;
  if (min > value) value = min;
  if (value > max) value = max;
  if (text_field) text_field->set_text(displayed(value, decimals, isPercent));
  return value;
}

double BkUINumericStepper::set_min(double v) {
  min = v;
  if (min > value) set_value(min);
  return min;
}

double BkUINumericStepper::set_max(double v) {
  max = v;
  if (max < value) set_value(max);
  return max;
}

int32_t BkUINumericStepper::set_decimals(int32_t v) {
  // Past 308 decimals 10^decimals is no finite number and nothing could be shown.
  decimals = std::clamp(v, 0, kMaxDecimals);
  set_value(value);
  return decimals;
}

bool BkUINumericStepper::set_isPercent(bool v) {
  isPercent = v;
  set_value(value);
  return isPercent;
}

int32_t BkUINumericStepper::set_stack(int32_t s) {
  stack = s;
  if (!text_field || !button_plus || !button_minus) return stack;
  const double o = dynamic_cast<BkUIInputText*>(text_field.get()) ? 1 : 0;
  const double w = text_field->get_width();
  const double h = text_field->get_height();
  const double fieldX = text_field->x;
  const double fieldY = text_field->y;
  if (stack == STACK_HORIZONTAL || stack == STACK_VERTICAL) {
    const double size =
        stack == STACK_HORIZONTAL ? static_cast<int32_t>(h) + 2 : 1 - static_cast<int32_t>(std::trunc(h * -0.5));
    for (BkUITypedButton* button : {button_plus.get(), button_minus.get()}) {
      if (button->get_height() != size) button->resize(size, size);
    }
    button_plus->set_x(fieldX + w + o);
    button_plus->set_y(fieldY - o);
    if (stack == STACK_HORIZONTAL) {
      button_minus->set_x(button_plus->x + button_plus->get_width());
      button_minus->set_y(button_plus->y);
    } else {
      button_minus->set_x(fieldX + w + o);
      button_minus->set_y(fieldY + h - button_minus->get_height() + o);
    }
  }
  return stack;
}

bool BkUINumericStepper::set_skipButtonUpdate(bool v) {
  skipButtonUpdate = v;
  if (button_plus) button_plus->set_skipButtonUpdate(v);
  if (button_minus) button_minus->set_skipButtonUpdate(v);
  return v;
}

BkUIParams BkUINumericStepper::set_params(const BkUIParams& p) {
  params = p;
  return params;
}

uint32_t BkUINumericStepper::set_color(uint32_t c) {
  color = c;
  if (button_plus) button_plus->set_color(c);
  if (button_minus) button_minus->set_color(c);
  if (auto* input = dynamic_cast<BkInputText*>(text_field.get())) {
    input->set_backgroundColor(c);
  } else if (text_field) {
    text_field->set_color(c);
  }
  return c;
}

std::string BkUINumericStepper::decimalize(double v, int32_t digits) { return displayed(v, digits, false); }

void BkUINumericStepper::_doCallback(const std::string& eventName) {
  if (broadcastToBkUI) BkUI::event(eventName, this, rt::Dynamic(value), params);
}

void BkUINumericStepper::step(double by) {
  // A number typed and not yet taken is taken first: the step starts from it.
  commitTyped();
  set_value(value + by);
  if (broadcastToBkUI) _doCallback(CLICK_EVENT);
  if (broadcastToBkUI) _doCallback(CHANGE_EVENT);
}

void BkUINumericStepper::_onPlus() { step(stepSize); }

void BkUINumericStepper::_onMinus() { step(-stepSize); }

void BkUINumericStepper::_onInputTextEvent(const std::string& text, const std::string& action) {
  // The field's own callback hands over what it shows; any other caller's
  // text becomes the field's entry.
  if (text_field && text_field->text != text) text_field->set_text(text);
  // While typing, the field shows what was typed and the value waits: a
  // first digit is not a value to clamp. ENTER takes it, as do the focus
  // leaving the field and the buttons.
  if (action == BkInputText::ENTER_ACTION) {
    typedPending_ = true;
    commitTyped();
    return;
  }
  typedPending_ = true;
}

void BkUINumericStepper::commitTyped() {
  if (!typedPending_ || !text_field) return;
  typedPending_ = false;
  // A copy: the value setter rewrites the field's text.
  const std::string typed = text_field->text;
  const std::optional<double> number = typed.empty() ? std::optional<double>(min) : typedNumber(typed, isPercent);
  // Not a number: refused, the field shows the value it had.
  set_value(number.value_or(value));
  // The field now shows the value as the stepper writes it; typing goes on after it.
  if (auto* input = dynamic_cast<BkInputText*>(text_field.get()); input && input->hasFocus) {
    input->set_caretIndex(input->get_length());
  }
  if (!number) return;
  if (broadcastToBkUI) _doCallback(EDIT_EVENT);
  if (broadcastToBkUI) _doCallback(CHANGE_EVENT);
}

}  // namespace brindlekit
