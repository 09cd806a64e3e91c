#include "display/text/TextPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "display/BitmapData.h"
#include "display/geom/Matrix.h"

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

// A long word of glyphs wrapped at the canvas's edge, as text lays it out:
// an edit moves every later glyph along its line and down to the next.
struct Word {
  struct Shape {
    int width, rows, bearing, advance, drop;  // drop: rows from the line's top
  };
  // Some overhang the glyph before or after them; the last reaches into the next line.
  std::vector<Shape> shapes{{5, 7, 0, 6, 2}, {4, 9, 1, 5, 0}, {7, 6, -2, 5, 3}, {3, 8, 0, 4, 1}, {6, 13, -1, 6, 2}};
  std::vector<TextPicture::Coverage> coverages;
  Word() {
    for (size_t k = 0; k < shapes.size(); ++k) {
      coverages.push_back(coverage(shapes[k].width, shapes[k].rows, static_cast<uint8_t>(40 * k + 3)));
    }
  }
  struct Letter {
    size_t shape;
    uint32_t rgb;
    bool underlined;
  };
  // The lines from `firstLine` on, as a view scrolled down that far shows them.
  void picture(TextPicture& picture, const std::vector<Letter>& letters, bool framed, int firstLine = 0) const {
    constexpr int kWidth = 200, kLineHeight = 11;
    picture.reset(kWidth, 52, 0, framed ? std::optional<uint32_t>(0x223344) : std::nullopt);
    int x = 2, lineTop = 2 - firstLine * kLineHeight;
    for (const Letter& letter : letters) {
      const Shape& shape = shapes[letter.shape];
      if (x + shape.advance > kWidth - 2) {
        x = 2;
        lineTop += kLineHeight;
      }
      if (lineTop < 2) {
        x += shape.advance;
        continue;
      }
      picture.addGlyph(x + shape.bearing, lineTop + shape.drop, shape.width, shape.rows, letter.rgb,
                       coverages[letter.shape]);
      if (letter.underlined) picture.addUnderline(x, x + shape.advance, lineTop + 9, letter.rgb);
      x += shape.advance;
    }
  }
};

// `picture` painted on a canvas of its own and drawn at dx, dy onto a clear
// 210 x 60 target, as a text's graphic takes its field's pixels.
std::vector<uint32_t> drawnAt(const TextPicture& picture, int dx, int dy, BitmapData& target) {
  BitmapData canvas(1, 1, true, 0);
  picture.paint(canvas);
  target.fillRect(target.rect(), 0);
  target.draw(canvas, Matrix(1, 0, 0, 1, dx, dy));
  return pixelsOf(target);
}

TEST(TextPictureRowsTest, RepaintedOverTheLastPictureWithMarksMovedAlongItIsThePictureDrawnWhole) {
  const Word word;
  std::mt19937 random(85);
  int repaintsMoving = 0;
  const std::pair<int, int> places[] = {{0, 0}, {4, 3}, {-3, -2}};
  for (int round = 0; round < 400; ++round) {
    std::vector<Word::Letter> letters;
    const auto letterAt = [&](std::mt19937& r) {
      // Now and then one that overhangs its neighbours or reaches into the next line.
      static constexpr size_t kPlain[] = {0, 1, 3}, kOverhanging[] = {2, 4};
      const size_t shape = r() % 8 == 0 ? kOverhanging[r() % 2] : kPlain[r() % 3];
      return Word::Letter{shape, r() % 7 == 0 ? 0xFF0000u : 0x00FFFFu, r() % 11 == 0};
    };
    const size_t length = 60 + random() % 100;
    for (size_t k = 0; k < length; ++k) letters.push_back(letterAt(random));
    std::vector<Word::Letter> edited = letters;
    const size_t at = random() % edited.size();
    int scrolled = 0;
    switch (random() % 5) {
      case 4: scrolled = 1; [[fallthrough]];  // the view a line further down, and a letter typed
      case 0: edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), letterAt(random)); break;
      case 1: edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 2: edited[at].rgb ^= 0x0000FF; break;  // recoloured in place
      default:
        edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), 2, letterAt(random));
        edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(random() % edited.size()));
    }
    const bool framed = round % 3 == 0;
    TextPicture before, after;
    word.picture(before, letters, framed);
    word.picture(after, edited, framed, scrolled);
    const std::optional<TextPicture::Rows> rows = after.rowsDifferingFrom(before);
    ASSERT_TRUE(rows);
    const auto [dx, dy] = places[round % 3];
    BitmapData shown(210, 60, true, 0), whole(210, 60, true, 0);
    drawnAt(before, dx, dy, shown);
    TextPicture::MoveScratch scratch;
    after.repaintRowsOver(shown, dx, dy, *rows, before, scratch);
    ASSERT_EQ(pixelsOf(shown), drawnAt(after, dx, dy, whole)) << "round " << round;
    if (!scratch.runs.empty()) ++repaintsMoving;
  }
  // Many repaints took pixels along, not only blended.
  EXPECT_GT(repaintsMoving, 100);
}

}  // namespace
}  // namespace display::testing
