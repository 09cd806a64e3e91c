// Auto-tiling of BkBaseTilemap: each filled tile (number above 0) becomes the
// piece that matches which of its neighbours are filled; the map's border
// counts as filled.
#include <array>

#include "brindlekit/tile/BkBaseTilemap.h"

namespace brindlekit {

namespace {

// The 47 eight-neighbour masks in which every corner bit comes with both of
// its edge bits, ascending; their position + 1 is their piece.
constexpr std::array<int32_t, 47> kFullMasks{
    0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,  31,  64,  65,  68,
    69,  71,  80,  81,  84,  85,  87,  92,  93,  95,  112, 113, 116, 117, 119, 124,
    125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};

// Stores mask + 1 - piece, so that mask - offset + 1 gives the piece back. Mask 7 stands fifth in
// kFullMasks, so its offset is 3, and 7 - 3 + 1 = 5.
std::array<int32_t, 256> buildOffsets() {
  std::array<int32_t, 256> offsets{};
  for (size_t i = 0; i < kFullMasks.size(); ++i) {
    const int32_t piece = static_cast<int32_t>(i) + 1;
    offsets[static_cast<size_t>(kFullMasks[i])] = kFullMasks[i] + 1 - piece;
  }
  return offsets;
}

// Which sides of a position lie on the map's border.
struct Walls {
  bool up;
  bool down;
  bool left;
  bool right;
};

}  // namespace

// Built on the first call and shared by all maps afterwards.
const std::array<int32_t, 256>& BkBaseTilemap::offsetAutoTile() {
  static const std::array<int32_t, 256> offsets = buildOffsets();
  return offsets;
}

void BkBaseTilemap::applyAutoTile() {
  if (autoTiling == BkTilemapAutoTiling::OFF) return;
  for (int32_t i = 0; i < totalTiles; ++i) autoTile(i);
}

// Sums four neighbour bits (up 1, right 2, down 4, left 8) and stores sum + 1: only up and left
// filled give 9, so piece 10. A filled cell ends above 0, and neighbours are only tested for being
// above 0, so the in-place sweep of applyAutoTile does not depend on its order.
void BkBaseTilemap::autoTile(int32_t p) {
  if (!_data || p < 0 || p >= static_cast<int32_t>(_data->size()) || (*_data)[static_cast<size_t>(p)] == 0) return;
  if (autoTiling == BkTilemapAutoTiling::FULL) {
    autoTileFull(p);
    return;
  }
  Numbers& data = *_data;
  const int32_t w = widthInTiles;
  auto filled = [&](int64_t at) { return readAt(data, at) > 0; };
  writeAt(data, p, 0);
  int32_t sum = 0;
  if (p - w < 0 || filled(p - w)) sum += 1;
  if (columnOf(p) >= w - 1 || filled(p + 1)) sum += 2;
  if (p + w >= totalTiles || filled(p + w)) sum += 4;
  if (columnOf(p) <= 0 || filled(p - 1)) sum += 8;
  // Only a cell with all four sides filled gets an inner corner. The checks overwrite each other,
  // so with several empty diagonals the last one wins; the sums become pieces 2, 3, 5 or 9.
  if (autoTiling == BkTilemapAutoTiling::ALT && sum == 15) {
    const int32_t c = columnOf(p);
    if (c > 0 && p + w < totalTiles && readAt(data, p + w - 1) <= 0) sum = 1;
    if (c > 0 && p - w >= 0 && readAt(data, p - w - 1) <= 0) sum = 2;
    if (c < w - 1 && p - w >= 0 && readAt(data, p - w + 1) <= 0) sum = 4;
    if (c < w - 1 && p + w < totalTiles && readAt(data, p + w + 1) <= 0) sum = 8;
  }
  writeAt(data, p, sum + 1);
}

// Makes none of autoTile's checks: an empty cell at p becomes a piece as well, so pass filled
// cells only.
void BkBaseTilemap::autoTileFull(int32_t p) {
  if (!_data) _data.emplace();
  Numbers& data = *_data;
  const int32_t w = widthInTiles;
  writeAt(data, p, 0);
  const int32_t c = columnOf(p);
  const Walls wall{p - w < 0, p + w >= totalTiles, c <= 0, c >= w - 1};
  auto filled = [&](int64_t at) { return readAt(data, at) > 0; };
  const bool up = wall.up || filled(p - w);
  const bool right = wall.right || filled(p + 1);
  const bool down = wall.down || filled(p + w);
  const bool left = wall.left || filled(p - 1);
  // The wall tests come before the read because in the last column p - w + 1 is the first cell of
  // p's own row, not a neighbour.
  const bool upRight = wall.up || wall.right || filled(p - w + 1);
  const bool downRight = wall.right || wall.down || filled(p + w + 1);
  const bool downLeft = wall.down || wall.left || filled(p + w - 1);
  const bool upLeft = wall.left || wall.up || filled(p - w - 1);
  int32_t mask = 0;
  if (up) mask += 1;
  // A corner counts only together with both its edges. That limits the masks to the 47 in
  // kFullMasks, the ones the offset table is built for.
  if (upRight && up && right) mask += 2;
  if (right) mask += 4;
  if (downRight && right && down) mask += 8;
  if (down) mask += 16;
  if (downLeft && down && left) mask += 32;
  if (left) mask += 64;
  if (upLeft && left && up) mask += 128;
  writeAt(data, p, mask - offsetAutoTile()[static_cast<size_t>(mask)] + 1);
}

}  // namespace brindlekit
