// Mutated atlas descriptions in every format the engine reads: a clear
// rt::Error is the only accepted failure, and every frame that is read has
// numbers a texture can use.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "brindlekit/graphics/atlas/BkLibGdxReader.h"
#include "brindlekit/graphics/atlas/BkSparrowReader.h"
#include "brindlekit/graphics/atlas/BkSpriteSheetPackerReader.h"
#include "brindlekit/graphics/atlas/BkTexturePackerJsonReader.h"
#include "brindlekit/graphics/atlas/BkTexturePackerXmlReader.h"
#include "runtime/Error.h"
#include "tests/runtime/FuzzMutator.h"

namespace brindlekit {
namespace {

// A format's name for failure messages, a valid text to mutate, and its reader behind a common
// signature. The wrapper is needed because the readers differ; the Sparrow one also takes a
// description name.
struct Format {
  const char* name;
  std::string sample;
  std::function<BkAtlasRecords(const std::string&)> read;
};

// Each sample is valid and small, so a mutation is likely to hit something the reader looks at. In
// the formats that can turn a frame, the sample has one turned and one upright entry, so both
// paths are reached.
const Format kFormats[] = {
    {"Sparrow XML",
     R"(<TextureAtlas imagePath="zov.png">
  <SubTexture name="zov idle dance0000" x="0" y="0" width="40" height="37" frameX="-2" frameY="0" frameWidth="41" frameHeight="38"/>
  <SubTexture name="zov NOTE LEFT0000" x="41" y="0" width="37" height="38" rotated="true" flipX="true"/>
</TextureAtlas>)",
     [](const std::string& text) { return BkSparrowReader::read(text, "images/zov.xml"); }},
    {"TexturePacker JSON",
     R"({"frames": [
  {"filename": "note1", "frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true,
   "sourceSize": {"w": 50, "h": 60}, "spriteSourceSize": {"x": 5, "y": 6, "w": 30, "h": 40}},
  {"filename": "note2", "frame": {"x": 1, "y": 2, "w": 3, "h": 4}, "rotated": false,
   "sourceSize": {"w": 3, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}}], "meta": {"image": "notes.png"}})",
     [](const std::string& text) { return BkTexturePackerJsonReader::read(text); }},
    {"TexturePacker XML",
     R"(<TextureAtlas imagePath="notes.png"><sprite n="note1" x="1" y="2" w="3" h="4" oX="1" oY="1" oW="5" oH="6" r="y"/>
<sprite n="note2" x="5" y="2" w="3" h="4"/></TextureAtlas>)",
     [](const std::string& text) { return BkTexturePackerXmlReader::read(text); }},
    {"libGDX",
     "\nwalk.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
     "walk\n  rotate: false\n  xy: 2, 4\n  size: 30, 40\n  orig: 32, 48\n  offset: 1, 3\n  index: 0\n"
     "run\n  rotate: true\n  xy: 32, 4\n  size: 30, 40\n  orig: 32, 48\n  offset: 1, 3\n  index: -1\n",
     [](const std::string& text) { return BkLibGdxReader::read(text); }},
    {"SpriteSheetPacker", "base = 266 46 84 84\nthumb = 266 131 52 52\na = 0 0 132 45\n",
     [](const std::string& text) { return BkSpriteSheetPackerReader::read(text); }},
};

TEST(AtlasFuzz, MutatedDescriptionsGiveUsableFramesOrAnError) {
  // A fixed seed makes every run try the same inputs, so a failure can be repeated.
  uint32_t seed = 0x5eed21;
  for (const Format& format : kFormats) {
    // Each format gets its own mutator and seed, so changing one sample does not shift the inputs
    // of the formats after it.
    fuzztest::Mutator mutator(seed++);
    for (int i = 0; i < 1500; ++i) {
      // Always mutates the original sample and not the last result, so damage does not pile up
      // until every input is rejected at the start.
      const std::string input = mutator.mutate(format.sample);
      BkAtlasRecords records;
      // Only the read is inside the try, and only rt::Error is caught. Any other exception leaves
      // the loop and fails the test, which is how the rule about accepted failures is enforced.
      try {
        records = format.read(input);
      } catch (const rt::Error&) {
        // A rejected input has no records to check and counts as a pass.
        continue;
      }
      // A mutated text may still be valid or may yield no records at all; both are accepted. The
      // full input is printed on failure, since the mutation cannot be told from its number alone.
      for (const BkAtlasRecord& record : records) {
        // A frame that reaches the engine has a region it can map to texture coordinates.
        ASSERT_FALSE(std::isnan(record.x) || std::isnan(record.y) || std::isnan(record.width) ||
                     std::isnan(record.height))
            << format.name << " input " << i << ":\n" << input;
      }
    }
  }
}

}  // namespace
}  // namespace brindlekit
