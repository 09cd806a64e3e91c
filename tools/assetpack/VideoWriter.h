#pragma once
// A short WebM (VP8) clip through the FFmpeg libraries, written bit-exact so
// the same frames give the same bytes.
#include <cstdint>
#include <functional>
#include <vector>

#include "display/BitmapData.h"

namespace assetpack {

// `frame(i)` gives picture i (width x height) of `count` frames at `fps`.
std::vector<uint8_t> encodeWebm(int width, int height, int fps, int count,
                                const std::function<rt::Ref<display::BitmapData>(int)>& frame);

}  // namespace assetpack
