/*
 * Feeds XML text to the Sparrow reader and checks the records it returns, one for each accepted
 * SubTexture in document order. Three outcomes are kept apart. Text that is not well formed, or an
 * entry lacking a required attribute, throws and yields no records at all. An entry whose numbers
 * cannot be used is left out with a printed message, and reading goes on. Odd flag or trim values
 * raise nothing and fall back to plain readings.
 */
#include <gtest/gtest.h>

#include <array>

#include "brindlekit/ThrownMessage.h"
#include "brindlekit/graphics/atlas/BkSparrowReader.h"

using brindlekit::BkAtlasRecord;
using brindlekit::BkSparrowReader;

namespace {

// A character atlas: trimmed and rotated frames, a duplicate name, frame numbers 1, 2, 10,
// and elements the reader must skip.
const char* kCharacterAtlas = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="duv.png">
  <SubTexture name="idle0001" x="10" y="20" width="30" height="40" frameX="-2" frameY="-3" frameWidth="35" frameHeight="45"/>
  <SubTexture name="idle0010" x="0" y="0" width="30" height="40" rotated="true"/>
  <SubTexture name="idle0002" x="1.5" y="2.25" width="8" height="9" rotated="true" frameX="-1" frameY="0" frameWidth="12" frameHeight="10" flipX="true"/>
  <SubTexture name="idle0001" x="99" y="99" width="1" height="1"/>
  <Group><SubTexture name="nested" x="0" y="0" width="1" height="1"/></Group>
  <subtexture name="wrongCase" x="0" y="0" width="1" height="1"/>
</TextureAtlas>)";

// Wraps one entry's attributes in a minimal document, so that each case spells out only what it is
// about.
std::string withEntry(const std::string& attributes) {
  return "<TextureAtlas><SubTexture " + attributes + "/></TextureAtlas>";
}

// Returns the message of the exception that reading throws; the records are discarded.
std::string errorOf(const std::string& xml) {
  return brindlekit::testing::thrownBy([&] { BkSparrowReader::read(xml); });
}

}  // namespace

TEST(SparrowReader, ReadsTrimmedRotatedAndFlippedEntriesInDocumentOrder) {
  auto records = BkSparrowReader::read(kCharacterAtlas);
  // Duplicates stay in the record list; the collection keeps the first of a name.
  ASSERT_EQ(records.size(), 4u);

  const BkAtlasRecord& trimmed = records[0];
  EXPECT_EQ(trimmed.name, "idle0001");
  EXPECT_EQ((std::array{trimmed.x, trimmed.y, trimmed.width, trimmed.height}), (std::array{10.0, 20.0, 30.0, 40.0}));
  // The file stores the trim offset as a negative frame position, and the reader flips the sign:
  // frameX of -2 becomes an offset of 2.
  EXPECT_EQ((std::array{trimmed.offsetX, trimmed.offsetY}), (std::array{2.0, 3.0}));
  EXPECT_EQ((std::array{trimmed.sourceWidth, trimmed.sourceHeight}), (std::array{35.0, 45.0}));
  EXPECT_EQ(trimmed.angle, 0);

  // Rotated and untrimmed: the untrimmed picture is the region with its sides exchanged.
  const BkAtlasRecord& rotated = records[1];
  EXPECT_EQ(rotated.angle, -90);
  EXPECT_EQ((std::array{rotated.width, rotated.height}), (std::array{30.0, 40.0}));
  EXPECT_EQ((std::array{rotated.sourceWidth, rotated.sourceHeight}), (std::array{40.0, 30.0}));
  EXPECT_EQ((std::array{rotated.offsetX, rotated.offsetY}), (std::array{0.0, 0.0}));

  // Rotated and trimmed: the trim box is kept as written; fractional regions stay fractional.
  const BkAtlasRecord& both = records[2];
  EXPECT_EQ(both.angle, -90);
  EXPECT_EQ((std::array{both.x, both.y}), (std::array{1.5, 2.25}));
  // Only untrimmed entries get their sides exchanged. Here frameWidth and frameHeight already
  // describe the upright picture, so 12x10 stays 12x10.
  EXPECT_EQ((std::array{both.sourceWidth, both.sourceHeight}), (std::array{12.0, 10.0}));
  EXPECT_EQ((std::array{both.offsetX, both.offsetY}), (std::array{1.0, 0.0}));
  EXPECT_TRUE(both.flipX);
  EXPECT_FALSE(both.flipY);

  EXPECT_EQ(records[3].x, 99);
}

