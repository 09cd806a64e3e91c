#pragma once
// Makes PNG test data in memory: a picture of one colour, encoded with
// libpng, so no image file has to be shipped with the tests.
#include <png.h>

#include <cstdint>
#include <vector>

namespace hosttest {

inline std::vector<uint8_t> makePng(int width, int height, uint32_t rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = rgba >> 24;
    pixels[i + 1] = (rgba >> 16) & 0xFF;
    pixels[i + 2] = (rgba >> 8) & 0xFF;
    pixels[i + 3] = rgba & 0xFF;
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

}  // namespace hosttest
