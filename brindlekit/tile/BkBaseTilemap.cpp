/*
 * Implements the part of a tile map that does not depend on how tiles are drawn: loading numbers,
 * rewriting them, answering queries, editing tiles and routing overlap tests. Each loader ends in
 * loadMapHelper, which rewrites _data in a fixed order and then calls the virtual steps of the
 * concrete map. _data is indexed by map position (y * widthInTiles + x), while _tileObjects is
 * indexed by tile number, so a collision query first reads the number and then looks up its
 * object. Custom mappings must be set before a load, because loading is what applies them here.
 */
#include "brindlekit/tile/BkBaseTilemap.h"

#include <cmath>
#include <utility>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObjectKind.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/tile/BkTile.h"
#include "brindlekit/tile/BkTilemapCSV.h"
#include "brindlekit/util/BkStringUtil.h"
#include "host/AssetType.h"
#include "host/Assets.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// Marked noreturn so that the base versions below that should return a value can consist of this
// call alone, with no dummy return.
[[noreturn]] void mustBeImplemented(const char* operation) {
  throw rt::Error(std::string(operation) + " must be implemented");
}

// Guards the static_cast to BkObject* in the overlap methods: only these two kinds may be cast.
// Null gives false, so callers need no null check of their own.
bool isObjectOrTilemap(const BkBasic* basic) {
  return basic && (basic->brindlekitType == KIND_OBJECT || basic->brindlekitType == KIND_TILEMAP);
}

}  // namespace

// The size starts at zero because it is not known until a map is loaded; postGraphicLoad then
// calls computeDimensions.
BkBaseTilemap::BkBaseTilemap() : BkObject(0, 0, 0, 0) {}

void BkBaseTilemap::construct() {
  BkObject::construct();
  // This tag is what isObjectOrTilemap checks, so it lets one map be tested against another. It is
  // set after the base construct so that the map's kind is the one that stays.
  brindlekitType = KIND_TILEMAP;
  set_immovable(true);
  set_moves(false);
}

void BkBaseTilemap::destroy() {
  // Without _data the queries fall back to 0, false or nullopt and setTileByIndex refuses edits,
  // so a destroyed map holds no numbers to read.
  _data.reset();
  BkObject::destroy();
}

// ------------------------------------------------------- concrete map's work

void BkBaseTilemap::updateTile(int32_t) { mustBeImplemented("updateTile"); }
void BkBaseTilemap::cacheGraphics(int32_t, int32_t, const BkGraphicAsset&) { mustBeImplemented("cacheGraphics"); }
void BkBaseTilemap::initTileObjects() { mustBeImplemented("initTileObjects"); }
void BkBaseTilemap::updateMap() { mustBeImplemented("updateMap"); }
void BkBaseTilemap::computeDimensions() { mustBeImplemented("computeDimensions"); }
int32_t BkBaseTilemap::getTileIndexByCoords(const rt::Ref<BkPoint>&) { mustBeImplemented("getTileIndexByCoords"); }
rt::Ref<BkPoint> BkBaseTilemap::getTileCoordsByIndex(int32_t, bool) { mustBeImplemented("getTileCoordsByIndex"); }
bool BkBaseTilemap::ray(const rt::Ref<BkPoint>&, const rt::Ref<BkPoint>&, const rt::Ref<BkPoint>&, double) {
  mustBeImplemented("ray");
}
bool BkBaseTilemap::overlapsWithCallback(BkObject*, const PairCallback&, bool, const rt::Ref<BkPoint>&) {
  mustBeImplemented("overlapsWithCallback");
}
void BkBaseTilemap::setDirty(bool) { mustBeImplemented("setDirty"); }

// ---------------------------------------------------------------- arrays

int32_t BkBaseTilemap::readAt(const Numbers& numbers, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(numbers.size()) ? numbers[static_cast<size_t>(index)] : 0;
}

