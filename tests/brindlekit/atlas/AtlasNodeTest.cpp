// Packing-tree nodes: their integer views and emptiness, and the frame collections a
// node that holds an image hands out.
#include <gtest/gtest.h>

#include <array>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

using brindlekit::BkAtlas;
using brindlekit::BkAtlasFrames;
using brindlekit::BkG;
using brindlekit::BkNode;
using brindlekit::BkPoint;
using brindlekit::BkRect;

namespace {

// Builds a packed atlas by hand, without the packer, so each test decides exactly where an image
// lies and whether it is turned.
class AtlasNode : public testing::Test {
 protected:
  void SetUp() override {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
    brindlekit::BkGraphic::defaultPersist = false;
    // The name is also the key under which the atlas's graphic is later found in the bitmap cache.
    atlas = rt::make<BkAtlas>("packed");
  }
  void TearDown() override {
    // Must come before the shutdown, while the cache that may hold the atlas's graphic still
    // exists.
    atlas->destroy();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  // Places an image node by hand, as the packer would: its rectangle is the image plus
  // the atlas border.
  rt::Ref<BkNode> pack(const std::string& key, double x, double y, double width, double height, bool rotated = false) {
    // Created with the first image, so an atlas into which nothing was packed has no bitmap and
    // can be tested in that state.
    if (!atlas->bitmapData) atlas->bitmapData = rt::make<display::BitmapData>(128, 128, true, 0u);
    auto node = rt::make<BkNode>(BkRect::get(x, y, width, height), atlas.get(), true, key, rotated);
    // Frames are built from this table, so a node that is not entered here does not appear among
    // the atlas frames.
    atlas->nodes[key] = node;
    return node;
  }

  static std::array<double, 4> rect(const rt::Ref<BkRect>& r) { return {r->x, r->y, r->width, r->height}; }

  rt::Ref<BkAtlas> atlas;
};

}  // namespace

TEST_F(AtlasNode, EmptinessSizesAndFit) {
  // No key is given, and the node stores an empty string for it, unlike a destroyed node, whose
  // key has no value.
  auto free = rt::make<BkNode>(BkRect::get(0, 0, 10.5, 10.9), atlas.get(), false, std::nullopt);
  EXPECT_TRUE(free->get_isEmpty());
  EXPECT_EQ(free->key, "");
  // The integer views drop the fraction: 10.5 and 10.9 both give 10, and the fit checks below
  // allow 10 but not 11.
  EXPECT_EQ(free->get_width(), 10);
  EXPECT_EQ(free->get_height(), 10);
  EXPECT_TRUE(free->canPlace(10, 10));
  EXPECT_FALSE(free->canPlace(11, 10));
  EXPECT_FALSE(free->canPlace(10, 11));

  // Never filled, but a single child is enough to make a node count as used.
  auto divided = rt::make<BkNode>(BkRect::get(0, 0, 4, 4), atlas.get());
  divided->right = rt::make<BkNode>(BkRect::get(2, 0, 2, 4), atlas.get());
  EXPECT_FALSE(divided->get_isEmpty());
  // The filled flag alone does the same, even with a rectangle of no size.
  EXPECT_FALSE(rt::make<BkNode>(BkRect::get(), atlas.get(), true)->get_isEmpty());

  EXPECT_EQ(free->set_width(33), 33);
  EXPECT_EQ(free->rect->width, 33);
  // Fractions are cut toward zero, so -1.7 gives -1, where rounding down would give -2.
  EXPECT_EQ((std::array{rt::make<BkNode>(BkRect::get(-1.7, 2.9, 0, 0), nullptr)->get_x(),
                        rt::make<BkNode>(BkRect::get(-1.7, 2.9, 0, 0), nullptr)->get_y()}),
            (std::array{-1, 2}));
}

TEST_F(AtlasNode, ImageFrameCoversThePackedImageLessTheBorder) {
  auto node = pack("icon", 10, 20, 17, 13);
  auto image = node->getImageFrame();
  ASSERT_NE(image, nullptr);
  // The atlas border here is 1, so the 17 by 13 node holds a 16 by 12 image.
  EXPECT_EQ(rect(image->get_frame()->frame), (std::array{10.0, 20.0, 16.0, 12.0}));
  EXPECT_EQ(image->parent, BkG::bitmap->get(std::string("packed")));
  EXPECT_EQ(image->parent->bitmap, atlas->bitmapData);
  // Asking again returns the same object, so the frame is built once for the node.
  EXPECT_EQ(node->getImageFrame(), image);

  // A turned image keeps its stored region and gets the upright source size.
  auto turned = pack("turned", 40, 0, 9, 21, true);
  auto frame = atlas->getAtlasFrames()->getByName("turned");
  EXPECT_EQ(frame->angle, -90);
  // The stored region less the border is 8 by 20; turned upright, the source size is 20 by 8.
  EXPECT_EQ((std::array{frame->sourceSize->x(), frame->sourceSize->y()}), (std::array{20.0, 8.0}));
  EXPECT_NE(turned->getImageFrame(), nullptr);

  // This node is not filled, so it has no image to hand out, and both calls give null instead of
  // failing.
  auto unpacked = rt::make<BkNode>(BkRect::get(60, 60, 5, 5), atlas.get());
  EXPECT_EQ(unpacked->getImageFrame(), nullptr);
  EXPECT_EQ(unpacked->getTileFrames(BkPoint::get(2, 2)), nullptr);
}

TEST_F(AtlasNode, AtlasFramesGrowWithThePackedImagesOnly) {
  EXPECT_EQ(atlas->getAtlasFrames(), nullptr);
  pack("a", 0, 0, 5, 5);
  auto frames = atlas->getAtlasFrames();
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->get_numFrames(), 1);
  pack("b", 5, 0, 5, 5);
  // The second image enters the same collection, so holders of the earlier reference see it too.
  // The call has to come before the count below, since packing by hand only fills the node table.
  EXPECT_EQ(atlas->getAtlasFrames(), frames);
  EXPECT_EQ(frames->get_numFrames(), 2);
  EXPECT_EQ(BkAtlasFrames::findFrame(atlas->get_graphic()), frames);
}

