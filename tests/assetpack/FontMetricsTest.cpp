// The pack's screen font as the game lays it out: the lines the screens put
// at the bottom edge (the main menu's version line 18 rows from the bottom,
// the replay browser's two-line notice 34 rows from it) end inside the
// screen, so no glyph loses its lowest rows.
#include <gtest/gtest.h>

#include <string>

#include "PackFixture.h"
#include "display/text/Font.h"
#include "display/text/TextField.h"
#include "display/text/TextFormat.h"

namespace assetpack_test {
namespace {

constexpr double kScreenHeight = 720;
constexpr double kGutter = 2;  // the text field's margin around its lines

TEST(PackFontTest, TextsAtTheBottomOfTheScreenAreWhole) {
  const std::string file = packFolder() + "/assets/fonts/vcr.ttf";
  display::Font::clearRegistry();
  ASSERT_TRUE(display::Font::registerFont("VCR OSD Mono", file)) << file;
  struct Case {
    const char* where;
    double y;
    std::string text;
  };
  const Case cases[] = {
      {"main menu version line", kScreenHeight - 18, "Vs Pello - Vesto Engine 1.4.2"},
      {"replay browser notice", kScreenHeight - 34, "Replay Loader (ESCAPE TO GO BACK)\nNOTICE!!!! gjpqy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto field = rt::make<display::TextField>();
    field->setMultiline(true);
    field->setDefaultTextFormat(display::TextFormat(std::string("VCR OSD Mono"), 16));
    field->setText(c.text);
    EXPECT_LE(c.y + kGutter + field->textHeight(), kScreenHeight);
    // Lines as tall as the glyphs: not more than the size plus a pixel.
    EXPECT_LE(field->getLineMetrics(0).height, 17);
    EXPECT_GE(field->getLineMetrics(0).height, 15) << "glyphs keep their own height";
  }
  display::Font::clearRegistry();
}

}  // namespace
}  // namespace assetpack_test