void BkBaseTilemap::writeAt(Numbers& numbers, int64_t index, int32_t value) {
  if (index < 0) return;
  // The gap is filled with zeros: writing position 5 of a 3-entry array grows it to 6 entries,
  // with 3 and 4 set to 0.
  if (index >= static_cast<int64_t>(numbers.size())) numbers.resize(static_cast<size_t>(index) + 1, 0);
  numbers[static_cast<size_t>(index)] = value;
}

int32_t BkBaseTilemap::columnOf(int32_t index) const {
  // Checked first because an integer modulo by zero is undefined behaviour in C++. On a map 5
  // tiles wide, position 13 gives column 3.
  if (widthInTiles == 0) throw rt::Error("Mod by 0 Error.");
  return index % widthInTiles;
}

// Takes a tile number, not a map position. The pointer is borrowed from _tileObjects and is null
// both for a number outside the list and for an empty entry.
BkObject* BkBaseTilemap::tileObjectAt(int64_t tile) const {
  if (tile < 0 || tile >= static_cast<int64_t>(_tileObjects.size())) return nullptr;
  return _tileObjects[static_cast<size_t>(tile)].get();
}

// A number without a tile object counts as free: the concrete map builds one
// object per number it holds, so this only happens on a half-built map.
bool BkBaseTilemap::tileIsSolid(int32_t tile) const {
  const BkObject* object = tileObjectAt(tile);
  // allowCollisions is a mask of sides, so a tile that collides on a single side already counts as
  // solid.
  return object && object->allowCollisions > 0;
}

// ---------------------------------------------------------------- loaders

BkBaseTilemap& BkBaseTilemap::loadMapFromCSV(std::string mapData, const BkGraphicAsset& tileGraphic,
                                             int32_t tileWidth, int32_t tileHeight,
                                             std::optional<BkTilemapAutoTiling> autoTile, int32_t startingIndex,
                                             int32_t drawIndex, int32_t collideIndex) {
  // The argument may be the CSV text itself or the name of a text asset; a name that exists is
  // replaced by the asset's content.
  if (host::Assets::exists(mapData, host::AssetType::TEXT)) mapData = host::Assets::getText(mapData);
  // Read whole before anything changes: a bad cell leaves the map as it was.
  Numbers numbers;
  const std::vector<std::string_view> lines = BkTilemapCSV::splitLines(mapData);
  const int32_t height = static_cast<int32_t>(lines.size());
  int32_t width = 0;
  for (int32_t row = 0; row < height; ++row) {
    const std::vector<std::string_view> cells = BkTilemapCSV::splitCells(lines[static_cast<size_t>(row)]);
    // The first row with cells fixes the width for the rows after it. With 4 cells there, a later
    // row of 6 loses its last 2, and a row of 3 gets an empty cell as its fourth, which must pass
    // parseCell like any other.
    if (width == 0) width = static_cast<int32_t>(cells.size());
    for (int32_t column = 0; column < width; ++column) {
      const std::string_view cell = column < static_cast<int32_t>(cells.size()) ? cells[column] : std::string_view{};
      const std::optional<int32_t> number = BkTilemapCSV::parseCell(cell);
      if (!number) throw rt::Error(BkTilemapCSV::badCellMessage(row, column, cell));
      numbers.push_back(*number);
    }
  }
  _data = std::move(numbers);
  heightInTiles = height;
  widthInTiles = width;
  loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
  return *this;
}

// The numbers are copied, so later edits to the map leave the caller's array alone. Width and
// height are taken as given and not compared with the array's length, so the caller must keep
// width * height equal to it.
BkBaseTilemap& BkBaseTilemap::loadMapFromArray(const Numbers& mapData, int32_t width, int32_t height,
                                               const BkGraphicAsset& tileGraphic, int32_t tileWidth,
                                               int32_t tileHeight, std::optional<BkTilemapAutoTiling> autoTile,
                                               int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  widthInTiles = width;
  heightInTiles = height;
  _data = mapData;
  loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
  return *this;
}

