// The counted walk of a pattern search: it finds the matches the library
// finds, its steps grow with what the search really does (a few a byte for
// the usual trim and split, the square of the length for a lazy item that
// never ends), it stops as soon as the budget is passed, and it names the
// library's error for a pattern it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "brindlekit/util/BkLuaPatternSteps.h"

namespace brindlekit {
namespace {

using Walk = BkLuaPatternSteps::Walk;

constexpr int64_t kNoBound = int64_t{1} << 40;

BkLuaPatternSteps::Result count(const std::string& subject, const std::string& pattern, Walk walk,
                                int64_t budget = kNoBound, size_t start = 0, int64_t most = -1) {
  return BkLuaPatternSteps::count(subject, pattern, walk, start, most, budget);
}

TEST(BkLuaPatternStepsTest, FindsTheMatchesTheLibraryFinds) {
  struct Case {
    const char* subject;
    const char* pattern;
    Walk walk;
    size_t start;
    int64_t most;
    int64_t matches;
  };
  const Case cases[] = {
      {"zovrel 12", "(%a+) (%d+)", Walk::Once, 0, -1, 1},
      {"zovrel", "%d", Walk::Once, 0, -1, 0},
      {"a,b,,c", ",", Walk::EveryMatch, 0, -1, 3},
      {"a,b,,c", ",", Walk::EveryMatch, 0, 2, 2},   // gsub's bound
      {"abc", "", Walk::EveryMatch, 0, -1, 4},      // an empty match at every position and the end
      {"one two three", "%a+", Walk::Iterate, 0, -1, 3},
      {"aaa", "^a", Walk::EveryMatch, 0, -1, 1},    // anchored: once
      {"a^a", "^a", Walk::Iterate, 0, -1, 1},       // gmatch reads "^" as a character
      {"abc", "b", Walk::Once, 2, -1, 0},           // from the third byte on
      {"f(a(b)c)", "%b()", Walk::Once, 0, -1, 1},
      {"THE (quick) fox", "%f[%a]%a+", Walk::Iterate, 0, -1, 3},
      {"abab", "(ab)%1", Walk::Once, 0, -1, 1},
      {"x[y]", "[%]]", Walk::Once, 0, -1, 1},
      {"  padded  ", "^%s*(.-)%s*$", Walk::EveryMatch, 0, -1, 1},
      {"line", "line$", Walk::Once, 0, -1, 1},
      {"a$b", "a$b", Walk::Once, 0, -1, 1},         // "$" not at the end is a character
  };
  for (const Case& c : cases) {
    const BkLuaPatternSteps::Result result = count(c.subject, c.pattern, c.walk, kNoBound, c.start, c.most);
    EXPECT_EQ(result.matches, c.matches) << c.subject << " / " << c.pattern;
    EXPECT_FALSE(result.overBudget);
    EXPECT_EQ(result.malformed, nullptr) << c.pattern;
  }
}

TEST(BkLuaPatternStepsTest, TheUsualTrimAndSplitCostAFewStepsAByte) {
  for (size_t padding : {3u, 30u, 300u}) {
    const std::string words = "Score: 123456 | Combo Breaks: 3 | Accuracy: 97.25 % | Rating: Sick Full Combo ok";
    const std::string line = std::string(padding, ' ') + words + std::string(padding, ' ');
    const auto bytes = static_cast<int64_t>(line.size());
    SCOPED_TRACE(line.size());
    EXPECT_LT(count(line, "^%s*(.-)%s*$", Walk::EveryMatch).steps, 10 * bytes);
    EXPECT_LT(count(line, "%S+", Walk::Iterate).steps, 10 * bytes);
  }
}

TEST(BkLuaPatternStepsTest, ALazyItemThatNeverEndsCostsTheSquareOfTheLength) {
  const int64_t shortSteps = count(std::string(100, 'a'), ".-b", Walk::Once).steps;
  const int64_t longSteps = count(std::string(1000, 'a'), ".-b", Walk::Once).steps;
  EXPECT_GT(shortSteps, 100 * 100 / 2);
  EXPECT_GT(longSteps, 90 * shortSteps);
  // Each member of a set tested is a step.
  const std::string set = "[" + std::string(50, 'x') + "a]-b";
  EXPECT_GT(count(std::string(100, 'a'), set, Walk::Once).steps, 15 * shortSteps);
}

TEST(BkLuaPatternStepsTest, StopsAsSoonAsTheBudgetIsPassed) {
  const BkLuaPatternSteps::Result stopped = count(std::string(100000, 'a'), ".-b", Walk::Once, 1000);
  EXPECT_TRUE(stopped.overBudget);
  EXPECT_GT(stopped.steps, 1000);
  EXPECT_LE(stopped.steps, 1001 + 64);
  const BkLuaPatternSteps::Result fits = count("abc", "b", Walk::Once, 1000);
  EXPECT_FALSE(fits.overBudget);
}

TEST(BkLuaPatternStepsTest, NamesTheLibrarysErrorForAPatternItCannotRead) {
  struct Case {
    const char* pattern;
    const char* message;
  };
  const Case cases[] = {
      {"[a", "malformed pattern (missing ']')"},
      {"a%", "malformed pattern (ends with '%')"},
      {"%fa", "missing '[' after '%f' in pattern"},
      {"%b(", "unbalanced pattern"},
      {"a)", "invalid pattern capture"},
      {"(a)%2", "invalid capture index"},
  };
  for (const Case& c : cases) {
    const BkLuaPatternSteps::Result result = count("abc", c.pattern, Walk::Once);
    ASSERT_NE(result.malformed, nullptr) << c.pattern;
    EXPECT_STREQ(result.malformed, c.message);
  }
  EXPECT_STREQ(count("abc", std::string(33, '(') + std::string(33, ')'), Walk::Once).malformed, "too many captures");
  // Nesting deeper than the matcher goes is refused, not followed.
  std::string nested;
  for (int i = 0; i < 300; ++i) nested += "a?";
  EXPECT_STREQ(count(std::string(300, 'a'), nested, Walk::Once).malformed, "pattern too complex");
}

}  // namespace
}  // namespace brindlekit
