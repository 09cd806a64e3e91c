// The engine's own library images: the default logo (drawn by the engine's
// logo function, so every picture of the logo is the same drawing) and the
// button strip.
#include "brindlekit/system/BkAssets.h"
#include "display/Shape.h"
#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/PngWriter.h"

namespace assetpack {

namespace {

rt::Ref<display::BitmapData> defaultLogo() {
  // Drawn at 3x through the engine's vector logo and averaged down to 32 px.
  auto shape = rt::make<display::Shape>();
  brindlekit::BkAssets::drawLogo(*shape->graphics());
  auto big = rt::make<display::BitmapData>(96, 96, true, 0u);
  big->draw(*shape, display::Matrix(0.96, 0, 0, 0.96, 0, 0));
  auto out = rt::make<display::BitmapData>(32, 32, true, 0u);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
          uint32_t p = big->getPixel32(x * 3 + sx, y * 3 + sy);
          uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      if (a > 0) out->setPixel32(x, y, ((a / 9) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a));
    }
  }
  return out;
}

// Three 80 x 20 faces (normal, highlight, pressed) with a 1-px black outline
// and clear corners.
rt::Ref<display::BitmapData> buttonStrip() {
  auto bitmap = rt::make<display::BitmapData>(80, 60, true, 0u);
  const uint32_t faces[3] = {0xFFC0C0C0u, 0xFFD3D3D3u, 0xFFA1A1A1u};
  for (int f = 0; f < 3; ++f) {
    const int top = f * 20;
    bitmap->fillRect(display::Rectangle(0, top, 80, 20), 0xFF000000u);
    bitmap->fillRect(display::Rectangle(1, top + 1, 78, 18), faces[f]);
    if (f == 2) bitmap->fillRect(display::Rectangle(1, top + 1, 78, 1), 0xFF6A6A6Au);
    for (int corner = 0; corner < 4; ++corner) {
      bitmap->setPixel32(corner % 2 ? 79 : 0, top + (corner / 2 ? 19 : 0), 0);
    }
  }
  return bitmap;
}

PackJob engineImage(const std::string& path, std::function<rt::Ref<display::BitmapData>()> draw) {
  PackJob job;
  job.kind = PackKind::Images;
  job.name = path;
  job.entries.push_back(entry("default", path, "IMAGE"));
  job.build = [path, draw](PackOutput& out) { out.write(path, encodePng(*draw())); };
  return job;
}

}  // namespace

std::vector<PackJob> engineJobs() {
  return {engineImage(brindlekit::BkAssets::DEFAULT_LOGO, defaultLogo),
          engineImage("brindlekit/images/ui/button.png", buttonStrip)};
}

}  // namespace assetpack
