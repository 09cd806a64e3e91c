// What the toolkit's members reached by name do: accessor methods run the
// property's setter and give what it then holds, the radio group's callback
// is a function or nothing, the stepper takes the text it is handed, the
// cursor's key lists keep one of each input, and U's shared matrix is read
// and replaced whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkInputText.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIList.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/U.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using D = rt::Dynamic;
using AccessorsByName = UIScreenTest;

// Works on the toolkit the way a script does: objects are made from a class path, and their
// members are called, read and written by name. Most results are then checked on the C++ object
// behind the value, so the two views have to agree. Refused writes are followed by a read, to show
// that the earlier value is still there.
D make(const char* path, std::vector<D> args = {}) {
  return rt::Type::createInstance(rt::Type::resolveClass(path), args);
}
// rt::Args is built from a pointer and a count, so the vector taken by value has to stay alive
// until the call returns.
D call(const D& target, const char* name, std::vector<D> args = {}) {
  return rt::Reflect::callMethod(target, name, rt::Args(args.data(), args.size()));
}
// Gives the object inside the value. The value must hold a T, as the result of the cast is
// dereferenced at once, and the reference is good only while something still holds the object.
template <class T>
T& held(const D& value) {
  return *rt::dynamicCast<T>(value.asInstance());
}

TEST_F(AccessorsByName, SetterMethodsRunTheSetterAndGiveWhatItHolds) {
  const D field = make("brindlekit.addons.ui.BkInputText");
  EXPECT_EQ(call(field, "set_text", {D("hello")}).toString(), "hello");
  EXPECT_EQ(held<BkInputText>(field).text, "hello");
  call(field, "set_x", {D(40)});
  EXPECT_EQ(held<BkInputText>(field).x, 40);
  call(field, "set_params", {rt::toDynamic(std::vector<std::string>{"p"})});
  // The field's setter appends its own value record to what it is given.
  ASSERT_NE(held<BkInputText>(field).params, nullptr);
  EXPECT_EQ(held<BkInputText>(field).params->items.size(), 2u);

  const D list = make("brindlekit.addons.ui.BkUIList");
  EXPECT_EQ(call(list, "set_spacing", {D(7)}).toFloat(), 7);
  EXPECT_EQ(held<BkUIList>(list).spacing, 7);

  const D box = make("brindlekit.addons.ui.BkUICheckBox", {D(0), D(0), D(), D(), D("Box")});
  call(box, "set_text", {D("Tick")});
  EXPECT_EQ(call(box, "get_text").toString(), "Tick");

  const D container = make("brindlekit.addons.ui.BkUI");
  EXPECT_EQ(call(container, "get_currMode").toString(), "");
  EXPECT_EQ(call(container, "set_currMode", {D("edit")}).toString(), "edit");
  EXPECT_EQ(call(container, "get_currMode").toString(), "edit");
}

TEST_F(AccessorsByName, TheRadioGroupCallbackIsAFunctionOrNothing) {
  const D radios = make("brindlekit.addons.ui.BkUIRadioGroup",
                        {D(0), D(0), rt::toDynamic(std::vector<std::string>{"a", "b"}),
                         rt::toDynamic(std::vector<std::string>{"A", "B"})});
  // Captured by reference in the closure below, so it is declared first and outlives the calls.
  std::vector<std::string> chosen;
  const D heard(rt::Function::closure([&chosen](rt::Args a) {
    // Tells a call without arguments from one with a null: the empty call made below arrives as
    // "null", so the missing id is filled in on the way.
    chosen.push_back(a.empty() ? "(none)" : a[0].toString());
    return D();
  }));
  rt::Reflect::setProperty(radios, "callback", heard);
  // Read back, it is a function that reaches the one written (no id given: null).
  rt::Reflect::getProperty(radios, "callback").asFunction()->call({});
  // Both ways in, the property and the setter method, refuse what is not a function. The callback
  // is read again only after both refusals.
  EXPECT_THROW(rt::Reflect::setProperty(radios, "callback", D(5)), rt::Error);
  EXPECT_THROW(call(radios, "set_callback", {D("pick")}), rt::Error);
  const D callback = call(radios, "get_callback");
  ASSERT_TRUE(callback.isFunction()) << "a refused write keeps the callback";
  const D id[] = {D("b")};
  callback.asFunction()->call(rt::Args(id, 1));
  EXPECT_EQ(chosen, (std::vector<std::string>{"null", "b"}));
  // Null is accepted where the number and the text were not, and takes the callback away.
  rt::Reflect::setProperty(radios, "callback", D());
  EXPECT_TRUE(rt::Reflect::getProperty(radios, "callback").isNull());
}

