/*
 * Checks the BkSort comparators, first on plain numbers and then as the predicate of a real sort,
 * and after that the object pool of LabelValuePair. The pool is shared static state, so its test
 * clears it before and after.
 */
#include "brindlekit/util/BkSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "brindlekit/util/LabelValuePair.h"
#include "runtime/Object.h"

namespace brindlekit {
namespace {

TEST(BkSortTest, ByValues) {
  struct Case {
    int32_t order;
    double a, b;
    int32_t expected;
  };
  // Descending order flips the sign, so 1 against 2 gives 1 instead of -1. NaN is neither less nor
  // greater than anything, so it compares as 0 on either side.
  const Case cases[] = {
      {BkSort::ASCENDING, 1, 2, -1}, {BkSort::DESCENDING, 1, 2, 1}, {BkSort::ASCENDING, 2, 2, 0},
      {BkSort::ASCENDING, 3, 2, 1},  {BkSort::ASCENDING, NAN, 2, 0}, {BkSort::DESCENDING, 2, NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BkSort::byValues(c.order, c.a, c.b), c.expected) << c.a << " " << c.b;
}

struct Positioned : rt::Object {
  explicit Positioned(double y) : y(y) {}
  double y;
};

TEST(BkSortTest, ByYSortsObjects) {
  std::vector<rt::Ref<Positioned>> objects{rt::make<Positioned>(30), rt::make<Positioned>(10),
                                           rt::make<Positioned>(20)};
  auto sortBy = [&](int32_t order) {
    // std::sort wants a strict "comes before", so the three-way result is tested with < 0. Equal
    // items give 0 and thus false, as the algorithm requires.
    std::sort(objects.begin(), objects.end(), [order](const auto& a, const auto& b) {
      return BkSort::byY(order, a, b) < 0;
    });
    return std::vector<double>{objects[0]->y, objects[1]->y, objects[2]->y};
  };
  EXPECT_EQ(sortBy(BkSort::ASCENDING), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(sortBy(BkSort::DESCENDING), (std::vector<double>{30, 20, 10}));
}

TEST(LabelValuePairTest, PooledPairsAreReusedAndStoredOnce) {
  LabelValuePair::get_pool().clear();
  rt::Ref<LabelValuePair> first = LabelValuePair::weak("a", 1);
  first->put();
  // A second put of the same pair must be ignored. Stored twice, it would later be handed to two
  // callers at once.
  first->put();
  EXPECT_EQ(LabelValuePair::get_pool().get_length(), 1);
  EXPECT_EQ(first->label, "");  // destroyed on the way in
  EXPECT_TRUE(first->value.isNull());
  rt::Ref<LabelValuePair> again = LabelValuePair::weak("x", 5);
  // The pool gives out the same object, so first, still held here, now shows the new label and
  // value as well.
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(again->label, "x");
  EXPECT_EQ(again->value.toInt(), 5);
  LabelValuePair::get_pool().clear();
}

}  // namespace
}  // namespace brindlekit
