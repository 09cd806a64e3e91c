/*
 * Checks the key table in both directions, from name to code and from code to name. The sizes are
 * fixed numbers, so adding or removing a key means changing them here and in the keyboard test
 * that counts its keys.
 */
#include "brindlekit/input/keyboard/BkKey.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using brindlekit::BkKey;

TEST(BkKeyTest, EveryKeyNameAndCodeRoundTrip) {
  const auto& names = BkKey::fromStringMap();
  EXPECT_EQ(names.size(), 94u);
  EXPECT_EQ(BkKey::keyCodes().size(), 93u);
  // A set drops duplicates, so a code used twice would make it smaller than 93.
  std::set<int32_t> distinct(BkKey::keyCodes().begin(), BkKey::keyCodes().end());
  EXPECT_EQ(distinct.size(), 93u) << "two names share a code";
  for (const auto& [name, code] : names) {
    EXPECT_EQ(BkKey::toString(code), name);
    EXPECT_EQ(BkKey::fromString(name), code) << name;
    EXPECT_EQ(BkKey::fromString(BkKey::toString(code)), code) << name;
  }
  for (int32_t code : BkKey::keyCodes()) EXPECT_TRUE(BkKey::toString(code).has_value()) << code;
}

TEST(BkKeyTest, NamesAreCaseInsensitiveAndUnknownNamesGiveNone) {
  struct Row {
    std::optional<std::string> name;
    int32_t code;
  };
  // Minus one is the answer for a name that is not found; "NONE" gives it just as "F13" does, and
  // so does a missing name.
  const Row rows[] = {
      {"a", 65},           {"A", 65},          {"escape", 27},   {"Escape", 27},   {"ESCAPE", 27},
      {"numpadzero", 96},  {"any", -2},        {"printscreen", 301}, {"plus", 187}, {"numpadplus", 107},
      {"NONE", -1},        {"1", -1},          {"ESC", -1},      {"", -1},         {"F13", -1},
      {std::nullopt, -1},
  };
  for (const Row& row : rows) EXPECT_EQ(BkKey::fromString(row.name), row.code) << row.name.value_or("<null>");
}

TEST(BkKeyTest, CodesWithoutAKeyHaveNoName) {
  EXPECT_EQ(BkKey::toString(-2), "ANY");
  EXPECT_EQ(BkKey::toString(13), "ENTER");
  // The way back from -1 is closed: fromString may return it, but toString has no name for it.
  for (int32_t code : {-1, 44, 124, 0, 302}) EXPECT_FALSE(BkKey::toString(code).has_value()) << code;
}

}  // namespace
