// Screens whose layout depends on the pack's art, started on the pack and
// drawn by the real GL renderer (Mesa's software renderer under Xvfb), against
// stored golden screenshots: the story menu, the options rows, the game-over
// screen and the game in a window that is not 16:9. Each test also checks the
// layout itself, independently of the golden image. Set
// BEATWICK_UPDATE_GOLDEN=1 to rewrite the images after a deliberate change
// (then look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "brindlekit/BkG.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/StageHost.h"
#include "display/text/Font.h"
#include "display/text/TextField.h"
#include "source/menus/Alphabet.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/MenuCharacter.h"
#include "source/menus/StoryMenuState.h"
#include "source/options/OptionsMenu.h"
#include "source/play/GameOverSubstate.h"
#include "source/play/PlayScreens.h"
#include "tests/source/menus/MenuTestSupport.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;
using brindlekit::BkG;
using brindlekit::BkKey;
using brindlekit::camera_test::GoldenWindow;
using brindlekit::camera_test::GoldenWindowSuite;
using brindlekit::camera_test::SystemAllocations;

// The stage as the window shows it, read back (straight ARGB, top row first).
std::vector<uint32_t> shoot(display::Stage& stage, int width, int height, uint32_t background) {
  SystemAllocations systemAllocations;
  GoldenWindow::renderer->render(stage, width, height, background);
  return GoldenWindow::renderer->readPixels(width, height);
}

rt::Ref<display::BitmapData> bitmapOf(const std::vector<uint32_t>& pixels, int width, int height) {
  auto shot = rt::make<display::BitmapData>(width, height, false, 0xFF000000u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) shot->setPixel32(x, y, 0xFF000000u | pixels[y * width + x]);
  }
  return shot;
}

void expectGolden(const std::vector<uint32_t>& pixels, int width, int height, const std::string& name) {
  assetpack_test::expectMatchesGoldenImage(pixels, *bitmapOf(pixels, width, height),
                                           assetpack_test::goldenImagePath(name));
}

// The menus on the pack: every library they read, registered after the menu
// set-up's own small one.
template <int Width, int Height>
class PackMenuGoldenTest : public GoldenWindowSuite<MenuTest, Width, Height> {
 protected:
  void SetUp() override {
    GoldenWindowSuite<MenuTest, Width, Height>::SetUp();
    if (this->IsSkipped()) return;
    if (!fs::is_directory(packFolder() + "/manifest")) GTEST_SKIP() << "no asset pack at " << packFolder();
    this->beforeCreate = [] {
      // The menu set-up's stand-in letter sheet makes way for the pack's.
      BkG::bitmap->removeByKey(std::string("assets/images/alphabet.png"));
      registerPack(false);
    };
  }
  void TearDown() override {
    if (!GoldenWindow::available()) return;
    MenuTest::TearDown();
  }
  std::vector<uint32_t> shot() {
    this->game->draw();
    return shoot(*this->stage, Width, Height, 0x000000);
  }
};

using MenuGoldenTest = PackMenuGoldenTest<1280, 720>;
using LetterboxGoldenTest = PackMenuGoldenTest<1000, 700>;

// Where a menu character's painted pixels land on the screen, in rows:
// its trimmed picture, placed by the sprite's position, draw offset and
// scale about its origin.
void paintedRows(const MenuCharacter& sprite, double& top, double& bottom) {
  const brindlekit::BkFrame& frame = *sprite.frame;
  const double scaleY = sprite.scale->y();
  const double originY = sprite.origin->y();
  const double frameTop = sprite.y - sprite.offset->y();
  auto screenRow = [&](double row) { return frameTop + originY + (row - originY) * scaleY; };
  top = screenRow(frame.offset->y());
  bottom = screenRow(frame.offset->y() + frame.frame->height);
}

TEST_F(MenuGoldenTest, StoryMenuCharactersStayInsideTheBand) {
  auto menu = rt::make<StoryMenuState>();
  start(menu);
  ASSERT_EQ(current(), menu.get());
  seconds(1.5);
  // The band runs from row 56 to row 456; the week title and the difficulty
  // below it must stay readable.
  ASSERT_EQ(menu->grpWeekCharacters->length, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    auto* character = menu->grpWeekCharacters->at(i);
    ASSERT_NE(character->frame, nullptr);
    double top = 0, bottom = 0;
    paintedRows(*character, top, bottom);
    EXPECT_GE(top, 56);
    EXPECT_LE(bottom, 456);
  }
  const auto pixels = shot();
  expectGolden(pixels, 1280, 720, "story_menu.png");
}

