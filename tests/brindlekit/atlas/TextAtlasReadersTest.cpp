/*
 * Covers two line-based formats, libGDX packs and sprite sheet lists, through the records their
 * readers return. A libGDX pack is a header followed by blocks of seven lines, so the reader
 * depends on counting lines. A sprite sheet list holds one region per line. In both formats
 * damaged text throws an error for the whole input instead of dropping a single entry.
 */
#include <gtest/gtest.h>

#include <array>

#include "AtlasRecordChecks.h"
#include "brindlekit/graphics/atlas/BkLibGdxReader.h"
#include "brindlekit/graphics/atlas/BkSpriteSheetPackerReader.h"

using brindlekit::BkAtlasRecord;
using brindlekit::BkAtlasRecords;
using brindlekit::BkLibGdxReader;
using brindlekit::BkSpriteSheetPackerReader;

namespace {

using brindlekit::atlas_test::errorOf;
using brindlekit::atlas_test::picture;
using brindlekit::atlas_test::region;

// Builds one block of seven lines. Position, sizes and offset are fixed so that the expected
// numbers stay the same everywhere; only name, rotation and index vary.
std::string entry(const std::string& name, const std::string& rotate, const std::string& index) {
  return name + "\n  rotate: " + rotate + "\n  xy: 2, 4\n  size: 30, 40\n  orig: 32, 48\n  offset: 1, 3\n  index: " +
         index + "\n";
}

// Both headers begin with an empty line. They differ only in the size line, so entries start one
// line later in the second, and the reader has to tell the two apart.
const std::string kHeader = "\nwalk.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
const std::string kHeaderWithSize = "\nwalk.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";

}  // namespace

TEST(LibGdxReader, ReadsEntriesAfterEitherHeader) {
  for (const std::string& header : {kHeader, kHeaderWithSize}) {
    BkAtlasRecords records =
        BkLibGdxReader::read(header + entry("walk", "false", "0") + entry("walk", "true", "-1") + entry("jump", "false", "x"));
    ASSERT_EQ(records.size(), 3u);
    // An index is appended to the name with an underscore, while -1 means no index and leaves the
    // name bare. An index that is not a number is appended as null, as the third entry shows.
    EXPECT_EQ(records[0].name, "walk_0");
    EXPECT_EQ(region(records[0]), (std::array{2.0, 4.0, 30.0, 40.0}));
    // Offset measured from the bottom of the picture: 48 - 3 - 40.
    EXPECT_EQ(picture(records[0]), (std::array{1.0, 5.0, 32.0, 48.0}));
    EXPECT_EQ(records[0].angle, 0);
    EXPECT_EQ(records[1].name, "walk");
    // A rotated libGDX entry gets +90, where the Sparrow and TexturePacker readers give -90. Its
    // region keeps the written 30x40.
    EXPECT_EQ(records[1].angle, 90);
    EXPECT_EQ(region(records[1]), (std::array{2.0, 4.0, 30.0, 40.0}));
    EXPECT_EQ(records[2].name, "jump_null");
  }
}

TEST(LibGdxReader, WindowsLineEndsGiveTheSameFrames) {
  std::string text = kHeader + entry("walk", "false", "7") + entry("run", "true", "-1");
  std::string windows;
  // Only the line ends change, so a carriage return left on a line would show up in a name or
  // spoil a number.
  for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  BkAtlasRecords records = BkLibGdxReader::read(windows);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "walk_7");
  EXPECT_EQ(records[1].name, "run");
  EXPECT_EQ(picture(records[0]), (std::array{1.0, 5.0, 32.0, 48.0}));
}

TEST(LibGdxReader, TruncatedPackIsAnErrorAndShortPackIsEmpty) {
  std::string whole = kHeader + entry("walk", "false", "0") + entry("run", "false", "1");
  // The cut comes just before the word offset in the second entry. Its name, rotate, xy, size and
  // orig lines remain, which are the 5 lines in the message.
  std::string truncated = whole.substr(0, whole.rfind("offset"));
  EXPECT_EQ(errorOf([](const std::string& t) { BkLibGdxReader::read(t); }, truncated),
            "libGDX pack is truncated or has more than one page: 5 lines after the last whole entry");
  EXPECT_TRUE(BkLibGdxReader::read(kHeader).empty());
  EXPECT_TRUE(BkLibGdxReader::read("").empty());
}

TEST(LibGdxReader, GetDimensionsReadsTheTwoNumbersOfAKeyLine) {
  struct Case {
    const char* line;
    std::optional<int32_t> x, y;
  };
  // Both numbers are set or neither is: a line with a single number, such as an index line, gives
  // no values. The blank after the comma is optional, and signs and hexadecimal are understood.
  const Case cases[] = {
      {"  xy: 2, 4", 2, 4},
      {"size: -3,0x10", -3, 16},
      {"index: 0", std::nullopt, std::nullopt},
      {"xy: a, b", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto d = BkLibGdxReader::getDimensions(c.line);
    EXPECT_EQ(d.x, c.x) << c.line;
    EXPECT_EQ(d.y, c.y) << c.line;
  }
}

TEST(SpriteSheetPackerReader, ReadsOneRegionPerLine) {
  // Carriage returns, empty lines, repeated blanks, tabs and missing blanks around the equals sign
  // must all be accepted. The format knows no trimming, so the offset is 0 and the source size
  // equals the region.
  BkAtlasRecords records = BkSpriteSheetPackerReader::read("arrow0 = 0 0 16 16\r\n\n arrow1=16 0  16\t17\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "arrow0");
  EXPECT_EQ(region(records[1]), (std::array{16.0, 0.0, 16.0, 17.0}));
  EXPECT_EQ(picture(records[1]), (std::array{0.0, 0.0, 16.0, 17.0}));
  EXPECT_TRUE(BkSpriteSheetPackerReader::read(" \n").empty());
}

TEST(SpriteSheetPackerReader, DamagedLinesAreErrors) {
  auto read = [](const std::string& text) { BkSpriteSheetPackerReader::read(text); };
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines are counted from 1. The numbers are read strictly: 1px is refused here, although
  // BkAtlasText::parseInt would accept its leading digit, and a fifth number is as wrong as a
  // missing fourth.
  const Case cases[] = {
      {"a = 0 0 1 1\nb 0 0 1 1", "Sprite sheet list line 2 has no \"=\": \"b 0 0 1 1\""},
      {"a = 0 0 1", "Sprite sheet list line 1 does not end in four integers: \"a = 0 0 1\""},
      {"a = 0 0 1 1 5", "Sprite sheet list line 1 does not end in four integers: \"a = 0 0 1 1 5\""},
      {"a = 0 0 1px 1", "Sprite sheet list line 1 does not end in four integers: \"a = 0 0 1px 1\""},
      {"a = 0 0 -1 1", "Sprite sheet list line 1 has a negative size: \"a = 0 0 -1 1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(read, c.text), c.error) << c.text;
}
