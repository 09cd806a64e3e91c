#include "display/text/TextPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/BitmapData.h"

namespace display::testing {
namespace {

// A glyph-like coverage of width x rows, its values starting at `seed`.
TextPicture::Coverage coverage(int width, int rows, uint8_t seed) {
  auto values = std::make_shared<std::vector<uint8_t>>();
  for (int i = 0; i < width * rows; ++i) values->push_back(static_cast<uint8_t>(seed + i * 37));
  return values;
}

std::vector<uint32_t> pixelsOf(const BitmapData& bitmap) {
  return std::vector<uint32_t>(bitmap.pixels(), bitmap.pixels() + bitmap.width() * bitmap.height());
}

// Three lines of marks, 10 rows each, on a framed 40 x 34 canvas.
struct Lines {
  TextPicture::Coverage a = coverage(6, 8, 1), b = coverage(5, 9, 90), c = coverage(7, 8, 200);
  void picture(TextPicture& picture, bool secondLineEdited, bool extraMark) const {
    picture.reset(40, 34, 0xFF102030, 0x445566);
    picture.addGlyph(2, 2, 6, 8, 0xFFFFFF, a);
    picture.addGlyph(9, 12, 5, 9, 0x00FF00, b);
    if (secondLineEdited) picture.addGlyph(14, 12, 6, 8, 0xFF0000, a);
    if (extraMark) picture.addUnderline(2, 30, 21, 0x0000FF);
    picture.addGlyph(3, 23, 7, 8, 0xFFFF00, c);
  }
};

TEST(TextPictureRowsTest, OnlyTheRowsOfMarksThatDifferAreRepaintedAndGiveTheWholePicture) {
  const Lines lines;
  struct Case {
    const char* what;
    bool edited, extra;
    int top, bottom;
  };
  const Case cases[] = {
      {"a glyph added to the middle line", true, false, 12, 20},
      {"a glyph and an underline added", true, true, 12, 22},
      {"an underline alone", false, true, 21, 22},
  };
  for (const Case& c : cases) {
    TextPicture before, after;
    lines.picture(before, false, false);
    lines.picture(after, c.edited, c.extra);
    const std::optional<TextPicture::Rows> rows = after.rowsDifferingFrom(before);
    ASSERT_TRUE(rows) << c.what;
    EXPECT_EQ(rows->top, c.top) << c.what;
    EXPECT_EQ(rows->bottom, c.bottom) << c.what;
    // The way back is the same rows.
    const std::optional<TextPicture::Rows> back = before.rowsDifferingFrom(after);
    ASSERT_TRUE(back) << c.what;
    EXPECT_EQ(back->top, c.top) << c.what;
    EXPECT_EQ(back->bottom, c.bottom) << c.what;

    BitmapData shown(1, 1, true, 0);
    before.paint(shown);
    after.paintRows(shown, *rows);
    BitmapData whole(1, 1, true, 0);
    after.paint(whole);
    EXPECT_EQ(pixelsOf(shown), pixelsOf(whole)) << c.what;
  }
}

TEST(TextPictureRowsTest, TheSamePictureChangesNoRowsAndAnotherCanvasChangesThemAll) {
  const Lines lines;
  TextPicture one, same, wider;
  lines.picture(one, true, false);
  lines.picture(same, true, false);
  const std::optional<TextPicture::Rows> none = same.rowsDifferingFrom(one);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  lines.picture(wider, true, false);
  wider.reset(41, 34, 0xFF102030, 0x445566);
  EXPECT_FALSE(wider.rowsDifferingFrom(one));
  TextPicture otherFill;
  otherFill.reset(40, 34, 0xFF000000, 0x445566);
  EXPECT_FALSE(otherFill.rowsDifferingFrom(one));
}

TEST(TextPictureRowsTest, MarksPartlyOutsideTheCanvasAreClipped) {
  TextPicture picture;
  picture.reset(10, 10, 0, std::nullopt);
  picture.addGlyph(-3, -2, 6, 5, 0xFFFFFF, coverage(6, 5, 255));
  picture.addGlyph(7, 8, 6, 5, 0xFFFFFF, coverage(6, 5, 255));
  picture.addUnderline(-5, 50, 9, 0xFF0000);
  BitmapData target(1, 1, true, 0);
  picture.paint(target);
  EXPECT_EQ(target.width(), 10);
  EXPECT_NE(target.getPixel32(0, 0), 0u);
  EXPECT_NE(target.getPixel32(9, 8), 0u);
  EXPECT_EQ(target.getPixel32(5, 5), 0u);
  EXPECT_EQ(target.getPixel32(0, 9) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace display::testing
