/*
 * Pins down on small literal lists what the list helpers return and which list they change, then
 * how a range compares and prints. The helpers that shorten, splice or clear work in place on the
 * caller's vector, so the cases look at that same vector afterwards. Null pointers, empty lists
 * and an unset optional are passed as well, because callers may hold any of these.
 */
#include "brindlekit/util/BkArrayUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/util/BkRange.h"
#include "runtime/Object.h"

namespace brindlekit {
namespace {

using Ints = std::vector<int32_t>;

TEST(BkArrayUtilTest, SetLengthOnlyShortens) {
  struct Case {
    int32_t length;
    Ints expected;
  };
  // Only a length from 0 up to the current size has an effect: 2 keeps {1, 2} and 0 empties the
  // list, while 6 does not pad it and -1 does not clear it.
  for (const Case& c : {Case{2, {1, 2}}, Case{6, {1, 2, 3, 4}}, Case{-1, {1, 2, 3, 4}},
                        Case{0, {}}, Case{4, {1, 2, 3, 4}}}) {
    Ints list{1, 2, 3, 4};
    EXPECT_EQ(&BkArrayUtil::setLength(list, c.length), &list);
    EXPECT_EQ(list, c.expected) << c.length;
  }
}

TEST(BkArrayUtilTest, FastSpliceAndSwapAndPop) {
  auto a = rt::make<rt::Object>(), b = rt::make<rt::Object>(), c = rt::make<rt::Object>(),
       d = rt::make<rt::Object>();
  std::vector<rt::Ref<rt::Object>> list{a, b, c, d};
  // The last item fills the hole instead of the rest moving down, so order is not kept: taking b
  // out of {a, b, c, d} puts d at index 1.
  BkArrayUtil::fastSplice(list, b);
  EXPECT_EQ(list, (std::vector<rt::Ref<rt::Object>>{a, d, c}));
  BkArrayUtil::fastSplice(list, rt::make<rt::Object>());  // not there: unchanged
  EXPECT_EQ(list.size(), 3u);
  BkArrayUtil::swapAndPop(list, 2);  // the last index just drops the last
  EXPECT_EQ(list, (std::vector<rt::Ref<rt::Object>>{a, d}));
  std::vector<std::string> texts{"x", "y", "x"};
  // The last "x" moves into index 0, giving {x, y}; an order-keeping erase would have left {y, x}.
  BkArrayUtil::fastSplice(texts, std::string("x"));  // by content, first match only
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "y"}));
}

TEST(BkArrayUtilTest, Flatten) {
  EXPECT_EQ(BkArrayUtil::flatten2DArray({{1, 2}, {}, {3}}), (Ints{1, 2, 3}));
  EXPECT_TRUE(BkArrayUtil::flatten2DArray({}).empty());
}

TEST(BkArrayUtilTest, EqualsLastSafePushContains) {
  Ints empty, oneTwo{1, 2}, oneTwoAgain{1, 2}, twoOne{2, 1};
  EXPECT_TRUE(BkArrayUtil::equals<int32_t>(nullptr, nullptr));
  EXPECT_FALSE(BkArrayUtil::equals<int32_t>(&empty, nullptr));
  EXPECT_TRUE(BkArrayUtil::equals(&oneTwo, &oneTwoAgain));
  EXPECT_FALSE(BkArrayUtil::equals(&oneTwo, &twoOne));
  EXPECT_FALSE(BkArrayUtil::equals(&oneTwo, &empty));

  std::vector<rt::Ref<rt::Object>> noObjects;
  // An empty list and a null one both give an empty reference, so the answer alone does not tell
  // them apart.
  EXPECT_FALSE(BkArrayUtil::last(&noObjects));
  EXPECT_FALSE(BkArrayUtil::last<rt::Ref<rt::Object>>(nullptr));
  EXPECT_EQ(BkArrayUtil::last(&oneTwo), 2);

  std::optional<Ints> none;
  // Pushing to an unset optional first creates the list inside it, so the second push finds {5}
  // and appends to it.
  EXPECT_EQ(BkArrayUtil::safePush(none, 5), Ints{5});
  ASSERT_TRUE(none.has_value());
  BkArrayUtil::safePush(none, 6);
  EXPECT_EQ(*none, (Ints{5, 6}));

  EXPECT_TRUE(BkArrayUtil::contains(oneTwo, 2));
  EXPECT_FALSE(BkArrayUtil::contains(oneTwo, 3));
}

TEST(BkArrayUtilTest, ClearArrayEmptiesSharedListsForEveryHolder) {
  EXPECT_EQ(BkArrayUtil::clearArray<int32_t>(nullptr), nullptr);
  auto inner = std::make_shared<Ints>(Ints{1, 2});
  std::shared_ptr<Ints> otherHolder = inner;
  std::vector<std::shared_ptr<Ints>> outer{inner};
  EXPECT_EQ(BkArrayUtil::clearArray(&outer), &outer);
  EXPECT_TRUE(outer.empty());
  EXPECT_EQ(otherHolder->size(), 2u);  // not recursive: inner list untouched

  outer.push_back(inner);
  // With the flag set, the inner vector itself is emptied before outer lets go of it, which
  // otherHolder sees because it shares that vector.
  BkArrayUtil::clearArray(&outer, true);
  EXPECT_TRUE(otherHolder->empty());
}

TEST(BkRangeTest, EndDefaultsToStartAndEqualityIgnoresActive) {
  BkRange<int32_t> three(3);
  EXPECT_EQ(three.start, 3);
  EXPECT_EQ(three.end, 3);
  EXPECT_TRUE(three.active);
  three.set(1, 2);
  EXPECT_EQ(three.start, 1);
  EXPECT_EQ(three.end, 2);
  BkRange<int32_t> other(1, 2);
  other.active = false;
  EXPECT_TRUE(three.equals(other));
  EXPECT_FALSE(three.equals(BkRange<int32_t>(1, 3)));
  EXPECT_EQ(BkRange<double>(0.5, 2.25).toString(), "(start: 0.5 | end: 2.25)");
  EXPECT_EQ(BkRange<std::string>("a").toString(), "(start: a | end: a)");
}

}  // namespace
}  // namespace brindlekit
