/*
 * Packs bitmap pixels into tight rows of bytes and has libpng encode them into a vector in memory.
 * The two public encoders differ in how they choose channels; both finish in encodeRows, which
 * owns the libpng structures and turns its errors into exceptions.
 */
#include "tools/assetpack/PngWriter.h"

#include <png.h>

#include <stdexcept>

#include "display/BitmapData.h"

namespace assetpack {

namespace {

// Called by libpng for each piece of output; the io pointer is the vector that encodeRows
// registered with png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes are already in the vector, so there is nothing to flush.
void flushNothing(png_structp) {}

std::vector<uint8_t> encodeRows(int width, int height, int colorType, int channels,
                                 const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("libpng: cannot create a writer");
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, which then returns non-zero. It must
  // therefore come before the other calls that use the writer, and the branch frees the structures
  // before throwing.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    throw std::runtime_error("libpng: encoding failed");
  }
  png_set_write_fn(png, &out, appendBytes, flushNothing);
  // Level 6 with adaptive filters: small files at a speed the whole pack can afford.
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows have no padding, so the stride must match the width times channels the caller packed.
  const size_t stride = static_cast<size_t>(width) * channels;
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rows.data() + y * stride));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const display::BitmapData& bitmap) {
  const int width = bitmap.width(), height = bitmap.height();
  const uint32_t* pixels = bitmap.pixels();
  const size_t count = static_cast<size_t>(width) * height;
  bool opaque = true;
  // One pixel that is not fully opaque settles the question and stops the scan. Without pixel data
  // the image counts as opaque and the zeroed rows come out black.
  for (size_t i = 0; pixels && i < count && opaque; ++i) opaque = (pixels[i] >> 24) == 0xFF;
  const int channels = opaque ? 3 : 4;
  std::vector<uint8_t> rows(count * channels);
  for (size_t i = 0; pixels && i < count; ++i) {
    const uint32_t p = pixels[i];
    uint8_t* o = rows.data() + i * channels;
    // Splits 0xAARRGGBB into PNG's byte order: 0x80FFC070 becomes FF C0 70 80.
    o[0] = static_cast<uint8_t>(p >> 16);
    o[1] = static_cast<uint8_t>(p >> 8);
    o[2] = static_cast<uint8_t>(p);
    if (!opaque) o[3] = static_cast<uint8_t>(p >> 24);
  }
  return encodeRows(width, height, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, channels, rows);
}

std::vector<uint8_t> encodeGreyPng(const display::BitmapData& bitmap) {
  const int width = bitmap.width(), height = bitmap.height();
  const uint32_t* pixels = bitmap.pixels();
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<uint8_t> rows(count);
  // The green byte stands for the grey value, with no weighting: 0xFF204060 gives 0x40.
  for (size_t i = 0; pixels && i < count; ++i) rows[i] = static_cast<uint8_t>(pixels[i] >> 8);
  return encodeRows(width, height, PNG_COLOR_TYPE_GRAY, 1, rows);
}

}  // namespace assetpack
