// The cut-scene at the end of the garden week: a dusk over a hill with a
// peak lit from behind, a sun sinking and the sky turning, 6 seconds of
// 1280 × 720 at 24 pictures a second. The job writes the frame-count file
// beside the video from the number of pictures it encoded.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/VideoWriter.h"

namespace assetpack {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 24;
constexpr int kFrames = 6 * kFps;

uint32_t mix(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [&](int shift) {
    const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(x + (y - x) * t)) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Picture i, painted pixel by pixel (vector drawing at this size and count
// would dominate the pack's build time).
rt::Ref<display::BitmapData> dusk(int i) {
  const double t = static_cast<double>(i) / (kFrames - 1);
  auto picture = rt::make<display::BitmapData>(kWidth, kHeight, false, 0xFF000000u);
  uint32_t* pixels = picture->mutablePixels();
  const uint32_t skyTop = mix(0xFF3A6EA5u, 0xFF1B1035u, t);
  const uint32_t skyLow = mix(0xFFF4B860u, 0xFFB0405Au, t);
  const double sunX = 300 + 700 * t, sunY = 200 + 330 * t, sunR = 70;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t sky = mix(skyTop, skyLow, static_cast<double>(y) / kHeight);
    for (int x = 0; x < kWidth; ++x) {
      uint32_t colour = sky;
      const double dx = x - sunX, dy = y - sunY;
      if (dx * dx + dy * dy < sunR * sunR) colour = mix(0xFFFFF1C0u, 0xFFFF7A40u, t);
      // The peak, and the hill in front of it rolling slowly.
      const double peak = 520 - std::max(0.0, 260 - std::abs(x - 820.0) * 0.9);
      if (y > peak) colour = mix(0xFF2E2440u, 0xFF120C1Eu, t);
      const double hill = 600 + 40 * std::sin(x / 160.0 + t * 3.0);
      if (y > hill) colour = mix(0xFF2F5A2Au, 0xFF0E1C10u, t);
      pixels[y * kWidth + x] = colour;
    }
  }
  picture->markDirty();
  return picture;
}

}  // namespace

std::vector<PackJob> cutsceneVideoJobs() {
  PackJob job;
  job.kind = PackKind::Images;
  const std::string video = "assets/videos/varno/varno.webm";
  const std::string count = "assets/videos/varno/varno.txt";
  job.name = video;
  job.entries.push_back(entry("default", video, "BINARY"));
  job.entries.push_back(entry("default", count, "TEXT"));
  job.build = [video, count](PackOutput& out) {
    out.write(video, encodeWebm(kWidth, kHeight, kFps, kFrames, dusk));
    out.write(count, std::to_string(kFrames) + "\n");
  };
  return {job};
}

}  // namespace assetpack
