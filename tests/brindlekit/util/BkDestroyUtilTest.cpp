/*
 * Checks the helpers that release objects and hand back a null for the caller to assign to its
 * member. Small fakes count the calls they receive, so a test can tell a release from a mere
 * clearing of the reference. The cases cover single objects, arrays, pooled points, bitmaps and
 * display children, including null input for each kind of helper.
 */
#include "brindlekit/util/BkDestroyUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {
namespace {

class Counted : public rt::Object, public IBkDestroyable {
 public:
  void destroy() override { ++destroyed; }
  int destroyed = 0;
};

// An element whose destroy removes another element from the array being
// released, as a group member may do with its siblings.
class Unlinker : public rt::Object, public IBkDestroyable {
 public:
  // The array is held by plain pointer, so it must outlive its elements.
  explicit Unlinker(std::vector<rt::Ref<Unlinker>>* owner) : owner_(owner) {}
  void destroy() override {
    ++destroyed;
    // The size test keeps the last remaining element from removing itself.
    if (owner_->size() > 1) owner_->pop_back();
  }
  int destroyed = 0;

 private:
  std::vector<rt::Ref<Unlinker>>* owner_;
};

// Offers its size as data members, while the next fake offers it as functions; disposeIfNotEqual
// has to accept both forms.
struct FakeBitmap : rt::Object {
  FakeBitmap(int w, int h) : width(w), height(h) {}
  void dispose() { ++disposed; }
  int width;
  int height;
  int disposed = 0;
};

struct FakeBitmapWithAccessors : rt::Object {
  int width() const { return 32; }
  int height() const { return 32; }
  void dispose() { ++disposed; }
  int disposed = 0;
};

// Holds at most one child and counts removals, so a removal that should not happen shows up in the
// count.
struct FakeContainer : rt::Object {
  bool contains(const rt::Ref<rt::Object>& child) const { return child.get() == held.get(); }
  void removeChild(const rt::Ref<rt::Object>& child) {
    ++removed;
    held = nullptr;
  }
  rt::Ref<rt::Object> held;
  int removed = 0;
};

TEST(BkDestroyUtilTest, DestroyReleasesAndClearsTheMember) {
  rt::Ref<Counted> member = rt::make<Counted>();
  // A second reference keeps the object alive, so its counter can be read after the member is
  // cleared.
  rt::Ref<Counted> keep = member;
  member = BkDestroyUtil::destroy(member);
  EXPECT_FALSE(member);
  EXPECT_EQ(keep->destroyed, 1);
  EXPECT_FALSE(BkDestroyUtil::destroy(rt::Ref<Counted>()));
}

TEST(BkDestroyUtilTest, DestroyArraySkipsNullsAndEmptiesTheArray) {
  auto a = rt::make<Counted>();
  auto b = rt::make<Counted>();
  std::vector<rt::Ref<Counted>> array{a, nullptr, b};
  EXPECT_EQ(BkDestroyUtil::destroyArray(&array), nullptr);
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(b->destroyed, 1);
  // The element type is spelled out because it cannot be deduced from nullptr.
  EXPECT_EQ(BkDestroyUtil::destroyArray<Counted>(nullptr), nullptr);
}

TEST(BkDestroyUtilTest, DestroyArrayFollowsAnArrayShrunkDuringRelease) {
  std::vector<rt::Ref<Unlinker>> array;
  // With four elements, destroying the first drops the fourth, and destroying the second drops the
  // third. A loop bounded by the length read at the start would then run past the end, so the size
  // has to be read again on each turn.
  for (int i = 0; i < 4; ++i) array.push_back(rt::make<Unlinker>(&array));
  rt::Ref<Unlinker> first = array[0];
  rt::Ref<Unlinker> last = array[3];
  BkDestroyUtil::destroyArray(&array);
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(first->destroyed, 1);
  EXPECT_EQ(last->destroyed, 0);  // removed before its turn came
}

TEST(BkDestroyUtilTest, PutArrayReturnsEveryPointToThePool) {
  // Starts from an empty pool, so the length of 3 checked below counts only these points.
  BkPoint::get_pool().clear();
  std::vector<rt::Ref<BkPoint>> points{BkPoint::get(1, 1), BkPoint::get(2, 2), BkPoint::get(3, 3)};
  std::vector<rt::Ref<BkPoint>> held = points;
  EXPECT_EQ(BkDestroyUtil::putArray(&points), nullptr);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(BkPoint::get_pool().get_length(), 3);
  for (const auto& p : held) EXPECT_TRUE(p->_inPool);
  EXPECT_FALSE(BkDestroyUtil::put(rt::Ref<BkPoint>()));
  BkPoint::get_pool().clear();
}

TEST(BkDestroyUtilTest, DisposeIfNotEqualKeepsOnlyAMatchingBitmap) {
  auto bitmap = rt::make<FakeBitmap>(32, 32);
  EXPECT_EQ(BkDestroyUtil::disposeIfNotEqual(bitmap, 32, 32).get(), bitmap.get());
  EXPECT_EQ(bitmap->disposed, 0);
  // One differing dimension is enough: the bitmap is disposed and null comes back.
  EXPECT_FALSE(BkDestroyUtil::disposeIfNotEqual(bitmap, 32, 16));
  EXPECT_EQ(bitmap->disposed, 1);
  EXPECT_FALSE(BkDestroyUtil::disposeIfNotEqual(rt::Ref<FakeBitmap>(), 1, 1));

  auto accessors = rt::make<FakeBitmapWithAccessors>();
  EXPECT_TRUE(BkDestroyUtil::disposeIfNotEqual(accessors, 32, 32));
  EXPECT_FALSE(BkDestroyUtil::disposeIfNotEqual(accessors, 16, 32));
  EXPECT_EQ(accessors->disposed, 1);
  // Plain dispose compares no size and does not look at earlier disposals, so the count rises to
  // 2.
  EXPECT_FALSE(BkDestroyUtil::dispose(accessors));
  EXPECT_EQ(accessors->disposed, 2);
}

TEST(BkDestroyUtilTest, RemoveChildOnlyWhenTheContainerHoldsIt) {
  auto container = rt::make<FakeContainer>();
  auto child = rt::make<rt::Object>();
  auto stranger = rt::make<rt::Object>();
  container->held = child;
  BkDestroyUtil::removeChild(container, stranger);
  EXPECT_EQ(container->removed, 0);
  BkDestroyUtil::removeChild(container, child);
  EXPECT_EQ(container->removed, 1);
  // A null container is ignored, and the earlier count stands.
  BkDestroyUtil::removeChild(rt::Ref<FakeContainer>(), child);
  EXPECT_EQ(container->removed, 1);
}

}  // namespace
}  // namespace brindlekit
