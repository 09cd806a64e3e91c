#include "brindlekit/util/BkPool.h"

#include <gtest/gtest.h>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {
namespace {

// Counts destroy calls so the tests can tell which operations run it.
class Counted : public rt::Object, public IBkDestroyable {
 public:
  void destroy() override { ++destroyed; }
  int destroyed = 0;
};

TEST(BkPoolTest, GetOnEmptyPoolBuildsNewObjects) {
  BkPool<Counted> pool;
  rt::Ref<Counted> a = pool.get();
  rt::Ref<Counted> b = pool.get();
  ASSERT_TRUE(a);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(pool.get_length(), 0);
  EXPECT_EQ(a->destroyed, 0);
}

TEST(BkPoolTest, HandsBackTheLastStoredFirst) {
  BkPool<Counted> pool;
  auto a = rt::make<Counted>();
  auto b = rt::make<Counted>();
  pool.put(a);
  pool.put(b);
  EXPECT_EQ(pool.get_length(), 2);
  EXPECT_EQ(pool.get().get(), b.get());
  EXPECT_EQ(pool.get().get(), a.get());
  rt::Ref<Counted> fresh = pool.get();
  EXPECT_NE(fresh.get(), a.get());
  EXPECT_NE(fresh.get(), b.get());
}

TEST(BkPoolTest, PutTwiceStoresOnceAndDestroysOnce) {
  BkPool<Counted> pool;
  auto a = rt::make<Counted>();
  pool.put(a);
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1);
  EXPECT_EQ(a->destroyed, 1);
}

// GCC 12, optimising, loses the size of the backing array across the second
// push_back's reallocation and warns about copying from an empty one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
TEST(BkPoolTest, PutUnsafeTwiceStoresTwice) {
  BkPool<Counted> pool;
  auto a = rt::make<Counted>();
  pool.putUnsafe(a);
  pool.putUnsafe(a);
  EXPECT_EQ(pool.get_length(), 2);
  EXPECT_EQ(a->destroyed, 2);
  EXPECT_EQ(pool.get().get(), a.get());
  EXPECT_EQ(pool.get().get(), a.get());
}
#pragma GCC diagnostic pop

TEST(BkPoolTest, ObjectInAStaleSlotIsAcceptedAgain) {
  BkPool<Counted> pool;
  auto a = rt::make<Counted>();
  pool.put(a);
  ASSERT_EQ(pool.get().get(), a.get());  // slot 0 still refers to a
  ASSERT_EQ(pool.slots().size(), 1u);
  pool.put(a);
  EXPECT_EQ(pool.get_length(), 1);
  EXPECT_EQ(a->destroyed, 2);
  EXPECT_EQ(pool.slots().size(), 1u);  // reused the stale slot, did not grow
}

TEST(BkPoolTest, NullIsIgnored) {
  BkPool<Counted> pool;
  pool.put(nullptr);
  pool.putUnsafe(nullptr);
  EXPECT_EQ(pool.get_length(), 0);
  EXPECT_TRUE(pool.slots().empty());
}

TEST(BkPoolTest, PreAllocateStoresNewObjectsWithoutDestroying) {
  struct Case {
    int count;
    int expectedLength;
  };
  for (Case c : {Case{3, 3}, Case{0, 0}, Case{-2, 0}}) {
    BkPool<Counted> pool;
    pool.preAllocate(c.count);
    EXPECT_EQ(pool.get_length(), c.expectedLength) << c.count;
    for (const auto& slot : pool.slots()) EXPECT_EQ(slot->destroyed, 0);
  }
}

TEST(BkPoolTest, ObjectsThePoolMadeComeBackWithoutGrowingTheBackingArray) {
  // Made by get() on an empty pool and by preAllocate, then all handed back
  // at once, as a scene does when it destroys everything it made.
  BkPool<Counted> pool;
  pool.preAllocate(3);
  std::vector<rt::Ref<Counted>> taken;
  for (int i = 0; i < 40; ++i) taken.push_back(pool.get());
  const rt::Ref<Counted>* storage = pool.slots().data();
  const size_t capacity = pool.slots().capacity();
  for (const auto& object : taken) pool.put(object);
  EXPECT_EQ(pool.get_length(), 40);
  EXPECT_EQ(pool.slots().data(), storage);
  EXPECT_EQ(pool.slots().capacity(), capacity);
}

TEST(BkPoolTest, ClearReturnsTheWholeBackingArray) {
  BkPool<Counted> pool;
  auto a = rt::make<Counted>();
  auto b = rt::make<Counted>();
  pool.put(a);
  pool.put(b);
  pool.get();
  std::vector<rt::Ref<Counted>> old = pool.clear();
  ASSERT_EQ(old.size(), 2u);
  EXPECT_EQ(old[0].get(), a.get());
  EXPECT_EQ(old[1].get(), b.get());  // taken out, but its slot was still there
  EXPECT_EQ(pool.get_length(), 0);
  EXPECT_TRUE(pool.slots().empty());
  EXPECT_EQ(a->destroyed, 1);  // only by put, not by clear
}

TEST(BkPoolTest, ClearUntypedThroughTheInterface) {
  BkPool<Counted> pool;
  IBkPool& untyped = pool;
  untyped.preAllocate(2);
  std::vector<rt::Ref<rt::Object>> old = untyped.clearUntyped();
  EXPECT_EQ(old.size(), 2u);
  EXPECT_EQ(pool.get_length(), 0);
}

}  // namespace
}  // namespace brindlekit
