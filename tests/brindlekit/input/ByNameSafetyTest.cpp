// What a script can reach by name cannot leave a dangling or unbounded
// value behind: a key's input state is a view that fails once the keyboard
// dropped the key, a stick's raw ids are bounded, and members other members
// must agree with (a frame's draw batches) refuse writes.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/input/BkInputView.h"
#include "brindlekit/input/gamepad/BkGamepad.h"
#include "host/GameInput.h"
#include "host/GameInputDevice.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/Type.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using D = rt::Dynamic;

// Goes through rt::Reflect::callMethod, so the tests reach a method by its string name, as a
// script does, and never through the C++ member.
D call(const D& target, const char* name, std::vector<D> args = {}) {
  return rt::Reflect::callMethod(target, name, args);
}

class ByNameSafetyTest : public CoreTest {};

TEST_F(ByNameSafetyTest, AKeyIsAViewThatActsOnTheKeyAndFailsOnceTheKeyboardDroppedIt) {
  auto keyboard = rt::make<BkKeyboard>();
  const D keys{rt::Ref<rt::Object>(keyboard)};
  // This one view is taken before anything else happens and kept to the end, since the last
  // expectations need a view that is older than destroy().
  const D key = call(keys, "getKey", {D(65)});
  ASSERT_TRUE(key.isInstance());
  EXPECT_EQ(rt::Reflect::getProperty(key, "ID").toInt(), 65);

  call(key, "press");
  EXPECT_EQ(keyboard->getKey(65)->current, BkInputStates::JUST_PRESSED) << "the view reaches the keyboard's own key";
  EXPECT_EQ(rt::Reflect::getProperty(key, "justPressed").toString(), "true");
  rt::Reflect::setProperty(key, "current", D(BkInputStates::PRESSED));
  EXPECT_EQ(keyboard->getKey(65)->current, BkInputStates::PRESSED);
  EXPECT_THROW(rt::Reflect::setProperty(key, "ID", D(66)), rt::Error) << "the id files the key in its keyboard";
  // The throw alone would not show that the key was left as it was, so the id is read back from
  // the keyboard itself.
  EXPECT_EQ(keyboard->getKey(65)->ID, 65);

  const D everyKey = rt::Reflect::getProperty(keys, "_keyListArray");
  ASSERT_TRUE(everyKey.isArray());
  EXPECT_FALSE(everyKey.asArray()->items.empty());

  // The local Ref still holds the keyboard here, so it is destroy() that makes the views fail, not
  // the freeing of the keyboard. A view from getKey and one from the key list are both tried,
  // because they were obtained by different roads.
  keyboard->destroy();
  EXPECT_THROW(rt::Reflect::getProperty(key, "pressed"), rt::Error);
  EXPECT_THROW(call(key, "press"), rt::Error);
  EXPECT_THROW(rt::Reflect::getProperty(everyKey.asArray()->items.front(), "current"), rt::Error);
}

// Back-pointers reached by name read null once what they point at is freed.
TEST_F(ByNameSafetyTest, AKeyListOrSubStateThatOutlivesItsOwnerReadsItsOwnerAsNull) {
  // Declared outside the inner scope so that the list outlives the keyboard; at the closing brace
  // the test's own reference to the keyboard is gone.
  D pressed;
  {
    auto keyboard = rt::make<BkKeyboard>();
    pressed = rt::Reflect::getProperty(D{rt::Ref<rt::Object>(keyboard)}, "pressed");
    EXPECT_TRUE(rt::Reflect::getProperty(pressed, "keyManager").isInstance());
  }
  EXPECT_TRUE(rt::Reflect::getProperty(pressed, "keyManager").isNull());
  // With no manager left to ask, ANY has to answer false instead of failing.
  EXPECT_EQ(rt::Reflect::getProperty(pressed, "ANY").toString(), "false");

  rt::Ref<BkSubState> pause = rt::make<BkSubState>();
  {
    auto parent = rt::make<BkState>();
    parent->openSubState(pause);
    parent->resetSubState();
    EXPECT_EQ(pause->_parentState, parent.get());
  }
  const D pauseValue{rt::Ref<rt::Object>(pause)};
  EXPECT_TRUE(rt::Reflect::getProperty(pauseValue, "_parentState").isNull());
  // Closing has to be harmless without a parent, as a script may still hold the substate and call
  // close on it.
  EXPECT_NO_THROW(call(pauseValue, "close"));
}

