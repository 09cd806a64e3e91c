// A refusal's reason is cut to a length the line can show, by characters,
// never inside one.
#include <gtest/gtest.h>

#include <string>

#include "source/shell/RefusalNotice.h"

namespace beatwick::test {
namespace {

std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(RefusalNoticeTest, ALongReasonIsCutByCharactersAndAShortOneStays) {
  constexpr size_t most = RefusalNotice::MAX_REASON_LENGTH;
  struct Case {
    std::string reason;
    std::string shown;
  };
  const Case cases[] = {
      {"the song has no name", "the song has no name"},
      {repeated("a", most), repeated("a", most)},
      {repeated("a", most + 1), repeated("a", most) + "..."},
      // Two bytes a character: a cut by bytes would keep 80 of them, or
      // split one when the count is odd.
      {repeated("\xC3\xA9", most), repeated("\xC3\xA9", most)},
      {repeated("\xC3\xA9", most + 40), repeated("\xC3\xA9", most) + "..."},
      {"x" + repeated("\xE2\x82\xAC", most), "x" + repeated("\xE2\x82\xAC", most - 1) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.size());
    EXPECT_EQ(RefusalNotice::shortened(c.reason), c.shown);
  }
}

}  // namespace
}  // namespace beatwick::test
