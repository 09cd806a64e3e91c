#pragma once
// The pack's golden screenshots: a shot is compared with the stored image
// (no more than 0.5% of the pixels off by more than 8), or, with
// BEATWICK_UPDATE_GOLDEN set, written as the new golden image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brindlekit/camera/GoldenWindow.h"
#include "display/BitmapData.h"
#include "host/Image.h"
#include "runtime/File.h"
#include "tests/runtime/TestFolders.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack_test {

inline std::filesystem::path goldenImagePath(const std::string& name) {
  return testsupport::sourceTree() / "tests/assetpack/golden" / name;
}

inline rt::Ref<display::BitmapData> bitmapOf(const host::Image& image) {
  auto bitmap = rt::make<display::BitmapData>(image.width(), image.height(), true, 0u);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) bitmap->setPixel32(x, y, image.argbAt(x, y));
  }
  return bitmap;
}

// `pixels` are the shot as read back from GL, `shot` the same as a bitmap.
inline void expectMatchesGoldenImage(const std::vector<uint32_t>& pixels, const display::BitmapData& shot,
                                     const std::filesystem::path& path) {
  const int width = shot.width();
  const int height = shot.height();
  if (std::getenv("BEATWICK_UPDATE_GOLDEN")) {
    rt::File::saveContent(path.string(), [&] {
      auto png = assetpack::encodePng(shot);
      return std::string(png.begin(), png.end());
    }());
    GTEST_SKIP() << "golden image written to " << path;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  auto bytes = rt::File::getContent(path.string());
  auto golden = host::Image::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), path.string());
  ASSERT_EQ(golden->width(), width);
  ASSERT_EQ(golden->height(), height);
  const int outliers = brindlekit::camera_test::outlierCount(pixels, *bitmapOf(*golden), width, height, 8);
  EXPECT_LE(outliers, width * height / 200) << "more than 0.5% of the pixels differ from the golden image";
}

}  // namespace assetpack_test
