// Line lists from text assets, the difficulty labels and number ranges.
#include <gtest/gtest.h>

#include "source/shell/CoolUtil.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using Lines = std::vector<std::string>;

// The text is trimmed as a whole before it is split, then each line is trimmed. Blank lines at
// either end therefore vanish while one in the middle stays, as in the first row's "a", "b", "",
// "c". Text that trims to nothing still gives one empty line, not an empty list.
TEST(CoolUtil, StringListsAreTrimmedAsAWholeAndPerLine) {
  struct Case {
    std::string text;
    Lines expected;
  } cases[] = {
      {"a\r\n b \r\n\r\nc\r\n", {"a", "b", "", "c"}},
      {"\n\n  first\nsecond\t\n\n", {"first", "second"}},
      {"", {""}},
      {" \t\r\n ", {""}},
      {"one", {"one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CoolUtil::coolStringFile(c.text), c.expected) << c.text;
}

class CoolUtilFileTest : public GameTest {};

TEST_F(CoolUtilFileTest, ReadsATextAssetAndReportsAMissingOneOnceWithAnEmptyList) {
  ScratchDir pack;
  pack.write("assets/data/freeplaySonglist.txt", "Wobbet:duv:0\r\nDimbaloo:tolp:1\r\n");
  registerTestLibrary("default", {{"assets/data/freeplaySonglist.txt", host::AssetType::TEXT}}, pack.path().string());
  EXPECT_EQ(CoolUtil::coolTextFile(Paths::txt("freeplaySonglist")), (Lines{"Wobbet:duv:0", "Dimbaloo:tolp:1"}));

  // Only the missing lookup is captured, so the newline count below covers its report alone. A
  // missing asset gives no lines at all, unlike an empty text, which gives one empty line.
  testing::internal::CaptureStdout();
  const Lines missing = CoolUtil::coolTextFile(Paths::txt("nothingHere"));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(missing.empty());
  EXPECT_NE(printed.find("assets/data/nothingHere.txt"), std::string::npos) << printed;
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

TEST(CoolUtil, DifficultyLabelsAndNumberRanges) {
  EXPECT_EQ(CoolUtil::difficultyString(0), "EASY");
  EXPECT_EQ(CoolUtil::difficultyString(2), "HARD");
  EXPECT_EQ(CoolUtil::difficultyString(3), std::nullopt);
  EXPECT_EQ(CoolUtil::difficultyString(-1), std::nullopt);
  EXPECT_EQ(CoolUtil::numberArray(4), (std::vector<int>{0, 1, 2, 3}));
  // The upper bound comes first and is left out, the lower bound is second and included: 17 and 14
  // give 14, 15, 16.
  EXPECT_EQ(CoolUtil::numberArray(17, 14), (std::vector<int>{14, 15, 16}));
  EXPECT_TRUE(CoolUtil::numberArray(3, 3).empty());
  // A lower bound above the upper one gives an empty list, not a descending one.
  EXPECT_TRUE(CoolUtil::numberArray(1, 5).empty());
}

}  // namespace
}  // namespace beatwick::test
