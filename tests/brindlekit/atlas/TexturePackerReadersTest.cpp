/*
 * Checks the JSON and the XML reader for TexturePacker atlases, which return the same kind of
 * record but differ in strictness. The JSON reader demands three objects in each entry, throws
 * when one is absent, and leaves out an entry whose number has the wrong type. The XML reader
 * takes any child element and turns absent or unreadable numbers into 0. They also treat rotated
 * regions differently, so a rule of one must not be carried over to the other.
 */
#include <gtest/gtest.h>

#include <array>

#include "AtlasRecordChecks.h"
#include "brindlekit/graphics/atlas/BkTexturePackerJsonReader.h"
#include "brindlekit/graphics/atlas/BkTexturePackerXmlReader.h"

using brindlekit::BkAtlasRecord;
using brindlekit::BkAtlasRecords;
using brindlekit::BkTexturePackerJsonReader;
using brindlekit::BkTexturePackerXmlReader;

namespace {

using brindlekit::atlas_test::errorOf;
using brindlekit::atlas_test::picture;
using brindlekit::atlas_test::region;

// The first entry is rotated and trimmed, the second is plain, and the third has no name and empty
// size objects, to show which parts may be absent.
const char* kArrayForm = R"({"frames": [
  {"filename": "note1", "frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true,
   "sourceSize": {"w": 50, "h": 60}, "spriteSourceSize": {"x": 5, "y": 6, "w": 30, "h": 40}},
  {"filename": "note2", "frame": {"x": 1, "y": 2, "w": 3, "h": 4}, "rotated": false,
   "sourceSize": {"w": 3, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}},
  {"frame": {"x": 0, "y": 0, "w": 1, "h": 1}, "sourceSize": {}, "spriteSourceSize": {}}
], "meta": {"image": "notes.png"}})";

}  // namespace

TEST(TexturePackerJsonReader, ArrayFormReadsRotatedEntriesAsTurnedRegions) {
  BkAtlasRecords records = BkTexturePackerJsonReader::read(kArrayForm);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "note1");
  // The file gives w 30 and h 40, the size of the upright image. In the atlas the image lies on
  // its side, so the region becomes 40 wide and 30 high, while the source size stays 50x60.
  EXPECT_EQ(region(records[0]), (std::array{10.0, 20.0, 40.0, 30.0}));
  EXPECT_EQ(records[0].angle, -90);
  // The offset is taken as written, not negated.
  EXPECT_EQ(picture(records[0]), (std::array{5.0, 6.0, 50.0, 60.0}));
  EXPECT_EQ(region(records[1]), (std::array{1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(records[1].angle, 0);
  // No "filename": a frame without a name; absent numbers are 0.
  EXPECT_FALSE(records[2].name.has_value());
  EXPECT_EQ(picture(records[2]), (std::array{0.0, 0.0, 0.0, 0.0}));
}

TEST(TexturePackerJsonReader, HashFormKeepsTheDocumentOrder) {
  // In this form the keys are the frame names. They are chosen so that sorting them would put a2
  // first; keeping b10 in front shows that the document's order survives.
  BkAtlasRecords records = BkTexturePackerJsonReader::read(R"({"frames": {
    "b10": {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 2, "h": 2}, "spriteSourceSize": {"x": 0, "y": 0}},
    "a2":  {"frame": {"x": 2, "y": 0, "w": 2, "h": 2}, "sourceSize": {"w": 2, "h": 2}, "spriteSourceSize": {"x": 0, "y": 0}}}})");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "b10");
  EXPECT_EQ(records[1].name, "a2");
  EXPECT_EQ(records[1].x, 2);
}

TEST(TexturePackerJsonReader, MissingOrOddFramesGiveNoRecords) {
  // Valid JSON without a usable frames value is no error, whether frames is absent, null or a
  // number, or the root is an array.
  for (const char* json : {"{}", R"({"frames": 3})", R"({"frames": null})", "[]"}) {
    EXPECT_TRUE(BkTexturePackerJsonReader::read(json).empty()) << json;
  }
}

