/*
 * Paints a checkerboard with one pixel for each tile and lets the sprite's scale enlarge it to the
 * tile size. construct and resize both end in makeTiles, which asks constrain for the square tile
 * size, redraws the pixels and sets the scale. Both pass it the stored sizes, counts and colours.
 */
#include "brindlekit/addons/ui/BkUITileTest.h"

#include "brindlekit/math/BkPoint.h"
#include "display/BitmapData.h"

namespace brindlekit {

BkUITileTest::BkUITileTest(double x, double y, int32_t tileWidth, int32_t tileHeight, int32_t tilesWide,
                           int32_t tilesTall, uint32_t color1, uint32_t color2, bool floorToEven)
    : BkUISprite(x, y), tileWidth(tileWidth), tileHeight(tileHeight), _tilesWide(tilesWide), _tilesTall(tilesTall),
      _color1(color1), _color2(color2), floorToEven(floorToEven) {}

void BkUITileTest::construct() {
  BkUISprite::construct();
  makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}

rt::Ref<BkPoint> BkUITileTest::constrain(double width, double height) const {
  // A board without tiles has no tile size.
  const int32_t tw = _tilesWide > 0 ? static_cast<int32_t>(width / _tilesWide) : 0;
  const int32_t th = _tilesTall > 0 ? static_cast<int32_t>(height / _tilesTall) : 0;
  // With 3 by 3 tiles in 100 by 120, tw is 33 and th is 40, so s is 33; floorToEven makes it 32,
  // and a baseTileSize of 10 then makes it 30. A tile smaller than baseTileSize ends up as 0.
  int32_t s = std::min(tw, th);
  if (floorToEven && s % 2 == 1) s -= 1;
  if (baseTileSize >= 1) s = (s / baseTileSize) * baseTileSize;
  return BkPoint::get(s, s);
}

void BkUITileTest::makeTiles(int32_t tileW, int32_t tileH, int32_t tilesWide, int32_t tilesTall, uint32_t color1,
                             uint32_t color2) {
  rt::Ref<BkPoint> size = constrain(static_cast<double>(tileW) * _tilesWide, static_cast<double>(tileH) * _tilesTall);
  const int32_t sx = static_cast<int32_t>(size->x());
  const int32_t sy = static_cast<int32_t>(size->y());
  size->put();
  // A board needs at least one pixel to hold its graphic.
  makeGraphic(std::max(tilesWide, 1), std::max(tilesTall, 1), color1, true);
  // Cells by the parity of x + y: a checkerboard whatever the counts.
  rt::Ref<display::BitmapData> pixels = get_pixels();
  for (int32_t cx = 0; cx < tilesWide; ++cx) {
    for (int32_t cy = 0; cy < tilesTall; ++cy) {
      if ((cx + cy) % 2 == 0) pixels->setPixel32(cx, cy, color2);
    }
  }
  pixels->markDirty();
  set_pixels(pixels);
  // The hitbox is updated after the scale, so that it takes the enlarged size.
  scale->set(sx, sy);
  updateHitbox();
}

void BkUITileTest::resize(double, double) {
  makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}

}  // namespace brindlekit
