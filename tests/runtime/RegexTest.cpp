/*
 * Checks the regex wrapper on matching, options, splitting, replacing and errors. A Regex
 * remembers its last match, and the matched functions read from that state, so they need a
 * successful match first. Without the "g" option split and replace act on the first match only.
 * Text is handled as UTF-8: positions count bytes, but matching never cuts a character apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Regex.h"

namespace {

TEST(Regex, MatchesAndReportsGroupsAndPositions) {
  rt::Regex size("([0-9]+)x([0-9]+)(px)?");
  ASSERT_TRUE(size.match("size 16x32 end"));
  EXPECT_EQ(size.matched(0), "16x32");
  EXPECT_EQ(size.matched(2), "32");
  EXPECT_EQ(size.matched(3), "");  // group that did not take part
  EXPECT_EQ(size.matchedLeft(), "size ");
  EXPECT_EQ(size.matchedRight(), " end");
  EXPECT_EQ(size.matchedPos(), 5u);
  EXPECT_EQ(size.matchedLength(), 5u);
  EXPECT_THROW(size.matched(4), rt::Error);
  EXPECT_FALSE(size.match("none"));
  // The failed match discards the earlier result, so old groups cannot be read by mistake.
  EXPECT_THROW(size.matched(0), rt::Error);  // no match to read

  ASSERT_TRUE(size.matchSub("1x1 22x22", 3));
  EXPECT_EQ(size.matched(0), "22x22");
  // The search starts at offset 3, but the position is counted from the start of the whole text.
  EXPECT_EQ(size.matchedPos(), 4u);
  // A length of 3 limits the search to " 22", which has no x. A start beyond the end, as in the
  // next check, simply finds nothing.
  EXPECT_FALSE(size.matchSub("1x1 22x22", 3, 3));
  EXPECT_FALSE(size.matchSub("1x1", 99));
}

TEST(Regex, OptionsChangeMatching) {
  EXPECT_TRUE(rt::Regex("^week", "i").match("WEEK1"));
  EXPECT_FALSE(rt::Regex("^week").match("WEEK1"));
  EXPECT_TRUE(rt::Regex("^b", "m").match("a\nb"));
  EXPECT_TRUE(rt::Regex("a.b", "s").match("a\nb"));
  rt::Regex utf8("^.$");
  EXPECT_TRUE(utf8.match("\xC3\xA9"));  // one character, two bytes
}

TEST(Regex, SplitAndReplaceFirstOrAll) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(rt::Regex("\\s*,\\s*", "g").split("a , b,,c"), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(rt::Regex(",").split("a,b,c"), (Pieces{"a", "b,c"}));
  EXPECT_EQ(rt::Regex(",", "g").split(""), (Pieces{""}));
  EXPECT_EQ(rt::Regex("", "g").split("ab"), (Pieces{"a", "b"}));

  EXPECT_EQ(rt::Regex("(\\w+)@(\\w+)", "g").replace("a@b c@d", "$2 at $1"), "b at a d at c");
  EXPECT_EQ(rt::Regex("o").replace("foo", "0"), "f0o");
  // "$$" stands for one literal dollar sign, so two matches produce two.
  EXPECT_EQ(rt::Regex("o", "g").replace("foo", "$$"), "f$$");
  // x* matches empty before a, before b and at the end, giving three dashes. After an empty match
  // the search must step over a whole character, which the two-byte case below verifies.
  EXPECT_EQ(rt::Regex("x*", "g").replace("ab", "-"), "-a-b-");
  EXPECT_EQ(rt::Regex("x*", "g").replace("\xC3\xA9", "-"), "-\xC3\xA9-");
}

TEST(Regex, LongTextsSplitAndReplaceWholeAndInvalidUtf8IsStillRefused) {
  // Many matches over many multi-byte characters: every piece must come out
  // whole, with the text checked for valid UTF-8 only once.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "\xC3\xA9t\xC3\xA9,";
  auto pieces = rt::Regex(",", "g").split(text);
  ASSERT_EQ(pieces.size(), 20001u);
  EXPECT_EQ(pieces[0], "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(pieces[19999], "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(pieces[20000], "");
  // Twelve bytes are two groups of six, or eight characters, so nine separators are expected.
  const std::string replaced = rt::Regex("", "g").replace(text.substr(0, 12), "|");
  EXPECT_EQ(replaced, "|\xC3\xA9|t|\xC3\xA9|,|\xC3\xA9|t|\xC3\xA9|,|");

  // Ends in a lead byte without its continuation, so the whole call must throw even though 20000
  // valid matches come before it.
  const std::string broken = text + "\xC3";
  EXPECT_THROW(rt::Regex(",", "g").split(broken), rt::Error);
  EXPECT_THROW(rt::Regex(",", "g").replace(broken, ";"), rt::Error);
}

TEST(Regex, BadPatternsAndOptionsThrow) {
  try {
    rt::Regex("a(b");
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    // Offset 3 is the end of the pattern, where the missing parenthesis is noticed.
    EXPECT_EQ(e.message(), "Invalid regular expression a(b at offset 3: missing closing parenthesis");
  }
  EXPECT_THROW(rt::Regex("a", "q"), rt::Error);
  rt::Regex any(".");
  EXPECT_THROW(any.match("\xff"), rt::Error);  // invalid UTF-8 is reported, not read past
}

}  // namespace
