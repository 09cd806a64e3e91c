// Atlas collections on cached graphics: frames as the readers give them, the cache that
// returns a collection read once, and descriptions that fail without leaving a partial
// collection behind.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <unistd.h>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "runtime/Error.h"

#include <filesystem>
#include <fstream>

using brindlekit::BkAtlasFrames;
using brindlekit::BkFrame;
using brindlekit::BkFrameCollectionType;
using brindlekit::BkG;
using brindlekit::BkGraphic;
using brindlekit::BkPoint;

namespace {

// Four entries, each for one rule: a trimmed frame, a turned and flipped one, a repeated name, and
// a region that runs past a 128 by 128 image.
const char* kSparrow = R"(<TextureAtlas imagePath="duv.png">
  <SubTexture name="idle0001" x="10" y="20" width="30" height="40" frameX="-2" frameY="-3" frameWidth="35" frameHeight="45"/>
  <SubTexture name="idle0002" x="0" y="0" width="30" height="40" rotated="true" flipY="true"/>
  <SubTexture name="idle0001" x="1" y="1" width="1" height="1"/>
  <SubTexture name="edge" x="100" y="90" width="50" height="50"/>
</TextureAtlas>)";

// Starts each test with an empty bitmap cache. That matters here because a collection stays with
// its graphic, and one left by an earlier test would be returned in place of a new read.
class AtlasFrames : public testing::Test {
 protected:
  void SetUp() override {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
    BkGraphic::defaultPersist = false;
  }
  void TearDown() override {
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  // Puts a blank image in the cache under the key. Tests that need a graphic without any
  // collection pick a key not used before in the same test.
  rt::Ref<BkGraphic> graphic(const std::string& key, int width = 128, int height = 128) {
    return BkG::bitmap->add(rt::make<display::BitmapData>(width, height, true, 0u), false, key);
  }

  static std::array<double, 4> rect(const rt::Ref<BkFrame>& frame) {
    return {frame->frame->x, frame->frame->y, frame->frame->width, frame->frame->height};
  }
  // Offset and untrimmed size together, in the same order as the matching helper for records, so
  // one comparison shows all four numbers.
  static std::array<double, 4> picture(const rt::Ref<BkFrame>& frame) {
    return {frame->offset->x(), frame->offset->y(), frame->sourceSize->x(), frame->sourceSize->y()};
  }
};

}  // namespace

TEST_F(AtlasFrames, SparrowFramesCarryRegionTrimRotationAndFlips) {
  auto duv = graphic("duv");
  auto frames = BkAtlasFrames::fromSparrow(duv, std::string(kSparrow));
  ASSERT_NE(frames, nullptr);
  // The duplicate name adds nothing, not even an unnamed frame.
  ASSERT_EQ(frames->get_numFrames(), 3);
  EXPECT_EQ(frames->parent, duv);
  EXPECT_EQ(frames->type, BkFrameCollectionType::ATLAS);

  auto trimmed = frames->getByName("idle0001");
  EXPECT_EQ(rect(trimmed), (std::array{10.0, 20.0, 30.0, 40.0}));
  // The file's frameX and frameY are negative for trimmed frames, and the reader turns their sign:
  // -2 and -3 become an offset of 2 and 3.
  EXPECT_EQ(picture(trimmed), (std::array{2.0, 3.0, 35.0, 45.0}));

  auto rotated = frames->getByName("idle0002");
  EXPECT_EQ(rotated->angle, -90);
  EXPECT_TRUE(rotated->flipY);
  EXPECT_FALSE(rotated->flipX);
  // No frame size is given, so it comes from the region with its sides exchanged: 30 by 40 in the
  // image is 40 by 30 upright.
  EXPECT_EQ(picture(rotated), (std::array{0.0, 0.0, 40.0, 30.0}));

  // Past the image's edge the region is clamped; size and offset stay as read.
  auto edge = frames->getByName("edge");
  // The image ends at 128, so the width is cut to 128 - 100 = 28 and the height to 128 - 90 = 38.
  EXPECT_EQ(rect(edge), (std::array{100.0, 90.0, 28.0, 38.0}));
  EXPECT_EQ(picture(edge), (std::array{0.0, 0.0, 50.0, 50.0}));
  // The fourth entry sits at index 2, since the skipped duplicate leaves no gap in the list.
  EXPECT_EQ(frames->frames[2], edge);
}

