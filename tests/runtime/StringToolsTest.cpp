/*
 * Pins down the edge cases of rt::StringTools through its static helpers. The tests share no
 * state, and the larger ones loop over a table of inputs and expected results. Positions outside
 * the text must give a clamped or empty result, -1 or nullopt, not an error.
 */
#include <gtest/gtest.h>

#include "runtime/StringTools.h"

namespace {

using rt::StringTools;
using Pieces = std::vector<std::string>;

TEST(StringToolsSplit, KeepsEmptyPieces) {
  struct Case { const char* text; const char* sep; Pieces out; };
  // One separator more means one piece more, so an empty text still yields one empty piece. An
  // empty separator cuts between characters.
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {",a,", ",", {"", "a", ""}},
      {"", ",", {""}},
      {"abc", ",", {"abc"}},
      {"a::b::", "::", {"a", "b", ""}},
      {"ab", "", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StringTools::split(c.text, c.sep), c.out) << c.text;
  EXPECT_EQ(StringTools::join({"a", "", "b"}, ","), "a,,b");
}

TEST(StringToolsTrim, StripsControlBlanksOnly) {
  EXPECT_EQ(StringTools::trim("\t\n\v\f\r  x y \r\n"), "x y");
  EXPECT_EQ(StringTools::trim("\x08x\x0e"), "\x08x\x0e");  // 8 and 14 are not blanks
  EXPECT_EQ(StringTools::ltrim("  x  "), "x  ");
  EXPECT_EQ(StringTools::rtrim("  x  "), "  x");
  EXPECT_EQ(StringTools::trim("   "), "");
}

TEST(StringToolsSubstr, ClampsEveryRange) {
  struct Case { int pos; std::optional<int> len; const char* out; };
  // A negative position counts from the end: -2 of six starts at 4. A negative length stops that
  // far before the end: {1, -2} covers 1 up to 4, and {4, -3} would end at 3, before its start, so
  // it is empty.
  const Case cases[] = {
      {1, 3, "bcd"},  {1, std::nullopt, "bcdef"}, {4, 10, "ef"},
      {6, 1, ""},     {99, 1, ""},                {-2, std::nullopt, "ef"},
      {-99, 2, "ab"}, {2, 0, ""},                 {1, -2, "bcd"},
      {4, -3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringTools::substr("abcdef", c.pos, c.len), c.out)
        << "pos " << c.pos << " len " << c.len.value_or(-999);
  }
}

TEST(StringToolsSubstring, ClampsAndSwaps) {
  struct Case { int start; std::optional<int> end; const char* out; };
  // Unlike substr, a negative start becomes 0, and a start beyond the end is swapped with it.
  const Case cases[] = {
      {1, 3, "bc"}, {3, 1, "bc"}, {-5, 2, "ab"}, {4, 99, "ef"},
      {2, std::nullopt, "cdef"}, {99, std::nullopt, ""}, {2, 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StringTools::substring("abcdef", c.start, c.end), c.out);
}

TEST(StringToolsSearch, OutOfRangeIsDefined) {
  EXPECT_EQ(StringTools::indexOf("abcabc", "c"), 2);
  // The result still counts from the start of the text, not from position 3.
  EXPECT_EQ(StringTools::indexOf("abcabc", "c", 3), 5);
  EXPECT_EQ(StringTools::indexOf("abc", "c", 99), -1);
  EXPECT_EQ(StringTools::indexOf("abc", "c", -5), 2);
  EXPECT_EQ(StringTools::lastIndexOf("abcabc", "b"), 4);
  EXPECT_EQ(StringTools::indexOf("abc", "z"), -1);
  EXPECT_EQ(StringTools::charAt("abc", 3), "");
  EXPECT_EQ(StringTools::charAt("abc", -1), "");
  EXPECT_EQ(StringTools::charCodeAt("abc", 1), 98);
  EXPECT_EQ(StringTools::charCodeAt("abc", 3), std::nullopt);
  // Indices count bytes: "é" is two UTF-8 bytes.
  EXPECT_EQ(StringTools::indexOf("\xC3\xA9x", "x"), 2);
  // The byte must be read as unsigned; a signed char would give -61.
  EXPECT_EQ(StringTools::charCodeAt("\xC3\xA9", 0), 0xC3);
}

TEST(StringToolsReplaceAndCase, TouchOnlyWhatTheyShould) {
  EXPECT_EQ(StringTools::replace("a-b-c", "-", "+"), "a+b+c");
  // Matches do not overlap: the first two letters are used up, the third stays.
  EXPECT_EQ(StringTools::replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringTools::replace("abc", "", "x"), "abc");
  EXPECT_EQ(StringTools::toUpperCase("ab\xC3\xA9z"), "AB\xC3\xA9Z");
  EXPECT_EQ(StringTools::toLowerCase("AbC"), "abc");
  EXPECT_TRUE(StringTools::startsWith("week1", "week"));
  EXPECT_FALSE(StringTools::endsWith("a", "ba"));
}

}  // namespace
