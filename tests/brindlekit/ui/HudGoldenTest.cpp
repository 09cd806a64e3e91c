// Texts in each border style, a half-full bar and a button in each state drawn
// through the engine's cameras on real GL (Mesa's software renderer under Xvfb),
// against a golden image drawn by the CPU renderer from the pictures the sprites
// composed: each text's own bitmap at its position, the bar's empty picture with
// the left half of its filled picture over it, and each button's state frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "brindlekit/camera/CameraGoldenFixture.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/ui/BkBar.h"
#include "brindlekit/ui/BkButton.h"
#include "display/Bitmap.h"
#include "display/Stage.h"

namespace brindlekit::camera_test {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 192;
constexpr uint32_t kBackground = 0x203040;

class HudGoldenTest : public CameraGoldenFixture<kWidth, kHeight> {};

TEST_F(HudGoldenTest, TextsInEachBorderStyleABarAndAButtonInEachState) {
  auto container = rt::make<display::Sprite>();
  BkG::cameras->container = container;
  auto view = rt::make<BkCamera>(0, 0, kWidth, kHeight, 1);
  BkG::cameras->reset(view);
  BkG::cameras->set_bgColor(0xFF000000u | kBackground);

  std::vector<rt::Ref<BkText>> texts;
  const BkTextBorderStyle styles[] = {BkTextBorderStyle::NONE, BkTextBorderStyle::SHADOW, BkTextBorderStyle::OUTLINE,
                                      BkTextBorderStyle::OUTLINE_FAST};
  for (int i = 0; i < 4; ++i) {
    auto text = rt::make<BkText>(4, 4 + i * 22, 180, std::string("Score 1234"), 14);
    text->setFormat(std::string("DejaVu Sans"), 14, 0xFFFFFF00, std::nullopt, styles[i], 0xFF000000);
    text->set_borderSize(2);
    texts.push_back(text);
  }
  auto bar = rt::make<BkBar>(10, 100, BkBarFillDirection::LEFT_TO_RIGHT, 120, 12, nullptr, "", 0, 2);
  bar->createFilledBar(0xFFFF0000, 0xFF66FF33, true, 0xFF000000);
  bar->set_value(1);
  const int32_t states[] = {BkTypedButton::NORMAL, BkTypedButton::HIGHLIGHT, BkTypedButton::PRESSED};
  std::vector<rt::Ref<BkButton>> buttons;
  for (int i = 0; i < 3; ++i) {
    auto button = rt::make<BkButton>(10, 122 + i * 22);
    button->set_status(states[i]);
    button->updateStatusAnimation();  // as the next update would
    buttons.push_back(button);
  }

  BkG::cameras->update(0);
  BkG::cameras->lock();
  for (auto& text : texts) text->draw();
  bar->draw();
  for (auto& button : buttons) button->draw();
  BkG::cameras->render();
  BkG::cameras->unlock();

  const std::vector<uint32_t> gl = GoldenWindow::drawAlone(container, kWidth, kHeight, kBackground);

  auto golden = rt::make<display::Stage>(kWidth, kHeight);
  auto place = [&golden](const rt::Ref<display::BitmapData>& bitmap, double x, double y) {
    auto shown = rt::make<display::Bitmap>(bitmap);
    shown->setX(x);
    shown->setY(y);
    golden->addChild(shown);
  };
  for (auto& text : texts) place(text->graphic->bitmap, text->x, text->y);
  place(bar->graphic->bitmap, bar->x, bar->y);
  auto filled = bar->frontFrames->parent->bitmap;
  auto half = rt::make<display::BitmapData>(60, 12, true, 0u);
  half->copyPixels(*filled, display::Rectangle(0, 0, 60, 12), display::Point(0, 0));
  place(half, bar->x, bar->y);
  std::vector<rt::Ref<display::BitmapData>> stateFrames;
  for (int i = 0; i < 3; ++i) {
    const BkRect& region = *buttons[i]->frames->frames[static_cast<size_t>(states[i])]->frame;
    auto frame = rt::make<display::BitmapData>(static_cast<int>(region.width), static_cast<int>(region.height), true, 0u);
    frame->copyPixels(*buttons[i]->graphic->bitmap, display::Rectangle(region.x, region.y, region.width, region.height),
                      display::Point(0, 0));
    place(frame, buttons[i]->x, buttons[i]->y);
    stateFrames.push_back(frame);
  }
  auto expected = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF000000u | kBackground);
  expected->draw(*golden);

  const int outliers = outlierCount(gl, *expected, kWidth, kHeight);
  EXPECT_LE(outliers, 20);

  // Independent of the reference: the bar's border, the filled and empty halves.
  EXPECT_EQ(gl[100 * kWidth + 10] & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(gl[106 * kWidth + 30] & 0xFFFFFF, 0x66FF33u);
  EXPECT_EQ(gl[106 * kWidth + 100] & 0xFFFFFF, 0xFF0000u);
  // Each border style leaves a different picture; a border adds black pixels.
  auto blackPixels = [](const display::BitmapData& b) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) n += b.getPixel32(x, y) == 0xFF000000u;
    }
    return n;
  };
  EXPECT_EQ(blackPixels(*texts[0]->graphic->bitmap), 0);
  for (int i = 1; i < 4; ++i) EXPECT_GT(blackPixels(*texts[i]->graphic->bitmap), 20) << i;

  // The three states show three different pictures.
  auto row = [&gl](int y) { return std::vector<uint32_t>(gl.begin() + y * kWidth + 10, gl.begin() + y * kWidth + 90); };
  EXPECT_NE(row(122 + 10), row(144 + 10));
  EXPECT_NE(row(144 + 10), row(166 + 10));
  EXPECT_NE(row(122 + 10), row(166 + 10));

  for (auto& text : texts) text->destroy();
  for (auto& button : buttons) button->destroy();
  bar->destroy();
  BkG::cameras->container = nullptr;
}

}  // namespace
}  // namespace brindlekit::camera_test
