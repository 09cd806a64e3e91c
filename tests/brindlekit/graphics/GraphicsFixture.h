#pragma once
// Shared set-up of the graphics tests: a fresh registry and graphic cache, tile
// rendering, and an asset loader serving bitmaps the test registers by id.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace brindlekit::testing {

inline uint32_t pattern(int x, int y) { return 0xFF000000u | (uint32_t(x & 0xFF) << 8) | uint32_t(y & 0xFF); }

// A bitmap whose every pixel is different: opaque, x in green, y in blue.
inline rt::Ref<display::BitmapData> patternBitmap(int width, int height) {
  auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap->setPixel32(x, y, pattern(x, y));
  }
  return bitmap;
}


class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::renderTile = true;
    BkG::renderBlit = false;
    BkGraphic::defaultPersist = false;
    BkAssets::bitmapLoader = [this](const std::string& id) -> rt::Ref<display::BitmapData> {
      auto found = assets.find(id);
      ++loads[id];
      return found == assets.end() ? nullptr : found->second->clone();
    };
  }

  void TearDown() override {
    BkAssets::bitmapLoader = nullptr;
    if (BkG::bitmap) BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  BitmapFrontEnd& cache() { return *BkG::bitmap; }

  std::map<std::string, rt::Ref<display::BitmapData>> assets;
  std::map<std::string, int> loads;
};

}  // namespace brindlekit::testing