TEST_F(ByNameSafetyTest, AStickTakesOnlyRawIdsAGamepadKeeps) {
  const D stick(rt::Ref<rt::Object>(rt::make<BkGamepadAnalogStick>(0, 1)));
  // The value is a Dynamic so that one table can hold whole numbers, a fraction and text; taken
  // picks the branch in the loop, and label only names the case in a failure.
  struct Case {
    const char* label;
    D value;
    bool taken;
  };
  // The order matters: each field runs through the cases on the same stick, so after the two
  // accepted values it holds kMaxRawID. Every refusal after them is then compared with that value,
  // not with whatever the stick was made with.
  const std::vector<Case> cases = {
      {"none", D(-1), true},
      {"the highest kept", D(BkGamepad::kMaxRawID), true},
      {"fifty million", D(50000000), false},
      {"one past the highest", D(BkGamepad::kMaxRawID + 1), false},
      {"below none", D(-2), false},
      {"not whole", D(2.5), false},
      {"not a number", D("up"), false},
  };
  for (const char* field : {"x", "y", "rawUp", "rawDown", "rawLeft", "rawRight"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(field) + ": " + c.label);
      const D before = rt::Reflect::getProperty(stick, field);
      if (c.taken) {
        rt::Reflect::setProperty(stick, field, c.value);
        EXPECT_EQ(rt::Reflect::getProperty(stick, field).toInt(), c.value.toInt());
      } else {
        EXPECT_THROW(rt::Reflect::setProperty(stick, field, c.value), rt::Error);
        EXPECT_EQ(rt::Reflect::getProperty(stick, field).toInt(), before.toInt()) << "a refused id changes nothing";
      }
    }
  }
}

TEST_F(ByNameSafetyTest, AGamepadMakesNoButtonPastTheHighestRawId) {
  auto input = rt::make<host::GameInput>();
  // The game input is a static member, so it has to be set before the manager is made and put back
  // at the end for the tests that follow.
  BkGamepadManager::_gameInput = input;
  auto manager = rt::make<BkGamepadManager>();
  input->addDevice(rt::make<host::GameInputDevice>("Xbox 360 Controller", 21));
  manager->update();
  BkGamepad* pad = manager->getByID(0);
  ASSERT_NE(pad, nullptr);
  // The highest id is asked for first. Ids start at 0, so the list then has kMaxRawID + 1 entries,
  // and the size check after the refused id shows that the refusal added none.
  EXPECT_NE(pad->getButton(BkGamepad::kMaxRawID), nullptr);
  EXPECT_EQ(pad->getButton(50000000), nullptr);
  EXPECT_EQ(pad->buttons.size(), static_cast<size_t>(BkGamepad::kMaxRawID) + 1);
  // By name the same: a button is a view of its input state, none past the cap.
  const D byName(rt::refOf(pad));
  EXPECT_TRUE(call(byName, "getButton", {D(50000000)}).isNull());
  const D button = call(byName, "getButton", {D(3)});
  ASSERT_TRUE(button.isInstance());
  EXPECT_EQ(rt::Reflect::getProperty(button, "ID").toInt(), 3);
  // Counted again by name, so a request past the cap through reflection is shown to leave the list
  // at the same length.
  EXPECT_EQ(rt::Reflect::getProperty(byName, "buttons").asArray()->items.size(),
            static_cast<size_t>(BkGamepad::kMaxRawID) + 1);
  manager->destroy();
  BkGamepadManager::_gameInput = host::GameInput::shared();
}

TEST_F(ByNameSafetyTest, DrawBatchesAreReadButNeverWrittenByName) {
  auto batch = rt::make<BkDrawQuadsItem>();
  const D item{rt::Ref<rt::Object>(batch)};
  // Both write roads, setProperty and setField, are tried on each field, since closing just one
  // would still let a script replace an array that the others have to match. The value written is
  // null.
  for (const char* field : {"rects", "transforms", "alphas", "colored", "blending", "graphics"}) {
    SCOPED_TRACE(field);
    const D before = rt::Reflect::getProperty(item, field);
    EXPECT_THROW(rt::Reflect::setProperty(item, field, D()), rt::Error);
    EXPECT_THROW(rt::Reflect::setField(item, field, D()), rt::Error);
    EXPECT_TRUE(rt::Reflect::getProperty(item, field) == before);
  }
  // Compares addresses: reading by name hands out the batch's own rects object and not a copy.
  EXPECT_EQ(rt::Reflect::getProperty(item, "rects").asInstance().get(), batch->rects.get());
}

// Geometry held by value reads as a copy and is written by its numbers.
TEST_F(ByNameSafetyTest, GeometryHeldByValueReadsAsACopyAndIsWrittenByItsNumbers) {
  auto sprite = rt::make<BkSprite>();
  const D target{rt::Ref<rt::Object>(sprite)};
  // The sprite takes over the numbers, here width 30 and y 2. The rectangle passed in is a
  // temporary that nothing else holds after this statement.
  rt::Reflect::setProperty(target, "_flashRect", D(rt::make<BkRect>(1, 2, 30, 40)));
  EXPECT_EQ(sprite->_flashRect.width, 30);
  EXPECT_EQ(sprite->_flashRect.y, 2);
  const D copy = rt::Reflect::getProperty(target, "_flashRect");
  rt::Reflect::setProperty(copy, "width", D(99));
  EXPECT_EQ(sprite->_flashRect.width, 30) << "changing the copy leaves the sprite alone";
  // What is written here is itself a copy read from the sprite, so the round trip has to be
  // accepted.
  rt::Reflect::setProperty(target, "_matrix", rt::Reflect::getProperty(target, "_matrix"));
  const D matrix = rt::Reflect::getProperty(target, "_matrix");
  EXPECT_EQ(rt::Reflect::getProperty(matrix, "a").toFloat(), sprite->_matrix.a);
}

