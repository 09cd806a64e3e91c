// Bitmaps let go while a screen changes read as empty at once, but what they
// held (pixels, GPU copy) is freed over the frames after: none in the frame
// the change ended in, then a large piece alone or smaller ones together;
// small ones are freed at once.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "display/BitmapData.h"
#include "display/DeferredFrees.h"
#include "tests/display/CountedTexture.h"

namespace display {
namespace {

using test::CountedTexture;

// A bitmap of `width` × `height` with a counted GPU copy.
struct Picture {
  rt::Ref<BitmapData> bitmap;
  int textureDeleted = 0;
  Picture(int width, int height) : bitmap(rt::make<BitmapData>(width, height, true, 0xFF102030u)) {
    bitmap->setTexture(std::make_unique<CountedTexture>(&textureDeleted));
  }
};

class DeferredFreesTest : public ::testing::Test {
 protected:
  void TearDown() override { DeferredFrees::clear(); }
};

TEST_F(DeferredFreesTest, OutsideAScreenChangeDisposingFreesAtOnce) {
  Picture picture(64, 64);
  picture.bitmap->dispose();
  EXPECT_EQ(picture.textureDeleted, 1);
  EXPECT_EQ(DeferredFrees::count(), 0u);
  EXPECT_EQ(picture.bitmap->pixels(), nullptr);
}

// 1200 × 1000 is over a frame's budget: it goes alone, the two of 300 × 300
// and the dropped bitmap's storage together in the frame after; 32 × 32 is
// too small to hold and goes at once.
TEST_F(DeferredFreesTest, DisposedWhileCollectingReadsEmptyAtOnceAndIsFreedOverTheNextFrames) {
  static_assert(std::size_t{1200} * 1000 * 4 > DeferredFrees::BYTES_PER_FRAME);
  static_assert(std::size_t{300} * 300 * 4 >= DeferredFrees::SMALLEST_HELD);
  static_assert(std::size_t{32} * 32 * 4 < DeferredFrees::SMALLEST_HELD);
  Picture large(1200, 1000), small(300, 300), other(300, 300), tiny(32, 32);
  int droppedTextureDeleted = 0;
  {
    DeferredFrees::Collecting change;
    for (Picture* picture : {&large, &small, &other, &tiny}) {
      picture->bitmap->dispose();
      EXPECT_TRUE(picture->bitmap->disposed());
      EXPECT_EQ(picture->bitmap->width(), 0);
      EXPECT_EQ(picture->bitmap->pixels(), nullptr);
      EXPECT_EQ(picture->bitmap->texture(), nullptr);
      EXPECT_EQ(picture->bitmap->getPixel32(0, 0), 0u);
    }
    EXPECT_EQ(tiny.textureDeleted, 1) << "too small to hold";
    auto dropped = rt::make<BitmapData>(300, 300, true, 0u);
    dropped->setTexture(std::make_unique<CountedTexture>(&droppedTextureDeleted));
    dropped = nullptr;  // the last reference goes while collecting
  }
  EXPECT_EQ(DeferredFrees::count(), 4u);
  EXPECT_GE(DeferredFrees::bytes(), std::size_t{1200} * 1000 * 4);

  struct Frame {
    const char* what;
    std::size_t left;
    int large, small, other, dropped;  // GPU copies deleted so far
  };
  const Frame frames[] = {
      {"the frame the change ended in frees none", 4, 0, 0, 0, 0},
      {"the large piece alone", 3, 1, 0, 0, 0},
      {"the smaller ones together", 0, 1, 1, 1, 1},
      {"nothing left", 0, 1, 1, 1, 1},
  };
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.what);
    DeferredFrees::freeSome();
    EXPECT_EQ(DeferredFrees::count(), frame.left);
    EXPECT_EQ(large.textureDeleted, frame.large);
    EXPECT_EQ(small.textureDeleted, frame.small);
    EXPECT_EQ(other.textureDeleted, frame.other);
    EXPECT_EQ(droppedTextureDeleted, frame.dropped);
  }
  EXPECT_EQ(DeferredFrees::bytes(), 0u);
}

// Only the thread that changes screens hands storage over; a bitmap another
// thread lets go meanwhile is freed there and then.
// `work` runs on a thread of its own that then stays parked until the process
// ends: a thread ending in a binary that has loaded the GL driver made the leak
// checker's walk of the threads at exit crash now and then (3 runs of 12).
void onAParkedThread(const std::function<void()>& work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread([&work, done = std::move(done)]() mutable {
    work();
    done.set_value();
    std::promise<void>().get_future().wait();
  }).detach();
  finished.wait();
}

TEST_F(DeferredFreesTest, AnotherThreadsBitmapsAreFreedWhereTheyGo) {
  DeferredFrees::Collecting change;
  int deleted = 0;
  onAParkedThread([&] {
    Picture picture(300, 300);
    picture.bitmap->dispose();
    deleted = picture.textureDeleted;
  });
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(DeferredFrees::count(), 0u);
}

TEST_F(DeferredFreesTest, ClearFreesEverythingHeld) {
  Picture a(1200, 1000), b(300, 300);
  {
    DeferredFrees::Collecting change;
    a.bitmap->dispose();
    b.bitmap->dispose();
  }
  DeferredFrees::clear();
  EXPECT_EQ(DeferredFrees::count(), 0u);
  EXPECT_EQ(DeferredFrees::bytes(), 0u);
  EXPECT_EQ(a.textureDeleted + b.textureDeleted, 2);
}

}  // namespace
}  // namespace display