BkBaseTilemap& BkBaseTilemap::loadMapFrom2DArray(const std::vector<Numbers>& mapData,
                                                 const BkGraphicAsset& tileGraphic, int32_t tileWidth,
                                                 int32_t tileHeight, std::optional<BkTilemapAutoTiling> autoTile,
                                                 int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // No rows: an empty map of 0 x 0 tiles rather than a read of a missing row.
  widthInTiles = mapData.empty() ? 0 : static_cast<int32_t>(mapData.front().size());
  heightInTiles = static_cast<int32_t>(mapData.size());
  _data.emplace();
  // Rows are appended back to back at their own length while the width comes from the first one,
  // so all rows must be equally long for y * widthInTiles + x to find the right tile.
  for (const Numbers& row : mapData) _data->insert(_data->end(), row.begin(), row.end());
  loadMapHelper(tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
  return *this;
}

BkBaseTilemap& BkBaseTilemap::loadMapFromGraphic(const BkGraphicAsset& mapGraphic, bool invert, int32_t scale,
                                                 std::vector<BkColor>* colorMap, const BkGraphicAsset& tileGraphic,
                                                 int32_t tileWidth, int32_t tileHeight,
                                                 std::optional<BkTilemapAutoTiling> autoTile, int32_t startingIndex,
                                                 int32_t drawIndex, int32_t collideIndex) {
  // The image is turned into CSV text so that it shares the parsing and checks of loadMapFromCSV.
  // A failed conversion throws before any field of the map has changed.
  const std::optional<std::string> csv = BkStringUtil::imageToCSV(mapGraphic, invert, scale, colorMap);
  if (!csv) throw rt::Error("The map image could not be loaded as a bitmap");
  return loadMapFromCSV(*csv, tileGraphic, tileWidth, tileHeight, autoTile, startingIndex, drawIndex, collideIndex);
}

// Expects _data, widthInTiles and heightInTiles to be set by the loader. The drawing and collision
// indices are stored before the numbers are rewritten, and the concrete map's steps come last.
void BkBaseTilemap::loadMapHelper(const BkGraphicAsset& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                  std::optional<BkTilemapAutoTiling> autoTile, int32_t startingIndex,
                                  int32_t drawIndex, int32_t collideIndex) {
  // A map without numbers becomes an empty one, so the steps below have an array to work on.
  if (!_data) _data.emplace();
  for (int32_t& number : *_data) {
    if (number < 0) number = 0;
  }
  // Counts the numbers actually held, not width * height; the remap and random passes loop up to
  // this value.
  totalTiles = static_cast<int32_t>(_data->size());
  autoTiling = autoTile.value_or(BkTilemapAutoTiling::OFF);
  _startingIndex = startingIndex > 0 ? startingIndex : 0;
  // Auto-tiling overrides the caller's three indices with 1, whatever was passed in. This has to
  // happen before drawIndex and collideIndex are stored below.
  if (autoTiling != BkTilemapAutoTiling::OFF) {
    _startingIndex = 1;
    drawIndex = 1;
    collideIndex = 1;
  }
  _drawIndex = drawIndex;
  _collideIndex = collideIndex;
  // The order matters: the remap sees the numbers auto-tiling produced, and the random pass sees
  // the remapped ones. Random indices must therefore be given as numbers after the remap.
  applyAutoTile();
  applyCustomRemap();
  randomizeIndices();
  // The numbers are final at this point, so the concrete map builds its graphics and tile objects
  // from the rewritten values.
  cacheGraphics(tileWidth, tileHeight, tileGraphic);
  postGraphicLoad();
}

void BkBaseTilemap::postGraphicLoad() {
  initTileObjects();
  computeDimensions();
  updateMap();
}

// ------------------------------------------------------ numbers after load

void BkBaseTilemap::applyCustomRemap() {
  if (!customTileRemap || !_data) return;
  const Numbers& remap = *customTileRemap;
  for (int32_t i = 0; i < totalTiles; ++i) {
    const int32_t old = readAt(*_data, i);
    // Numbers past the end of the remap keep their value. With a remap of {0, 5, 3}, tile 1
    // becomes 5, tile 2 becomes 3 and tile 7 stays 7.
    if (old < static_cast<int32_t>(remap.size())) writeAt(*_data, i, readAt(remap, old));
  }
}

// Replaces each number listed in _randomIndices by a pick from the list at the same place in
// _randomChoices; other numbers are written back unchanged.
void BkBaseTilemap::randomizeIndices() {
  if (!_randomIndices || !_data) return;
  const RandomSource& source = _randomLambda;
  const Numbers& indices = *_randomIndices;
  for (int32_t i = 0; i < totalTiles; ++i) {
    const int32_t old = readAt(*_data, i);
    int32_t chosen = old;
    for (size_t j = 0; j < indices.size(); ++j) {
      // Compares with the old number, not the one just chosen, so a pick is not replaced in turn.
      // If a number is listed twice, both entries draw a random value and the later one wins.
      if (indices[j] != old) continue;
      // The custom source comes first, then the global generator; with neither, 0.0 selects the
      // first choice.
      const double r = source ? source() : (BkG::random ? BkG::random->float_() : 0.0);
      // An index without a list of choices has nothing to choose from: 0.
      const Numbers* choices = _randomChoices && j < _randomChoices->size() ? &(*_randomChoices)[j] : nullptr;
      // The source should return a value from 0 up to but not including 1. With 4 choices, 0.6
      // gives 2.4, cut to 2, the third choice; 1.0 would give position 4, past the end, which
      // reads as 0. An empty list also gives 0.
      chosen = choices ? readAt(*choices, static_cast<int64_t>(std::trunc(r * choices->size()))) : 0;
    }
    writeAt(*_data, i, chosen);
  }
}

// Stores the mappings without touching numbers already loaded; loadMapHelper applies them on the
// next load. Random indices need a non-empty list of choices, or the call throws.
void BkBaseTilemap::setCustomTileMappings(std::optional<Numbers> mappings, std::optional<Numbers> randomIndices,
                                          std::optional<std::vector<Numbers>> randomChoices,
                                          RandomSource randomLambda) {
  customTileRemap = std::move(mappings);
  _randomIndices = std::move(randomIndices);
  _randomChoices = std::move(randomChoices);
  _randomLambda = std::move(randomLambda);
  if (_randomIndices && (!_randomChoices || _randomChoices->empty())) {
    throw rt::Error(
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
        "documentation of 'setCustomTileMappings' function.");
  }
}

// ---------------------------------------------------------------- queries

int32_t BkBaseTilemap::getTile(int32_t x, int32_t y) const {
  // Widened to 64 bits before multiplying, so a large y cannot overflow on the way to the range
  // check in readAt.
  return _data ? readAt(*_data, static_cast<int64_t>(y) * widthInTiles + x) : 0;
}

int32_t BkBaseTilemap::getTileByIndex(int32_t index) const { return _data ? readAt(*_data, index) : 0; }

// Takes a tile number, not a position: the answer holds for all places on the map that use that
// number. A number without an object gives 0.
int32_t BkBaseTilemap::getTileCollisions(int32_t tile) const {
  const BkObject* object = tileObjectAt(tile);
  return object ? object->allowCollisions : 0;
}

// Returns flat positions in ascending order, or nullopt instead of an empty list when the tile
// does not occur, so callers must check before using the result.
std::optional<BkBaseTilemap::Numbers> BkBaseTilemap::getTileInstances(int32_t tile) const {
  Numbers positions;
  const int64_t count = static_cast<int64_t>(widthInTiles) * heightInTiles;
  for (int64_t i = 0; _data && i < count; ++i) {
    if (readAt(*_data, i) == tile) positions.push_back(static_cast<int32_t>(i));
  }
  if (positions.empty()) return std::nullopt;
  return positions;
}

// Returns a copy in both modes. The simple form has 1 for a solid tile and 0 for a free one, at
// the same positions as the map's numbers.
std::optional<BkBaseTilemap::Numbers> BkBaseTilemap::getData(bool simple) const {
  if (!simple || !_data) return _data;
  Numbers solid(_data->size(), 0);
  for (size_t i = 0; i < solid.size(); ++i) solid[i] = tileIsSolid((*_data)[i]) ? 1 : 0;
  return solid;
}

// Fills and returns the caller's rectangle when one is given; otherwise it takes one from
// BkRect::get().
rt::Ref<BkRect> BkBaseTilemap::getBounds(rt::Ref<BkRect> bounds) const {
  if (!bounds) bounds = BkRect::get();
  bounds->set(x, y, get_width(), get_height());
  return bounds;
}

bool BkBaseTilemap::tileAtPointAllowsCollisions(const rt::Ref<BkPoint>& point) {
  const int32_t index = getTileIndexByCoords(point);
  // The concrete map may answer with an index outside the array for a point off the map; such a
  // point does not collide.
  if (!_data || index < 0 || index >= static_cast<int32_t>(_data->size())) return false;
  return tileIsSolid((*_data)[static_cast<size_t>(index)]);
}

// ---------------------------------------------------------------- edits

bool BkBaseTilemap::setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics) {
  // Both coordinates are checked here because the flat index alone would not reveal a bad column:
  // on a map 5 wide, x = 5 in row 0 would land on the first tile of row 1.
  if (x < 0 || y < 0 || x >= widthInTiles || y >= heightInTiles) return false;
  return setTileByIndex(y * widthInTiles + x, tile, updateGraphics);
}

