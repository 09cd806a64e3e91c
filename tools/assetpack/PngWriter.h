#pragma once
// Encodes a bitmap as PNG through libpng: RGBA, or RGB when every pixel is
// opaque. No time or text chunks, so the same pixels give the same bytes.
#include <cstdint>
#include <vector>

namespace display {
class BitmapData;
}

namespace assetpack {

std::vector<uint8_t> encodePng(const display::BitmapData& bitmap);
// Grey, no alpha (gradients that are read as a single channel).
std::vector<uint8_t> encodeGreyPng(const display::BitmapData& bitmap);

}  // namespace assetpack