// A mod reads a trigger's pressure through the pad's button; keys have no
// such value. A device record takes only the kinds there are, and the
// manager's device listeners add and remove pads as the platform's events do.
TEST_F(ByNameSafetyTest, PadValuesDeviceKindsAndDeviceEventsByName) {
  auto input = rt::make<host::GameInput>();
  BkGamepadManager::_gameInput = input;
  auto device = rt::make<host::GameInputDevice>("Xbox 360 Controller", 21);
  input->addDevice(device);
  // The device was added before the manager is made, and the count below is 1 without an update(),
  // so creating the manager has to pick up devices already present.
  const D manager = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.input.gamepad.BkGamepadManager"), {});
  // Counts entries that are not null, so the result is the number of pads present and not the
  // length of the list.
  const auto pads = [&manager] {
    int count = 0;
    const D list = rt::Reflect::getProperty(manager, "_gamepads");
    for (const D& pad : list.asArray()->items) count += pad.isNull() ? 0 : 1;
    return count;
  };
  EXPECT_EQ(pads(), 1);
  call(manager, "onDeviceRemoved", {D(device)});
  EXPECT_EQ(pads(), 0);
  // The listener gets an object with a device field here, while onDeviceRemoved gets the device
  // itself; both forms have to work. A plain number such as 42 is neither and throws.
  auto event = rt::make<rt::AnonObject>();
  event->set("device", D(device));
  call(manager, "onDeviceAdded", {D(event)});
  EXPECT_EQ(pads(), 1);
  call(manager, "update");
  const D pad = call(manager, "getByID", {D(0)});
  ASSERT_TRUE(pad.isInstance());
  const D trigger = call(pad, "getButton", {D(4)});
  rt::Reflect::setProperty(trigger, "value", D(0.75));
  EXPECT_EQ(rt::Reflect::getProperty(trigger, "value").toFloat(), 0.75);
  // Read through the typed pad, which shows that the write by name reached the pad's own button
  // and did not stay in the view.
  EXPECT_EQ(rt::dynamicCast<BkGamepad>(pad.asInstance())->getButton(4)->value, 0.75);
  call(manager, "onDeviceRemoved", {D(device)});
  EXPECT_EQ(pads(), 0);
  EXPECT_THROW(call(manager, "onDeviceAdded", {D(42)}), rt::Error);
  call(manager, "destroy");
  BkGamepadManager::_gameInput = host::GameInput::shared();

  BkInput key(65);
  // The view refers to a local variable; declared after it, the view is destroyed first. Reading
  // the missing value gives null, but writing it throws.
  const D keyView = BkInputView::of(&key);
  EXPECT_TRUE(rt::Reflect::getProperty(keyView, "value").isNull());
  EXPECT_THROW(rt::Reflect::setProperty(keyView, "value", D(1)), rt::Error);

  const D record = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.input.actions.BkInputDeviceObject"),
                                            std::vector<D>{D(4), D(0)});
  EXPECT_EQ(rt::Reflect::getProperty(record, "device").toInt(), 4);
  EXPECT_THROW(rt::Reflect::setProperty(record, "device", D(12345)), rt::Error);
  EXPECT_EQ(rt::Reflect::getProperty(record, "device").toInt(), 4) << "a refused kind changes nothing";
  // An accepted kind after the refused one shows that the setter checks the value and does not
  // simply turn down every write.
  rt::Reflect::setProperty(record, "device", D(3));
  EXPECT_EQ(rt::Reflect::getProperty(record, "device").toInt(), 3);
}

// The Steam front keeps only controller records in its list.
TEST_F(ByNameSafetyTest, TheSteamControllerListTakesOnlyControllerRecords) {
  // Wraps the class and not an instance, so the reads and writes below reach its static members.
  const D front(rt::Type::resolveClass("brindlekit.input.actions.BkSteamController"));
  const D record = rt::Type::createInstance(
      rt::Type::resolveClass("brindlekit.input.actions._BkSteamController.BkSteamControllerMetadata"), {});
  rt::Reflect::setProperty(front, "controllers", D(rt::make<rt::DynamicArray>(std::vector<D>{record})));
  EXPECT_EQ(rt::Reflect::getProperty(front, "controllers").asArray()->items.size(), 1u);
  // One good record does not save the array: the text beside it makes the whole write fail, and
  // the list keeps its single entry.
  EXPECT_THROW(rt::Reflect::setProperty(front, "controllers", D(rt::make<rt::DynamicArray>(std::vector<D>{record, D("pad")}))),
               rt::Error);
  EXPECT_EQ(rt::Reflect::getProperty(front, "controllers").asArray()->items.size(), 1u);
  EXPECT_EQ(rt::Reflect::getProperty(rt::Reflect::getProperty(record, "connected"), "ID").toInt(), 0);
  // Writing null empties the list, which then reads as an array of length 0 and not as null. It
  // also leaves nothing behind in the static member.
  rt::Reflect::setProperty(front, "controllers", D());
  EXPECT_EQ(rt::Reflect::getProperty(front, "controllers").asArray()->items.size(), 0u);
}

}  // namespace
}  // namespace brindlekit::test