bool BkBaseTilemap::setTileByIndex(int32_t index, int32_t tile, bool updateGraphics) {
  if (!_data || index < 0 || index >= static_cast<int32_t>(_data->size())) return false;
  writeAt(*_data, index, tile);
  // The number is already changed here. Passing false skips both the redraw and the auto-tiling of
  // the neighbours, which suits a caller making many edits that refreshes the map afterwards.
  if (!updateGraphics) return true;
  setDirty(true);
  if (autoTiling == BkTilemapAutoTiling::OFF) {
    updateTile(readAt(*_data, index));
    return true;
  }
  // An auto-tiled piece depends on its neighbours, so changing one tile can change the look of
  // those around it as well.
  autoTileArea(index);
  return true;
}

// The 3 x 3 block around a changed tile, row by row, left to right.
void BkBaseTilemap::autoTileArea(int32_t index) {
  if (widthInTiles == 0) throw rt::Error("Mod by 0 Error.");
  const int32_t row = index / widthInTiles;
  const int32_t column = index % widthInTiles;
  for (int32_t r = row - 1; r <= row + 1; ++r) {
    for (int32_t c = column - 1; c <= column + 1; ++c) {
      // Skips cells beyond the edges; without the column test, a tile at the left edge would reach
      // the end of the row above. On a map 5 wide, index 7 is row 1, column 2, so rows 0 to 2 and
      // columns 1 to 3 are refreshed.
      if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
      const int32_t position = r * widthInTiles + c;
      autoTile(position);
      updateTile(position);
    }
  }
}