// A script hands the stepper a whole entry: it is taken at once, clamped,
// and a text that is no number leaves the value it had.
TEST_F(AccessorsByName, TheStepperTakesTheTextItIsHanded) {
  const D stepper = make("brindlekit.addons.ui.BkUINumericStepper", {D(0), D(0), D(1), D(5), D(0), D(10)});
  struct Case {
    const char* text;
    double value;
  };
  // The cases share one stepper, so their order counts. "42" is cut to the upper bound 10, and
  // "abc" expects 10 only because that value was left there; the empty text gives 0.
  const Case cases[] = {{"7", 7}, {"42", 10}, {"abc", 10}, {"", 0}, {"3", 3}};
  for (const Case& c : cases) {
    call(stepper, "_onInputTextEvent", {D(c.text), D("input")});
    EXPECT_EQ(rt::Reflect::getProperty(stepper, "value").toFloat(), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(held<BkUINumericStepper>(stepper).text_field->text, "3");
}

TEST_F(AccessorsByName, TheCursorKeepsOneOfEachInputAndOnlyWidgetLists) {
  const D cursor = make("brindlekit.addons.ui.BkUICursor");
  // Filled through the calls below: the cursor's method appends to this very array, so its size
  // can be read from here.
  const D keys(rt::make<rt::DynamicArray>());
  const D enter = make("brindlekit.addons.ui.BkMultiKey", {D(13)});
  call(cursor, "_addToKeys", {keys, enter});
  // Another object with the same key code, so the check for duplicates has to compare the inputs
  // and not their addresses.
  call(cursor, "_addToKeys", {keys, make("brindlekit.addons.ui.BkMultiKey", {D(13)})});
  call(cursor, "_addToKeys", {keys, make("brindlekit.addons.ui.BkMultiKey", {D(9)})});
  EXPECT_EQ(keys.asArray()->items.size(), 2u) << "an equal input joins once";
  rt::Reflect::setProperty(cursor, "keysClick", keys);
  // After both calls the cursor holds an empty list and not a null, which is why the size can be
  // read.
  call(cursor, "_clearKeys");
  call(cursor, "_newKeys");
  EXPECT_EQ(rt::Reflect::getProperty(cursor, "keysClick").asArray()->items.size(), 0u);

  const D lists = rt::Reflect::getProperty(cursor, "_lists");
  // One element of the wrong type refuses the whole list, and the cursor keeps as many lists as it
  // had.
  EXPECT_THROW(rt::Reflect::setProperty(cursor, "_lists", rt::toDynamic(std::vector<int32_t>{42})), rt::Error);
  EXPECT_EQ(rt::Reflect::getProperty(cursor, "_lists").asArray()->items.size(), lists.asArray()->items.size());
  const D own(rt::make<rt::DynamicArray>(std::vector<D>{make("brindlekit.addons.ui.CursorWidgetList")}));
  rt::Reflect::setProperty(cursor, "_lists", own);
  EXPECT_EQ(rt::Reflect::getProperty(cursor, "_lists").asArray()->items.size(), 1u);
}

TEST_F(AccessorsByName, TheSharedMatrixIsReadAndReplacedWhole) {
  const D u(rt::Type::resolveClass("brindlekit.addons.ui.U"));
  // The matrix is static and outlives a test, so it is emptied first to make the result
  // independent of what ran before.
  U::_matrix.reset();
  EXPECT_TRUE(rt::Reflect::getProperty(u, "_matrix").isNull());
  // The first request makes the matrix, and an a of 1 is what an identity has.
  call(u, "getMatrix");
  EXPECT_EQ(rt::Reflect::getProperty(rt::Reflect::getProperty(u, "_matrix"), "a").toFloat(), 1);
  const D doubled = make("brindlekit.math.BkMatrix", {D(2), D(0), D(0), D(2), D(5), D(6)});
  rt::Reflect::setProperty(u, "_matrix", doubled);
  ASSERT_TRUE(U::_matrix);
  // The first and last of the six values, a and ty, show that the whole matrix was taken over in
  // order.
  EXPECT_EQ(U::_matrix->a, 2);
  EXPECT_EQ(U::_matrix->ty, 6);
  rt::Reflect::setProperty(u, "_matrix", D());
  EXPECT_FALSE(U::_matrix);
}

}  // namespace
}  // namespace brindlekit::test
