#pragma once
// The engine's golden-image tests through the cameras: the camera tests'
// registry on a Width x Height golden window, with a game of GameWidth x
// GameHeight (the window's size unless given).
#include "CameraFixture.h"
#include "GoldenWindow.h"

namespace brindlekit::camera_test {

// A 16 × 16 bitmap of four 8 × 8 quadrants: red, green above blue, white.
inline rt::Ref<display::BitmapData> quadrants() {
  auto bmp = rt::make<display::BitmapData>(16, 16, true, 0u);
  bmp->fillRect(display::Rectangle(0, 0, 8, 8), 0xFFFF0000u);
  bmp->fillRect(display::Rectangle(8, 0, 8, 8), 0xFF00FF00u);
  bmp->fillRect(display::Rectangle(0, 8, 8, 8), 0xFF0000FFu);
  bmp->fillRect(display::Rectangle(8, 8, 8, 8), 0xFFFFFFFFu);
  return bmp;
}

template <int Width, int Height, int GameWidth = Width, int GameHeight = Height>
class CameraGoldenFixture : public GoldenWindowSuite<CameraFixture, Width, Height> {
 protected:
  void SetUp() override {
    GoldenWindowSuite<CameraFixture, Width, Height>::SetUp();
    if (this->IsSkipped()) return;
    BkG::width = GameWidth;
    BkG::height = GameHeight;
  }
};

}  // namespace brindlekit::camera_test