TEST(SparrowReader, FlagsAreTrueOnlyForTheExactTextTrue) {
  for (const char* value : {"True", "1", "yes", "TRUE", ""}) {
    auto records = BkSparrowReader::read(withEntry(std::string(R"(name="a" x="0" y="0" width="4" height="2" rotated=")") +
                                                   value + R"(" flipY=")" + value + R"(")"));
    EXPECT_EQ(records[0].angle, 0) << value;
    EXPECT_FALSE(records[0].flipY) << value;
    // The region is 4x2, so a width of 4 also shows that the sides were not exchanged as they
    // would be for a rotated entry.
    EXPECT_EQ(records[0].sourceWidth, 4) << value;
  }
}

TEST(SparrowReader, TrimAttributesReadAsIntegers) {
  auto records = BkSparrowReader::read(
      withEntry(R"(name="a" x="0" y="0" width="4" height="2" frameX="-2.9" frameY="junk" frameWidth="0x10" frameHeight="12.7")"));
  // Trim values lose their fraction, unlike x and y: -2.9 reads as -2 and turns into 2, and 12.7
  // reads as 12. Text without a number counts as 0, and 0x10 is read as hexadecimal 16.
  EXPECT_EQ(records[0].offsetX, 2);
  EXPECT_EQ(records[0].offsetY, 0);
  EXPECT_EQ(records[0].sourceWidth, 16);
  EXPECT_EQ(records[0].sourceHeight, 12);
}

TEST(SparrowReader, EmptyRootGivesNoRecords) {
  // A root without children is a valid, empty atlas; text without any root element is an error, as
  // the next test shows.
  EXPECT_TRUE(BkSparrowReader::read("<TextureAtlas imagePath='x.png'/>").empty());
}

TEST(SparrowReader, DamagedEntriesNameTheProblem) {
  struct Case {
    std::string xml;
    std::string error;
  };
  // The trim attributes come as a group: once frameX is present the other three are required, and
  // the first one absent is named. In the last case the comment is 23 characters long, so column
  // 24 is the position just past the end of the text.
  const Case cases[] = {
      {withEntry(R"(x="0" y="0" width="1" height="1")"), "SubTexture is missing attribute name"},
      {withEntry(R"(name="a" x="0" y="0" width="1")"), "SubTexture is missing attribute height"},
      {withEntry(R"(name="a" width="1" height="1")"), "SubTexture is missing attribute x"},
      {withEntry(R"(name="a" x="0" y="0" width="1" height="1" frameX="0")"), "SubTexture is missing attribute frameY"},
      {withEntry(R"(name="a" x="0" y="0" width="1" height="1" frameX="0" frameY="0" frameWidth="1")"),
       "SubTexture is missing attribute frameHeight"},
      {"", "atlas: Invalid XML at line 1, column 1: No document element found"},
      {"<!-- only a comment -->", "atlas: Invalid XML at line 1, column 24: No document element found"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.xml), c.error) << c.xml;
}

TEST(SparrowReader, AnEntryWithAnUnusableNumberIsLeftOutWithAMessageAndTheRestIsRead) {
  const std::string xml = R"(<TextureAtlas>
  <SubTexture name="before" x="0" y="0" width="4" height="4"/>
  <SubTexture name="bad" x="left" y="0" width="1" height="1"/>
  <SubTexture name="negative" x="0" y="0" width="-1" height="1"/>
  <SubTexture name="after" x="4" y="0" width="4" height="4"/>
</TextureAtlas>)";
  testing::internal::CaptureStdout();
  // The second argument names the source of the text, and the message repeats it so that the
  // damaged file can be found.
  brindlekit::BkAtlasRecords records = BkSparrowReader::read(xml, "images/zov.xml");
  // The capture is ended before any ASSERT, because a failing ASSERT leaves the test at once and
  // would leave stdout captured.
  const std::string messages = testing::internal::GetCapturedStdout();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(*records[0].name, "before");
  EXPECT_EQ(*records[1].name, "after");
  for (const char* expected : {"images/zov.xml", "\"bad\" has a non-numeric x: \"left\"", "\"negative\" has a negative size"}) {
    EXPECT_NE(messages.find(expected), std::string::npos) << expected << "\n" << messages;
  }
}

TEST(SparrowReader, TruncatedOrMalformedTextIsAnError) {
  std::string whole = kCharacterAtlas;
  // The cuts fall inside the closing root tag, among the entries and inside the opening root tag.
  for (size_t cut : {whole.size() - 3, whole.size() / 2, size_t{60}}) {
    std::string message = errorOf(whole.substr(0, cut));
    // rfind with position 0 tests for a prefix. The rest of the message depends on where the cut
    // fell, so it is not compared.
    EXPECT_EQ(message.rfind("atlas: Invalid XML at line ", 0), 0u) << "cut at " << cut << ": " << message;
  }
  EXPECT_EQ(errorOf("<TextureAtlas><SubTexture name='a' x='0'</TextureAtlas>").rfind("atlas: Invalid XML at line ", 0), 0u);
}
