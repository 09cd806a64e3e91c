#pragma once
// A small concrete tile map for the tests: square tiles of `kTile` pixels,
// one BkTile per number up to the largest one held (numbers from the collide
// index up are solid), route points at tile midpoints, a ray that samples
// its line every pixel, and a per-tile overlap test that records what the
// engine handed it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brindlekit/BkObject.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tile/BkBaseTilemap.h"
#include "brindlekit/tile/BkTile.h"

namespace brindlekit::tile_test {

class GridTilemap : public BkBaseTilemap {
 public:
  static constexpr int32_t kTile = 10;

  std::vector<std::string> calls;
  std::vector<int32_t> updatedTiles;
  // What the last overlapsWithCallback received.
  BkObject* lastObject = nullptr;
  bool lastFlip = false;
  bool lastHadPosition = false;
  double lastPositionX = 0;
  double lastPositionY = 0;

  void cacheGraphics(int32_t, int32_t, const BkGraphicAsset&) override { calls.push_back("cacheGraphics"); }
  void initTileObjects() override {
    calls.push_back("initTileObjects");
    int32_t largest = 0;
    if (_data) {
      for (int32_t n : *_data) largest = std::max(largest, n);
    }
    _tileObjects.clear();
    for (int32_t n = 0; n <= largest; ++n) {
      auto tile = rt::make<BkTile>(0, 0, kTile, kTile);
      tile->set_allowCollisions(n >= _collideIndex ? ANY : NONE);
      _tileObjects.push_back(tile);
    }
  }
  void computeDimensions() override {
    calls.push_back("computeDimensions");
    set_width(widthInTiles * kTile);
    set_height(heightInTiles * kTile);
  }
  void updateMap() override { calls.push_back("updateMap"); }
  void updateTile(int32_t tile) override { updatedTiles.push_back(tile); }
  void setDirty(bool) override { calls.push_back("setDirty"); }

  int32_t getTileIndexByCoords(const rt::Ref<BkPoint>& coord) override {
    const int32_t column = static_cast<int32_t>(std::floor((coord->x() - x) / kTile));
    const int32_t row = static_cast<int32_t>(std::floor((coord->y() - y) / kTile));
    if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return -1;
    return row * widthInTiles + column;
  }
  rt::Ref<BkPoint> getTileCoordsByIndex(int32_t index, bool midpoint) override {
    const double half = midpoint ? kTile * 0.5 : 0;
    return BkPoint::get(x + (index % widthInTiles) * kTile + half, y + (index / widthInTiles) * kTile + half);
  }
  bool ray(const rt::Ref<BkPoint>& start, const rt::Ref<BkPoint>& end, const rt::Ref<BkPoint>&, double) override {
    const double dx = end->x() - start->x();
    const double dy = end->y() - start->y();
    const int32_t steps = static_cast<int32_t>(std::ceil(std::max(std::abs(dx), std::abs(dy))));
    for (int32_t i = 0; i <= steps; ++i) {
      const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
      auto probe = BkPoint::get(start->x() + dx * t, start->y() + dy * t);
      const bool solid = tileAtPointAllowsCollisions(probe);
      probe->put();
      if (solid) return false;
    }
    return true;
  }

  // Each solid tile under the object's rectangle (at the given map position,
  // or the map's own) goes to the callback as a tile object placed on that
  // tile, in the order the engine's pair asked for; without a callback any
  // solid tile counts.
  bool overlapsWithCallback(BkObject* object, const PairCallback& callback, bool flip,
                            const rt::Ref<BkPoint>& position) override {
    lastObject = object;
    lastFlip = flip;
    lastHadPosition = static_cast<bool>(position);
    const double mapX = position ? position->x() : x;
    const double mapY = position ? position->y() : y;
    if (position) {
      lastPositionX = position->x();
      lastPositionY = position->y();
    }
    bool any = false;
    for (int32_t row = 0; row < heightInTiles; ++row) {
      for (int32_t column = 0; column < widthInTiles; ++column) {
        BkObject* tile = _tileObjects.empty() ? nullptr : _tileObjects[getTile(column, row)].get();
        if (!tile || tile->allowCollisions <= 0) continue;
        const double tx = mapX + column * kTile;
        const double ty = mapY + row * kTile;
        const bool meets = object->x + object->get_width() > tx && object->x < tx + kTile &&
                           object->y + object->get_height() > ty && object->y < ty + kTile;
        if (!meets) continue;
        if (!callback) {
          any = true;
          continue;
        }
        tile->setPosition(tx, ty);
        tile->last->set(tx, ty);
        tile->set_immovable(true);
        any = (flip ? callback(object, tile) : callback(tile, object)) || any;
      }
    }
    return any;
  }
};

}  // namespace brindlekit::tile_test
