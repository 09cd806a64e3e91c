// The UI toolkit's widgets in their states, drawn with the built-in art, against
// a stored golden image: a text button in its three states and toggled, a
// check box and a radio unchecked and checked, a stepper and the list's arrow
// buttons. The picture is composed on the CPU from the frames each widget
// shows, so it checks the art, the nine-slice frames and the state logic
// together. Set BEATWICK_UPDATE_GOLDEN=1 to rewrite the golden image.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIImages.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/text/BkText.h"
#include "display/geom/Matrix.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace assetpack_test {
namespace {

using namespace brindlekit;

class UIWidgetGoldenTest : public brindlekit::test::CoreTest {
 protected:
  // Paints a sprite's shown frame (and a group's members, a button's label) into the canvas.
  void paint(display::BitmapData& canvas, BkSprite& sprite) {
    if (!sprite.visible) return;
    if (auto* group = dynamic_cast<BkSpriteGroup*>(&sprite)) {
      if (group->group && group->group->members) {
        for (const rt::Ref<BkBasic>& member : *group->group->members) {
          if (auto* child = static_cast<BkSprite*>(member.get())) paint(canvas, *child);
        }
      }
      return;
    }
    // A text's pixels are made when it is drawn; here, as a stamp does, by
    // asking for its frame.
    if (auto* text = dynamic_cast<BkText*>(&sprite)) text->drawFrame();
    if (sprite._frame) {
      rt::Ref<display::BitmapData> frame = sprite._frame->paint();
      display::Matrix at;
      at.translate(std::floor(sprite.x - sprite.offset->x()), std::floor(sprite.y - sprite.offset->y()));
      canvas.draw(*frame, at);
    }
    if (auto* button = dynamic_cast<BkTypedButton*>(&sprite); button && button->_spriteLabel) {
      paint(canvas, *button->_spriteLabel);
    }
  }
};

TEST_F(UIWidgetGoldenTest, WidgetStatesWithTheBuiltInArt) {
  constexpr int kWidth = 400;
  constexpr int kHeight = 260;
  auto canvas = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF203040);
  std::vector<rt::Ref<BkSprite>> shown;

  const int32_t states[] = {BkTypedButton::NORMAL, BkTypedButton::HIGHLIGHT, BkTypedButton::PRESSED};
  for (int i = 0; i < 4; ++i) {
    auto button = rt::make<BkUIButton>(8, 8 + i * 24, std::string(i < 3 ? "Play" : "Toggled"));
    if (i == 3) {
      button->loadGraphicSlice9(nullptr, 80, 20, nullptr, 0, -1, true);
      button->set_toggled(true);
    }
    button->set_status(states[std::min(i, 2)]);
    button->updateStatusAnimation();
    shown.push_back(button);
  }
  for (int i = 0; i < 2; ++i) {
    auto box = rt::make<BkUICheckBox>(110, 8 + i * 24, nullptr, nullptr, std::string("Ghost tapping"));
    box->set_checked(i == 1);
    box->update(0);
    shown.push_back(box);
  }
  auto radios = rt::make<BkUIRadioGroup>(110, 60, std::vector<std::string>{"easy", "hard"},
                                         std::vector<std::string>{"Easy", "Hard"});
  radios->set_selectedIndex(1);
  radios->update(0);
  shown.push_back(radios);
  auto stepper = rt::make<BkUINumericStepper>(110, 120, 0.1, 1.5, 0, 5, 1);
  shown.push_back(stepper);
  // Every built-in image, side by side in rows.
  double imageX = 8;
  double imageY = 150;
  for (const std::string& id : BkUIImages::ids()) {
    auto image = rt::make<BkSprite>(imageX, imageY, id);
    if (imageX + image->get_width() > kWidth - 8) {
      imageX = 8;
      imageY += 112;
      image->setPosition(imageX, imageY);
    }
    imageX += image->get_width() + 6;
    shown.push_back(image);
  }
  for (auto& sprite : shown) paint(*canvas, *sprite);

  std::vector<uint32_t> pixels(canvas->pixels(), canvas->pixels() + kWidth * kHeight);
  expectMatchesGoldenImage(pixels, *canvas, goldenImagePath("ui_widget_states.png"));
  for (auto& sprite : shown) sprite->destroy();
}

TEST_F(UIWidgetGoldenTest, BuiltInImagesHaveTheirSizesAndFrames) {
  struct Case {
    std::string id;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {BkUIAssets::IMG_BUTTON, 18, 54},        {BkUIAssets::IMG_BUTTON_TOGGLE, 18, 108},
      {BkUIAssets::IMG_BUTTON_THIN, 18, 54},   {BkUIAssets::IMG_BUTTON_ARROW_UP, 18, 54},
      {BkUIAssets::IMG_BUTTON_ARROW_DOWN, 18, 54}, {BkUIAssets::IMG_BUTTON_ARROW_LEFT, 18, 54},
      {BkUIAssets::IMG_BUTTON_ARROW_RIGHT, 18, 54}, {BkUIAssets::IMG_CHECK_MARK, 16, 16},
      {BkUIAssets::IMG_CHECK_BOX, 16, 16},     {BkUIAssets::IMG_CHROME, 18, 18},
      {BkUIAssets::IMG_CHROME_LIGHT, 18, 18},  {BkUIAssets::IMG_CHROME_FLAT, 12, 12},
      {BkUIAssets::IMG_CHROME_INSET, 12, 12},  {BkUIAssets::IMG_RADIO, 11, 11},
      {BkUIAssets::IMG_RADIO_DOT, 11, 11},     {BkUIAssets::IMG_TAB, 18, 18},
      {BkUIAssets::IMG_TAB_BACK, 18, 18},      {BkUIAssets::IMG_BOX, 16, 16},
      {BkUIAssets::IMG_DROPDOWN, 10, 6},       {BkUIAssets::IMG_PLUS, 6, 6},
      {BkUIAssets::IMG_MINUS, 6, 6},           {BkUIAssets::IMG_HILIGHT, 5, 5},
      {BkUIAssets::IMG_INVIS, 5, 5},           {BkUIAssets::IMG_SWATCH, 16, 16},
      {BkUIAssets::IMG_TOOLTIP_ARROW, 60, 15}, {BkUIAssets::IMG_FINGER_SMALL, 16, 16},
      {BkUIAssets::IMG_FINGER_BIG, 32, 32},
  };
  EXPECT_EQ(cases.size(), BkUIImages::ids().size());
  for (const Case& c : cases) {
    rt::Ref<display::BitmapData> image = BkUIImages::load(c.id);
    ASSERT_TRUE(image) << c.id;
    EXPECT_EQ(image->width(), c.width) << c.id;
    EXPECT_EQ(image->height(), c.height) << c.id;
  }
  // The three button frames differ (up, over, down), and the clear image is clear.
  rt::Ref<display::BitmapData> button = BkUIImages::load(BkUIAssets::IMG_BUTTON);
  EXPECT_NE(button->getPixel32(9, 9), button->getPixel32(9, 27));
  EXPECT_NE(button->getPixel32(9, 27), button->getPixel32(9, 45));
  EXPECT_EQ(BkUIImages::load(BkUIAssets::IMG_INVIS)->getPixel32(2, 2) >> 24, 0u);
  EXPECT_EQ(BkUIAssets::sliceOf(BkUIAssets::SLICE9_BUTTON_THIN), (std::vector<int32_t>{2, 2, 15, 15}));
  EXPECT_FALSE(BkUIImages::load("brindlekit/brindlekit-ui/img/nothing.png"));
}

}  // namespace
}  // namespace assetpack_test
