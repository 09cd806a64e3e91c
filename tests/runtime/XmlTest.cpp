/*
 * Covers both sides of rt::Xml: reading typed attributes with a fallback for missing or unreadable
 * text, and the wording of parse errors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Error.h"
#include "runtime/Xml.h"

namespace {

TEST(Xml, ReadsAtlasAttributesByTheDataRules) {
  auto doc = rt::Xml::parse(
      R"(<TextureAtlas imagePath="zov.png"><SubTexture name="idle0000" x="12" y=" 4.5px" width="abc" )"
      R"(frameX="-3" rotated="TRUE" height="0x10"/></TextureAtlas>)");
  // The node is only a handle into doc, which must outlive it.
  pugi::xml_node sub = doc->child("TextureAtlas").child("SubTexture");
  ASSERT_TRUE(sub);
  EXPECT_EQ(rt::Xml::attribute(sub, "name"), "idle0000");
  EXPECT_EQ(rt::Xml::attribute(sub, "missing"), std::nullopt);
  EXPECT_EQ(rt::Xml::floatAttribute(sub, "x"), 12.0);
  // The leading blank and the trailing unit are both skipped.
  EXPECT_EQ(rt::Xml::floatAttribute(sub, "y"), 4.5);
  // NaN equals nothing, itself included, hence isnan instead of a comparison.
  EXPECT_TRUE(std::isnan(rt::Xml::floatAttribute(sub, "width")));
  EXPECT_TRUE(std::isnan(rt::Xml::floatAttribute(sub, "missing")));
  EXPECT_EQ(rt::Xml::intAttribute(sub, "frameX"), -3);
  EXPECT_EQ(rt::Xml::intAttribute(sub, "height"), 16);
  EXPECT_EQ(rt::Xml::intAttribute(sub, "width", 7), 7);
  EXPECT_TRUE(rt::Xml::boolAttribute(sub, "rotated"));
  // "idle0000" is no flag, so the given default is returned.
  EXPECT_TRUE(rt::Xml::boolAttribute(sub, "name", true));
}

TEST(Xml, MalformedInputReportsLineAndColumn) {
  struct Case { const char* text; const char* source; const char* error; };
  // Columns count from 1: in the second row, column 6 is the unquoted 1. A source name, when
  // given, goes in front.
  const Case cases[] = {
      {"<a>\n  <b></c>\n</a>", "", "Invalid XML at line 2, column 8: Start-end tags mismatch"},
      {"<a x=1/>", "ui.xml", "ui.xml: Invalid XML at line 1, column 6: Error parsing element attribute"},
      {"<a>", "", "Invalid XML at line 1, column 3: Start-end tags mismatch"},
  };
  for (const Case& c : cases) {
    try {
      rt::Xml::parse(c.text, c.source);
      // Without this, a text that parsed without error would pass unnoticed.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), c.error);
    }
  }
}

}  // namespace