TEST_F(AtlasFrames, AGraphicKeepsTheFirstCollectionWhateverIsAskedLater) {
  auto duv = graphic("duv");
  // With nothing cached and no description there is nothing to build, and the call must not store
  // an empty result that would block the read below.
  EXPECT_EQ(BkAtlasFrames::fromSparrow(duv, std::nullopt), nullptr);
  auto first = BkAtlasFrames::fromSparrow(duv, std::string(kSparrow));
  // The cache is looked up before the description is read, so a different text, no text, or even
  // another format's reader gives the first collection.
  EXPECT_EQ(BkAtlasFrames::fromSparrow(duv, std::string("<TextureAtlas/>")), first);
  EXPECT_EQ(BkAtlasFrames::fromSparrow(duv, std::nullopt), first);
  EXPECT_EQ(BkAtlasFrames::fromSpriteSheetPacker(duv, std::string("a = 0 0 1 1")), first);
  EXPECT_EQ(BkAtlasFrames::findFrame(duv), first);
  // The border is part of the lookup, so a collection without one does not match a request for a
  // border of 1.
  EXPECT_EQ(BkAtlasFrames::findFrame(duv, BkPoint::weak(1, 1)), nullptr);
  // None of the calls above may have added a second collection.
  EXPECT_EQ(duv->getFramesCollections(BkFrameCollectionType::ATLAS).size(), 1u);
  EXPECT_EQ(BkAtlasFrames::fromSparrow(nullptr, std::string(kSparrow)), nullptr);

  // An empty atlas is a collection too, and is kept.
  auto empty = graphic("empty");
  auto none = BkAtlasFrames::fromSparrow(empty, std::string("<TextureAtlas/>"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->get_numFrames(), 0);
  // Frames in a later description do not fill the empty collection; being cached counts, not
  // having frames.
  EXPECT_EQ(BkAtlasFrames::fromSparrow(empty, std::string(kSparrow)), none);
}

TEST_F(AtlasFrames, AFailedReadLeavesNothingCachedAndTheNextReadStartsAfresh) {
  using Reader = std::function<rt::Ref<BkAtlasFrames>(const rt::Ref<BkGraphic>&, const std::string&)>;
  // One reader with a text it must reject and one it must accept. The reader is wrapped in a
  // function so that all formats run through the same checks.
  struct Case {
    const char* format;
    Reader read;
    std::string broken;
    std::string good;
  };
  std::string sparrow = kSparrow;
  // The broken texts fail at different depths: some are cut off in the middle, while the second is
  // well-formed but lacks a height in its second entry. That one and the sprite sheet have a
  // complete first entry, so a reader that stored frames as it went would leave that one behind.
  const Case cases[] = {
      {"sparrow", [](auto& g, auto& t) { return BkAtlasFrames::fromSparrow(g, t); },
       sparrow.substr(0, sparrow.size() / 2), sparrow},
      {"sparrow attribute", [](auto& g, auto& t) { return BkAtlasFrames::fromSparrow(g, t); },
       R"(<a><SubTexture name="ok" x="0" y="0" width="1" height="1"/><SubTexture name="bad" x="0" y="0" width="1"/></a>)",
       sparrow},
      {"json", [](auto& g, auto& t) { return BkAtlasFrames::fromTexturePackerJson(g, t); },
       R"({"frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4},)",
       R"({"frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}}]})"},
      {"xml", [](auto& g, auto& t) { return BkAtlasFrames::fromTexturePackerXml(g, t); },
       R"(<TextureAtlas><sprite n="a" x="0" y="0" w="4" h="4"/>)", R"(<TextureAtlas><sprite n="a" x="0" y="0" w="4" h="4"/></TextureAtlas>)"},
      {"libgdx", [](auto& g, auto& t) { return BkAtlasFrames::fromLibGdx(g, t); },
       "x.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\na\n  rotate: false\n  xy: 0, 0",
       "x.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\na\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n"
       "  orig: 4, 4\n  offset: 0, 0\n  index: -1"},
      {"sprite sheet", [](auto& g, auto& t) { return BkAtlasFrames::fromSpriteSheetPacker(g, t); },
       "a = 0 0 4 4\nb = 4 0", "a = 0 0 4 4\nb = 4 0 4 4"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new key for each case, because a collection kept from the case before would be returned
    // without reading the text.
    auto target = graphic("atlas" + std::to_string(n++));
    EXPECT_THROW(c.read(target, c.broken), rt::Error) << c.format;
    // Looks at the graphic's own list as well as through findFrame, so a partial collection is
    // noticed even if the lookup would pass over it.
    EXPECT_TRUE(target->getFramesCollections(BkFrameCollectionType::ATLAS).empty()) << c.format;
    EXPECT_EQ(BkAtlasFrames::findFrame(target), nullptr) << c.format;
    // Uses the same graphic again: a leftover from the failed read would come back here in place
    // of the good frames.
    auto frames = c.read(target, c.good);
    ASSERT_NE(frames, nullptr) << c.format;
    // The Sparrow text has no frame named "a", so its first name is accepted instead.
    EXPECT_TRUE(frames->getByName("a") || frames->getByName("idle0001")) << c.format;
  }
}

