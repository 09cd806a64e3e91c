/*
 * Wraps native inputs in objects that scripts can hold and registers the members they reach by
 * name. Accessors and methods alike go through input(), which checks the life flag before handing
 * out the input, so none of them needs a check of its own. State tests are bound through templates
 * over a member function pointer, while value depends on the input being a gamepad button.
 */
#include "brindlekit/input/BkInputView.h"

#include <string>

#include "brindlekit/input/gamepad/BkGamepadButton.h"
#include "brindlekit/input/mouse/BkMouseButtonView.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {

// Mouse buttons are tested for first because they have a view type of their own; other inputs,
// gamepad buttons included, get the plain view. Each call makes a new view, so two views of one
// input are separate objects over the same state.
rt::Dynamic BkInputView::of(BkInput* input) {
  if (!input) return rt::Dynamic();
  if (auto* button = dynamic_cast<BkMouseButton*>(input)) {
    return rt::Dynamic(rt::Ref<rt::Object>(rt::make<BkMouseButtonView>(*button)));
  }
  return rt::Dynamic(rt::Ref<rt::Object>(rt::make<BkInputView>(*input)));
}

BkInput& BkInputView::input() const {
  // The message uses the id copied at construction, because input_ may already point to freed
  // memory here.
  if (!isAlive()) throw rt::Error("BkInput " + std::to_string(id_) + ": its owner no longer has this input");
  return *input_;
}

namespace {

// The cast is unchecked: o has to be a BkInputView or a class derived from it.
BkInput& inputOf(rt::Object& o) { return static_cast<BkInputView&>(o).input(); }

// Any whole number can be stored as a state; only the four states match a test.
BkInputState stateFrom(const rt::Dynamic& v) { return v.isNumber() ? v.toInt() : BkInputStates::RELEASED; }

// The test is a template argument, so each one becomes a plain function whose address can be
// registered without any captured state.
template <bool (BkInput::*Test)() const>
rt::Dynamic readTest(rt::Object& o) {
  return rt::Dynamic((inputOf(o).*Test)());
}

template <bool (BkInput::*Test)() const>
rt::Dynamic callTest(BkInputView& v, rt::Args) {
  return rt::Dynamic((v.input().*Test)());
}

}  // namespace

namespace {

rt::Dynamic readValue(rt::Object& o) {
  auto* button = dynamic_cast<BkGamepadButton*>(&static_cast<BkInputView&>(o).input());
  return button ? rt::Dynamic(button->value) : rt::Dynamic();
}
void writeValue(rt::Object& o, const rt::Dynamic& value) {
  auto* button = dynamic_cast<BkGamepadButton*>(&static_cast<BkInputView&>(o).input());
  // Reading value from a key gives null, but writing it is an error, so a script's assignment is
  // not lost silently.
  if (!button) throw rt::Error("BkInput.value: only a gamepad control has a value");
  button->value = rt::fromDynamic<double>(value);
}

}  // namespace

void BkInputView::registerClass() {
  // Makes repeated calls harmless: a class already in the registry is not built again.
  if (rt::ClassRegistry::instance().classOf<BkInputView>()) return;
  using V = BkInputView;
  rt::ClassBuilder<V>("brindlekit.input.BkInput")
      .accessor("ID", [](rt::Object& o) { return rt::Dynamic(inputOf(o).ID); })
      .accessor("current", [](rt::Object& o) { return rt::Dynamic(inputOf(o).current); },
                [](rt::Object& o, const rt::Dynamic& v) { inputOf(o).current = stateFrom(v); })
      .accessor("last", [](rt::Object& o) { return rt::Dynamic(inputOf(o).last); },
                [](rt::Object& o, const rt::Dynamic& v) { inputOf(o).last = stateFrom(v); })
      .accessor("justReleased", &readTest<&BkInput::get_justReleased>)
      .accessor("released", &readTest<&BkInput::get_released>)
      .accessor("pressed", &readTest<&BkInput::get_pressed>)
      .accessor("justPressed", &readTest<&BkInput::get_justPressed>)
      .method("get_justReleased", &callTest<&BkInput::get_justReleased>)
      .method("get_released", &callTest<&BkInput::get_released>)
      .method("get_pressed", &callTest<&BkInput::get_pressed>)
      .method("get_justPressed", &callTest<&BkInput::get_justPressed>)
      // A gamepad control's latest reported value (a trigger's pressure);
      // keys and mouse buttons report none and read null.
      .accessor("value", &readValue, &writeValue)
      .method("press", [](V& v, rt::Args) { v.input().press(); return rt::Dynamic(); })
      .method("release", [](V& v, rt::Args) { v.input().release(); return rt::Dynamic(); })
      .method("update", [](V& v, rt::Args) { v.input().update(); return rt::Dynamic(); })
      .method("reset", [](V& v, rt::Args) { v.input().reset(); return rt::Dynamic(); })
      .method("hasState", [](V& v, rt::Args a) {
        // A call without arguments asks the same as hasState(0), and so does one whose argument is
        // not a number.
        return rt::Dynamic(v.input().hasState(a.empty() ? BkInputStates::RELEASED : stateFrom(a[0])));
      });
}

}  // namespace brindlekit
