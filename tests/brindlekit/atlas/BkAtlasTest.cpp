// The runtime atlas packer: where images land, how the atlas grows within its limits,
// turned images, the settings' rules, queues, the text description, clearing, and the
// text and button pictures stamped onto an atlas.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/text/BkText.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"

namespace brindlekit::testing {
namespace {

using Box = std::array<int32_t, 4>;

// A null node becomes four times -1, so an image that was refused shows up as a failed comparison
// instead of a null access.
Box box(const rt::Ref<BkNode>& node) {
  return node ? Box{node->get_x(), node->get_y(), node->get_width(), node->get_height()} : Box{-1, -1, -1, -1};
}

rt::Ref<display::BitmapData> solid(int width, int height, uint32_t argb = 0xFF336699u) {
  return rt::make<display::BitmapData>(width, height, true, argb);
}

// Atlases made through atlas() are collected here and destroyed before the base fixture is torn
// down. TearDown also reaches atlases that a test has already ended by signal, so destroy() must
// bear being called a second time.
class BkAtlasTest : public GraphicsFixture {
 protected:
  void TearDown() override {
    for (auto& a : atlases) a->destroy();
    atlases.clear();
    GraphicsFixture::TearDown();
  }
  template <class... A>
  rt::Ref<BkAtlas> atlas(A&&... args) {
    // The arguments go straight to the constructor: name, power of two, border, rotation, minimum
    // size, maximum size. Tests leave out the trailing ones to get the defaults, which are a
    // border of 1, a minimum of 128 and a maximum of 1024.
    auto a = rt::make<BkAtlas>(std::forward<A>(args)...);
    atlases.push_back(a);
    return a;
  }
  std::vector<rt::Ref<BkAtlas>> atlases;
};

TEST_F(BkAtlasTest, TheFirstImageCutsTheRootAndIsCopiedToTheTopLeft) {
  auto a = atlas("packed");
  EXPECT_EQ(a->get_width(), 128);
  EXPECT_EQ(a->get_height(), 128);
  // The atlas has its size from the start, but bitmap, graphic and frames are absent until an
  // image is added.
  EXPECT_FALSE(a->bitmapData);
  EXPECT_FALSE(a->get_graphic());
  EXPECT_FALSE(a->getAtlasFrames());

  auto image = patternBitmap(30, 20);
  auto node = a->addNode(image, std::string("one"));
  // The node includes the border of 1 on the right and at the bottom, so a 30x20 image takes
  // 31x21.
  EXPECT_EQ(box(node), (Box{0, 0, 31, 21}));
  EXPECT_TRUE(node->filled);
  // The root is cut twice. The first cut makes a strip as high as the node, 128x21, and leaves 128
  // - 21 = 107 rows below it. The second cuts the strip into the filled 31 columns and 128 - 31 =
  // 97 free ones.
  EXPECT_EQ(box(a->root->left), (Box{0, 0, 128, 21}));
  EXPECT_EQ(a->root->left->left, node);
  EXPECT_EQ(box(a->root->left->right), (Box{31, 0, 97, 21}));
  EXPECT_EQ(box(a->root->right), (Box{0, 21, 128, 107}));
  ASSERT_TRUE(a->bitmapData);
  EXPECT_EQ(a->bitmapData->width(), 128);
  EXPECT_EQ(a->bitmapData->height(), 128);
  EXPECT_EQ(a->bitmapData->getPixel32(0, 0), pattern(0, 0));
  EXPECT_EQ(a->bitmapData->getPixel32(29, 19), pattern(29, 19));
  EXPECT_EQ(a->bitmapData->getPixel32(30, 19), 0u);  // the border stays clear

  // The same key gives the same node and draws nothing; a bitmap has no key of its own.
  EXPECT_EQ(a->addNode(solid(5, 5), std::string("one")), node);
  EXPECT_EQ(a->bitmapData->getPixel32(0, 0), pattern(0, 0));
  // Without a key there is no name to store the node under, so the call gives null and the node
  // map keeps its single entry.
  EXPECT_FALSE(a->addNode(solid(5, 5)));
  EXPECT_EQ(a->nodes.size(), 1u);
}

TEST_F(BkAtlasTest, ImagesBeyondTheLimitsAreRefusedAndChangeNothing) {
  auto a = atlas("packed");
  // 1100 is wider than the default maximum of 1024. The refusal comes before anything is
  // allocated, so there is still no bitmap afterwards.
  EXPECT_FALSE(a->addNode(solid(1100, 10), std::string("wide")));
  EXPECT_FALSE(a->bitmapData);
  EXPECT_TRUE(a->nodes.empty());

  ASSERT_TRUE(a->addNode(solid(600, 600), std::string("big")));
  // Holding the bitmap shows that the refused call neither replaced nor enlarged it: a growth
  // would have left the atlas with another bitmap object or size.
  auto before = a->bitmapData;
  EXPECT_FALSE(a->addNode(solid(600, 600), std::string("second")));  // neither 1202 wide nor high fits
  EXPECT_EQ(a->bitmapData, before);
  EXPECT_EQ(a->nodes.size(), 1u);
  EXPECT_FALSE(a->hasNodeWithName("second"));
}

// Each 100x100 image needs 101x101 with its border. After the first one the free leaves of the
// 128x128 atlas are only 27 wide or 27 high, so the second forces growth. To the right that gives
// 229x128 and downwards 128x229, the same area, and the tie goes to the right. The third, 21x21,
// fits the 27 columns beside the first image, so the atlas keeps its size.
TEST_F(BkAtlasTest, TheAtlasGrowsWhereTheAreaIsSmallestAndFillsTheBestFreeLeaf) {
  struct Case {
    bool powerOfTwo;
    Box second;
    std::array<int32_t, 2> sizeAfterSecond;
    std::array<int32_t, 2> bitmapAfterSecond;
    Box third;
    std::array<int32_t, 2> bitmapAfterThird;
  };
  // Atlas size and bitmap size are compared separately because they can differ: with powerOfTwo
  // the second image makes the atlas 256 wide while the bitmap is 229 wide, and the bitmap reaches
  // 256 with the third image.
  const Case cases[] = {
      {false, {128, 0, 101, 101}, {229, 128}, {229, 128}, {101, 0, 21, 21}, {229, 128}},
      {true, {128, 0, 101, 101}, {256, 128}, {229, 128}, {101, 0, 21, 21}, {256, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.powerOfTwo);
    auto a = atlas("grow", c.powerOfTwo);
    EXPECT_EQ(box(a->addNode(solid(100, 100), std::string("a"))), (Box{0, 0, 101, 101}));
    EXPECT_EQ(box(a->addNode(solid(100, 100, 0xFF00FF00u), std::string("b"))), c.second);
    EXPECT_EQ((std::array{a->get_width(), a->get_height()}), c.sizeAfterSecond);
    EXPECT_EQ((std::array{a->bitmapData->width(), a->bitmapData->height()}), c.bitmapAfterSecond);
    EXPECT_EQ(box(a->addNode(solid(20, 20), std::string("c"))), c.third);
    EXPECT_EQ((std::array{a->bitmapData->width(), a->bitmapData->height()}), c.bitmapAfterThird);
    // Growing kept the earlier images where they were.
    EXPECT_EQ(a->bitmapData->getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(a->bitmapData->getPixel32(128, 0), 0xFF00FF00u);
  }
}

TEST_F(BkAtlasTest, WithoutBorderEqualImagesLineUpToTheRight) {
  auto a = atlas("row", false, 0, false, BkPoint::get(16, 16));
  // Every new tile needs growth, since the 16x16 atlas is full after the first. From the third
  // tile on, growing right is the smaller choice: 48x16 is 768 pixels, while 32x32 would be 1024.
  // The border of 0 keeps the positions at exact multiples of 16.
  for (int i = 0; i < 4; ++i) {
    auto node = a->addNode(solid(16, 16), "tile" + std::to_string(i));
    EXPECT_EQ(box(node), (Box{16 * i, 0, 16, 16}));
    EXPECT_EQ(a->get_width(), 16 * (i + 1));
    EXPECT_EQ(a->get_height(), 16);
  }
}

TEST_F(BkAtlasTest, AnImageThatFitsOnlyTurnedIsStoredTurned) {
  auto a = atlas("turned", false, 0, true, BkPoint::get(16, 16), BkPoint::get(64, 64));
  // The 60x10 image widens the 16x16 atlas to 60x16 and leaves only 6 free rows beneath itself.
  ASSERT_TRUE(a->addNode(solid(60, 10), std::string("flat")));
  EXPECT_EQ((std::array{a->get_width(), a->get_height()}), (std::array{60, 16}));

  // A tall image: its first column red, the rest blue.
  auto tall = solid(10, 60, 0xFF0000FFu);
  for (int y = 0; y < 60; ++y) tall->setPixel32(0, y, 0xFFFF0000u);
  tall->setPixel32(9, 59, 0xFF00FF00u);
  // Upright, the 10x60 image would need 60 + 10 = 70 columns or 16 + 60 = 76 rows, and both pass
  // the limit of 64. Turned to 60x10 it fits below, at a height of 16 + 10 = 26.
  auto node = a->addNode(tall, std::string("tall"));
  EXPECT_EQ(box(node), (Box{0, 16, 60, 10}));
  EXPECT_TRUE(node->rotated);
  EXPECT_EQ((std::array{a->get_width(), a->get_height()}), (std::array{60, 26}));
  // A quarter turn clockwise: the first column becomes the top row, read right to left.
  EXPECT_EQ(a->bitmapData->getPixel32(59, 16), 0xFFFF0000u);
  EXPECT_EQ(a->bitmapData->getPixel32(0, 16), 0xFFFF0000u);
  EXPECT_EQ(a->bitmapData->getPixel32(30, 20), 0xFF0000FFu);
  // The turn takes source pixel (x, y) to (59 - y, x) inside the node. The green pixel (9, 59)
  // therefore lands at (0, 9), which is row 16 + 9 = 25 of the atlas.
  EXPECT_EQ(a->bitmapData->getPixel32(0, 25), 0xFF00FF00u);

  auto frames = a->getAtlasFrames();
  ASSERT_TRUE(frames);
  auto frame = frames->getByName("tall");
  ASSERT_TRUE(frame);
  // The frame's region is the turned 60x10 area as stored, while sourceSize keeps the upright
  // 10x60. The angle of -90 connects the two, so whoever draws the frame must apply it.
  EXPECT_EQ((std::array{frame->frame->x, frame->frame->y, frame->frame->width, frame->frame->height}),
            (std::array{0.0, 16.0, 60.0, 10.0}));
  EXPECT_EQ(frame->angle, -90);
  EXPECT_EQ((std::array{frame->sourceSize->x(), frame->sourceSize->y()}), (std::array{10.0, 60.0}));
}

TEST_F(BkAtlasTest, SizeSettingsKeepTheirRules) {
  auto a = atlas("settings");
  // A setter returns the value in force after the call, so a refused change returns the old one. A
  // maximum of 64 would fall below the minimum of 128, and a minimum of 2000 would pass the
  // maximum of 1024.
  EXPECT_EQ(a->set_maxWidth(64), 1024);
  EXPECT_EQ(a->set_minWidth(2000), 128);
  EXPECT_EQ(a->set_minWidth(200), 200);
  EXPECT_EQ(a->get_width(), 200);  // the empty root grows to the new minimum
  EXPECT_EQ(a->set_maxWidth(150), 1024);  // below the minimum: ignored

  // Minimum and maximum are both 100 here. The next power of two is 128, which the maximum does
  // not allow, so the switch stays off.
  auto fixed = atlas("fixed", false, 1, false, BkPoint::get(100, 100), BkPoint::get(100, 100));
  EXPECT_EQ(fixed->maxWidth, 100);
  EXPECT_FALSE(fixed->set_powerOfTwo(true));
  EXPECT_FALSE(fixed->powerOfTwo);

  // With only a minimum of 100 there is room to grow, and turning the setting on resizes the still
  // empty atlas to 128x128 at once.
  auto free = atlas("free", false, 1, false, BkPoint::get(100, 100));
  EXPECT_TRUE(free->set_powerOfTwo(true));
  EXPECT_EQ((std::array{free->get_width(), free->get_height()}), (std::array{128, 128}));

  EXPECT_EQ(BkAtlas::getNextPowerOfTwo(0), 1);
  EXPECT_EQ(BkAtlas::getNextPowerOfTwo(64), 64);
  // The argument may be fractional: 65.9 lies above 64, so the result is 128. An exact power is
  // returned unchanged, and 0 gives 1.
  EXPECT_EQ(BkAtlas::getNextPowerOfTwo(65.9), 128);
}

TEST_F(BkAtlasTest, QueuedImagesArePackedLargestOrWidestFirst) {
  std::vector<BkAtlas::QueuedEntry> entries = {
      {solid(10, 50), "10x50"}, {solid(20, 10), "20x10"}, {solid(20, 30), "20x30"}};
  struct Case {
    bool rotate;
    std::vector<std::string> order;
  };
  // Without rotation the width decides, and the height separates the two images that are 20 wide.
  // With rotation a width means little, so the area decides: 600, then 500, then 200.
  for (const Case& c : {Case{false, {"20x30", "20x10", "10x50"}}, Case{true, {"20x30", "10x50", "20x10"}}}) {
    auto a = atlas("queue", false, 1, c.rotate);
    auto sorted = entries;
    // bitmapSorter returns a negative number when its first argument goes first; the comparison
    // with 0 turns that into the strict order std::stable_sort needs.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& x, const auto& y) { return a->bitmapSorter(x, y) < 0; });
    std::vector<std::string> order;
    for (const auto& e : sorted) order.push_back(*e.keyStr);
    EXPECT_EQ(order, c.order);
  }

  auto a = atlas("queue");
  a->createQueue()->addToQueue(solid(10, 50), "tall")->addToQueue(solid(40, 10), "wide")->generateFromQueue();
  EXPECT_EQ(box(a->getNode("wide")), (Box{0, 0, 41, 11}));  // the widest went in first
  EXPECT_TRUE(a->hasNodeWithName("tall"));
  // Bitmaps and keys are paired by position, so one bitmap with no keys is refused with null. On
  // success the atlas itself is returned, which allows chaining.
  EXPECT_FALSE(a->addNodes({solid(1, 1)}, {}));
  EXPECT_EQ(a->addNodes({solid(3, 3)}, {std::string("dot")}), a.get());
  EXPECT_TRUE(a->hasNodeWithName("dot"));
}

TEST_F(BkAtlasTest, TheTextDescriptionListsEveryNode) {
  auto a = atlas("sheet", false, 0, true, BkPoint::get(16, 16), BkPoint::get(64, 64));
  a->addNode(solid(60, 10), std::string("flat"));
  a->addNode(solid(10, 60), std::string("tall"));
  // The turned image is listed with its upright size, 10x60, in both size and orig, although it
  // takes 60x10 in the atlas. Only the rotate line tells a reader that the region lies on its
  // side.
  EXPECT_EQ(a->getLibGdxData(),
            "\nsheet\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            "flat\n  rotate: false\n  xy: 0, 0\nsize: 60, 10\norig: 60, 10\n  offset: 0, 0\n  index: -1\n"
            "tall\n  rotate: true\n  xy: 0, 16\nsize: 10, 60\norig: 10, 60\n  offset: 0, 0\n  index: -1\n");
}

TEST_F(BkAtlasTest, ClearStartsAgainAndANewStateEndsAnAtlasNotInUse) {
  auto a = atlas("cleared", false, 1, false, BkPoint::get(32, 32));
  a->addNode(solid(100, 20), std::string("wide"));
  a->clear();
  EXPECT_EQ(a->name, "cleared");
  EXPECT_TRUE(a->nodes.empty());
  // The wide image had stretched the atlas past its minimum; clear() brings it back to 32 and
  // leaves it ready for new images under the same name.
  EXPECT_EQ(a->get_width(), 32);
  a->addNode(solid(10, 10), std::string("small"));
  EXPECT_EQ((std::array{a->bitmapData->width(), a->bitmapData->height()}), (std::array{32, 32}));

  auto kept = atlas("kept");
  // Persistence holds only while the graphic is in use. With a use count of 1 the atlas outlives
  // the signal; once the count is back at 0, the next signal ends it although persist was set.
  kept->set_persist(true);
  kept->addNode(solid(10, 10), std::string("x"));
  auto graphic = kept->get_graphic();
  graphic->set_useCount(1);
  BkG::signals->preStateCreate->dispatch(rt::Dynamic());
  // A null root is what these checks take as the sign of a destroyed atlas.
  EXPECT_FALSE(a->root);  // not persistent: destroyed
  EXPECT_TRUE(kept->root);
  graphic->set_useCount(0);
  BkG::signals->preStateCreate->dispatch(rt::Dynamic());
  EXPECT_FALSE(kept->root);
}

TEST_F(BkAtlasTest, AStampedTextShowsItsPictureFromTheAtlas) {
  auto a = atlas("texts");
  auto text = rt::make<BkText>(0, 0, 0, std::string("Score"), 16);
  text->regenGraphic();
  // Picture and key are taken before stamping, because stampOnAtlas makes the text point at the
  // atlas's graphic and its own can no longer be reached through it.
  auto picture = text->graphic->bitmap->clone();
  const auto key = text->graphic->key;
  ASSERT_TRUE(text->stampOnAtlas(*a));
  ASSERT_TRUE(a->hasNodeWithName(*key));
  EXPECT_EQ(text->graphic, a->get_graphic());
  ASSERT_TRUE(text->frame && text->frame->frame);
  EXPECT_EQ(text->frame->frame->width, picture->width());
  EXPECT_EQ(text->frame->frame->height, picture->height());
  // Being the first image, the text lies at (0, 0), so atlas and picture coordinates agree. ASSERT
  // stops at the first wrong pixel instead of reporting every one.
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) ASSERT_EQ(a->bitmapData->getPixel32(x, y), picture->getPixel32(x, y));
  }
  // Minimum and maximum are both 8x8, so the atlas cannot grow to take the text, and stamping
  // reports false.
  auto tooBig = atlas("small", false, 1, false, BkPoint::get(8, 8), BkPoint::get(8, 8));
  EXPECT_FALSE(text->stampOnAtlas(*tooBig));
  text->destroy();
}

TEST_F(BkAtlasTest, AShortenedTextIsStampedAtItsOwnSize) {
  auto a = atlas("texts");
  auto text = rt::make<BkText>(0, 0, 0, std::string("Score: 123456789"), 16);
  text->regenGraphic();
  text->set_text("Score");
  text->regenGraphic();  // drawn in the corner of the longer text's graphic
  const int32_t width = text->frameWidth;
  const int32_t height = text->frameHeight;
  // The check below proves something only if the text is narrower than its bitmap. Were they
  // equal, stamping the whole bitmap would pass as well.
  ASSERT_LT(width, text->graphic->bitmap->width());
  ASSERT_TRUE(text->stampOnAtlas(*a));
  EXPECT_EQ(text->graphic, a->get_graphic());
  ASSERT_TRUE(text->frame && text->frame->frame);
  EXPECT_EQ(text->frame->frame->width, width);
  EXPECT_EQ(text->frame->frame->height, height);
  EXPECT_EQ(text->frameWidth, width);
  text->destroy();
}

TEST_F(BkAtlasTest, AnAtlasIsMadeAndFilledByName) {
  // The class has to be registered before the registry can find it by name.
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.graphics.atlas.BkAtlas");
  ASSERT_NE(info, nullptr);
  const std::vector<rt::Dynamic> arguments = {rt::Dynamic(std::string("named")), rt::Dynamic(true)};
  auto a = rt::dynamicCast<BkAtlas>(info->create(rt::Args(arguments.data(), arguments.size())));
  ASSERT_TRUE(a);
  // This atlas was not made through atlas(), so it is added by hand for TearDown to destroy.
  atlases.push_back(a);
  EXPECT_TRUE(a->powerOfTwo);
  const rt::Dynamic made(a);
  // An asset path can stand in for a bitmap. The path then also serves as the node's key, which is
  // why one argument is enough here and the same argument finds the node afterwards. With the
  // border the 3x3 image takes 4x4.
  assets["brindlekit/images/dot.png"] = solid(3, 3);
  const std::vector<rt::Dynamic> id = {rt::Dynamic(std::string("brindlekit/images/dot.png"))};
  const rt::Dynamic node = rt::Reflect::callMethod(made, "addNode", rt::Args(id.data(), id.size()));
  EXPECT_EQ(box(rt::fromDynamic<rt::Ref<BkNode>>(node)), (Box{0, 0, 4, 4}));
  EXPECT_TRUE(rt::Reflect::callMethod(made, "hasNodeWithName", rt::Args(id.data(), id.size())).asBool());
  rt::Reflect::setProperty(made, "maxWidth", rt::Dynamic(64));  // below the minimum: the setter refuses it
  EXPECT_EQ(a->maxWidth, 1024);
  EXPECT_EQ(rt::Reflect::getProperty(made, "width").asInt(), 128);
}

}  // namespace
}  // namespace brindlekit::testing

