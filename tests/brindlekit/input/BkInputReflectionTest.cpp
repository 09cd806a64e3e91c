/*
 * Exercises a keyboard through names only: properties and methods are looked up by string with
 * rt::Reflect, and the answers come back as Dynamic values. Registration comes first, then one
 * ENTER press and one update, so that the lists have a key to report.
 */
#include <gtest/gtest.h>

#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "runtime/DynamicArray.h"
#include "runtime/Reflect.h"

namespace {

using namespace brindlekit;

TEST(BkInputReflectionTest, KeyListsAndQueriesByName) {
  BkKeyManager::registerClasses();
  auto keys = rt::make<BkKeyboard>();
  keys->updateKeyStates(BkKey::ENTER, true);
  keys->update();
  const rt::Dynamic keyboard(keys);
  const rt::Dynamic justPressed = rt::Reflect::getProperty(keyboard, "justPressed");
  EXPECT_EQ(rt::Reflect::getProperty(justPressed, "ENTER"), rt::Dynamic(true));
  EXPECT_EQ(rt::Reflect::getProperty(justPressed, "A"), rt::Dynamic(false));
  EXPECT_EQ(rt::Reflect::getProperty(justPressed, "ANY"), rt::Dynamic(true));
  // 65 is A, which is up, and 13 is ENTER, which was just pressed, so the second element alone
  // makes the call answer true.
  auto codes = rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{rt::Dynamic(65), rt::Dynamic(13)});
  const rt::Dynamic args[] = {rt::Dynamic(codes)};
  EXPECT_EQ(rt::Reflect::callMethod(keyboard, "anyJustPressed", args), rt::Dynamic(true));
  EXPECT_EQ(rt::Reflect::callMethod(keyboard, "firstPressed", {}), rt::Dynamic(13));
  // Written by name and read back through the typed pointer, which shows that the Dynamic refers
  // to the same keyboard and not to a copy.
  rt::Reflect::setProperty(keyboard, "enabled", rt::Dynamic(false));
  EXPECT_FALSE(keys->enabled);
}

}  // namespace
