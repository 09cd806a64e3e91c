// Tile maps and tile blocks by name: every field of the map (its number
// arrays as lists, null while unset), its loaders, queries and edits, and the
// tile block's brush and operations.
#include <optional>
#include <vector>

#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/tile/BkBaseTilemap.h"
#include "brindlekit/tile/BkTileblock.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkColor.h"

namespace brindlekit {

namespace {

using namespace reflection_args;
using Numbers = BkBaseTilemap::Numbers;
using T = BkBaseTilemap;

// Null stands for an unset array, which keeps it apart from one that is set but empty. numbersOf
// is the way back, and the array accessors use the two as a pair.
rt::Dynamic listOf(const std::optional<Numbers>& numbers) {
  return numbers ? rt::toDynamic(*numbers) : rt::Dynamic();
}
// Null becomes an unset array, so writing null to one of the array fields clears it.
std::optional<Numbers> numbersOf(const rt::Dynamic& value) {
  if (value.isNull()) return std::nullopt;
  return rt::fromDynamic<Numbers>(value);
}
// The cast checks nothing: the object must be a BkBaseTilemap, so use this only in accessors
// registered on that class.
T& map(rt::Object& o) { return static_cast<T&>(o); }

// Leaves an omitted mode unset instead of turning it into OFF, so the loader can tell "not given"
// from 0. The number is cast without a range check; 2 gives ALT.
std::optional<BkTilemapAutoTiling> autoTilingArg(rt::Args a, size_t i) {
  if (!given(a, i)) return std::nullopt;
  return static_cast<BkTilemapAutoTiling>(value<int32_t>(a, i, 0));
}

// The result of bound operations that have none of their own; a lambda here must still return a
// value.
rt::Dynamic nothing() { return rt::Dynamic(); }

}  // namespace

// Each lambda unpacks its arguments by position, calls the C++ method and wraps the result.
// Default arguments of the C++ declarations do not apply when every argument is passed, so the
// fallbacks are written out here and have to be kept in step by hand. The factory ignores its
// arguments and makes a bare map, which one of the loaders then fills.
void BkBaseTilemap::registerClass() {
  // A class that is already in the registry is left alone, so a repeated call does nothing.
  if (rt::ClassRegistry::instance().classOf<T>()) return;
  rt::ClassBuilder<T, BkObject>("brindlekit.tile.BkBaseTilemap")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<T>(); })
      // The concrete map's work (the base throws that it must be implemented).
      .method<&T::updateTile>("updateTile")
      .method("cacheGraphics", [](T& t, rt::Args a) {
        t.cacheGraphics(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), graphicSource(a, 2));
        return nothing();
      })
      .method<&T::initTileObjects>("initTileObjects")
      .method<&T::updateMap>("updateMap")
      .method<&T::computeDimensions>("computeDimensions")
      .method("getTileIndexByCoords",
              [](T& t, rt::Args a) { return rt::Dynamic(t.getTileIndexByCoords(object<BkPoint>(a, 0))); })
      .method("getTileCoordsByIndex", [](T& t, rt::Args a) {
        // An omitted flag counts as true, the value walkPath passes as well.
        return rt::Dynamic(t.getTileCoordsByIndex(value<int32_t>(a, 0, 0), flag(a, 1, true)));
      })
      .method("ray", [](T& t, rt::Args a) {
        // Takes two more arguments than raySimplifyPath needs, which casts its ray with the two
        // end points alone; the number falls back to 1.
        return rt::Dynamic(t.ray(object<BkPoint>(a, 0), object<BkPoint>(a, 1), object<BkPoint>(a, 2), number(a, 3, 1)));
      })
      .method("overlapsWithCallback", [](T& t, rt::Args a) {
        // A missing callback is converted from null, as a[1] must not be read when it was not
        // passed. The raw pointer from get() is good for the whole call because the temporary Ref
        // lives until the end of the full expression.
        return rt::Dynamic(t.overlapsWithCallback(object<BkObject>(a, 0).get(),
                                                  rt::fromDynamic<T::PairCallback>(given(a, 1) ? a[1] : nothing()),
                                                  flag(a, 2, false), object<BkPoint>(a, 3)));
      })
      .method("setDirty", [](T& t, rt::Args a) { t.setDirty(flag(a, 0, true)); return nothing(); })
      .method("tilemapOverlapsAtCallback", [](T& t, rt::Args a) {
        return rt::Dynamic(t.tilemapOverlapsAtCallback(object<BkBasic>(a, 0).get(), number(a, 1, 0), number(a, 2, 0),
                                                       flag(a, 3, false), object<BkCamera>(a, 4).get()));
      })
      .accessor(
          "auto", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(map(o).autoTiling)); },
          [](rt::Object& o, const rt::Dynamic& v) {
            // The registered name is "auto", a C++ keyword, hence the different member name.
            // Setting the mode only stores it: tiles already in the map keep their pieces until
            // applyAutoTile or autoTile runs.
            map(o).autoTiling = static_cast<BkTilemapAutoTiling>(rt::fromDynamic<int32_t>(v));
          })
      .field<&T::widthInTiles>("widthInTiles")
      .field<&T::heightInTiles>("heightInTiles")
      .field<&T::totalTiles>("totalTiles")
      .accessor(
          "customTileRemap", [](rt::Object& o) { return listOf(map(o).customTileRemap); },
          [](rt::Object& o, const rt::Dynamic& v) { map(o).customTileRemap = numbersOf(v); })
      .accessor(
          "_randomIndices", [](rt::Object& o) { return listOf(map(o)._randomIndices); },
          [](rt::Object& o, const rt::Dynamic& v) { map(o)._randomIndices = numbersOf(v); })
      .accessor(
          "_randomChoices",
          [](rt::Object& o) {
            // A list of lists, or null while unset, like the flat arrays that go through listOf.
            return map(o)._randomChoices ? rt::toDynamic(*map(o)._randomChoices) : rt::Dynamic();
          },
          [](rt::Object& o, const rt::Dynamic& v) {
            // The explicit std::optional gives both branches a common type; nullopt and a bare
            // vector have none.
            map(o)._randomChoices = v.isNull() ? std::nullopt
                                               : std::optional(rt::fromDynamic<std::vector<Numbers>>(v));
          })
      .field<&T::_tileObjects>("_tileObjects")
      .field<&T::_startingIndex>("_startingIndex")
      .accessor(
          "_data", [](rt::Object& o) { return listOf(map(o)._data); },
          [](rt::Object& o, const rt::Dynamic& v) { map(o)._data = numbersOf(v); })
      .field<&T::_drawIndex>("_drawIndex")
      .field<&T::_collideIndex>("_collideIndex")
      .method("loadMapFromCSV",
              [](T& t, rt::Args a) {
                // The mode goes through autoTilingArg and so may stay unset, while the other
                // numbers get fixed fallbacks: 0, or 1 for the last two.
                t.loadMapFromCSV(value<std::string>(a, 0, ""), graphicSource(a, 1), value<int32_t>(a, 2, 0),
                                 value<int32_t>(a, 3, 0), autoTilingArg(a, 4), value<int32_t>(a, 5, 0),
                                 value<int32_t>(a, 6, 1), value<int32_t>(a, 7, 1));
                // Returning the map itself lets a caller chain further calls onto the loader.
                return self(t);
              })
      .method("loadMapFromArray",
              [](T& t, rt::Args a) {
                // A missing or null list loads as an empty one. Two extra numbers stand before the
                // graphic, so later arguments sit two places further on than in loadMapFromCSV:
                // the mode is argument 6 here and 4 there.
                t.loadMapFromArray(numbersOf(given(a, 0) ? a[0] : rt::Dynamic()).value_or(Numbers{}),
                                   value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0), graphicSource(a, 3),
                                   value<int32_t>(a, 4, 0), value<int32_t>(a, 5, 0), autoTilingArg(a, 6),
                                   value<int32_t>(a, 7, 0), value<int32_t>(a, 8, 1), value<int32_t>(a, 9, 1));
                return self(t);
              })
      .field<&T::_randomLambda>("_randomLambda")
      .method("loadMapFrom2DArray",
              [](T& t, rt::Args a) {
                std::vector<Numbers> rows;
                if (given(a, 0) && a[0].isArray()) {
                  // A null row becomes an empty one instead of being skipped, so the rows after it
                  // keep their place. An argument that is not an array leaves rows empty.
                  for (const rt::Dynamic& row : a[0].asArray()->items) rows.push_back(numbersOf(row).value_or(Numbers{}));
                }
                t.loadMapFrom2DArray(rows, graphicSource(a, 1), value<int32_t>(a, 2, 0), value<int32_t>(a, 3, 0),
                                     autoTilingArg(a, 4), value<int32_t>(a, 5, 0), value<int32_t>(a, 6, 1),
                                     value<int32_t>(a, 7, 1));
                return self(t);
              })
      // (mapGraphic, invert, scale, colorMap, tileGraphic, ...): colorMap an array of colours or null.
      .method("loadMapFromGraphic",
              [](T& t, rt::Args a) {
                // Declared outside the call because the loader receives a pointer to the list. No
                // argument gives a null pointer, which is different from a pointer to an empty
                // list.
                std::optional<std::vector<BkColor>> colors;
                if (given(a, 3)) {
                  colors.emplace();
                  // value_or returns a list of its own, which the loop keeps alive. Looping over
                  // the dereferenced temporary optional instead could leave the loop reading a
                  // destroyed list.
                  for (int32_t color : numbersOf(a[3]).value_or(Numbers{})) colors->push_back(BkColor(color));
                }
                t.loadMapFromGraphic(graphicSource(a, 0), flag(a, 1), value<int32_t>(a, 2, 1),
                                     colors ? &*colors : nullptr, graphicSource(a, 4), value<int32_t>(a, 5, 0),
                                     value<int32_t>(a, 6, 0), autoTilingArg(a, 7), value<int32_t>(a, 8, 0),
                                     value<int32_t>(a, 9, 1), value<int32_t>(a, 10, 1));
                return self(t);
              })
      .method("getBounds", [](T& t, rt::Args a) { return rt::Dynamic(t.getBounds(object<BkRect>(a, 0))); })
      .method("tileAtPointAllowsCollisions",
              [](T& t, rt::Args a) { return rt::Dynamic(t.tileAtPointAllowsCollisions(object<BkPoint>(a, 0))); })
      .method("tilemapOverlapsCallback",
              [](T& t, rt::Args a) {
                return rt::Dynamic(t.tilemapOverlapsCallback(object<BkBasic>(a, 0).get(), number(a, 1), number(a, 2),
                                                             flag(a, 3), object<BkCamera>(a, 4).get()));
              })
      .method("getTile",
              [](T& t, rt::Args a) {
                return rt::Dynamic(t.getTile(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0)));
              })
      .method("getTileByIndex", [](T& t, rt::Args a) { return rt::Dynamic(t.getTileByIndex(value<int32_t>(a, 0, 0))); })
      .method("getTileCollisions",
              [](T& t, rt::Args a) { return rt::Dynamic(t.getTileCollisions(value<int32_t>(a, 0, 0))); })
      .method("getTileInstances",
              [](T& t, rt::Args a) { return listOf(t.getTileInstances(value<int32_t>(a, 0, 0))); })
      .method("getData", [](T& t, rt::Args a) { return listOf(t.getData(flag(a, 0))); })
      .method("setTile",
              [](T& t, rt::Args a) {
                // The last flag counts as true when omitted. The map's result is passed on to the
                // caller, unlike setTile of the tile block, which returns null.
                return rt::Dynamic(t.setTile(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0),
                                             value<int32_t>(a, 2, 0), flag(a, 3, true)));
              })
      .method("setTileByIndex",
              [](T& t, rt::Args a) {
                // Takes one position where setTile takes two coordinates, so the flag is argument
                // 2 here instead of 3.
                return rt::Dynamic(t.setTileByIndex(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), flag(a, 2, true)));
              })
      .method("setTileProperties",
              [](T& t, rt::Args a) {
                // Arguments 2 and 3 are handed over unconverted, or as null when missing. Without
                // a second argument the collision value is ANY, and the last number falls back to
                // 1.
                t.setTileProperties(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, BkObject::ANY),
                                    given(a, 2) ? a[2] : rt::Dynamic(), given(a, 3) ? a[3] : rt::Dynamic(),
                                    value<int32_t>(a, 4, 1));
                return nothing();
              })
      .method("applyAutoTile", [](T& t, rt::Args) { return t.applyAutoTile(), nothing(); })
      .method("autoTile", [](T& t, rt::Args a) { return t.autoTile(value<int32_t>(a, 0, 0)), nothing(); })
      .method("autoTileFull", [](T& t, rt::Args a) { return t.autoTileFull(value<int32_t>(a, 0, 0)), nothing(); })
      .method("computePathDistance",
              [](T& t, rt::Args a) {
                // The list holds one entry per tile: 0 at the start, step counts where the flood
                // came, -1 for unreached and -2 for solid tiles. The result is null if the end was
                // not reached or the start lies off the map. With the flag true, its fallback, the
                // flood stops at the end tile, so tiles further away may still hold -1.
                return listOf(t.computePathDistance(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0),
                                                    value<int32_t>(a, 2, 2), flag(a, 3, true)));
              })
      .field<&T::_randomLambda>("_randomLambda")
      .method("loadMapFrom2DArray",
              [](T& t, rt::Args a) {
                // Converts the whole argument in one step instead of row by row; a missing one
                // gives no rows.
                const auto rows = given(a, 0) ? rt::fromDynamic<std::vector<Numbers>>(a[0]) : std::vector<Numbers>();
                t.loadMapFrom2DArray(rows, graphicSource(a, 1), value<int32_t>(a, 2, 0), value<int32_t>(a, 3, 0),
                                     autoTilingArg(a, 4), value<int32_t>(a, 5, 0), value<int32_t>(a, 6, 1),
                                     value<int32_t>(a, 7, 1));
                return self(t);
              })
      .method("loadMapFromGraphic",
              [](T& t, rt::Args a) {
                std::vector<BkColor> colours;
                if (given(a, 3)) {
                  for (int32_t colour : rt::fromDynamic<std::vector<int32_t>>(a[3])) colours.emplace_back(colour);
                }
                // The test for the pointer repeats the one that filled the list, so an empty list
                // that was given still arrives as a list and not as null. The vector lives in the
                // lambda and is gone once it returns.
                t.loadMapFromGraphic(graphicSource(a, 0), flag(a, 1), value<int32_t>(a, 2, 1),
                                     given(a, 3) ? &colours : nullptr, graphicSource(a, 4), value<int32_t>(a, 5, 0),
                                     value<int32_t>(a, 6, 0), autoTilingArg(a, 7), value<int32_t>(a, 8, 0),
                                     value<int32_t>(a, 9, 1), value<int32_t>(a, 10, 1));
                return self(t);
              })
      .method("getBounds", [](T& t, rt::Args a) { return rt::Dynamic(t.getBounds(object<BkRect>(a, 0))); })
      .method("tileAtPointAllowsCollisions",
              [](T& t, rt::Args a) {
                auto point = object<BkPoint>(a, 0);
                // Refuses a null point with a message that names the method, before the map gets
                // to see it.
                if (!point) throw rt::Error("tileAtPointAllowsCollisions takes a point");
                return rt::Dynamic(t.tileAtPointAllowsCollisions(point));
              })
      .method("tilemapOverlapsCallback", [](T& t, rt::Args a) {
        return rt::Dynamic(t.tilemapOverlapsCallback(object<BkBasic>(a, 0).get(), number(a, 1), number(a, 2),
                                                     flag(a, 3), object<BkCamera>(a, 4).get()));
      });

}

