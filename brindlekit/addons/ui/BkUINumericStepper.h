#pragma once
// A number entry: a text field with plus and minus buttons. The value stays
// within its minimum and maximum, shows to a fixed number of decimals
// (optionally as a percentage), and every change by a button or by typing
// is reported through the UI event route. A typed entry is taken when it is
// committed (ENTER, the focus leaving the field, a button); until then the
// field shows what was typed.
#include <cstdint>
#include <string>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"

namespace brindlekit {

class BkText;
class BkUITypedButton;

class BkUINumericStepper : public BkUIGroup, public IHasParams, public IBkUIClickable {
 public:
  static constexpr int32_t STACK_VERTICAL = 0;
  static constexpr int32_t STACK_HORIZONTAL = 1;
  static inline const std::string CLICK_EVENT = "click_numeric_stepper";
  static inline const std::string EDIT_EVENT = "edit_numeric_stepper";
  static inline const std::string CHANGE_EVENT = "change_numeric_stepper";

  BkUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0, double min = -999,
                     double max = 999, int32_t decimals = 0, int32_t stack = STACK_HORIZONTAL,
                     rt::Ref<BkText> textField = nullptr, rt::Ref<BkUITypedButton> buttonPlus = nullptr,
                     rt::Ref<BkUITypedButton> buttonMinus = nullptr, bool isPercent = false);
  void construct() override;
  uint32_t set_color(uint32_t value) override;

  double set_value(double value);
  double set_min(double value);
  double set_max(double value);
  int32_t set_decimals(int32_t value);
  bool set_isPercent(bool value);
  int32_t set_stack(int32_t value);
  bool set_skipButtonUpdate(bool value) override;
  BkUIParams set_params(const BkUIParams& value) override;
  // `value` brought to `digits` decimals as the field shows it (no percent form).
  static std::string decimalize(double value, int32_t digits);
  void _doCallback(const std::string& eventName);
  void _onPlus();
  void _onMinus();
  // An edit of the field, the text being its entry: ENTER takes it, other
  // edits wait for it.
  void _onInputTextEvent(const std::string& text, const std::string& action);
  // Takes the entry typed since the field was last written: clamped into the
  // range, or refused (the old value shown again) when it is not a number;
  // an empty entry is the minimum. Sends the edit and change events when taken.
  void commitTyped();

  // The most decimals shown: 10^308 is the last finite power of ten.
  static constexpr int32_t kMaxDecimals = 308;

  rt::Ref<BkUITypedButton> button_plus;
  rt::Ref<BkUITypedButton> button_minus;
  rt::Ref<BkText> text_field;
  double stepSize = 0;
  int32_t decimals = 0;
  double min = 0;
  double max = 10;
  double value = 0;
  int32_t stack = STACK_HORIZONTAL;
  bool isPercent = false;
  BkUIParams params;
  bool skipButtonUpdate = false;

 private:
  rt::Ref<BkUITypedButton> makeButton(const std::string& mark, int32_t size);
  void step(double by);

  double x_, y_, initialStep_, initialValue_, initialMin_, initialMax_;
  int32_t initialDecimals_, initialStack_;
  bool initialPercent_;
  bool typedPending_ = false;
};

}  // namespace brindlekit
