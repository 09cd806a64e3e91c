#include "host/Image.h"

#include <png.h>

#include <bit>
#include <cstring>
#include <optional>

#include "host/PngChunks.h"
#include "runtime/Error.h"

namespace host {

Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
  if (rgba_.size() != static_cast<size_t>(width_) * height_ * 4) throw rt::Error("Image size does not match its pixels");
}

uint32_t Image::argbAt(int x, int y) const {
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

namespace {

// Reads the PNG in `data` into 8-bit pixels of `format`, stored in a vector
// of `Element`s (bytes for RGBA, words for ARGB words).
template <typename Element>
std::vector<Element> decodeInto(const std::vector<uint8_t>& data, const std::string& origin, uint32_t format,
                                int& width, int& height) {
  const std::optional<std::vector<uint8_t>> kept = PngChunks::keepDecodable(data, origin);
  const std::vector<uint8_t>& bytes = kept ? *kept : data;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    std::string reason = image.message;
    png_image_free(&image);
    throw rt::Error("Cannot decode image " + origin + ": " + reason);
  }
  // The header's size is checked before any pixel memory is taken: a few
  // damaged bytes can claim an image of gigabytes.
  if (image.width == 0 || image.height == 0 || image.width > Image::kMaxSide || image.height > Image::kMaxSide ||
      static_cast<uint64_t>(image.width) * image.height > Image::kMaxPixels) {
    const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
    png_image_free(&image);
    throw rt::Error("Cannot decode image " + origin + ": its size " + size + " is beyond the " +
                    std::to_string(Image::kMaxSide) + " pixels per side and " + std::to_string(Image::kMaxPixels) +
                    " pixels in all an image may have");
  }
  image.format = format;
  std::vector<Element> pixels(PNG_IMAGE_SIZE(image) / sizeof(Element));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::string reason = image.message;
    png_image_free(&image);
    throw rt::Error("Cannot decode image " + origin + ": " + reason);
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

}  // namespace

rt::Ref<Image> Image::decodePng(const std::vector<uint8_t>& data, const std::string& origin) {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = decodeInto<uint8_t>(data, origin, PNG_FORMAT_RGBA, width, height);
  return rt::make<Image>(width, height, std::move(pixels));
}

std::vector<uint32_t> Image::decodePngArgb(const std::vector<uint8_t>& data, const std::string& origin, int& width,
                                           int& height) {
  // Blue, green, red, alpha bytes are, read as a little-endian word, 0xAARRGGBB.
  static_assert(std::endian::native == std::endian::little, "ARGB words are read from BGRA bytes");
  return decodeInto<uint32_t>(data, origin, PNG_FORMAT_BGRA, width, height);
}

}  // namespace host