// Registers the block as a kind of BkSprite and adds only what it has beyond that: its brush, the
// two loaders and setTile. As with the map, the arguments are read by position, with the fallbacks
// written out here.
void BkTileblock::registerClass() {
  using B = BkTileblock;
  if (rt::ClassRegistry::instance().classOf<B>()) return;
  rt::ClassBuilder<B, BkSprite>("brindlekit.tile.BkTileblock")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Unlike the map's factory, this one hands its arguments to the constructor as x, y, width
        // and height. Missing ones become 0, so a call without arguments makes a block of size 0
        // by 0 at the origin.
        return rt::make<B>(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0),
                           value<int32_t>(a, 3, 0));
      })
      .field<&B::tileSprite>("tileSprite")
      .method("loadFrames", [](B& b, rt::Args a) {
        // Without a second argument no empty cells are asked for. By the share given in the
        // header, 2 empties with 6 frames would leave about a quarter of the cells transparent.
        b.loadFrames(object<BkFramesCollection>(a, 0), value<int32_t>(a, 1, 0));
        return self(b);
      })
      .method("loadTiles",
              [](B& b, rt::Args a) {
                // The zeros match the defaults in the header, where a tile size of 0 means square
                // tiles of the graphic's lesser side: a 64 by 16 sheet is cut into 16 by 16 tiles.
                b.loadTiles(graphicSource(a, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0),
                            value<int32_t>(a, 3, 0));
                return self(b);
              })
      .method("setTile",
              [](B& b, rt::Args a) {
                // The C++ method is void, so the caller gets null and cannot chain from here as it
                // can from the loaders.
                b.setTile(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0));
                return nothing();
              })
      .method("loadFrames", [](B& b, rt::Args a) {
        // Wraps the reference that loadFrames returns instead of b.
        return self(b.loadFrames(object<BkFramesCollection>(a, 0), value<int32_t>(a, 1, 0)));
      });
}

}  // namespace brindlekit
