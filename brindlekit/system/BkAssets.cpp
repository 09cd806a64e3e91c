#include "brindlekit/system/BkAssets.h"

#include <array>
#include <vector>

#include "brindlekit/graphics/BkGraphic.h"
#include "display/BitmapData.h"
#include "display/Graphics.h"

namespace brindlekit {

std::string BkAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
std::string BkAssets::FONT_DEBUGGER = "Monsterrat";
std::function<rt::Ref<display::BitmapData>(const std::string&)> BkAssets::bitmapLoader;

namespace {

struct LogoPoint {
  double x, y;
};

struct LogoShape {
  uint32_t rgb;
  std::vector<LogoPoint> points;
};

// Centre diamond, then the four corner pieces: top left, top right, bottom
// left, bottom right. The gaps between them stay unpainted.
const std::array<LogoShape, 5>& logoShapes() {
  static const std::array<LogoShape, 5> shapes = {{
      {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
      {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
      {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
      {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
      {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
  }};
  return shapes;
}

// Even-odd test of a pixel centre against a closed polygon.
bool insidePolygon(const std::vector<LogoPoint>& points, double px, double py) {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const LogoPoint& a = points[i];
    const LogoPoint& b = points[j];
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

rt::Ref<display::BitmapData> BkAssets::getBitmapData(const std::string& id) {
  rt::Ref<display::BitmapData> bitmap = bitmapLoader ? bitmapLoader(id) : nullptr;
  // The default graphic of a sprite without one is part of the engine itself,
  // so it exists even when no asset library carries a file for it.
  if (!bitmap && id == DEFAULT_LOGO) bitmap = paintLogo();
  return bitmap;
}

rt::Ref<display::BitmapData> BkAssets::getBitmapFromClass(const BkBitmapClassRef& source) {
  if (!source || !source->create) return nullptr;
  return source->create(0, 0);
}

rt::Ref<display::BitmapData> BkAssets::resolveBitmapData(const BkGraphicAsset& graphic) {
  if (graphic.bitmap) return graphic.bitmap;
  if (graphic.bitmapClass) return getBitmapFromClass(graphic.bitmapClass);
  if (graphic.assetKey) return getBitmapData(*graphic.assetKey);
  return nullptr;
}

std::optional<std::string> BkAssets::resolveKey(const BkGraphicAsset& graphic, std::optional<std::string> key) {
  if (key) return key;
  if (graphic.bitmap) return std::nullopt;
  if (graphic.bitmapClass) return graphic.bitmapClass->name;
  if (graphic.assetKey) return graphic.assetKey;
  return std::nullopt;
}

void BkAssets::drawLogo(display::Graphics& graphics) {
  for (const LogoShape& shape : logoShapes()) {
    graphics.beginFill(shape.rgb, 1.0);
    graphics.moveTo(shape.points[0].x, shape.points[0].y);
    for (size_t i = 1; i < shape.points.size(); ++i) graphics.lineTo(shape.points[i].x, shape.points[i].y);
    graphics.endFill();
  }
}

rt::Ref<display::BitmapData> BkAssets::paintLogo() {
  auto bitmap = rt::make<display::BitmapData>(100, 100, true, 0u);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      for (const LogoShape& shape : logoShapes()) {
        if (insidePolygon(shape.points, x + 0.5, y + 0.5)) bitmap->setPixel32(x, y, 0xFF000000u | shape.rgb);
      }
    }
  }
  return bitmap;
}

const BkBitmapClassRef& BkAssets::GraphicLogo() {
  static const BkBitmapClassRef logo = std::make_shared<BkBitmapClass>(
      BkBitmapClass{"brindlekit.system.GraphicLogo", [](int32_t, int32_t) { return paintLogo(); }});
  return logo;
}

}  // namespace brindlekit
