/*
 * Checks text layout, formatting and drawing through TextField, along with the UTF-8 conversion
 * and font registration it rests on. Most tests build a field, change a property or two, then read
 * back line metrics or count pixels in the field's drawn bitmap. Expected sizes are mainly
 * relations between fields or to the box width, so they hold without knowing the font's exact
 * glyph widths. Tests on the fixture are skipped when DejaVu Sans is not found. Registered fonts
 * are shared by the whole process, so a test that registers one has to clear it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/BitmapData.h"
#include "tests/display/BdfFixture.h"
#include "display/Sprite.h"
#include "display/text/Font.h"
#include "display/text/TextField.h"
#include "display/text/Utf8.h"
#include "runtime/Error.h"

using display::TextField;
using display::TextFieldAutoSize;
using display::TextFormat;

namespace {

// Installs the default format before the text, because setText gives its characters the default
// format of that moment.
rt::Ref<TextField> field(const std::string& text, double size, const char* font = "DejaVu Sans") {
  auto tf = rt::make<TextField>();
  TextFormat f;
  f.font = font;
  f.size = size;
  tf->setDefaultTextFormat(f);
  tf->setText(text);
  return tf;
}

// Counts pixels by alpha, the top byte of getPixel32. The threshold of 0x40 (64 of 255) leaves out
// the faintest edge smoothing.
int inkPixels(const display::BitmapData& bmp) {
  int count = 0;
  for (int y = 0; y < bmp.height(); ++y)
    for (int x = 0; x < bmp.width(); ++x) count += (bmp.getPixel32(x, y) >> 24) > 0x40;
  return count;
}

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so no test measures a
    // substitute font by accident.
    if (!display::Font::find("DejaVu Sans", false, false)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
};

TEST_F(TextFieldTest, MeasuredSizeGrowsWithFontSizeAndLineCount) {
  auto small = field("Hello", 12);
  auto large = field("Hello", 24);
  EXPECT_GT(small->textWidth(), 0);
  // Twice the font size should give about twice the extent; 1.7 leaves room for rounding of glyph
  // and line sizes.
  EXPECT_GT(large->textWidth(), small->textWidth() * 1.7);
  EXPECT_GT(large->textHeight(), small->textHeight() * 1.7);

  auto one = field("Hello", 16);
  auto three = field("Hello\nworld\nagain", 16);
  EXPECT_EQ(one->numLines(), 1);
  EXPECT_EQ(three->numLines(), 3);
  // Three lines stack without extra spacing, give or take a pixel of rounding.
  EXPECT_NEAR(three->textHeight(), 3 * one->textHeight(), 1.0);
  const auto line = three->getLineMetrics(1);
  EXPECT_NEAR(line.height, line.ascent + line.descent, 1e-9);
  EXPECT_GT(line.ascent, line.descent);
}

TEST_F(TextFieldTest, WordWrapBreaksAtSpacesWithinTheFieldWidth) {
  auto tf = field("alpha beta gamma delta", 16);
  const double unwrapped = tf->textWidth();
  tf->setWordWrap(true);
  tf->setWidth(unwrapped / 2);
  EXPECT_GE(tf->numLines(), 2);
  // The 4 is a gutter of 2 pixels on each side, which wrapped text may not use.
  for (int i = 0; i < tf->numLines(); ++i) EXPECT_LE(tf->getLineMetrics(i).width, unwrapped / 2 - 4);
  EXPECT_LE(tf->textWidth(), unwrapped / 2 - 4);

  // A word wider than the field is split rather than overflowing or looping.
  auto longWord = field("abcdefghijklmnopqrstuvwxyz", 16);
  longWord->setWordWrap(true);
  longWord->setWidth(40);
  EXPECT_GT(longWord->numLines(), 2);
  // 40 pixels of box less the two gutters leave 36 for text.
  for (int i = 0; i < longWord->numLines(); ++i) EXPECT_LE(longWord->getLineMetrics(i).width, 36);
}

TEST_F(TextFieldTest, AutoSizeFitsTheBoxToTheText) {
  auto tf = field("Fit me", 20);
  tf->setWidth(500);
  // Without auto-sizing the width that was set stands, however short the text.
  EXPECT_EQ(tf->width(), 500);
  tf->setAutoSize(TextFieldAutoSize::Left);
  EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1.0);
  EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1.0);
  tf->setWordWrap(true);  // with wrapping only the height follows the text
  tf->setWidth(300);
  EXPECT_EQ(tf->width(), 300);
}

TEST_F(TextFieldTest, RangeFormatsChangeOnlyTheirCharacters) {
  auto tf = field("aaaa", 12);
  const double before = tf->textWidth();
  TextFormat big;
  big.size = 36;
  big.color = 0xFF0000;
  // The end index is exclusive: 2 to 4 covers characters 2 and 3. With two letters at 12 and two
  // at 36 the width should come to about double, (24 + 72) / 48, so 1.5 is a loose bound.
  tf->setTextFormat(big, 2, 4);
  EXPECT_GT(tf->textWidth(), before * 1.5);
  EXPECT_EQ(*tf->getTextFormat(0)->size, 12);
  EXPECT_EQ(*tf->getTextFormat(2)->size, 36);
  EXPECT_EQ(*tf->getTextFormat(3)->color, 0xFF0000u);
  EXPECT_EQ(*tf->getTextFormat(3)->font, "DejaVu Sans");  // unset properties are kept
  // An end of -1 selects just the character at the begin index, so 0 keeps its size below.
  tf->setTextFormat(big, 1, -1);                             // one character
  EXPECT_EQ(*tf->getTextFormat(1)->size, 36);
  EXPECT_EQ(*tf->getTextFormat(0)->size, 12);
}

// The pixels of a field, compared whole with a field made for the text alone.
void expectSameDrawing(const TextField& field, const TextField& fresh, const std::string& text) {
  const display::BitmapData& a = *field.drawnBitmap();
  const display::BitmapData& b = *fresh.drawnBitmap();
  // A fatal assertion leaves only this helper, not the calling test. It has to come before the
  // loop, which reads both bitmaps with the coordinates of the first.
  ASSERT_EQ(a.width(), b.width()) << text;
  ASSERT_EQ(a.height(), b.height()) << text;
  // Differences are summed so that a mismatch reports one number instead of one failure per pixel.
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.getPixel32(x, y) != b.getPixel32(x, y);
  EXPECT_EQ(differing, 0) << text;
}

TEST_F(TextFieldTest, ATextThatShrinksAndGrowsBackIsLaidOutAndDrawnAsANewField) {
  auto tf = field("Score: 12345 | Misses: 67", 18);
  tf->setAutoSize(TextFieldAutoSize::Left);
  TextFormat big;
  big.size = 40;
  // The text has 25 characters, so this enlarges everything from index 10 to its end. None of it
  // may return when the same text is set again in the last round.
  tf->setTextFormat(big, 10, 25);  // formats beyond the shorter texts below
  // Taken while the field is at its largest, with 15 characters at size 40. Every later text is
  // smaller at size 18, so it can be drawn into the same storage.
  const display::BitmapData* bitmap = tf->drawnBitmap();
  const uint32_t* storage = bitmap->pixels();
  // Shorter texts (one ending in an empty line, whose height comes from the
  // field's format, not from a character past the text), then longer again.
  for (const std::string text : {"Score: 9", "Score: 10\n", "Score: 120 | Misses: 3", "Score: 12345 | Misses: 67"}) {
    tf->setText(text);
    auto fresh = field(text, 18);
    fresh->setAutoSize(TextFieldAutoSize::Left);
    EXPECT_EQ(tf->numLines(), fresh->numLines()) << text;
    EXPECT_EQ(tf->textWidth(), fresh->textWidth()) << text;
    EXPECT_EQ(tf->textHeight(), fresh->textHeight()) << text;
    // The texts are plain ASCII, so the byte count is also the character count and this index is
    // the last character.
    EXPECT_EQ(*tf->getTextFormat(static_cast<int>(text.size()) - 1)->size, 18) << text;
    expectSameDrawing(*tf, *fresh, text);
    // Redrawn into the bitmap it had, within the pixels it already held.
    EXPECT_EQ(tf->drawnBitmap(), bitmap) << text;
    EXPECT_EQ(tf->drawnBitmap()->pixels(), storage) << text;
  }
}

TEST_F(TextFieldTest, RejectedRangesThrowAndChangeNothing) {
  auto tf = field("abcd", 12);
  TextFormat f;
  f.size = 30;
  struct Range {
    int begin, end;
  };
  // The text has four characters, so valid begins are 0 to 3 and an end may be at most 4. The list
  // covers negative begins, a reversed pair, a begin just past the last character and ends beyond
  // the text.
  for (Range r : {Range{-2, 2}, Range{2, 1}, Range{4, -1}, Range{1, 5}, Range{5, 6}, Range{-1, 0}}) {
    EXPECT_THROW(tf->setTextFormat(f, r.begin, r.end), rt::Error) << r.begin << "," << r.end;
  }
  tf->setTextFormat(f, 2, 2);  // equal indexes change nothing
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*tf->getTextFormat(i)->size, 12);
  EXPECT_THROW(tf->getLineMetrics(1), rt::Error);
}

TEST_F(TextFieldTest, MissingFontFamilyFallsBackToTheDefault) {
  auto missing = field("Fallback", 16, "No Such Family");
  auto fallback = field("Fallback", 16, display::Font::defaultFamily());
  EXPECT_GT(missing->textWidth(), 0);
  // Equal widths show that the unknown family was measured with the default family's glyphs.
  EXPECT_DOUBLE_EQ(missing->textWidth(), fallback->textWidth());
  EXPECT_GT(inkPixels(*missing->drawnBitmap()), 20);
}

TEST_F(TextFieldTest, RendersGlyphsInTheFormatColourAndBoldIsWider) {
  auto tf = field("HH", 24);
  TextFormat red;
  red.color = 0xFF0000;
  // Without indexes the format applies to the whole text.
  tf->setTextFormat(red);
  const display::BitmapData& bmp = *tf->drawnBitmap();
  // Only fully opaque pure red counts, alpha 0xFF over the colour 0xFF0000. Smoothed edges have
  // lower alpha and are left out, so the strokes must have solid interiors.
  int solidRed = 0;
  for (int y = 0; y < bmp.height(); ++y)
    for (int x = 0; x < bmp.width(); ++x) solidRed += bmp.getPixel32(x, y) == 0xFFFF0000;
  EXPECT_GT(solidRed, 20);

  auto bold = field("HH", 24);
  TextFormat b;
  b.bold = true;
  bold->setTextFormat(b);
  EXPECT_GT(bold->textWidth(), tf->textWidth());
}

TEST_F(TextFieldTest, AlignmentMarginsAndIndentPlaceLines) {
  auto tf = field("one two three four five", 14);
  tf->setWordWrap(true);
  tf->setWidth(200);
  const double plainLines = tf->numLines();
  const double firstWidth = tf->getLineMetrics(0).width;
  EXPECT_EQ(tf->getLineMetrics(0).x, 2);  // the gutter

  TextFormat right;
  right.align = display::TextFormatAlign::Right;
  tf->setTextFormat(right);
  // The right edge of the text meets the right gutter: 200 - 2 = 198.
  EXPECT_NEAR(tf->getLineMetrics(0).x + tf->getLineMetrics(0).width, 198, 1e-9);
  TextFormat centre;
  centre.align = display::TextFormatAlign::Center;
  tf->setTextFormat(centre);
  EXPECT_NEAR(tf->getLineMetrics(0).x, 2 + std::floor((196 - firstWidth) / 2), 1e-9);

  TextFormat margins;
  // The alignment has to be set back explicitly, because properties a format leaves unset keep
  // their earlier value and the text would stay centred.
  margins.align = display::TextFormatAlign::Left;
  margins.leftMargin = 20;
  margins.rightMargin = 30;
  margins.indent = 10;
  tf->setTextFormat(margins);
  // 2 + 20 + 10.
  EXPECT_EQ(tf->getLineMetrics(0).x, 32);  // gutter, margin and indent
  ASSERT_GE(tf->numLines(), 2);
  EXPECT_EQ(tf->getLineMetrics(1).x, 22);  // later lines are not indented
  EXPECT_GE(tf->numLines(), plainLines);
  // Both margins, 20 + 30, come off the 196 pixels between the gutters, leaving 146.
  for (int i = 0; i < tf->numLines(); ++i) EXPECT_LE(tf->getLineMetrics(i).width, 196 - 50);
}

TEST_F(TextFieldTest, AbsurdBoxSizesStayBounded) {
  auto tf = field("x", 12);
  // NaN is in the list because it fails every ordered comparison, so a clamp written as plain
  // comparisons can let it through.
  for (double w : {1e300, -5.0, double(NAN), double(INFINITY)}) {
    tf->setWidth(w);
    tf->setHeight(w);
    const auto* bmp = tf->drawnBitmap();
    // Fatal, since the checks after it dereference the pointer.
    ASSERT_NE(bmp, nullptr);
    EXPECT_LE(bmp->width(), 8192);
    EXPECT_GE(bmp->width(), 1);
  }
}

TEST_F(TextFieldTest, InvalidUtf8BecomesReplacementCharacters) {
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  // 0xFF can never start a character and 0xC3 lacks its continuation byte, so the four characters
  // are a, two replacements and b.
  auto tf = field(std::string("a\xff\xc3") + "b", 12);
  EXPECT_EQ(tf->length(), 4);
  EXPECT_GT(tf->textWidth(), 0);
}

TEST_F(TextFieldTest, DrawingAFieldIntoABitmapShowsItsText) {
  auto root = rt::make<display::Sprite>();
  auto tf = field("Text", 20);
  tf->setAutoSize(TextFieldAutoSize::Left);
  root->addChild(tf);
  tf->setX(10);
  auto out = rt::make<display::BitmapData>(100, 40);
  // Drawing the parent makes the child's x count, so the ten columns left of the field must stay
  // fully transparent.
  out->draw(*root);
  EXPECT_GT(inkPixels(*out), 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(out->getPixel32(x, y), 0u);
}

TEST_F(TextFieldTest, OneBitStrikeFontsDrawEveryPixelOfTheirGlyphs) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/bkbdf-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string path = folder + "/block.bdf";
  {
    // The inner scope closes the stream, so the whole font is on disk before it is registered.
    std::ofstream out(path);
    out << displaytest::kBlockBdf;
  }
  ASSERT_TRUE(display::Font::registerFont("Block Strike", path));
  auto tf = field("HH", 16, "Block Strike");
  const display::BitmapData& bmp = *tf->drawnBitmap();
  // Two glyphs of 16x16, each with two 12x4 holes: 2 * (256 - 96) fully inked pixels.
  int solid = 0;
  for (int y = 0; y < bmp.height(); ++y)
    for (int x = 0; x < bmp.width(); ++x) solid += (bmp.getPixel32(x, y) >> 24) == 0xFF;
  // That makes 320. Counting only alpha 0xFF means a smoothed or rescaled glyph would miss the
  // exact number.
  EXPECT_EQ(solid, 2 * (256 - 96));
  // Drops the family so that later tests in this process cannot find it, and does so before its
  // file is deleted.
  display::Font::clearRegistry();
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace display {
namespace {

TEST(Utf8Test, DecodesCodePointsAndEncodesThemBack) {
  // The characters take one, two, three and four bytes, so all UTF-8 lengths are covered: ten
  // bytes become four code points.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro sign, an emoji
  const std::u32string points = Utf8::decode(text);
  EXPECT_EQ(points, (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
  EXPECT_EQ(Utf8::encode(points), text);
  EXPECT_EQ(Utf8::decode(std::string("x\xFFy")), (std::u32string{U'x', U'\uFFFD', U'y'}));  // a bad byte
  EXPECT_EQ(Utf8::encode(std::u32string{0xD800}), "\uFFFD");  // a lone surrogate cannot be encoded
}

TEST(Utf8Test, IllFormedBytesDecodeToOneReplacementEachIntoAnyKeptString) {
  // Decoded into a string kept from a longer text before (as a field
  // decodes its text at every change): the result is the text's alone.
  const struct {
    const char* bytes;
    std::u32string points;
  } cases[] = {
      {"", U""},
      {"abc", U"abc"},
      {"\x80", U"\uFFFD"},                              // a stray continuation
      {"\xE4\xB8", U"\uFFFD\uFFFD"},                    // cut short: the lead, then the stray
      {"\xC3", U"\uFFFD"},                              // cut short at the end
      {"a\xC3z", U"a\uFFFDz"},                          // no continuation after the lead
      {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // no lead of five bytes
      {"\xE4\xB8\xAD\xC3\xA9!", U"\u4E2D\u00E9!"},
  };
  // Longer than any expected result, so characters left over from an earlier decoding would show
  // up in the comparison.
  std::u32string kept = U"a longer text decoded before";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Utf8::decode(c.bytes, kept);
    EXPECT_EQ(kept, c.points);
    // The overload that returns a new string must agree with the one that fills a given string.
    EXPECT_EQ(Utf8::decode(std::string(c.bytes)), c.points);
  }
}

TEST(TextFieldFontTest, AFontFileIsRegisteredUnderTheFamilyItDeclares) {
  const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  // The name has spaces that the file name lacks, so it must come from inside the font.
  EXPECT_EQ(Font::familyOfFile(path), "DejaVu Sans Mono");
  // A file that cannot be opened gives an empty name instead of an exception.
  EXPECT_EQ(Font::familyOfFile("/nonexistent/font.ttf"), "");
}

}  // namespace
}  // namespace display
