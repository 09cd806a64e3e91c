// The in-window alert says how to close it: every key that closes it is
// named on its last line, and no other key closes it.
#include <gtest/gtest.h>

#include <string>

#include "display/AlertBox.h"

namespace display {
namespace {

TEST(AlertBoxTest, TheHintNamesEveryKeyThatClosesIt) {
  const std::string hint = AlertBox::CLOSE_HINT;
  struct Key {
    const char* name;
    uint32_t code;
  };
  for (const Key& key : {Key{"ENTER", 13}, Key{"ESCAPE", 27}, Key{"SPACE", 32}}) {
    EXPECT_TRUE(AlertBox::closesOnKey(key.code)) << key.name;
    EXPECT_NE(hint.find(key.name), std::string::npos) << key.name;
  }
  EXPECT_NE(hint.find("click"), std::string::npos);
  for (uint32_t other : {8u, 65u, 90u, 122u}) EXPECT_FALSE(AlertBox::closesOnKey(other)) << other;
}

}  // namespace
}  // namespace display
