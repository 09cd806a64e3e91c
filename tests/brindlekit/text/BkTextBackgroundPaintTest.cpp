/*
 * Checks texts whose pixels are painted by TextPainter in the background against texts painted at
 * once. A change is handed over by draw() and its pixels are taken in by a later draw(), so the
 * tests step through set_text(), draw(), release and finishPainting(). A held job blocks the
 * painter in between, which lets a test look at the state during a paint without depending on
 * timing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/text/BkText.h"
#include "display/text/HeldPaintJob.h"
#include "display/text/TextPainter.h"

namespace brindlekit::testing {
namespace {

using display::TextPainter;
using display::testing::HeldPaintJob;

// The lengths matter: kShort and kOther fit into the graphic made for kLong, so their paint can
// wait, while going from kShort to kLong outgrows the graphic.
const std::string kLong = "Score:123456 | Misses:7 | Accuracy:98.5 %";
const std::string kShort = "Score:99 | Misses:0";
const std::string kOther = "Score:4 | Misses:12";

struct Look {
  const char* what;
  BkTextBorderStyle style;
  uint32_t borderColor;
  bool withRange;
};

// Tests pick entries 1 and 2 by index, so new looks belong at the end.
const std::vector<Look> kLooks = {
    {"plain", BkTextBorderStyle::NONE, 0, false},
    {"outline", BkTextBorderStyle::OUTLINE, 0xFF000000u, false},
    {"translucent outline with a coloured range", BkTextBorderStyle::OUTLINE, 0x80FF0000u, true},
    {"shadow", BkTextBorderStyle::SHADOW, 0xFF203040u, false},
    {"translucent fast outline", BkTextBorderStyle::OUTLINE_FAST, 0x40000000u, false},
};

// Returns a copy of the whole bitmap, so a later paint cannot change what a test has kept.
std::vector<uint32_t> pixelsOf(const BkText& t) {
  const display::BitmapData& bitmap = *t.graphic->bitmap;
  return std::vector<uint32_t>(bitmap.pixels(), bitmap.pixels() + bitmap.width() * bitmap.height());
}

class BkTextBackgroundPaintTest : public GraphicsFixture {
 protected:
  // The order matters: a job still held after a failed assertion would keep waitUntilIdle()
  // waiting, and texts are destroyed once no paint is running. Jobs a test has already released
  // are released here again.
  void TearDown() override {
    for (auto& held : holds) held->release();
    TextPainter::instance().waitUntilIdle();
    for (auto& t : texts) t->destroy();
    texts.clear();
    GraphicsFixture::TearDown();
  }
  // Hands back a text with nothing in flight. A background text has to be made before
  // holdPainter(), since finishPainting() would otherwise wait for the held job.
  rt::Ref<BkText> text(const Look& look, const std::string& shown, bool inBackground) {
    auto t = rt::make<BkText>(0, 0, 0, shown, 16);
    t->setBorderStyle(look.style, look.borderColor, 2, 1);
    if (look.withRange) t->addFormat(rt::make<BkTextFormat>(0xFF00FF00u, std::nullopt, std::nullopt, 0xFF0000FFu), 2, 9);
    t->paintInBackground = inBackground;
    t->draw();
    // A style set after the text was first measured is a change: a text
    // painted in the background shows it once that paint is done.
    if (inBackground) finishPainting(*t);
    texts.push_back(t);
    return t;
  }
  std::shared_ptr<HeldPaintJob> holdPainter() {
    holds.push_back(HeldPaintJob::holdPainter());
    return holds.back();
  }
  static void finishPainting(BkText& t) {
    TextPainter::instance().waitUntilIdle();
    // An idle painter is not enough: draw() is what brings the finished pixels into the text, and
    // it may hand over the next change as well.
    t.draw();
  }
  std::vector<rt::Ref<BkText>> texts;
  std::vector<std::shared_ptr<HeldPaintJob>> holds;
};

TEST_F(BkTextBackgroundPaintTest, AChangeShowsTheOldPixelsWhilePaintingThenTheSameOnesAsPaintingAtOnce) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.what);
    auto background = text(look, kLong, true);
    auto atOnce = text(look, kLong, false);
    ASSERT_EQ(pixelsOf(*background), pixelsOf(*atOnce));
    const std::vector<uint32_t> before = pixelsOf(*background);

    // Held before the change, so that the new paint is stuck behind it and the old pixels can be
    // observed.
    auto held = holdPainter();
    background->set_text(kShort);
    atOnce->set_text(kShort);
    background->draw();
    atOnce->draw();
    EXPECT_EQ(background->get_width(), atOnce->get_width());  // measurements never wait
    EXPECT_EQ(background->frameWidth, atOnce->frameWidth);
    EXPECT_EQ(pixelsOf(*background), before);
    EXPECT_NE(pixelsOf(*atOnce), before);

    held->release();
    finishPainting(*background);
    EXPECT_EQ(pixelsOf(*background), pixelsOf(*atOnce));
    EXPECT_FALSE(background->isDirty());
  }
}

TEST_F(BkTextBackgroundPaintTest, AChangeWhilePaintingIsPaintedNextAndTheLastTextWins) {
  const Look& look = kLooks[1];
  auto background = text(look, kLong, true);
  auto held = holdPainter();
  background->set_text(kShort);
  background->draw();  // handed over, held behind the held job
  background->set_text(kOther);
  background->draw();  // still in flight: waits
  EXPECT_TRUE(background->isDirty());
  held->release();
  finishPainting(*background);  // shows kShort, hands kOther over
  finishPainting(*background);
  EXPECT_FALSE(background->isDirty());
  auto atOnce = text(look, kLong, false);
  atOnce->set_text(kOther);
  atOnce->draw();
  EXPECT_EQ(pixelsOf(*background), pixelsOf(*atOnce));
}

// The kShort paint is still waiting when regenGraphic() puts kOther on the graphic. When it
// finishes at last its pixels are out of date and have to be dropped.
TEST_F(BkTextBackgroundPaintTest, PixelsPaintedHereMeanwhileAreNotOverwrittenByAnOlderPaint) {
  const Look& look = kLooks[2];
  auto background = text(look, kLong, true);
  auto held = holdPainter();
  background->set_text(kShort);
  background->draw();
  background->set_text(kOther);
  background->regenGraphic();  // a rebuild asked for by name paints at once
  const std::vector<uint32_t> current = pixelsOf(*background);
  held->release();
  finishPainting(*background);
  EXPECT_EQ(pixelsOf(*background), current);
}

TEST_F(BkTextBackgroundPaintTest, ATextThatOutgrowsItsGraphicIsPaintedAtOnce) {
  const Look& look = kLooks[1];
  auto background = text(look, kShort, true);
  // Not released in the body: if the pixels match while the painter is still blocked, they were
  // painted without it. TearDown lets the job go.
  auto held = holdPainter();
  background->set_text(kLong);
  background->draw();
  auto atOnce = text(look, kShort, false);
  atOnce->set_text(kLong);
  atOnce->draw();
  EXPECT_EQ(pixelsOf(*background), pixelsOf(*atOnce));
}

TEST_F(BkTextBackgroundPaintTest, ATextDestroyedWhileItsPaintIsInFlightLeavesThePainterSound) {
  // Made without text(), which would list it for TearDown, because this text is destroyed here
  // with its paint still waiting.
  auto t = rt::make<BkText>(0, 0, 0, kLong, 16);
  t->setBorderStyle(BkTextBorderStyle::OUTLINE, 0x80000000u, 2, 1);
  t->paintInBackground = true;
  t->draw();
  auto held = holdPainter();
  t->set_text(kShort);
  t->draw();
  t->destroy();
  t = nullptr;
  held->release();
  TextPainter::instance().waitUntilIdle();
  // The painter goes on with other texts.
  auto next = text(kLooks[1], kLong, true);
  next->set_text(kShort);
  next->draw();
  finishPainting(*next);
  EXPECT_FALSE(next->isDirty());
}

}  // namespace
}  // namespace brindlekit::testing
