#include "host/Image.h"

#include <png.h>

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

rt::Ref<Image> Image::decodePng(const std::vector<uint8_t>& data, const std::string& origin) {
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
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
    const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
    png_image_free(&image);
    throw rt::Error("Cannot decode image " + origin + ": its size " + size + " is beyond the " +
                    std::to_string(kMaxSide) + " pixels per side and " + std::to_string(kMaxPixels) +
                    " pixels in all an image may have");
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::string reason = image.message;
    png_image_free(&image);
    throw rt::Error("Cannot decode image " + origin + ": " + reason);
  }
  return rt::make<Image>(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
}

}  // namespace host
