#pragma once
// Small cut-scene files made for the video tests: a WebM clip whose picture i
// is one flat grey (level 10 + 20 i, so every picture tells which it is) and
// an Ogg sound track of a given length.
#include <cmath>
#include <string>
#include <vector>

#include "host/TempDir.h"
#include "tools/assetpack/OggWriter.h"
#include "tools/assetpack/VideoWriter.h"

namespace beatwick::test {

constexpr int kClipWidth = 32;
constexpr int kClipHeight = 18;
constexpr int kClipFps = 12;
constexpr int kClipFrames = 12;

inline int clipLevel(int picture) { return 10 + 20 * picture; }

inline std::vector<uint8_t> clipBytes(int frames = kClipFrames) {
  return assetpack::encodeWebm(kClipWidth, kClipHeight, kClipFps, frames, [](int i) {
    const auto level = static_cast<uint32_t>(clipLevel(i));
    return rt::make<display::BitmapData>(kClipWidth, kClipHeight, false, 0xFF000000u | level << 16 | level << 8 | level);
  });
}

// A quiet tone of `seconds`.
inline std::vector<uint8_t> soundTrackBytes(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * assetpack::kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * static_cast<float>(std::sin(i * 0.05));
  return assetpack::encodeOgg(samples, 1, 7);
}

}  // namespace beatwick::test