TEST(TexturePackerJsonReader, AnEntryWithANonNumericValueIsLeftOutWithAMessage) {
  testing::internal::CaptureStdout();
  // The x of the first entry is the string "10". Digits in quotes are not converted, so the entry
  // is dropped and the next one is still read.
  BkAtlasRecords records = BkTexturePackerJsonReader::read(R"({"frames": [
    {"filename": "a", "frame": {"x": "10", "y": 0, "w": 1, "h": 1}, "sourceSize": {}, "spriteSourceSize": {}},
    {"filename": "b", "frame": {"x": 2, "y": 0, "w": 1, "h": 1}, "sourceSize": {}, "spriteSourceSize": {}}]})");
  // Ending the capture comes first, since a failing ASSERT below would otherwise leave stdout
  // captured.
  const std::string messages = testing::internal::GetCapturedStdout();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "b");
  EXPECT_NE(messages.find("\"a\" has a non-numeric \"x\""), std::string::npos) << messages;
}

TEST(TexturePackerJsonReader, DamagedEntriesAndTextAreErrors) {
  auto read = [](const std::string& text) { BkTexturePackerJsonReader::read(text); };
  struct Case {
    std::string json;
    std::string error;
  };
  // The objects frame, sourceSize and spriteSourceSize must be present but may be empty. The
  // message names the frame by its filename or, in the keyed form, by its key.
  const Case cases[] = {
      {R"({"frames": [{"filename": "a", "sourceSize": {}, "spriteSourceSize": {}}]})",
       "TexturePacker frame \"a\" is missing \"frame\""},
      {R"({"frames": {"a": {"frame": {}, "spriteSourceSize": {}}}})", "TexturePacker frame \"a\" is missing \"sourceSize\""},
      {R"({"frames": [{"frame": {}, "sourceSize": {}}]})",
       "TexturePacker frame without a name is missing \"spriteSourceSize\""},
      {R"({"frames": [7]})", "TexturePacker frame without a name is not an object"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(read, c.json), c.error) << c.json;
  std::string whole = kArrayForm;
  // The cuts remove the final brace, half of the text, and all but the opening brace. Only the
  // start of the message is compared, because the rest varies with the cut.
  for (size_t cut : {whole.size() - 1, whole.size() / 2, size_t{1}}) {
    EXPECT_EQ(errorOf(read, whole.substr(0, cut)).rfind("Invalid JSON atlas: ", 0), 0u) << cut;
  }
}

TEST(TexturePackerXmlReader, ReadsEveryChildWithTrimAndRotation) {
  BkAtlasRecords records = BkTexturePackerXmlReader::read(R"(<TextureAtlas imagePath="x.png">
    <sprite n="plain" x="1" y="2" w="3" h="4"/>
    <sprite n="turned" x="1" y="2" w="3" h="4" r="y" oX="1" oY="2" oW="7" oH="8"/>
    <other n="offsetOnly" x="0" y="0" w="5" h="6" oX="3"/>
    <sprite n="capitalY" x="0" y="0" w="5" h="6" r="Y"/>
    <sprite x="oops" y="0x10"/>
  </TextureAtlas>)");
  ASSERT_EQ(records.size(), 5u);
  // An entry without trim attributes takes its region's size as the source size, with an offset of
  // 0.
  EXPECT_EQ(picture(records[0]), (std::array{0.0, 0.0, 3.0, 4.0}));
  // Turned entries keep the region and source size as written.
  EXPECT_EQ(records[1].angle, -90);
  // Unlike in the JSON reader, width and height are not exchanged for a turned entry: 3x4 stays
  // 3x4.
  EXPECT_EQ(region(records[1]), (std::array{1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(picture(records[1]), (std::array{1.0, 2.0, 7.0, 8.0}));
  // One trim offset marks the entry trimmed; the missing size reads as 0.
  EXPECT_EQ(picture(records[2]), (std::array{3.0, 0.0, 0.0, 0.0}));
  // Only the lower-case y marks a turned entry; a capital Y leaves the angle at 0.
  EXPECT_EQ(records[3].angle, 0);
  EXPECT_FALSE(records[4].name.has_value());
  // The unreadable x and the absent sizes become 0, and 0x10 is read as 16. The entry is kept,
  // where the Sparrow reader would report the missing name as an error.
  EXPECT_EQ(region(records[4]), (std::array{0.0, 16.0, 0.0, 0.0}));
}

TEST(TexturePackerXmlReader, MalformedTextIsAnError) {
  auto read = [](const std::string& text) { BkTexturePackerXmlReader::read(text); };
  EXPECT_EQ(errorOf(read, "<TextureAtlas><sprite n='a'/>").rfind("atlas: Invalid XML at line ", 0), 0u);
  // The text is three blanks, so the error is placed at column 4, just past its end.
  EXPECT_EQ(errorOf(read, "   "), "atlas: Invalid XML at line 1, column 4: No document element found");
}