void BkBaseTilemap::setTileProperties(int32_t tile, int32_t allowCollisions, const rt::Dynamic& callback,
                                      const rt::Dynamic& callbackFilter, int32_t range) {
  if (range <= 0) range = 1;
  // One past the last tile, computed in 64 bits so a large range cannot overflow. Tile 3 with
  // range 4 covers 3 to 6 and needs at least 7 tile objects. The check comes before the loop, so a
  // range that is too long throws with no tile changed.
  const int64_t end = static_cast<int64_t>(tile) + range;
  if (static_cast<int64_t>(_tileObjects.size()) < end) {
    throw rt::Error("Index " + std::to_string(end) + " exceeds the maximum tile index of " +
                    std::to_string(_tileObjects.size()) + ". Please verify the Tile (" + std::to_string(tile) +
                    ") and Range (" + std::to_string(range) + ") parameters.");
  }
  for (int64_t i = tile; i < end; ++i) {
    BkObject* object = tileObjectAt(i);
    if (!object) continue;
    object->set_allowCollisions(allowCollisions);
    // The list holds plain BkObject references, so the callback and filter are set only on entries
    // that really are BkTile; others still get the collision mask.
    if (auto* tileObject = dynamic_cast<BkTile*>(object)) {
      tileObject->callbackFunction = callback;
      tileObject->filter = callbackFilter;
    }
  }
}