TEST_F(MenuGoldenTest, EveryOptionRowAndDescriptionFitsTheScreenWhenSelected) {
  // The description line in the game's own font, as the game registers it.
  struct PackFont {
    PackFont() { registered = display::Font::registerFont("VCR OSD Mono", packFolder() + "/assets/fonts/vcr.ttf"); }
    ~PackFont() { display::Font::clearRegistry(); }
    bool registered = false;
  } font;
  ASSERT_TRUE(font.registered);
  auto menu = rt::make<OptionsMenu>();
  start(menu);
  ASSERT_EQ(current(), menu.get());
  seconds(2.5);  // the description line has sprung into place
  const double oneRowHeight = OptionsMenu::versionShit->get_height();  // "Please select a category"
  for (int category = 0; category < 3; ++category) {
    tap(BkKey::ENTER);
    const int rows = menu->grpControls->length;
    for (int row = 0; row < rows; ++row) {
      seconds(0.4);  // the rows glide to their places
      const Alphabet& selected = *menu->grpControls->at(menu->curSelected);
      SCOPED_TRACE("category " + std::to_string(category) + ": " + selected.text);
      const double width = selected.get_width();  // from its letters
      EXPECT_GT(width, 25.0 * selected.listOAlphabets.size()) << "the row's letters are drawn";
      EXPECT_LE(selected.x + width, 1280) << "the row runs off the right edge";
      // The description line, wrapped as it needs, keeps its last row where a
      // one-row line sits 18 rows above the bottom (whose letters end inside
      // the screen, as the font's own test shows), and no row is wider than
      // the screen.
      const brindlekit::BkText& line = *OptionsMenu::versionShit;
      const double lineTop = line.y - line.offset->y();
      SCOPED_TRACE(line.text);
      EXPECT_GE(line.x, 0);
      EXPECT_LE(line.x + line.get_width(), 1280) << "the description runs off the right edge";
      EXPECT_LE(line.textField->textWidth(), line.get_width()) << "the description is wrapped to its width";
      EXPECT_DOUBLE_EQ(line.y, 720 - 18);
      EXPECT_DOUBLE_EQ(lineTop + line.get_height(), 720 - 18 + oneRowHeight) << "its last row stays in place";
      // Every row drawn lies inside the screen, above the description line.
      for (int k = 0; k < rows; ++k) {
        const Alphabet& shown = *menu->grpControls->at(k);
        if (!shown.visible) continue;
        EXPECT_GE(shown.x, 0) << shown.text;
        EXPECT_LE(shown.x + shown.get_width(), 1280) << shown.text << " at " << shown.targetY;
        EXPECT_GE(shown.y, 0) << shown.text;
        EXPECT_LE(shown.y + shown.get_height(), lineTop) << shown.text;
      }
      if (category == 0 && row == 6) expectGolden(shot(), 1280, 720, "options_gameplay_rows.png");
      tap(BkKey::DOWN);
    }
    tap(BkKey::ESCAPE);  // back to the categories, the one just left selected
    EXPECT_EQ(menu->curSelected, category);
    tap(BkKey::DOWN);
    seconds(0.2);
  }
}

TEST_F(LetterboxGoldenTest, BandsBesideTheGameAreBlackInAWindowThatIsNot16By9) {
  auto menu = rt::make<MainMenuState>();
  start(menu);
  ASSERT_EQ(current(), menu.get());
  seconds(1.5);
  std::vector<uint32_t> pixels;
  {
    // The window's own stage host: it gives the stage the window's size and
    // colour. Its renderer's driver allocations live as long as the process.
    SystemAllocations systemAllocations;
    display::StageHost host(**GoldenWindow::app, stage);
    ASSERT_EQ(stage->stageWidth(), 1000);
    step();
    game->draw();
    host.onRender();
    pixels = GoldenWindow::renderer->readPixels(1000, 700);
  }
  expectGolden(pixels, 1000, 700, "letterbox_1000x700.png");
  // 1280 x 720 in 1000 x 700: the game is 562 rows tall, 69 rows of band above and below.
  for (int x : {100, 500, 999}) {  // the mouse cursor sits at the top left
    EXPECT_EQ(pixels[10 * 1000 + x] & 0xFFFFFF, 0x000000u) << "top band at " << x;
    EXPECT_EQ(pixels[690 * 1000 + x] & 0xFFFFFF, 0x000000u) << "bottom band at " << x;
  }
  EXPECT_NE(pixels[350 * 1000 + 20] & 0xFFFFFF, 0x000000u) << "the menu's background in the middle";
}

class GameOverGoldenTest : public GoldenWindowSuite<PlayTest, 1280, 720> {
 protected:
  void SetUp() override {
    GoldenWindowSuite::SetUp();
    if (IsSkipped()) return;
    container = rt::make<display::Sprite>();
    BkG::cameras->container = container;
    PlayScreens::gameOver = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<GameOverSubstate>(x, y);
    };
  }
  void TearDown() override {
    if (!GoldenWindow::available()) return;
    PlayTest::TearDown();
  }
  rt::Ref<display::Sprite> container;
};

TEST_F(GameOverGoldenTest, TheDeadPlayerIsWholeAndInView) {
  start(makeChart("Wobbet", 150, {{{4000, 0}}}));
  runTo(300);
  play->health = 0;
  step();
  auto screen = rt::dynamicCast<GameOverSubstate>(play->subState);
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 600 && screen->zov->currentAnimName() && *screen->zov->currentAnimName() == "firstDeath"; ++i) {
    step();
  }
  for (int i = 0; i < 240; ++i) step();  // the camera glides onto the body
  game->draw();
  const std::vector<uint32_t> pixels = GoldenWindow::drawAlone(container, 1280, 720, 0x000000);
  BkG::cameras->container = nullptr;
  // The body on the screen: its painted pixels inside the view on every side.
  int left = 1280, right = -1, top = 720, bottom = -1;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      if ((pixels[y * 1280 + x] & 0xFFFFFF) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "something is drawn";
  EXPECT_GT(left, 0);
  EXPECT_LT(right, 1279);
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, 719);
  expectGolden(pixels, 1280, 720, "game_over_loop.png");
}

}  // namespace
}  // namespace beatwick::test
