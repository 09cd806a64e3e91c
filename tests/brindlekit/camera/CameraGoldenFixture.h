#pragma once
// The engine's golden-image tests through the cameras: the camera tests'
// registry on a Width x Height golden window, with a game of GameWidth x
// GameHeight (the window's size unless given).
#include "CameraFixture.h"
#include "GoldenWindow.h"

namespace brindlekit::camera_test {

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
