/*
 * Tests BkText from its setters down to its pixels. A setter marks the text dirty, regenGraphic()
 * or draw() then lays out the text field, applies format ranges, draws border copies and paints
 * the graphic, reusing the old one where it can. The tests read the result from the field, the
 * frame or the bitmap. Texts made through the fixture's text() are destroyed in TearDown. The last
 * tests compare an edited text with one made from the edited words, pixel by pixel.
 */
#include "brindlekit/text/BkText.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/text/BkTextAlign.h"
#include "display/geom/Rectangle.h"
#include "runtime/Reflect.h"

namespace brindlekit::testing {
namespace {

using display::TextFormatAlign;

// Records where each border copy lands: the matrix offset after each move.
class RecordingText : public BkText {
 public:
  using BkText::BkText;
  // Gathers over the whole life of the text, so a test clears it just before the rebuild it wants
  // to look at.
  std::vector<std::pair<double, double>> copies;

 protected:
  void copyTextWithOffset(double x, double y) override {
    // The base call comes first because it moves the matrix; recording before it would store the
    // previous position. The arguments are steps, while the entries are the places reached: three
    // steps of 1 are kept as 1, 2, 3.
    BkText::copyTextWithOffset(x, y);
    copies.emplace_back(_matrix.tx, _matrix.ty);
  }
};

class BkTextTest : public GraphicsFixture {
 protected:
  // Returns the type asked for, so a test can reach RecordingText::copies, while the list keeps
  // the text as a plain BkText for TearDown.
  template <class T = BkText, class... A>
  rt::Ref<T> text(A&&... args) {
    auto t = rt::make<T>(std::forward<A>(args)...);
    texts.push_back(t);
    return t;
  }
  void TearDown() override {
    for (auto& t : texts) t->destroy();
    texts.clear();
    GraphicsFixture::TearDown();
  }
  // The colour the field holds for each character, after a rebuild.
  static std::vector<uint32_t> colours(BkText& t) {
    // Ranges reach the field during a rebuild, so colours read without one could be those of an
    // earlier state. A character without a colour counts as 0.
    t.regenGraphic();
    std::vector<uint32_t> out;
    for (int i = 0; i < t.textField->length(); ++i) {
      out.push_back(t.textField->getTextFormat(i)->color.value_or(0) & 0xFFFFFF);  // the field draws RGB
    }
    return out;
  }
  std::vector<rt::Ref<BkText>> texts;
};

TEST(BkTextAlignTest, ConvertsToAndFromTheDisplayLayer) {
  // Names are matched with their case, so "JUSTIFY" falls back to left just like an unknown name
  // or none. On the way back Start and End also become "left", so these two do not survive a round
  // trip.
  const std::vector<std::pair<std::optional<std::string>, TextFormatAlign>> to = {
      {"left", TextFormatAlign::Left},      {"center", TextFormatAlign::Center}, {"right", TextFormatAlign::Right},
      {"justify", TextFormatAlign::Justify}, {"JUSTIFY", TextFormatAlign::Left},  {"middle", TextFormatAlign::Left},
      {std::nullopt, TextFormatAlign::Left}};
  for (const auto& [name, align] : to) EXPECT_EQ(BkTextAlign::toOpenFL(name), align) << name.value_or("null");
  const std::vector<std::pair<std::optional<TextFormatAlign>, std::string>> from = {
      {TextFormatAlign::Center, "center"}, {TextFormatAlign::Justify, "justify"}, {TextFormatAlign::Right, "right"},
      {TextFormatAlign::Left, "left"},     {TextFormatAlign::End, "left"},        {TextFormatAlign::Start, "left"},
      {std::nullopt, "left"}};
  for (const auto& [align, name] : from) EXPECT_EQ(BkTextAlign::fromOpenFL(align), name);
}

TEST_F(BkTextTest, AnEmptyTextMeasuresOneLineAndTheGraphicIsTheFieldSize) {
  auto empty = text(0, 0, 120, std::nullopt, 16);
  auto line = text(0, 0, 120, std::string("Ag"), 16);
  EXPECT_EQ(empty->text, "");
  // The field is given a space in place of nothing, which gives it a line to measure: the empty
  // text gets the same height as "Ag". The text itself still reads as "".
  EXPECT_EQ(empty->textField->text(), " ");
  EXPECT_GT(empty->get_height(), BkText::VERTICAL_GUTTER);
  EXPECT_EQ(empty->get_height(), line->get_height());
  // The bitmap takes whole pixels, so the field's text height plus the gutter is cut down and not
  // rounded.
  const double expected = std::trunc(line->textField->textHeight() + BkText::VERTICAL_GUTTER);
  EXPECT_EQ(line->graphic->bitmap->height(), expected);
  EXPECT_EQ(line->graphic->bitmap->width(), 120);
}

// The rows run on one text and build on each other: a border colour counts as a change just after
// the "border style" row has turned a border on. Size and field width mark the text dirty even
// when set to the value they have; colour, wrap, bold and border size compare first.
TEST_F(BkTextTest, OnlyChangesThatCanAlterPixelsMarkTheTextDirty) {
  auto t = text(0, 0, 100, std::string("score"), 12);
  struct Case {
    const char* what;
    std::function<void(BkText&)> change;
    bool dirty;
  };
  const std::vector<Case> cases = {
      {"same text", [](BkText& x) { x.set_text("score"); }, false},
      {"new text", [](BkText& x) { x.set_text("score 1"); }, true},
      {"same size", [](BkText& x) { x.set_size(12); }, true},
      {"same colour", [](BkText& x) { x.set_color(0xFFFFFFFF); }, false},
      {"new colour", [](BkText& x) { x.set_color(0xFF00FF00); }, true},
      {"same word wrap", [](BkText& x) { x.set_wordWrap(true); }, false},
      {"same bold", [](BkText& x) { x.set_bold(false); }, false},
      {"border colour without a border", [](BkText& x) { x.set_borderColor(0xFF0000FF); }, false},
      {"border style", [](BkText& x) { x.set_borderStyle(BkTextBorderStyle::OUTLINE); }, true},
      {"border colour with a border", [](BkText& x) { x.set_borderColor(0xFFFF0000); }, true},
      {"same border size", [](BkText& x) { x.set_borderSize(1); }, false},
      {"field width", [](BkText& x) { x.set_fieldWidth(100); }, true},
  };
  for (const Case& c : cases) {
    // Takes the flag down again, so that a row is judged by its own change and not by the one
    // before.
    t->regenGraphic();
    ASSERT_FALSE(t->isDirty());
    c.change(*t);
    EXPECT_EQ(t->isDirty(), c.dirty) << c.what;
  }
}

TEST_F(BkTextTest, SameColourChangesNothingNotEvenTheStoredColour) {
  auto t = text(0, 0, 100, std::string("x"));
  // Written straight into the field, past the setter. The setter compares the new colour, without
  // its alpha, with the white of the text format and not with this number, so 0x00FFFFFF counts as
  // no change and the odd value stays.
  t->color = 0x12345678;  // differs from the format colour's alpha and stored value
  t->set_color(0x00FFFFFF);
  EXPECT_EQ(t->color, 0x12345678u);
}

TEST_F(BkTextTest, AShorterTextIsDrawnInPlaceAtItsOwnSizeAndALongerOneGetsAGraphicOfItsSize) {
  auto t = text(0, 0, 0, std::string("Score: 123456789"), 16);  // sized by its text
  t->regenGraphic();
  const BkGraphic* first = t->graphic.get();
  const int32_t wide = first->bitmap->width();
  // Asks the field again at each call, so it gives the width of the text set last.
  const auto shownWidth = [&] { return static_cast<int32_t>(t->textField->width()); };
  ASSERT_EQ(t->frameWidth, wide);

  // "Score: 12345" is longer than the text before it but still fits the first graphic, so what
  // decides is the size of the graphic and not that of the previous text.
  for (const char* shorter : {"Score: 1", "Score: 12345", "S"}) {
    SCOPED_TRACE(shorter);
    const auto version = first->bitmap->version();
    t->set_text(shorter);
    t->regenGraphic();
    EXPECT_EQ(t->graphic.get(), first) << "the graphic is kept";
    EXPECT_GT(first->bitmap->version(), version) << "and drawn anew";
    // The sprite is exactly as large as a graphic made for this text would be.
    EXPECT_EQ(t->frameWidth, shownWidth());
    EXPECT_LT(t->frameWidth, wide);
    EXPECT_EQ(t->get_width(), shownWidth());
    ASSERT_TRUE(t->frame && t->frame->frame);
    EXPECT_EQ(t->frame->frame->width, shownWidth());
    // The frame shows the left part of a wider bitmap, so its right edge in texture terms is shown
    // width over full width. Leaving it at 1 would squeeze the unused columns into the picture.
    EXPECT_DOUBLE_EQ(t->frame->uv->width, static_cast<double>(shownWidth()) / wide);  // uv right edge
    // Nothing of a longer text is left beside it.
    for (int y = 0; y < first->bitmap->height(); ++y) {
      for (int x = t->frameWidth; x < wide; ++x) ASSERT_EQ(first->bitmap->getPixel32(x, y) >> 24, 0u) << x << "," << y;
    }
  }

  t->set_text("Score: 123456789 and more");
  t->regenGraphic();
  EXPECT_NE(t->graphic.get(), first);
  EXPECT_EQ(t->graphic->bitmap->width(), shownWidth());
  EXPECT_EQ(t->frameWidth, shownWidth());
}

TEST_F(BkTextTest, ARebuildAtTheSameSizeReusesTheGraphicAndItsKey) {
  // With a fixed width of 150 and one line in both texts the size cannot differ, which is the
  // condition for keeping the graphic.
  auto t = text(0, 0, 150, std::string("Score: 100"), 12);
  t->regenGraphic();
  const BkGraphic* first = t->graphic.get();
  const auto key = first->key;
  const auto version = first->bitmap->version();
  const size_t cached = cache().size();
  t->set_text("Score: 200");
  t->regenGraphic();
  EXPECT_EQ(t->graphic.get(), first);
  EXPECT_EQ(t->graphic->key, key);
  EXPECT_GT(t->graphic->bitmap->version(), version);  // redrawn in place
  EXPECT_EQ(cache().size(), cached);

  t->set_text("Score: 200\nMisses: 3");  // a second line: a new size
  t->regenGraphic();
  EXPECT_NE(t->graphic->key, key);
  EXPECT_FALSE(cache().checkCache(key));  // the old graphic was released
  // One graphic came and one went, so the count is unchanged. A text that changes its size over
  // and over must not fill the cache with its old pictures.
  EXPECT_EQ(cache().size(), cached);
}

// The number of passes is int(size * quality), but at least one, and the passes share the size
// between them. An outline pass goes round eight places, a fast outline round the four corners,
// and a shadow makes one copy down and to the right.
TEST_F(BkTextTest, BorderCopiesPerStyleAndQuality) {
  struct Case {
    BkTextBorderStyle style;
    double size;
    double quality;
    std::vector<std::pair<double, double>> copies;
  };
  // Shadow 3 at quality 1 is 3 passes of 3 / 3 = 1 pixel. Outline 2 at quality 0.25 is int(0.5) =
  // 0, raised to one pass at the full distance of 2. Size 0 still makes its one pass, with all
  // eight copies on the spot. Fast outline 2 makes 2 passes, with corners at distance 1 and then
  // 2.
  const std::vector<Case> cases = {
      {BkTextBorderStyle::NONE, 2, 1, {}},
      {BkTextBorderStyle::SHADOW, 3, 1, {{1, 1}, {2, 2}, {3, 3}}},
      {BkTextBorderStyle::SHADOW, 3, 0.5, {{3, 3}}},  // int(1.5) = 1 pass of 3
      {BkTextBorderStyle::OUTLINE, 1, 1, {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
      {BkTextBorderStyle::OUTLINE,
       2,
       0.25,
       {{-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}}},
      {BkTextBorderStyle::OUTLINE, 0, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {BkTextBorderStyle::OUTLINE_FAST, 2, 1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}}},
  };
  for (const Case& c : cases) {
    auto t = text<RecordingText>(0, 0, 100, std::string("Hi"), 12);
    t->setBorderStyle(c.style, 0xFF000000, c.size, c.quality);
    t->copies.clear();
    t->regenGraphic();
    EXPECT_EQ(t->copies, c.copies) << static_cast<int>(c.style) << " size " << c.size << " quality " << c.quality;
    if (c.style == BkTextBorderStyle::OUTLINE && c.size == 2) {
      EXPECT_EQ(t->copies.size(), 8u);
    }
  }
  auto two = text<RecordingText>(0, 0, 100, std::string("Hi"), 12);
  two->setBorderStyle(BkTextBorderStyle::OUTLINE, 0xFF000000, 2, 1);
  two->copies.clear();
  two->regenGraphic();
  ASSERT_EQ(two->copies.size(), 16u);  // two passes, at distance 1 then 2
  // Entry 8 opens the second pass, back at the top left corner but at the full distance. A pass
  // that did not return to the start would show up here.
  EXPECT_EQ(two->copies[8], std::make_pair(-2.0, -2.0));
}

TEST_F(BkTextTest, BorderQualityIsKeptWithinZeroAndOne) {
  auto t = text(0, 0, 100, std::string("x"));
  // The setter returns the value it stored, not the 1.5 it was given.
  EXPECT_EQ(t->set_borderQuality(1.5), 1);
  EXPECT_EQ(t->borderQuality, 1);
  t->set_borderQuality(-1);
  EXPECT_EQ(t->borderQuality, 0);
}

TEST_F(BkTextTest, ABorderDrawsAroundTheGlyphsAndATransparentOneLeavesNoMark) {
  auto plain = text(0, 0, 60, std::string("I"), 24);
  auto outlined = text(0, 0, 60, std::string("I"), 24);
  auto invisible = text(0, 0, 60, std::string("I"), 24);
  outlined->setBorderStyle(BkTextBorderStyle::OUTLINE, 0xFFFF0000, 2);
  invisible->setBorderStyle(BkTextBorderStyle::OUTLINE, 0x00FF0000, 2);
  for (auto& t : {plain, outlined, invisible}) t->regenGraphic();
  const auto& a = *plain->graphic->bitmap;
  const auto& b = *outlined->graphic->bitmap;
  const auto& c = *invisible->graphic->bitmap;
  int red = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      // A border colour with alpha 0 has to leave exactly the pixels of the plain text. The three
      // bitmaps are walked with the same coordinates, which works because a border does not make
      // the graphic larger.
      ASSERT_EQ(a.getPixel32(x, y), c.getPixel32(x, y)) << x << "," << y;
      const uint32_t p = b.getPixel32(x, y);
      if ((a.getPixel32(x, y) >> 24) == 0 && p == 0xFFFF0000u) ++red;
    }
  }
  // Counts fully red pixels where the plain text is empty. The limit is low on purpose, since the
  // exact number depends on how the font is drawn.
  EXPECT_GT(red, 10);  // opaque red border pixels where the plain text has none
}

TEST_F(BkTextTest, FormatRangesApplyWithTheFieldsIndexRulesAndBadRangesAreClampedOrSkipped) {
  constexpr uint32_t W = 0xFFFFFF;
  constexpr uint32_t R = 0xFF0000;
  struct Case {
    int start;
    int end;
    std::vector<uint32_t> expected;
  };
  // The text has 6 characters and the end is exclusive. Both ends at -1 mean the whole text, and
  // an end of -1 with a real start means that one character. A negative start with a usable end
  // begins at 0, and an end of 100 is cut to 6. Ranges that are empty, reversed or start at 6 or
  // later colour nothing.
  const std::vector<Case> cases = {
      {-1, -1, {R, R, R, R, R, R}},  {2, -1, {W, W, R, W, W, W}},  {2, 4, {W, W, R, R, W, W}},
      {3, 3, {W, W, W, W, W, W}},    {-1, 3, {R, R, R, W, W, W}},  {4, 100, {W, W, W, W, R, R}},
      {6, 8, {W, W, W, W, W, W}},    {10, 12, {W, W, W, W, W, W}}, {-7, 2, {R, R, W, W, W, W}},
      {4, 2, {W, W, W, W, W, W}},    {-5, -3, {W, W, W, W, W, W}}, {5, -1, {W, W, W, W, W, R}},
  };
  for (const Case& c : cases) {
    auto t = text(0, 0, 200, std::string("abcdef"), 12);
    t->addFormat(rt::make<BkTextFormat>(0xFFFF0000u), c.start, c.end);
    EXPECT_EQ(colours(*t), c.expected) << "(" << c.start << ", " << c.end << ")";
  }
}

// Later means starting later, not added later: blue goes in first but starts at 3, after red's 1,
// so it is applied second and takes character 3, where both apply. Red sets just colour and bold,
// and the field fills in the text's own size and font.
TEST_F(BkTextTest, ARangeKeepsTheTextsOwnFontAndSizeAndALaterRangeWins) {
  auto t = text(0, 0, 200, std::string("abcdef"), 20);
  auto red = rt::make<BkTextFormat>(0xFFFF0000u, true);
  auto blue = rt::make<BkTextFormat>(0xFF0000FFu);
  t->addFormat(blue, 3, 5);
  t->addFormat(red, 1, 4);
  EXPECT_EQ(t->formatRanges()[0]->format, red);  // sorted by start
  EXPECT_EQ(colours(*t), (std::vector<uint32_t>{0xFFFFFF, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFFFFFF}));
  auto f = t->textField->getTextFormat(1);
  EXPECT_EQ(f->size, 20);
  EXPECT_EQ(f->bold, true);
  EXPECT_EQ(f->font, t->get_font());
}

TEST_F(BkTextTest, MarkupTurnsMarkedSpansIntoRangesCountingCodePoints) {
  auto a = rt::make<BkTextFormat>(0xFFFF0000u);
  auto b = rt::make<BkTextFormat>(0xFF00FF00u);
  struct Case {
    std::string input;
    std::vector<std::pair<std::string, rt::Ref<BkTextFormat>>> rules;
    std::string text;
    std::vector<std::pair<int, int>> ranges;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // one code point, a surrogate pair in UTF-16
  // In "%a%&b&" the b ends at 1..2: its range has to be counted after the markers of both rules
  // are gone. Markers of two characters are removed whole, giving 1..2 for the y in "x%%y%%z".
  // Behind an emoji, "ok" starts at 1, although the emoji takes 4 bytes here.
  const std::vector<Case> cases = {
      {"Hello %world%!", {{"%", a}}, "Hello world!", {{6, 11}}},
      {"%a%&b&", {{"%", a}, {"&", b}}, "ab", {{0, 1}, {1, 2}}},
      {"x%%y%%z", {{"%%", a}}, "xyz", {{1, 2}}},
      {emoji + "%ok%", {{"%", a}}, emoji + "ok", {{1, 3}}},
      {"%é%" + emoji + "&z&", {{"%", a}, {"&", b}}, "é" + emoji + "z", {{0, 1}, {2, 3}}},
      {"plain", {{"%", a}}, "plain", {}},
      {"a%bc", {{"%", a}}, "abc", {{1, 3}}},  // an open block runs to the end
      {"%x% *y*", {{"%", a}, {"*", nullptr}}, "x y", {{0, 1}}},  // a marker without a format is only removed
  };
  for (const Case& c : cases) {
    // Starts with other words, so that the check on text also shows the old ones were replaced.
    auto t = text(0, 0, 200, std::string("old"), 12);
    std::vector<rt::Ref<BkTextFormatMarkerPair>> rules;
    for (const auto& [marker, format] : c.rules) rules.push_back(rt::make<BkTextFormatMarkerPair>(format, marker));
    t->applyMarkup(c.input, rules);
    EXPECT_EQ(t->text, c.text) << c.input;
    std::vector<std::pair<int, int>> got;
    for (const auto& r : t->formatRanges()) got.emplace_back(r->range->start, r->range->end);
    EXPECT_EQ(got, c.ranges) << c.input;
    colours(*t);  // the ranges render without error
  }
}

TEST_F(BkTextTest, MarkupWithoutRulesKeepsTextAndFormats) {
  auto t = text(0, 0, 200, std::string("keep"), 12);
  t->addFormat(rt::make<BkTextFormat>(0xFFFF0000u), 0, 2);
  // With no rules the call does nothing at all: the input is not even taken over as plain text.
  t->applyMarkup("%new%", {});
  EXPECT_EQ(t->text, "keep");
  EXPECT_EQ(t->formatRanges().size(), 1u);
}

// Ranges exclude their end, so taking 3..5 out of 0..10 leaves 0..3 and 5..10. Taking 10..12 only
// touches the excluded end and leaves 0..10 whole, yet still marks the text dirty. Without start
// and end, every range of that format goes. The other format overlaps in 2..8 and must come
// through each case, which is the + 1 in the last check.
TEST_F(BkTextTest, RemovingAFormatSpanTrimsSplitsOrRemovesItsRanges) {
  struct Case {
    std::optional<int> start, end;
    std::vector<std::pair<int, int>> left;
  };
  const std::vector<Case> cases = {
      {3, 5, {{0, 3}, {5, 10}}}, {0, 4, {{4, 10}}}, {5, 12, {{0, 5}}},
      {0, 20, {}},               {10, 12, {{0, 10}}}, {std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    auto t = text(0, 0, 200, std::string("abcdefghijkl"), 12);
    auto f = rt::make<BkTextFormat>(0xFFFF0000u);
    auto other = rt::make<BkTextFormat>(0xFF00FF00u);
    t->addFormat(f, 0, 10);
    t->addFormat(other, 2, 8);
    t->regenGraphic();
    t->removeFormat(f, c.start, c.end);
    EXPECT_TRUE(t->isDirty());
    std::vector<std::pair<int, int>> got;
    for (const auto& r : t->formatRanges()) {
      if (r->format == f) got.emplace_back(r->range->start, r->range->end);
    }
    EXPECT_EQ(got, c.left) << c.start.value_or(-99) << "," << c.end.value_or(-99);
    EXPECT_EQ(t->formatRanges().size(), c.left.size() + 1);  // the other format's range stays
  }
}

TEST_F(BkTextTest, FieldWidthChoosesBetweenFittingAndWrapping) {
  auto t = text(0, 0, 0, std::string("one two three four five"), 12);
  EXPECT_FALSE(t->get_wordWrap());
  EXPECT_TRUE(t->get_autoSize());
  const double oneLine = t->get_height();
  EXPECT_GT(t->get_width(), 60);
  // A width above 0 switches both modes at once: wrapping goes on and fitting to the text goes
  // off, so the width stays 40 and the words go into further lines. With width 0 it is the other
  // way round.
  t->set_fieldWidth(40);
  EXPECT_TRUE(t->get_wordWrap());
  EXPECT_FALSE(t->get_autoSize());
  EXPECT_EQ(t->get_width(), 40);
  EXPECT_GT(t->get_height(), oneLine);  // wrapped onto several lines
}

TEST_F(BkTextTest, SetFormatStylesInOneCall) {
  auto t = text(0, 0, 100, std::string("x"));
  t->setFormat(std::string("DejaVu Sans"), 20, 0xFF00FF00, std::string("center"), BkTextBorderStyle::OUTLINE,
               0xFF000000);
  EXPECT_EQ(t->get_font(), "DejaVu Sans");
  EXPECT_EQ(t->get_size(), 20);
  EXPECT_EQ(t->get_alignment(), "center");
  EXPECT_EQ(t->borderStyle, BkTextBorderStyle::OUTLINE);
  EXPECT_EQ(t->borderColor, 0xFF000000u);
  EXPECT_EQ(t->textField->getTextFormat(0)->color, 0x00FF00u);
  // The omitted border style is not kept as it was but set to NONE, while the omitted font is kept
  // because the last argument is false.
  t->setFormat(std::nullopt, 20, 0xFF00FF00, std::nullopt, std::nullopt, 0, false);
  EXPECT_EQ(t->get_font(), "DejaVu Sans");  // not embedded and no font: unchanged
  EXPECT_EQ(t->borderStyle, BkTextBorderStyle::NONE);
  // With the defaults the same missing font leads to the default font, so a plain setFormat() does
  // reset a font chosen earlier.
  t->setFormat();
  EXPECT_EQ(t->get_font(), BkAssets::FONT_DEFAULT);
}

// The glyphs are already painted in the text's colour. If the colour also went into the
// multipliers it would be applied twice, so red and green stay 1 and just alpha is left to the
// transform.
TEST_F(BkTextTest, OnlyAlphaGoesThroughTheColourTransform) {
  auto t = text(0, 0, 100, std::string("x"));
  t->set_color(0xFF00FF00);
  EXPECT_FALSE(t->useColorTransform);
  t->set_alpha(0.5);
  EXPECT_TRUE(t->useColorTransform);
  EXPECT_EQ(t->colorTransform.alphaMultiplier, 0.5);
  EXPECT_EQ(t->colorTransform.redMultiplier, 1);
  EXPECT_EQ(t->colorTransform.greenMultiplier, 1);
}

// After destroy() the setters must get by without a text field, and the getters fall back to 0 or
// false. The size reads 0 even after set_size(30), because there is nothing left to store it in.
// TearDown calls destroy() on this text a second time.
TEST_F(BkTextTest, EveryOperationIsSafeAfterDestroy) {
  auto t = text(0, 0, 100, std::string("gone"));
  auto f = rt::make<BkTextFormat>(0xFFFF0000u);
  t->destroy();
  EXPECT_EQ(t->set_text("still"), "still");
  EXPECT_EQ(t->get_fieldWidth(), 0);
  EXPECT_FALSE(t->get_autoSize());
  t->set_fieldWidth(50);
  t->set_autoSize(true);
  t->set_size(30);
  t->set_font(std::string("DejaVu Sans"));
  t->set_bold(true);
  t->set_alignment("right");
  t->set_color(0xFF0000FF);
  t->setFormat(std::string("DejaVu Sans"), 10, 0xFFFFFFFF, std::nullopt, BkTextBorderStyle::SHADOW, 0xFF000000);
  t->addFormat(f, 0, 2).removeFormat(f, 0, 1).clearFormats();
  t->applyMarkup("%a%", {rt::make<BkTextFormatMarkerPair>(f, "%")});
  t->regenGraphic();
  t->calcFrame(true);
  t->draw();
  EXPECT_EQ(t->get_size(), 0);
  EXPECT_EQ(t->get_width(), t->width);
}

// The limit shows which way a write takes: 3.0 arrives as 1, which a plain write to the field
// would not do. A null font is accepted too and selects the default font.
TEST_F(BkTextTest, WritesByNameGoThroughTheSetters) {
  auto t = text(0, 0, 100, std::string("a"));
  t->regenGraphic();
  rt::Reflect::setProperty(t, "text", rt::Dynamic(std::string("b")));
  EXPECT_TRUE(t->isDirty());
  EXPECT_EQ(t->textField->text(), "b");
  rt::Reflect::setProperty(t, "borderQuality", rt::Dynamic(3.0));
  EXPECT_EQ(t->borderQuality, 1);
  rt::Reflect::setProperty(t, "size", rt::Dynamic(18));
  EXPECT_EQ(rt::Reflect::getProperty(t, "size").toInt(), 18);
  rt::Reflect::setProperty(t, "font", rt::Dynamic());
  EXPECT_EQ(t->get_font(), BkAssets::FONT_DEFAULT);
}

}  // namespace
}  // namespace brindlekit::testing

namespace brindlekit::testing {
namespace {

// Takes the whole bitmap, so a comparison also covers the rows an edit should have left alone.
std::vector<uint32_t> graphicPixels(const BkText& t) {
  const display::BitmapData& bitmap = *t.graphic->bitmap;
  return std::vector<uint32_t>(bitmap.pixels(), bitmap.pixels() + bitmap.width() * bitmap.height());
}

// An edit in one line repaints that line's rows; the picture is the one a
// text made with the edited words paints whole, in every look a row repaint
// takes and those it leaves to a whole paint.
TEST_F(BkTextTest, AnEditRepaintsToThePictureOfTheEditedText) {
  struct Case {
    const char* what;
    std::string before, after;
    bool outlined;
  };
  // The second and third cases end in different ways: a shorter word must clear the pixels of the
  // lost letter, and an added line makes the picture higher. The outlined case has border pixels
  // that reach beyond the glyphs.
  const Case cases[] = {
      {"a word longer in the middle line", "tempo\nchart lane\nbeat", "tempo\nchart lanes\nbeat", false},
      {"a word shorter in the first line", "tempo\nchart\nbeat", "temp\nchart\nbeat", false},
      {"a line more", "tempo\nchart", "tempo\nchart\nbeat", false},
      {"the same words", "tempo\nchart", "tempo\nchart", false},
      {"an outlined text", "tempo\nchart lane\nbeat", "tempo\nchart lanes\nbeat", true},
  };
  for (const Case& c : cases) {
    auto edited = text(0, 0, 120, c.before, 16);
    auto fresh = text(0, 0, 120, c.after, 16);
    for (const auto& t : {edited, fresh}) {
      if (c.outlined) t->setBorderStyle(BkTextBorderStyle::OUTLINE, 0xFF000000u, 2, 1);
    }
    // Painted once before the edit, so there is an earlier picture to repaint from. Without this
    // draw both texts would simply be painted for the first time.
    edited->draw();
    edited->set_text(c.after);
    edited->draw();
    fresh->draw();
    // The pixel lists carry no shape, so the sizes have to agree before comparing them means
    // anything.
    ASSERT_EQ(edited->graphic->bitmap->width(), fresh->graphic->bitmap->width()) << c.what;
    ASSERT_EQ(edited->graphic->bitmap->height(), fresh->graphic->bitmap->height()) << c.what;
    EXPECT_EQ(graphicPixels(*edited), graphicPixels(*fresh)) << c.what;
  }
}

// Pixels drawn onto the graphic by anyone else are not the last paint's: the
// next paint is a whole one.
TEST_F(BkTextTest, AGraphicChangedSinceItsLastPaintIsPaintedWhole) {
  auto edited = text(0, 0, 120, std::string("tempo\nchart lane\nbeat"), 16);
  auto fresh = text(0, 0, 120, std::string("tempo\nchart lanes\nbeat"), 16);
  edited->draw();
  // The edit is in the second line, while these 4 rows are at the top of the first. Repainting
  // just the edited line would leave them magenta, so the final comparison tells the two ways of
  // painting apart.
  edited->graphic->bitmap->fillRect(display::Rectangle(0, 0, 120, 4), 0xFFFF00FFu);
  edited->set_text("tempo\nchart lanes\nbeat");
  edited->draw();
  fresh->draw();
  EXPECT_EQ(graphicPixels(*edited), graphicPixels(*fresh));
}

}  // namespace
}  // namespace brindlekit::testing
