/*
 * Compares, pixel by pixel, a field that paints on the text painter's thread with one that paints
 * at once. A held job keeps that thread busy, so a paint handed over by drawnBitmap() cannot
 * finish before release(). After waitUntilIdle(), the next drawnBitmap() has to show the new text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/BitmapData.h"
#include "display/text/HeldPaintJob.h"
#include "display/text/TextField.h"
#include "display/text/TextPainter.h"

namespace display::testing {
namespace {

// Copies the pixels, so a later paint cannot alter what was saved. The copy carries no width,
// which is why a test compares widths separately.
std::vector<uint32_t> pixelsOf(const BitmapData* bitmap) {
  return std::vector<uint32_t>(bitmap->pixels(), bitmap->pixels() + bitmap->width() * bitmap->height());
}

rt::Ref<TextField> counter(const std::string& text, bool inBackground) {
  auto field = rt::make<TextField>();
  field->setDefaultTextFormat(TextFormat(std::string("_sans"), 12.0, 0xFFFFFF));
  field->setAutoSize(TextFieldAutoSize::Left);
  field->paintInBackground = inBackground;
  field->setText(text);
  // Drawing here gives the field a first picture, the one a later setText() leaves showing.
  field->drawnBitmap();
  return field;
}

TEST(TextFieldBackgroundPaintTest, AChangeShowsTheOldPixelsUntilPaintedThenTheSameOnesAsPaintingAtOnce) {
  auto background = counter("FPS: 120", true);
  const std::vector<uint32_t> before = pixelsOf(background->drawnBitmap());  // the first is painted at once
  EXPECT_EQ(before, pixelsOf(counter("FPS: 120", false)->drawnBitmap()));

  auto held = HeldPaintJob::holdPainter();
  background->setText("FPS: 98");
  background->setText("FPS: 7");  // two changes before a draw: one paint
  EXPECT_EQ(pixelsOf(background->drawnBitmap()), before);
  EXPECT_GT(background->width(), 0);
  held->release();
  TextPainter::instance().waitUntilIdle();
  auto atOnce = counter("FPS: 7", false);
  const BitmapData* shown = background->drawnBitmap();
  EXPECT_EQ(shown->width(), atOnce->drawnBitmap()->width());
  EXPECT_EQ(pixelsOf(shown), pixelsOf(atOnce->drawnBitmap()));
  // Rules out a match that comes from both texts looking alike.
  EXPECT_NE(pixelsOf(shown), before);
}

TEST(TextFieldBackgroundPaintTest, AChangeWhilePaintingIsPaintedAfterAndTheLastTextWins) {
  auto background = counter("FPS: 120", true);
  auto held = HeldPaintJob::holdPainter();
  background->setText("FPS: 119");
  background->drawnBitmap();  // handed over
  background->setText("FPS: 60");
  background->drawnBitmap();  // in flight: waits
  held->release();
  TextPainter::instance().waitUntilIdle();
  background->drawnBitmap();  // shows 119, hands 60 over
  // The first wait covered only 119; 60 was handed over by the draw just above and needs its own.
  TextPainter::instance().waitUntilIdle();
  EXPECT_EQ(pixelsOf(background->drawnBitmap()), pixelsOf(counter("FPS: 60", false)->drawnBitmap()));
}

}  // namespace
}  // namespace display::testing
