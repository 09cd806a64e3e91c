/*
 * Fills a sprite's own bitmap with tiles picked at random from a set of frames. loadTiles cuts a
 * graphic into frames and passes them to loadFrames, which sets them on tileSprite, a helper
 * sprite used as a brush, and stamps it cell by cell onto the block. setTile later stamps a single
 * chosen frame with the same brush, so it does nothing until frames have been loaded.
 */
#include "brindlekit/tile/BkTileblock.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace brindlekit {

// Only records the size; the bitmap is made in construct, which needs both values.
BkTileblock::BkTileblock(int32_t x, int32_t y, int32_t width, int32_t height)
    : BkSprite(x, y), _blockWidth(width), _blockHeight(height) {}

void BkTileblock::construct() {
  BkSprite::construct();
  makeGraphic(_blockWidth, _blockHeight, 0, true);
  set_active(false);
  set_immovable(true);
  set_moves(false);
}

void BkTileblock::destroy() {
  // The brush is created by loadFrames and belongs to this block, so it is destroyed along with
  // it.
  if (tileSprite) tileSprite->destroy();
  tileSprite = nullptr;
  BkSprite::destroy();
}

// Both brush sizes read tileSprite directly, so callers must make sure it exists.
int32_t BkTileblock::brushWidth() const { return static_cast<int32_t>(std::trunc(tileSprite->get_width())); }
int32_t BkTileblock::brushHeight() const { return static_cast<int32_t>(std::trunc(tileSprite->get_height())); }

BkTileblock& BkTileblock::loadTiles(const BkGraphicAsset& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                    int32_t empties) {
  if (tileGraphic.isNull() || !BkG::bitmap) return *this;
  rt::Ref<BkGraphic> graphic = BkG::bitmap->add(tileGraphic, false);
  if (!graphic || !graphic->bitmap) return *this;
  // A size of 0 means square tiles guessed from the sheet: 64 x 16 gives 16 x 16. The height
  // relies on the width settled just before.
  if (tileWidth == 0) tileWidth = std::min(graphic->width, graphic->height);
  if (tileHeight == 0) tileHeight = std::min(graphic->height, tileWidth);
  rt::Ref<BkTileFrames> tiles = BkTileFrames::fromGraphic(graphic, BkPoint::get(tileWidth, tileHeight));
  return loadFrames(tiles, empties);
}

BkTileblock& BkTileblock::loadFrames(const rt::Ref<BkFramesCollection>& tileFrames, int32_t empties) {
  if (!tileFrames) return *this;
  if (!tileSprite) tileSprite = rt::make<BkSprite>(0, 0);
  tileSprite->set_frames(tileFrames);
  const int32_t tileW = brushWidth();
  const int32_t tileH = brushHeight();
  if (tileW <= 0 || tileH <= 0) return *this;
  const int32_t total = tileSprite->numFrames + empties;
  const double width = get_width();
  const double height = get_height();
  // Rounds up to whole tiles: 50 pixels with 16-pixel tiles become 64, while 48 stays 48.
  const double grownWidth = std::fmod(width, tileW) != 0 ? std::floor(width / tileW + 1) * tileW : width;
  const double grownHeight = std::fmod(height, tileH) != 0 ? std::floor(height / tileH + 1) * tileH : height;
  if (grownWidth != width || grownHeight != height) {
    makeGraphic(static_cast<int32_t>(grownWidth), static_cast<int32_t>(grownHeight), 0, true);
  } else if (rt::Ref<display::BitmapData> pixels = get_pixels()) {
    // Clears tiles from an earlier load, which would otherwise show through cells left empty.
    pixels->fillRect(pixels->rect(), 0);
  }
  const int32_t rows = static_cast<int32_t>(std::floor(get_height() / tileH));
  const int32_t columns = static_cast<int32_t>(std::floor(get_width() / tileW));
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const double r = BkG::random ? BkG::random->float_() : 1.0;
      // With 4 frames and 2 empties the total is 6, so a cell stays empty when r is at most 1/3.
      if (r * total <= empties) continue;
      tileSprite->animation->randomFrame();
      tileSprite->drawFrame();
      stamp(*tileSprite, column * tileW, row * tileH);
    }
  }
  dirty = true;
  return *this;
}

// x and y count tiles: with a 16 x 16 brush, (2, 1) stamps at pixel (32, 16).
void BkTileblock::setTile(int32_t x, int32_t y, int32_t index) {
  if (!tileSprite) return;
  tileSprite->animation->set_frameIndex(index);
  stamp(*tileSprite, x * brushWidth(), y * brushHeight());
  dirty = true;
}

}  // namespace brindlekit