TEST_F(AtlasNode, TileFramesCutThePackedImage) {
  // Less the border of 1 this is a 32 by 16 image, which gives two 16 by 16 tiles.
  auto node = pack("strip", 0, 0, 33, 17);
  auto tiles = node->getTileFrames(BkPoint::get(16, 16));
  ASSERT_NE(tiles, nullptr);
  ASSERT_EQ(tiles->get_numFrames(), 2);
  EXPECT_EQ(rect(tiles->frames[1]->frame), (std::array{16.0, 0.0, 16.0, 16.0}));
  auto bordered = node->getTileFrames(BkPoint::get(16, 16), nullptr, BkPoint::get(1, 1));
  ASSERT_NE(bordered, nullptr);
  EXPECT_EQ(bordered->border->x(), 1);
  // The tile border is taken from both sides: 16 - 2 = 14.
  EXPECT_EQ(bordered->frames[0]->sourceSize->x(), 14);
}

TEST_F(AtlasNode, DestroyDropsReferencesButKeepsTheFlags) {
  auto node = pack("gone", 0, 0, 5, 5, true);
  // A child is attached so that the test can see it dropped.
  node->left = rt::make<BkNode>(BkRect::get(), atlas.get());
  node->destroy();
  EXPECT_FALSE(node->key.has_value());
  EXPECT_EQ(node->left, nullptr);
  EXPECT_EQ(node->rect, nullptr);
  EXPECT_EQ(node->atlas, nullptr);
  EXPECT_TRUE(node->filled);
  EXPECT_TRUE(node->rotated);
  // The node still counts as used because its filled flag survives, not because of its child,
  // which is gone.
  EXPECT_FALSE(node->get_isEmpty());
  EXPECT_EQ(node->getImageFrame(), nullptr);
  node->filled = false;
  // With the children gone, the flag was the only thing left that kept the node from being empty.
  EXPECT_TRUE(node->get_isEmpty());
}