#include "brindlekit/ByNameTable.h"
#include "runtime/AnonObject.h"
#include "runtime/StringMap.h"

namespace brindlekit::testing {
namespace {

// The rows run in order on one shared atlas and build on each other: the second reads the node
// packed by the first, and the last looks for the node added by the fourth. Moving or removing a
// row can break a later one.
TEST_F(BkAtlasTest, ThePackingStepsAndTheQueueByName) {
  BkG::registerClasses();
  auto a = atlas("steps");
  const rt::Dynamic made(a);
  // Builds a queue entry as a plain object with the fields bmd and keyStr, the form in which
  // entries reach bitmapSorter and addFromAtlasObjects when called by name.
  auto record = [](int w, int h, const char* key) {
    auto entry = rt::make<rt::AnonObject>();
    entry->set("bmd", rt::Dynamic(patternBitmap(w, h)));
    entry->set("keyStr", rt::Dynamic(key));
    return rt::Dynamic(entry);
  };
  // A row has a title, an action and an expected value. Where a second function follows, its
  // result is compared instead of the action's, which shows the effect of a call. For bitmapSorter
  // the expected 4 is the second width minus the first, 9 - 5, and being positive it puts the
  // wider record first.
  runRows({
      {"a queue packs when generated", [&] {
         // The narrow image is queued first on purpose, so that the next row can tell sorting from
         // mere insertion order.
         call(call(call(made, "createQueue"), "addToQueue", {rt::Dynamic(patternBitmap(10, 10)), rt::Dynamic("small")}),
              "addToQueue", {rt::Dynamic(patternBitmap(30, 10)), rt::Dynamic("wide")});
         return call(made, "generateFromQueue");
       },
       rt::Dynamic(2), [&] { return rt::Dynamic(static_cast<int32_t>(read(made, "nodes").asMap()->entries.size())); }},
      {"the wider image went in first", [&] { return read(read(made, "nodes").asMap()->get("wide"), "x"); }, rt::Dynamic(0)},
      {"bitmapSorter on records: wider first", [&] { return call(made, "bitmapSorter", {record(5, 5, "a"), record(9, 5, "b")}); },
       rt::Dynamic(4)},
      {"addFromAtlasObjects", [&] { return call(made, "addFromAtlasObjects", {rt::toDynamic(std::vector<rt::Dynamic>{record(4, 4, "tiny")})}); },
       rt::Dynamic(true), [&] { return call(made, "hasNodeWithName", {rt::Dynamic("tiny")}); }},
      {"findNodeToInsert finds free room", [&] { return read(call(made, "findNodeToInsert", {rt::Dynamic(8), rt::Dynamic(8)}), "isEmpty"); },
       rt::Dynamic(true)},
      {"needToDivideHorizontally", [&] {
         // A 10x10 image in this 100x10 node leaves 90 columns beside it and no rows below, so the
         // answer is true. The method is called on the class, not on an atlas.
         auto node = rt::make<BkNode>(rt::make<BkRect>(0, 0, 100, 10), a.get());
         return call(classNamed("brindlekit.graphics.atlas.BkAtlas"), "needToDivideHorizontally",
                     {rt::Dynamic(node), rt::Dynamic(10), rt::Dynamic(10)});
       },
       rt::Dynamic(true)},
      {"set_minWidth by name", [&] { return call(made, "set_minWidth", {rt::Dynamic(256)}); }, rt::Dynamic(256),
       [&] { return rt::Dynamic(a->minWidth); }},
      {"nodes written by name", [&] { return write(made, "nodes", rt::Dynamic(rt::make<rt::StringMap>())); },
       rt::Dynamic(false), [&] { return call(made, "hasNodeWithName", {rt::Dynamic("tiny")}); }},
  });
}

}  // namespace
}  // namespace brindlekit::testing
