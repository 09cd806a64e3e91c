/*
 * Checks the helpers that read numbers and pieces out of text: an unreadable integer gives
 * nullopt, an unreadable float gives NaN, and splitting never drops a piece.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "brindlekit/graphics/atlas/BkAtlasText.h"

using brindlekit::BkAtlasText;

TEST(AtlasText, ParseIntReadsLeadingDigitsSignsAndHex) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  // A bare 0x still reads as the number 0, while a sign without digits gives no value.
  const Case cases[] = {
      {"12", 12},        {"  -7px", -7},     {"+3", 3},          {"12.7", 12},
      {"0x1F", 31},      {"0XfF", 255},      {"-0x10", -16},     {"0x", 0},
      {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt}, {" \t\n", std::nullopt},
      {"4294967297", 1},  // wraps to 32 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BkAtlasText::parseInt(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(AtlasText, ParseFloatReadsTheLongestNumericPrefix) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"10", 10}, {" 2.5", 2.5}, {"-1e2", -100}, {"+.5", 0.5}, {"3.75px", 3.75}, {"1e400", INFINITY},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(BkAtlasText::parseFloat(c.text), c.expected) << c.text;
  // NaN is unequal to itself, so these inputs need isnan and cannot be rows of the table above.
  // The words nan and inf do not count as numbers.
  for (const char* text : {"", "x1", "-", "nan", "inf"}) {
    EXPECT_TRUE(std::isnan(BkAtlasText::parseFloat(text))) << '"' << text << '"';
  }
}

TEST(AtlasText, SplitKeepsEmptyPiecesAndTrimRemovesControlBlanks) {
  // Three separators give four pieces, the last one empty; by the same rule empty text gives one
  // empty piece, not none.
  EXPECT_EQ(BkAtlasText::split("a::b:", ':'), (std::vector<std::string_view>{"a", "", "b", ""}));
  EXPECT_EQ(BkAtlasText::split("", ':'), (std::vector<std::string_view>{""}));
  EXPECT_EQ(BkAtlasText::trim("\r\n\t a b \v\f"), "a b");
  EXPECT_EQ(BkAtlasText::trim(" \n "), "");
}
