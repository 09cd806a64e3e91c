#pragma once
// Makes PNG test data in memory, encoded with libpng, so no image file has to
// be shipped with the tests: a picture of one colour, or one whose every
// pixel differs (translucent and clear ones included) in any of libpng's
// simplified formats.
#include <png.h>

#include <cstdint>
#include <vector>

namespace hosttest {

// Encodes samples laid out as `format` says, row by row.
inline std::vector<uint8_t> encodePng(int width, int height, png_uint_32 format, const std::vector<uint8_t>& samples) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr);
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> makePng(int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = rgba >> 24;
    pixels[i + 1] = (rgba >> 16) & 0xFF;
    pixels[i + 2] = (rgba >> 8) & 0xFF;
    pixels[i + 3] = rgba & 0xFF;
  }
  return encodePng(width, height, PNG_FORMAT_RGBA, pixels);
}

// Every sample a different value: the colour types and alphas decoders meet.
inline std::vector<uint8_t> makePatternPng(int width, int height, png_uint_32 format = PNG_FORMAT_RGBA) {
  std::vector<uint8_t> samples(static_cast<size_t>(width) * height * PNG_IMAGE_PIXEL_SIZE(format));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>((i * 37 + i / 7) & 0xFF);
  return encodePng(width, height, format, samples);
}

}  // namespace hosttest
