// The scratch-bitmap pool: which bitmap a request reuses, what a fill touches, and
// how the oldest bitmaps are disposed when the pool is full or its maximum shrinks.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/util/BkBitmapDataPool.h"

namespace brindlekit {
namespace {

using display::BitmapData;

class BkBitmapDataPoolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    BkBitmapDataPool::clear();
    BkBitmapDataPool::set_maxLength(8);
  }
};

TEST_F(BkBitmapDataPoolTest, RequestsReuseTheNewestFittingBitmapOfTheSameKind) {
  auto fresh = BkBitmapDataPool::get(10, 10);
  EXPECT_EQ(fresh->width(), 10);
  EXPECT_TRUE(fresh->transparent());
  EXPECT_EQ(fresh->getPixel32(9, 9), 0xFFFFFFFFu);

  auto large = rt::make<BitmapData>(20, 20, true, 0xFF112233u);
  auto opaque = rt::make<BitmapData>(30, 30, false, 0xFF445566u);
  BkBitmapDataPool::put(large);
  BkBitmapDataPool::put(opaque);
  BkBitmapDataPool::put(large);  // already pooled: not taken twice
  EXPECT_EQ(BkBitmapDataPool::get_length(), 2);

  // An exact request finds nothing and makes a new bitmap; the pool keeps both.
  auto exact = BkBitmapDataPool::get(10, 10, true, std::nullopt, true);
  EXPECT_NE(exact, large);
  EXPECT_EQ(exact->width(), 10);
  EXPECT_EQ(BkBitmapDataPool::get_length(), 2);

  // The opaque bitmap is newer and larger but never serves a transparent request.
  auto reused = BkBitmapDataPool::get(10, 10, true, 0xFF00FF00u);
  EXPECT_EQ(reused, large);
  EXPECT_EQ(reused->getPixel32(9, 9), 0xFF00FF00u);
  EXPECT_EQ(reused->getPixel32(10, 10), 0xFF112233u);  // outside the asked size: untouched
  EXPECT_EQ(BkBitmapDataPool::get_length(), 1);
  EXPECT_EQ(BkBitmapDataPool::get(5, 5, false), opaque);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF445566u);  // no colour asked: kept as it was
  EXPECT_EQ(BkBitmapDataPool::get_length(), 0);
}

TEST_F(BkBitmapDataPoolTest, TheOldestBitmapsAreDisposedWhenThePoolIsFullOrShrinks) {
  std::vector<rt::Ref<BitmapData>> bitmaps;
  for (int i = 0; i < 9; ++i) {
    bitmaps.push_back(rt::make<BitmapData>(4, 4));
    BkBitmapDataPool::put(bitmaps.back());
  }
  EXPECT_EQ(BkBitmapDataPool::get_length(), 8);
  EXPECT_TRUE(bitmaps[0]->disposed());
  EXPECT_FALSE(bitmaps[1]->disposed());

  EXPECT_EQ(BkBitmapDataPool::set_maxLength(2), 2);
  EXPECT_EQ(BkBitmapDataPool::get_length(), 2);
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(bitmaps[i]->disposed()) << i;
  EXPECT_FALSE(bitmaps[7]->disposed());
  EXPECT_EQ(BkBitmapDataPool::get(4, 4), bitmaps[8]);  // newest first
  EXPECT_EQ(BkBitmapDataPool::get(4, 4), bitmaps[7]);

  BkBitmapDataPool::set_maxLength(0);
  auto kept = rt::make<BitmapData>(4, 4);
  BkBitmapDataPool::put(kept);  // no room at all: not kept, and not handed out again
  EXPECT_EQ(BkBitmapDataPool::get_length(), 0);
  EXPECT_NE(BkBitmapDataPool::get(4, 4), kept);
}

}  // namespace
}  // namespace brindlekit