TEST_F(AtlasFrames, OtherReadersBuildFramesTheSameWay) {
  auto notes = graphic("notes");
  // This form is an object keyed by frame name; the parsed document below uses the array form with
  // a filename in each entry.
  auto json = BkAtlasFrames::fromTexturePackerJson(notes, std::string(R"({"frames": {
    "arrow": {"frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true, "sourceSize": {"w": 50, "h": 60},
              "spriteSourceSize": {"x": 5, "y": 6}}}})"));
  auto arrow = json->getByName("arrow");
  // This format gives the upright size, so for a turned frame the region's sides are exchanged: 30
  // by 40 becomes 40 by 30. The source size is taken as written.
  EXPECT_EQ(rect(arrow), (std::array{10.0, 20.0, 40.0, 30.0}));
  EXPECT_EQ(arrow->angle, -90);
  EXPECT_EQ(picture(arrow), (std::array{5.0, 6.0, 50.0, 60.0}));

  // A description already parsed is used as it is.
  rapidjson::Document parsed;
  parsed.Parse(R"({"frames": [{"filename": "tap", "frame": {"x": 1, "y": 2, "w": 3, "h": 4},
    "sourceSize": {"w": 3, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}}]})");
  auto fromParsed = BkAtlasFrames::fromTexturePackerJson(graphic("taps"), parsed);
  ASSERT_NE(fromParsed, nullptr);
  EXPECT_EQ(rect(fromParsed->getByName("tap")), (std::array{1.0, 2.0, 3.0, 4.0}));

  auto walk = graphic("walk");
  auto pack = BkAtlasFrames::fromLibGdx(walk, std::string("\nwalk.png\nformat: RGBA8888\nfilter: Linear,Linear\n"
                                                          "repeat: none\nwalk\n  rotate: true\n  xy: 2, 4\n"
                                                          "  size: 30, 40\n  orig: 32, 48\n  offset: 1, 3\n  index: 0\n"));
  // The index becomes part of the name, so "walk" with index 0 is found as "walk_0".
  auto walk0 = pack->getByName("walk_0");
  ASSERT_NE(walk0, nullptr);
  EXPECT_EQ(walk0->angle, 90);
  // The format measures the vertical offset from the bottom, so it is turned round: 48 - 40 - 3 =
  // 5 from the top.
  EXPECT_EQ(picture(walk0), (std::array{1.0, 5.0, 32.0, 48.0}));
}

TEST_F(AtlasFrames, AddBorderShavesEveryFrameAndIsFoundAgain) {
  auto duv = graphic("duv");
  auto frames = BkAtlasFrames::fromSparrow(duv, std::string(R"(<a>
    <SubTexture name="box" x="0" y="0" width="10" height="10"/>
    <SubTexture name="wide" x="10" y="0" width="20" height="10"/></a>)"));
  // A border of zero changes nothing, so the same collection is returned and no copy is made.
  EXPECT_EQ(frames->addBorder(BkPoint::get(0, 0)), frames);
  auto bordered = frames->addBorder(BkPoint::get(1, 1));
  ASSERT_NE(bordered, frames);
  EXPECT_EQ(bordered->border->x(), 1);
  ASSERT_EQ(bordered->get_numFrames(), 2);
  // The border is taken from both sides: 10 - 2 = 8 here, and 20 - 2 = 18 for the wide frame.
  EXPECT_EQ(bordered->getByName("box")->sourceSize->x(), 8);
  EXPECT_EQ(bordered->getByName("wide")->sourceSize->x(), 18);
  // Asking again with an equal border gives the collection made above, matched by the point's
  // values and not by the point object.
  EXPECT_EQ(frames->addBorder(BkPoint::weak(1, 1)), bordered);
  EXPECT_EQ(BkAtlasFrames::findFrame(duv, BkPoint::weak(1, 1)), bordered);
  // The plain collection is still the one readers get.
  EXPECT_EQ(BkAtlasFrames::fromSparrow(duv, std::nullopt), frames);
}

TEST_F(AtlasFrames, ADescriptionNamingATextAssetIsReadFromTheAsset) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("atlas-assets-" + std::to_string(::getpid()));
  fs::create_directories(folder / "images");
  // The stream is a temporary, so the file is written and closed at the end of this line, before
  // the asset is read.
  std::ofstream(folder / "images" / "duv.xml") << kSparrow;
  auto manifest = host::AssetManifest::parse(
      R"({"name": "default", "assets": [{"id": "images/duv.xml", "type": "TEXT"}]})", "test manifest",
      folder.string() + "/");
  // The id in the manifest is resolved against the temporary folder, so the library must be
  // registered before the reader is called.
  host::Assets::registerLibrary("default", host::AssetLibrary::fromManifest(manifest));

  auto frames = BkAtlasFrames::fromSparrow(graphic("duv"), std::string("images/duv.xml"));
  // Cleaned up before the checks, because a failing ASSERT leaves the test at once and would keep
  // the library and the folder.
  host::Assets::reset();
  fs::remove_all(folder);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->get_numFrames(), 3);
  EXPECT_NE(frames->getByName("idle0002"), nullptr);
}
