// Joining completions: the final callback after the last handed-out function,
// repeated calls ignored, re-arming by adding again, and the log lines.
#include <gtest/gtest.h>

#include "source/shell/MultiCallback.h"

namespace beatwick::test {
namespace {

// Follows a join from the first handed-out function to the final callback. Each add returns a
// function tied to its own entry and raises numRemaining; the first call of that function moves
// the entry from unfired to fired, and the call that brings the count to 0 runs the final
// callback. Entries are labelled with a running number, so two added as "x" stay apart as "0:x"
// and "1:x".
TEST(MultiCallback, FiresOnceAfterEveryFunctionWasCalledAndIgnoresRepeats) {
  int finals = 0;
  auto join = rt::make<MultiCallback>([&] { ++finals; });
  auto first = join->add("x");
  auto second = join->add("x");
  EXPECT_EQ(join->getUnfired().size(), 2u);
  // The repeat must not lower the count: if it did, the join would finish while second is still
  // outstanding.
  first();
  first();
  EXPECT_EQ(finals, 0);
  EXPECT_EQ(join->numRemaining, 1);
  second();
  second();
  EXPECT_EQ(finals, 1);
  EXPECT_EQ(join->getFired(), (std::vector<std::string>{"0:x", "1:x"}));
  EXPECT_TRUE(join->getUnfired().empty());

  // Adding after the final callback ran arms it again.
  auto third = join->add();
  EXPECT_EQ(join->numRemaining, 1);
  third();
  EXPECT_EQ(finals, 2);
  EXPECT_EQ(join->getFired().back(), "2:untitled");
}

TEST(MultiCallback, NothingHandedOutNeverFiresAndFiredIsACopy) {
  int finals = 0;
  auto join = rt::make<MultiCallback>([&] { ++finals; });
  EXPECT_EQ(finals, 0);
  auto only = join->add("song");
  only();
  auto copy = join->getFired();
  copy.clear();
  EXPECT_EQ(join->getFired(), (std::vector<std::string>{"0:song"}));
}

TEST(MultiCallback, LogsItsProgressUnderItsLogId) {
  auto join = rt::make<MultiCallback>([] {}, std::string("loading"));
  auto first = join->add("x");
  auto second = join->add("x");
  testing::internal::CaptureStdout();
  first();
  first();
  second();
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::vector<std::string> expected = {"loading: fired 0:x, 1 remaining", "loading: already fired 0:x",
                                             "loading: fired 1:x, 0 remaining", "loading: all callbacks fired"};
  // Each search starts where the previous line was found, so the lines must appear in this order.
  size_t at = 0;
  for (const auto& line : expected) {
    at = printed.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << printed;
  }
  EXPECT_NE(printed.find("source/shell/MultiCallback.cpp:"), std::string::npos) << printed;

  auto quiet = rt::make<MultiCallback>([] {});
  auto f = quiet->add("x");
  testing::internal::CaptureStdout();
  f();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The handed-out function has to keep alive what it needs, since the block's end releases the
// test's only direct reference to the join.
TEST(MultiCallback, ALateCompletionStillWorksAfterTheOwnerDroppedTheJoin) {
  int finals = 0;
  MultiCallback::Callback late;
  {
    auto join = rt::make<MultiCallback>([&] { ++finals; });
    late = join->add("library:shared");
  }
  late();
  EXPECT_EQ(finals, 1);
}

}  // namespace
}  // namespace beatwick::test
