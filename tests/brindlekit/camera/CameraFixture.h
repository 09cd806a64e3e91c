#pragma once
// Shared set-up of the camera tests: a fresh registry with a 1280 x 720 game
// in tile mode at 120 steps per second, graphics served from test bitmaps,
// and helpers to read what a camera recorded on its canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSignal1.h"
#include "display/BitmapData.h"
#include "display/Graphics.h"
#include "display/GraphicsCommand.h"

namespace brindlekit::camera_test {

class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::width = 1280;
    BkG::height = 720;
    BkG::initialZoom = 1;
    BkG::updateFramerate = 120;
    BkG::renderTile = true;
    BkG::renderBlit = false;
    BkCamera::defaultZoom = 1;
    BkGraphic::defaultPersist = false;
  }

  void TearDown() override {
    // Listeners of a test point into its stack: none may hear the clean-up.
    if (BkG::cameras) {
      for (auto* signal : {&BkG::cameras->cameraAdded, &BkG::cameras->cameraRemoved, &BkG::cameras->cameraResized}) {
        (*signal)->removeAll();
      }
      BkG::cameras->reset();
    }
    if (BkG::camera) BkG::camera->destroy();
    BkG::camera = nullptr;
    for (auto& graphic : graphics_) graphic->destroy();
    graphics_.clear();
    if (BkG::bitmap) BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  // A new camera of the game size, zoom 1, not in the front end.
  rt::Ref<BkCamera> camera(int32_t width = 0, int32_t height = 0, double zoom = 0) {
    return rt::make<BkCamera>(0, 0, width, height, zoom);
  }

  // An opaque graphic of one colour (kept alive for the test).
  rt::Ref<BkGraphic> graphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFFu) {
    auto bitmap = rt::make<display::BitmapData>(width, height, true, color);
    auto g = BkGraphic::fromBitmapData(bitmap, true, std::nullopt, false);
    graphics_.push_back(g);
    return g;
  }

  // The frame showing the whole graphic.
  static rt::Ref<BkFrame> wholeFrame(const rt::Ref<BkGraphic>& g) { return g->get_imageFrame()->get_frame(); }

  static std::vector<display::GraphicsCommand::Kind> kinds(const BkCamera& cam) {
    std::vector<display::GraphicsCommand::Kind> out;
    for (const auto& command : cam.canvas->graphics()->commands()) out.push_back(command.kind);
    return out;
  }

 private:
  std::vector<rt::Ref<BkGraphic>> graphics_;
};

}  // namespace brindlekit::camera_test
