/*
 * Covers or uncovers a region with a grid of animated tiles whose start delays grow along the
 * description's direction. construct builds the grid; start and setStatus hand a status to the
 * base and then to the tiles, so they belong between construct and destroy. update polls the tiles
 * and, once none is still running, ends the effect through delayThenFinish.
 */
#include "brindlekit/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace brindlekit {

namespace {
constexpr int32_t kDefaultTileSize = 32;
constexpr int32_t kDefaultFrameRate = 40;

// Grid origin and stride along one axis: from the region's start going
// forwards, or from its far end going backwards for a negative direction.
struct Axis {
  int32_t first;
  int32_t stride;
};
// Truncates to whole pixels. With start 0, size 100 and tile 32, a positive or zero direction
// gives 0, 32, 64, 96, the last tile running past the far end; a negative one gives 68, 36, 4,
// -28, so the overhang falls before the start.
Axis axisFor(double regionStart, double regionSize, int32_t tile, double direction) {
  const int32_t start = static_cast<int32_t>(regionStart);
  if (direction < 0) return {start + static_cast<int32_t>(regionSize - tile), -tile};
  return {start, tile};
}
}  // namespace

TransitionTiles::TransitionTiles(rt::Ref<TransitionData> data) : TransitionEffect(std::move(data)) {}

void TransitionTiles::construct() {
  TransitionEffect::construct();
  _grpSprites = rt::make<BkTypedGroup<BkTransitionSprite>>();
  TransitionData& data = *_data;
  if (!data.tileData) {
    data.tileData = std::make_shared<TransitionTileData>();
    data.tileData->width = kDefaultTileSize;
    data.tileData->height = kDefaultTileSize;
  }
  const TransitionTileData& tiles = *data.tileData;
  const int32_t tw = tiles.width.value_or(kDefaultTileSize);
  const int32_t th = tiles.height.value_or(kDefaultTileSize);
  const BkRect& region = *data.region;
  const int32_t tilesX = static_cast<int32_t>(std::ceil(region.width / tw));
  const int32_t tilesY = static_cast<int32_t>(std::ceil(region.height / th));
  // The grid's longer side sets the step: with duration 1, 10 x 6 tiles and direction (1, 0),
  // columns start 0.1 apart, the last at 0.9. With (1, 1) the far corner waits 0.9 + 0.5 = 1.4.
  const double step = data.duration / std::max(tilesX, tilesY);
  const double dx = data.direction->x(), dy = data.direction->y();
  const double colStep = std::abs(dx) * step;
  const double rowStep = std::abs(dy) * step;
  const Axis columns = axisFor(region.x, region.width, tw, dx);
  const Axis rows = axisFor(region.y, region.height, th, dy);
  const int32_t frameRate = tiles.frameRate.value_or(kDefaultFrameRate);

  for (int32_t r = 0; r < tilesY; ++r) {
    double delay = r * rowStep;
    for (int32_t c = 0; c < tilesX; ++c) {
      auto tile = rt::make<BkTransitionSprite>(columns.first + c * columns.stride, rows.first + r * rows.stride, delay,
                                               tiles.asset, tw, th, frameRate);
      tile->set_color(data.color);
      tile->scrollFactor->set(0, 0);
      _grpSprites->add(tile);
      delay += colStep;
    }
  }
  add(_grpSprites);
  // A zero direction makes both steps 0, so the tiles all start together.
  _isCenter = dx == 0 && dy == 0;
}

void TransitionTiles::start(int32_t status) {
  TransitionEffect::start(status);
  _grpSprites->forEach([status](BkTransitionSprite* tile) { tile->start(status); });
}

void TransitionTiles::setStatus(int32_t status) {
  TransitionEffect::setStatus(status);
  _grpSprites->forEach([status](BkTransitionSprite* tile) { tile->setStatus(status); });
}

void TransitionTiles::update(double elapsed) {
  TransitionEffect::update(elapsed);
  if (!_started || !_grpSprites) return;
  bool allDone = true;
  _grpSprites->walk([&](BkBasic* member) {
    if (!allDone) return;
    const int32_t status = static_cast<BkTransitionSprite*>(member)->status;
    // A tile at NONE does not hold the effect back.
    if (status != TransitionStatus::NONE && status != _endStatus) allDone = false;
  });
  if (!allDone) return;
  // Cleared so that later updates return early and the finish is not requested again every frame.
  _started = false;
  delayThenFinish();
}

void TransitionTiles::destroy() {
  TransitionEffect::destroy();
  _grpSprites = nullptr;
}

bool TransitionTiles::isPlayable(const TransitionData& data) {
  if (!data.region || !data.direction) return false;
  if (!data.tileData) return true;  // the built-in strip
  const TransitionTileData& tiles = *data.tileData;
  if (tiles.width.value_or(kDefaultTileSize) <= 0 || tiles.height.value_or(kDefaultTileSize) <= 0) return false;
  if (tiles.frameRate.value_or(kDefaultFrameRate) <= 0) return false;
  if (tiles.asset.isNull()) return true;  // the built-in strip, cut at 32 x 32
  rt::Ref<BkGraphic> graphic = BkG::bitmap ? BkG::bitmap->add(tiles.asset) : nullptr;
  if (!graphic) return false;
  // Whole frames only, as both divisions drop the remainder: a 100 x 32 picture cut at 32 x 32
  // holds 3 and passes, a 95 x 32 one holds 2 and fails.
  const int64_t frames = int64_t{graphic->width / tiles.width.value_or(kDefaultTileSize)} *
                         (graphic->height / tiles.height.value_or(kDefaultTileSize));
  return frames >= 3;
}

}  // namespace brindlekit