// ---------------------------------------------------------------- overlaps

bool BkBaseTilemap::overlaps(BkBasic* objectOrGroup, bool inScreenSpace, BkCamera* camera) {
  // Groups are tried first: their members come back one by one through tilemapOverlapsCallback,
  // which tests objects directly and sends anything else, such as a nested group, back here.
  if (BkTypedGroupBase* group = BkTypedGroupBase::resolveGroup(objectOrGroup)) {
    return BkTypedGroupBase::overlaps(
        [this](BkBasic* member, double x, double y, bool screen, BkCamera* cam) {
          return tilemapOverlapsCallback(member, x, y, screen, cam);
        },
        group, 0, 0, inScreenSpace, camera);
  }
  // Anything that is neither a group nor an object has no area to overlap.
  if (!isObjectOrTilemap(objectOrGroup)) return false;
  return overlapsWithCallback(static_cast<BkObject*>(objectOrGroup));
}

bool BkBaseTilemap::tilemapOverlapsCallback(BkBasic* objectOrGroup, double, double, bool inScreenSpace,
                                            BkCamera* camera) {
  if (isObjectOrTilemap(objectOrGroup)) return overlapsWithCallback(static_cast<BkObject*>(objectOrGroup));
  return overlaps(objectOrGroup, inScreenSpace, camera);
}

// Works like overlaps, but tests as if the map stood at (atX, atY). The position is handed down
// through the group walk, so members at any depth are tested against the same place.
bool BkBaseTilemap::overlapsAt(double atX, double atY, BkBasic* objectOrGroup, bool inScreenSpace,
                               BkCamera* camera) {
  if (BkTypedGroupBase* group = BkTypedGroupBase::resolveGroup(objectOrGroup)) {
    return BkTypedGroupBase::overlaps(
        [this](BkBasic* member, double x, double y, bool screen, BkCamera* cam) {
          return tilemapOverlapsAtCallback(member, x, y, screen, cam);
        },
        group, atX, atY, inScreenSpace, camera);
  }
  if (!isObjectOrTilemap(objectOrGroup)) return false;
  // _point is a scratch point reused between calls, so it is set right before the test that reads
  // it.
  _point->set(atX, atY);
  return overlapsWithCallback(static_cast<BkObject*>(objectOrGroup), nullptr, false, _point);
}

bool BkBaseTilemap::tilemapOverlapsAtCallback(BkBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                              BkCamera* camera) {
  if (isObjectOrTilemap(objectOrGroup)) {
    _point->set(atX, atY);
    return overlapsWithCallback(static_cast<BkObject*>(objectOrGroup), nullptr, false, _point);
  }
  return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

bool BkBaseTilemap::overlapsPoint(const rt::Ref<BkPoint>& point, bool inScreenSpace, BkCamera* camera) {
  if (inScreenSpace) {
    // Without a camera argument the global one is used; if that is missing too, the point is
    // tested as it is.
    if (!camera) camera = BkG::camera.get();
    if (camera) point->subtractPoint(camera->scroll);
  }
  // A weak point goes back to its pool only once it has been read.
  const bool result = tileAtPointAllowsCollisions(point);
  if (inScreenSpace) point->putWeak();
  return result;
}

}  // namespace brindlekit
