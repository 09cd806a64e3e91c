/*
 * Makes the graphics classes usable by name through the runtime's class registry. Each class has a
 * registration step that gives the builder a factory, properties and methods; the lambdas read
 * positional arguments, call the C++ member and wrap its answer in a Dynamic. Small helpers supply
 * defaults for absent arguments and translate values that have no object form of their own, such
 * as matrices, rectangles and optional names. registerClasses() runs the steps once, with the
 * frame collection before the classes built on it.
 */
#include "brindlekit/graphics/BkGraphicsReflection.h"

#include <rapidjson/document.h>

#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/atlas/BkNode.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "display/shader/ShaderParameter.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Json.h"
#include "runtime/JsonDocument.h"
#include "runtime/StringMap.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// An unset name becomes null rather than an empty string, so callers can tell the two apart.
rt::Dynamic nameOf(const std::optional<std::string>& name) { return name ? rt::Dynamic(*name) : rt::Dynamic(); }

// Used for counts, positions and indices; an absent argument takes the fallback, which is 0 unless
// the caller names another.
int32_t integer(rt::Args args, size_t i, int32_t fallback = 0) { return value<int32_t>(args, i, fallback); }

// For C++ parameters that need a string: an argument that is not there becomes the empty string.
// Where null has a meaning of its own, optionalText is used directly.
std::string textOr(rt::Args args, size_t i) { return optionalText(args, i).value_or(std::string()); }

template <class T>
std::vector<T> list(rt::Args args, size_t i) {
  // An absent list becomes an empty one. The conversion builds a separate vector, so a callee that
  // reorders it does not reorder the caller's list; the sort method below copies its result back
  // for that reason.
  return given(args, i) ? rt::fromDynamic<std::vector<T>>(args[i]) : std::vector<T>();
}

// Optional text members (keys, names): null stays null.
template <class C, std::optional<std::string> C::*F>
void registerOptionalText(rt::ClassBuilder<C>& builder, const char* name) {
  // The member is a template argument, so the lambdas need no capture. The cast to C relies on the
  // accessor being called with an object of the class it was registered for.
  builder.accessor(
      name, [](rt::Object& o) { return nameOf(static_cast<C&>(o).*F); },
      [](rt::Object& o, const rt::Dynamic& v) {
        // Null clears the member. Other values must convert to a string, and an empty string is
        // stored as a set value, not as null.
        static_cast<C&>(o).*F = v.isNull() ? std::nullopt : std::optional<std::string>(rt::fromDynamic<std::string>(v));
      });
}

// A matrix-filling operation by name: the matrix argument is read, filled and
// written back, and also returned.
template <class Fill>
rt::Dynamic fillMatrix(rt::Args args, Fill fill) {
  // Without a matrix argument the operation starts from a default one. fill() works on this local
  // copy, so the caller's object changes only once fill() has returned.
  display::Matrix matrix = given(args, 0) ? matrixValue(args[0]) : display::Matrix();
  fill(matrix);
  if (given(args, 0)) {
    writeMatrix(args[0], matrix);
    return args[0];
  }
  // With no matrix to write back to, the result is handed over in a new BkMatrix.
  auto made = rt::make<BkMatrix>();
  // The assignment goes through the display::Matrix base, so it sets the matrix values and nothing
  // that BkMatrix adds.
  static_cast<display::Matrix&>(*made) = matrix;
  return rt::Dynamic(made);
}

rt::Dynamic framesHashOf(const std::unordered_map<std::string, rt::Ref<BkFrame>>& hash) {
  // The map is new on each read. It shares the frames but not the table, so adding a name to it
  // does not add one to the collection; assign a whole map to framesHash for that.
  auto map = rt::make<rt::StringMap>();
  for (const auto& [name, frame] : hash) map->set(name, rt::Dynamic(frame));
  return rt::Dynamic(map);
}

rt::Dynamic collectionTypeStatic(const BkFrameCollectionType& type) { return collectionTypeValue(type); }

void registerCollectionType() {
  auto& info = rt::ClassRegistry::instance().addEnum("brindlekit.graphics.frames.BkFrameCollectionType");
  // USER carries a name and is therefore a constructor with one argument, while the other types
  // are constant values. A USER made without a name gets the empty string.
  info.value("IMAGE", collectionTypeStatic(BkFrameCollectionType::IMAGE))
      .value("TILES", collectionTypeStatic(BkFrameCollectionType::TILES))
      .value("ATLAS", collectionTypeStatic(BkFrameCollectionType::ATLAS))
      .value("FONT", collectionTypeStatic(BkFrameCollectionType::FONT))
      .constructor("USER", 1,
                   [](rt::Args args) { return collectionTypeValue(BkFrameCollectionType::USER(textOr(args, 0))); })
      .value("FILTER", collectionTypeStatic(BkFrameCollectionType::FILTER));
}

void registerGraphic() {
  using G = BkGraphic;
  // The builder is a named variable here because registerOptionalText takes it by reference
  // between two chains of calls.
  rt::ClassBuilder<G> builder("brindlekit.graphics.BkGraphic");
  builder.factory([](rt::Args a) -> rt::Ref<rt::Object> {
    // An absent persist stays unset, so the constructor uses defaultPersist. If defaultPersist is
    // true, two arguments give a persistent graphic, while a third argument of false overrides it.
    return rt::make<G>(optionalText(a, 0), object<display::BitmapData>(a, 1),
                       given(a, 2) ? std::optional<bool>(flag(a, 2)) : std::nullopt);
  });
  registerOptionalText<G, &G::key>(builder, "key");
  registerOptionalText<G, &G::assetsKey>(builder, "assetsKey");
  // Writes to bitmap go through set_bitmap, which also updates the size and the cache's index. A
  // plain field would leave both describing the old bitmap.
  builder.property<&G::bitmap, &G::set_bitmap>("bitmap")
      .field<&G::width>("width")
      .field<&G::height>("height")
      .field<&G::persist>("persist")
      .field<&G::isDumped>("isDumped")
      .accessor<&G::get_shader, &G::set_shader>("shader")
      .field<&G::unique>("unique")
      .accessor<&G::get_useCount, &G::set_useCount>("useCount")
      .accessor<&G::get_destroyOnNoUse, &G::set_destroyOnNoUse>("destroyOnNoUse")
      .accessor<&G::get_canBeDumped>("canBeDumped")
      .method("get_canBeDumped", [](G& g, rt::Args) { return rt::Dynamic(g.get_canBeDumped()); })
      // A bitmap class has no value by name: it reads as its class path.
      .accessor("assetsClass",
                [](rt::Object& o) {
                  const auto& source = static_cast<G&>(o).assetsClass;
                  return source ? rt::Dynamic(source->name) : rt::Dynamic();
                })
      // The collections by type and the types in the order they came: the
      // two stay in step through addFrameCollection, so both are read-only.
      .accessor("frameCollections",
                [](rt::Object& o) {
                  // A record is built on each read, with the text of the collection type as the
                  // field name. Adding a field to it does not add a list to the graphic.
                  auto record = rt::make<rt::AnonObject>();
                  for (const auto& [type, list] : static_cast<G&>(o).frameCollections) {
                    record->set(collectionTypeValue(type).toString(), rt::toDynamic(list));
                  }
                  return rt::Dynamic(record);
                })
      .accessor("frameCollectionTypes",
                [](rt::Object& o) {
                  // This array is also built anew on each read, so pushing to it leaves the
                  // graphic's own list of types as it was.
                  auto array = rt::make<rt::DynamicArray>();
                  for (const auto& type : static_cast<G&>(o).frameCollectionTypes) array->push(collectionTypeValue(type));
                  return rt::Dynamic(array);
                })
      // The stored values behind imageFrame, useCount and destroyOnNoUse:
      // the count decides when the graphic is destroyed, so these are
      // read-only; writes go through the properties and their setters.
      .accessor("_imageFrame", [](rt::Object& o) { return rt::Dynamic(static_cast<G&>(o).madeImageFrame()); })
      .accessor("_useCount", [](rt::Object& o) { return rt::Dynamic(static_cast<G&>(o).get_useCount()); })
      .accessor("_destroyOnNoUse", [](rt::Object& o) { return rt::Dynamic(static_cast<G&>(o).get_destroyOnNoUse()); })
      .accessor<&G::get_imageFrame>("imageFrame")
      .accessor<&G::get_atlasFrames>("atlasFrames")
      .staticField<&G::defaultPersist>("defaultPersist")
      .method("set_bitmap", [](G& g, rt::Args a) { return rt::Dynamic(g.set_bitmap(object<display::BitmapData>(a, 0))); })
      .method("set_useCount", [](G& g, rt::Args a) { return rt::Dynamic(g.set_useCount(integer(a, 0))); })
      .method("set_destroyOnNoUse", [](G& g, rt::Args a) { return rt::Dynamic(g.set_destroyOnNoUse(flag(a, 0))); })
      .method("get_useCount", [](G& g, rt::Args) { return rt::Dynamic(g.get_useCount()); })
      .method("get_imageFrame", [](G& g, rt::Args) { return rt::Dynamic(g.get_imageFrame()); })
      .method("get_atlasFrames", [](G& g, rt::Args) { return rt::Dynamic(g.get_atlasFrames()); })
      .method("dump", [](G& g, rt::Args) { g.dump(); return rt::Dynamic(); })
      .method("undump", [](G& g, rt::Args) { g.undump(); return rt::Dynamic(); })
      .method("onContext", [](G& g, rt::Args) { g.onContext(); return rt::Dynamic(); })
      .method("onAssetsReload", [](G& g, rt::Args) { g.onAssetsReload(); return rt::Dynamic(); })
      .method("destroy", [](G& g, rt::Args) { g.destroy(); return rt::Dynamic(); })
      .method("addFrameCollection",
              [](G& g, rt::Args a) {
                // A collection without a type is ignored by the C++ method, and the call answers
                // null either way.
                g.addFrameCollection(object<BkFramesCollection>(a, 0));
                return rt::Dynamic();
              })
      .method("getFramesCollections",
              [](G& g, rt::Args a) {
                // getFramesCollections creates a missing list, so an argument that names no type
                // is answered with null before the table can gain an entry.
                auto type = collectionType(given(a, 0) ? a[0] : rt::Dynamic());
                if (!type) return rt::Dynamic();
                return rt::toDynamic(g.getFramesCollections(*type));
              })
      .method("getEmptyFrame", [](G& g, rt::Args a) { return rt::Dynamic(g.getEmptyFrame(object<BkPoint>(a, 0))); })
      .method("getBitmapFromSystem", [](G& g, rt::Args) { return rt::Dynamic(g.getBitmapFromSystem()); })
      .staticMethod("fromAssetKey",
                    [](rt::Args a) {
                      // The last argument, cache, is true when absent, as in the C++ declaration.
                      // The key stays optional, since an absent key lets the cache build one from
                      // the source.
                      return rt::Dynamic(G::fromAssetKey(textOr(a, 0), flag(a, 1), optionalText(a, 2), flag(a, 3, true)));
                    })
      .staticMethod("fromClass",
                    [](rt::Args a) {
                      // The class value is first turned into a bitmap source. Null passes through
                      // and gives a null graphic; a value that is not a class that can be created
                      // raises an error in BkBitmapClassByName::of.
                      return rt::Dynamic(G::fromClass(BkBitmapClassByName::of(given(a, 0) ? a[0] : rt::Dynamic()),
                                                      flag(a, 1), optionalText(a, 2), flag(a, 3, true)));
                    })
      .staticMethod("fromBitmapData",
                    [](rt::Args a) {
                      // The arguments come in the order bitmap, unique, key, cache, as for the
                      // asset and class factories.
                      return rt::Dynamic(G::fromBitmapData(object<display::BitmapData>(a, 0), flag(a, 1),
                                                           optionalText(a, 2), flag(a, 3, true)));
                    })
      .staticMethod("fromFrame",
                    [](rt::Args a) {
                      // The order is again source, unique, key, cache. Cache is true unless the
                      // caller says otherwise, so painted frames are normally registered.
                      return rt::Dynamic(G::fromFrame(object<BkFrame>(a, 0), flag(a, 1), optionalText(a, 2), flag(a, 3, true)));
                    })
      .staticMethod("fromFrames",
                    [](rt::Args a) {
                      // There is no cache argument here: the call is passed on to fromGraphic with
                      // the collection's parent, which returns that graphic itself unless unique
                      // is set.
                      return rt::Dynamic(G::fromFrames(object<BkFramesCollection>(a, 0), flag(a, 1), optionalText(a, 2)));
                    })
      .staticMethod("fromGraphic",
                    [](rt::Args a) {
                      // With unique left out the same graphic comes back and the key has no
                      // effect; a key matters only together with unique.
                      return rt::Dynamic(G::fromGraphic(object<G>(a, 0), flag(a, 1), optionalText(a, 2)));
                    })
      .staticMethod("fromRectangle",
                    [](rt::Args a) {
                      // The colour is read as an unsigned 32-bit value, so that one with a full
                      // alpha byte such as 0xFFFF0000 fits. An absent colour is 0.
                      return rt::Dynamic(G::fromRectangle(integer(a, 0), integer(a, 1), value<uint32_t>(a, 2, 0),
                                                          flag(a, 3), optionalText(a, 4)));
                    })
      .staticMethod("getBitmap",
                    [](rt::Args a) { return rt::Dynamic(G::getBitmap(object<display::BitmapData>(a, 0), flag(a, 1))); })
      .staticMethod("createGraphic", [](rt::Args a) {
        // Here the key comes before unique, unlike in the from... factories, where unique is the
        // second argument. Keep the indices as they are when copying code between them.
        return rt::Dynamic(G::createGraphic(object<display::BitmapData>(a, 0), optionalText(a, 1), flag(a, 2),
                                            flag(a, 3, true)));
      });
}

void registerFrame() {
  using F = BkFrame;
  rt::ClassBuilder<F> builder("brindlekit.graphics.frames.BkFrame");
  builder.factory([](rt::Args a) -> rt::Ref<rt::Object> {
    // The arguments are the parent graphic, an integer and two flags; absent ones become 0 and
    // false.
    return rt::make<F>(object<BkGraphic>(a, 0), integer(a, 1), flag(a, 2), flag(a, 3));
  });
  registerOptionalText<F, &F::name>(builder, "name");
  // The two points go through the display value helpers rather than field(), as the matrix does
  // further down.
  builder.accessor("point1", &readDisplayValue<&F::point1>, &writeDisplayValue<&F::point1>)
      .accessor("point2", &readDisplayValue<&F::point2>, &writeDisplayValue<&F::point2>);
  // frame is written through set_frame, so by-name code takes the same path as C++ callers, while
  // the members after it are plain fields without a setter.
  builder.property<&F::frame, &F::set_frame>("frame")
      .field<&F::uv>("uv")
      .field<&F::parent>("parent")
      .field<&F::angle>("angle")
      .field<&F::flipX>("flipX")
      .field<&F::flipY>("flipY")
      .field<&F::sourceSize>("sourceSize")
      .field<&F::offset>("offset")
      .field<&F::type>("type")
      .accessor(
          "rect", [](rt::Object& o) { return rectangleObject(static_cast<F&>(o).rect); },
          [](rt::Object& o, const rt::Dynamic& v) { static_cast<F&>(o).rect = rectangleValue(v); })
      .accessor("matrix", &readDisplayValue<&F::matrix>, &writeDisplayValue<&F::matrix>)
      .accessor(
          "blitMatrix",
          [](rt::Object& o) {
            const auto& m = static_cast<F&>(o).blitMatrix;
            // The numbers are copied into a new list. Changing an element of that list does not
            // change the frame; assign the whole list to do so.
            return rt::toDynamic(std::vector<double>(m.begin(), m.end()));
          },
          [](rt::Object& o, const rt::Dynamic& v) {
            auto values = rt::fromDynamic<std::vector<double>>(v);
            auto& m = static_cast<F&>(o).blitMatrix;
            // The array has a fixed length, so the list is fitted to it: missing numbers become 0
            // and extra ones are ignored. Assigning [2, 3] sets the first two elements to 2 and 3
            // and the rest to 0.
            for (size_t i = 0; i < m.size(); ++i) m[i] = i < values.size() ? values[i] : 0;
          })
      .accessor(
          "tileMatrix",
          [](rt::Object& o) {
            const auto& m = static_cast<F&>(o).tileMatrix;
            // A tile matrix may be unset, and that reads as null, not as a list of zeros.
            return m ? rt::toDynamic(std::vector<double>(m->begin(), m->end())) : rt::Dynamic();
          },
          [](rt::Object& o, const rt::Dynamic& v) {
            auto& m = static_cast<F&>(o).tileMatrix;
            // Null removes the matrix again, which a list of zeros would not do.
            if (v.isNull()) {
              m.reset();
              return;
            }
            auto values = rt::fromDynamic<std::vector<double>>(v);
            // emplace() makes the array exist before its size is asked for; the loop then sets
            // each element, with the same fitting as blitMatrix.
            m.emplace();
            for (size_t i = 0; i < m->size(); ++i) (*m)[i] = i < values.size() ? values[i] : 0;
          })
      .method("set_frame", [](F& f, rt::Args a) { return rt::Dynamic(f.set_frame(object<BkRect>(a, 0))); })
      .method("cacheFrameMatrix", [](F& f, rt::Args) { f.cacheFrameMatrix(); return rt::Dynamic(); })
      .method("prepareBlitMatrix",
              [](F& f, rt::Args a) {
                // Argument 0 is the matrix that fillMatrix reads and writes, so the method's own
                // arguments start at 1. The flag is true when absent.
                return fillMatrix(a, [&](display::Matrix& m) { f.prepareBlitMatrix(m, flag(a, 1, true)); });
              })
      .method("fillBlitMatrix",
              [](F& f, rt::Args a) { return fillMatrix(a, [&](display::Matrix& m) { f.fillBlitMatrix(m); }); })
      .method("rotateAndFlip",
              [](F& f, rt::Args a) {
                // The rotation comes after the matrix as an integer, followed by the two flip
                // flags. Left out, they mean 0 and no flip.
                return fillMatrix(a, [&](display::Matrix& m) { f.rotateAndFlip(m, integer(a, 1), flag(a, 2), flag(a, 3)); });
              })
      .method("prepareMatrix",
              [](F& f, rt::Args a) {
                // The lambda captures by reference, which works because fillMatrix calls it before
                // returning and does not keep it.
                return fillMatrix(a, [&](display::Matrix& m) { f.prepareMatrix(m, integer(a, 1), flag(a, 2), flag(a, 3)); });
              })
      .method("prepareTransformedBlitMatrix",
              [](F& f, rt::Args a) {
                return fillMatrix(a, [&](display::Matrix& m) {
                  // Takes the same argument layout as prepareMatrix, so by-name callers can switch
                  // between the two without reordering.
                  f.prepareTransformedBlitMatrix(m, integer(a, 1), flag(a, 2), flag(a, 3));
                });
              })
      .method("checkInputBitmap",
              [](F& f, rt::Args a) {
                // The C++ method wants a pointer that may be null. The optional is a local
                // variable, so the pointer taken from it is good for the length of this call and
                // no longer.
                auto point = optionalPoint(a, 1);
                return rt::Dynamic(f.checkInputBitmap(object<display::BitmapData>(a, 0), point ? &*point : nullptr,
                                                      integer(a, 2), flag(a, 3), flag(a, 4)));
              })
      .method("paint",
              [](F& f, rt::Args a) {
                auto point = optionalPoint(a, 1);
                // With no bitmap given, a null reference is passed on and the method decides what
                // to paint into. The point is optional in the same way as in checkInputBitmap.
                return rt::Dynamic(
                    f.paint(object<display::BitmapData>(a, 0), point ? &*point : nullptr, flag(a, 2), flag(a, 3)));
              })
      .method("paintRotatedAndFlipped",
              [](F& f, rt::Args a) {
                auto point = optionalPoint(a, 1);
                // The rotation sits at index 2, before four flags. paint has no rotation, so its
                // flags begin one place earlier.
                return rt::Dynamic(f.paintRotatedAndFlipped(object<display::BitmapData>(a, 0), point ? &*point : nullptr,
                                                            integer(a, 2), flag(a, 3), flag(a, 4), flag(a, 5),
                                                            flag(a, 6)));
              })
      .method("getDrawFrameRect",
              [](F& f, rt::Args a) {
                // An absent matrix is replaced by a default one. The rectangle comes back by value
                // and is wrapped as an object for the caller.
                return rectangleObject(f.getDrawFrameRect(given(a, 0) ? matrixValue(a[0]) : display::Matrix()));
              })
      .method("subFrameTo",
              [](F& f, rt::Args a) { return rt::Dynamic(f.subFrameTo(object<BkRect>(a, 0), object<F>(a, 1))); })
      .method("clipTo", [](F& f, rt::Args a) { return rt::Dynamic(f.clipTo(object<BkRect>(a, 0), object<F>(a, 1))); })
      .method("setBorderTo",
              [](F& f, rt::Args a) { return rt::Dynamic(f.setBorderTo(object<BkPoint>(a, 0), object<F>(a, 1))); })
      .method("copyTo", [](F& f, rt::Args a) { return rt::Dynamic(f.copyTo(object<F>(a, 0))); })
      .method("destroy", [](F& f, rt::Args) { f.destroy(); return rt::Dynamic(); })
      .method("toString", [](F& f, rt::Args) { return rt::Dynamic(f.toString()); })
      .staticMethod("sort",
                    [](rt::Args a) {
                      // No list means nothing to sort, and the answer is null.
                      if (!given(a, 0)) return rt::Dynamic();
                      auto frames = rt::fromDynamic<std::vector<rt::Ref<F>>>(a[0]);
                      // F::sort works on the converted vector, which holds the same frames as the
                      // caller's list but in a container of its own.
                      F::sort(frames, integer(a, 1), integer(a, 2));
                      // Sorted in place, as the caller's list.
                      auto& items = a[0].asArray()->items;
                      // Sorting keeps the number of frames, so both containers have the same
                      // length and one index serves both. For frames b, a in the list, slot 0
                      // becomes a and slot 1 becomes b, if a sorts first.
                      for (size_t i = 0; i < frames.size(); ++i) items[i] = rt::Dynamic(frames[i]);
                      return a[0];
                    })
      .staticMethod("sortByName",
                    [](rt::Args a) {
                      // This is the comparison for two frames, offered on its own; the two
                      // integers follow the frames and are 0 when absent.
                      return rt::Dynamic(F::sortByName(object<F>(a, 0), object<F>(a, 1), integer(a, 2), integer(a, 3)));
                    })
      .staticMethod("leadingInteger", [](rt::Args a) { return rt::Dynamic(F::leadingInteger(textOr(a, 0))); });
}

void registerCollection() {
  using C = BkFramesCollection;
  rt::ClassBuilder<C>("brindlekit.graphics.frames.BkFramesCollection")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The type may be left out: null is passed to collectionType, and the constructor receives
        // whatever optional type that yields.
        return rt::make<C>(object<BkGraphic>(a, 0), collectionType(given(a, 1) ? a[1] : rt::Dynamic()),
                           object<BkPoint>(a, 2));
      })
      .field<&C::frames>("frames")
      .accessor(
          "framesHash", [](rt::Object& o) { return framesHashOf(static_cast<C&>(o).framesHash); },
          [](rt::Object& o, const rt::Dynamic& v) {
            auto& hash = static_cast<C&>(o).framesHash;
            // The old names go first, so that the hash holds exactly the names of the new map. The
            // value read from framesHash is a separate map, so assigning it back does not lose its
            // entries here.
            hash.clear();
            if (v.isNull()) return;
            // Only the name table is replaced. The frames list is a member of its own and is not
            // touched, so a caller who changes one must look after the other.
            for (const auto& [name, frame] : v.asMap()->entries) hash[name] = rt::fromDynamic<rt::Ref<BkFrame>>(frame);
          })
      .field<&C::parent>("parent")
      .accessor(
          "type", [](rt::Object& o) { return collectionTypeValue(static_cast<C&>(o).type); },
          [](rt::Object& o, const rt::Dynamic& v) { static_cast<C&>(o).type = collectionType(v); })
      .field<&C::border>("border")
      .accessor<&C::get_numFrames>("numFrames")
      .method("get_numFrames", [](C& c, rt::Args) { return rt::Dynamic(c.get_numFrames()); })
      .method("getByName", [](C& c, rt::Args a) { return rt::Dynamic(c.getByName(textOr(a, 0))); })
      .method("getByIndex", [](C& c, rt::Args a) { return rt::Dynamic(c.getByIndex(integer(a, 0))); })
      .method("getIndexByName", [](C& c, rt::Args a) { return rt::Dynamic(c.getIndexByName(optionalText(a, 0))); })
      .method("getFrameIndex", [](C& c, rt::Args a) { return rt::Dynamic(c.getFrameIndex(object<BkFrame>(a, 0))); })
      .method("addEmptyFrame", [](C& c, rt::Args a) { return rt::Dynamic(c.addEmptyFrame(object<BkRect>(a, 0))); })
      .method("addSpriteSheetFrame",
              [](C& c, rt::Args a) { return rt::Dynamic(c.addSpriteSheetFrame(object<BkRect>(a, 0))); })
      .method("addAtlasFrame",
              [](C& c, rt::Args a) {
                // The name is optional and stays unset when absent. The integer and the two flags
                // after it default to 0 and false.
                return rt::Dynamic(c.addAtlasFrame(object<BkRect>(a, 0), object<BkPoint>(a, 1), object<BkPoint>(a, 2),
                                                   optionalText(a, 3), integer(a, 4), flag(a, 5), flag(a, 6)));
              })
      .method("checkFrame",
              [](C& c, rt::Args a) { return rt::Dynamic(c.checkFrame(object<BkRect>(a, 0), optionalText(a, 1))); })
      .method("pushFrame", [](C& c, rt::Args a) { return rt::Dynamic(c.pushFrame(object<BkFrame>(a, 0))); })
      .method("addBorder", [](C& c, rt::Args a) { return rt::Dynamic(c.addBorder(object<BkPoint>(a, 0))); })
      .method("destroy", [](C& c, rt::Args) { c.destroy(); return rt::Dynamic(); })
      .method("toString", [](C& c, rt::Args) { return rt::Dynamic(c.toString()); });
}

void registerTileFrames() {
  using T = BkTileFrames;
  // Naming BkFramesCollection as the base gives this class the members registered there, so only
  // the tile members are listed. addBorder and destroy appear again to call them on the tile type.
  rt::ClassBuilder<T, BkFramesCollection>("brindlekit.graphics.frames.BkTileFrames")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<T>(object<BkGraphic>(a, 0), object<BkPoint>(a, 1)); })
      .field<&T::atlasFrame>("atlasFrame")
      .field<&T::region>("region")
      .field<&T::tileSize>("tileSize")
      .field<&T::tileSpacing>("tileSpacing")
      .field<&T::numRows>("numRows")
      .field<&T::numCols>("numCols")
      .method("getByTilePosition",
              [](T& t, rt::Args a) { return rt::Dynamic(t.getByTilePosition(integer(a, 0), integer(a, 1))); })
      .method("equals",
              [](T& t, rt::Args a) {
                // The argument order differs from the factories: the tile size and region come
                // first, then the atlas frame, then the two remaining points.
                return rt::Dynamic(t.equals(object<BkPoint>(a, 0), object<BkRect>(a, 1), object<BkFrame>(a, 2),
                                            object<BkPoint>(a, 3), object<BkPoint>(a, 4)));
              })
      .method("addBorder", [](T& t, rt::Args a) { return rt::Dynamic(t.addBorder(object<BkPoint>(a, 0))); })
      .method("destroy", [](T& t, rt::Args) { t.destroy(); return rt::Dynamic(); })
      .staticMethod("fromGraphic",
                    [](rt::Args a) {
                      // This factory takes a graphic and nothing else as its source, while
                      // fromRectangle below also accepts what graphicSource can read.
                      return rt::Dynamic(T::fromGraphic(object<BkGraphic>(a, 0), object<BkPoint>(a, 1),
                                                        object<BkRect>(a, 2), object<BkPoint>(a, 3)));
                    })
      .staticMethod("fromRectangle",
                    [](rt::Args a) {
                      // graphicSource turns the argument into a BkGraphicAsset, which can hold a
                      // graphic, a bitmap, a bitmap class or an asset id.
                      return rt::Dynamic(T::fromRectangle(graphicSource(a, 0), object<BkPoint>(a, 1),
                                                          object<BkRect>(a, 2), object<BkPoint>(a, 3)));
                    })
      .staticMethod("fromBitmapAddSpacesAndBorders",
                    [](rt::Args a) {
                      // The region is the last argument here, after three points, whereas
                      // fromRectangle has it in third place.
                      return rt::Dynamic(T::fromBitmapAddSpacesAndBorders(graphicSource(a, 0), object<BkPoint>(a, 1),
                                                                          object<BkPoint>(a, 2), object<BkPoint>(a, 3),
                                                                          object<BkRect>(a, 4)));
                    })
      .staticMethod("fromFrameAddSpacesAndBorders",
                    [](rt::Args a) {
                      // The source is a frame, so there is no region argument: the frame itself
                      // marks the area to cut.
                      return rt::Dynamic(T::fromFrameAddSpacesAndBorders(object<BkFrame>(a, 0), object<BkPoint>(a, 1),
                                                                         object<BkPoint>(a, 2), object<BkPoint>(a, 3)));
                    })
      .staticMethod("fromFrame",
                    [](rt::Args a) {
                      return rt::Dynamic(T::fromFrame(object<BkFrame>(a, 0), object<BkPoint>(a, 1), object<BkPoint>(a, 2)));
                    })
      .staticMethod("fromFrames", [](rt::Args a) { return rt::Dynamic(T::fromFrames(list<rt::Ref<BkFrame>>(a, 0))); })
      .staticMethod("fromAtlasByPrefix",
                    [](rt::Args a) {
                      // An absent prefix becomes the empty string, since the C++ parameter cannot
                      // be null.
                      return rt::Dynamic(T::fromAtlasByPrefix(object<BkFramesCollection>(a, 0), textOr(a, 1)));
                    })
      .staticMethod("combineTileSets",
                    [](rt::Args a) {
                      // Stays empty when no list is given, and the combining method is then called
                      // with no sources.
                      std::vector<BkGraphicAsset> assets;
                      if (given(a, 0)) {
                        for (const rt::Dynamic& item : a[0].asArray()->items) {
                          // graphicSource reads from an argument list by position, so each item is
                          // put into a list of one and read at index 0. That way the items accept
                          // the same kinds of source as a single argument does.
                          const rt::Dynamic one[] = {item};
                          assets.push_back(graphicSource(one, 0));
                        }
                      }
                      return rt::Dynamic(T::combineTileSets(assets, object<BkPoint>(a, 1), object<BkPoint>(a, 2),
                                                            object<BkPoint>(a, 3)));
                    })
      .staticMethod("combineTileFrames",
                    [](rt::Args a) {
                      // Works on tile frames that are already cut, so the items are converted
                      // directly and need no graphicSource. The two points are optional.
                      return rt::Dynamic(T::combineTileFrames(list<rt::Ref<T>>(a, 0), object<BkPoint>(a, 1),
                                                              object<BkPoint>(a, 2)));
                    })
      .staticMethod("findFrame", [](rt::Args a) {
        // The graphic and tile size lead, followed by region and atlas frame. This is not the
        // order of equals, which starts with the tile size.
        return rt::Dynamic(T::findFrame(object<BkGraphic>(a, 0), object<BkPoint>(a, 1), object<BkRect>(a, 2),
                                        object<BkFrame>(a, 3), object<BkPoint>(a, 4), object<BkPoint>(a, 5)));
      });
}

// A TexturePacker entry given by name is any JSON-like value; it is read by
// the same code as an entry of a parsed description.
void texturePackerEntry(rt::Args a) {
  // The helper reads a rapidjson value, so the given value is written out as JSON text and parsed
  // again. An absent entry goes through as null.
  rapidjson::Document document;
  rt::JsonDocument::parse(rt::Json::stringify(given(a, 1) ? a[1] : rt::Dynamic()), document);
  // The document is a local variable and lives for this call only, which is enough for the helper
  // to read the entry into the collection.
  BkAtlasFrames::texturePackerHelper(optionalText(a, 0), document, object<BkAtlasFrames>(a, 2));
}

void registerAtlasFrames() {
  using A = BkAtlasFrames;
  using Reader = rt::Ref<A> (*)(const BkGraphicAsset&, const A::Description&);
  // Again a derived registration: the members shared by frame collections come from the base, and
  // the builder is kept in a variable so that the loop below can add the readers to it.
  rt::ClassBuilder<A, BkFramesCollection> builder("brindlekit.graphics.frames.BkAtlasFrames");
  builder
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<A>(object<BkGraphic>(a, 0), object<BkPoint>(a, 1)); })
      .method("addBorder", [](A& f, rt::Args a) { return rt::Dynamic(f.addBorder(object<BkPoint>(a, 0))); })
      .staticMethod("findFrame",
                    [](rt::Args a) { return rt::Dynamic(A::findFrame(object<BkGraphic>(a, 0), object<BkPoint>(a, 1))); })
      .staticMethod("texturePackerHelper",
                    [](rt::Args a) {
                      // The entry is added to the collection passed as the third argument, so
                      // there is nothing to return.
                      texturePackerEntry(a);
                      return rt::Dynamic();
                    })
      .staticMethod("getDimensions", [](rt::Args a) {
        const auto dimensions = A::getDimensions(textOr(a, 0));
        auto record = rt::make<rt::AnonObject>();
        // The two numbers are optional independently of each other; one that could not be read
        // becomes null while the other keeps its value.
        record->set("x", dimensions.x ? rt::Dynamic(*dimensions.x) : rt::Dynamic());
        record->set("y", dimensions.y ? rt::Dynamic(*dimensions.y) : rt::Dynamic());
        return rt::Dynamic(record);
      });
  // The readers share one shape: (source, description).
  const std::pair<const char*, Reader> readers[] = {
      {"fromSparrow", &A::fromSparrow},
      {"fromTexturePackerJson", static_cast<Reader>(&A::fromTexturePackerJson)},
      {"fromTexturePackerXml", &A::fromTexturePackerXml},
      {"fromLibGdx", &A::fromLibGdx},
      {"fromSpriteSheetPacker", &A::fromSpriteSheetPacker},
  };
  // The table spares a separate registration for each reader. fromTexturePackerJson is overloaded,
  // for text and for a parsed document, so the cast in its row picks the text version that has the
  // common signature.
  for (const auto& [name, reader] : readers) {
    // The function pointer is copied into the lambda. The table is local to this function and is
    // gone by the time a reader is called, so a reference into it would dangle.
    builder.staticMethod(name, [reader = reader](rt::Args a) {
      // Only the TexturePacker JSON reader has a second form. A string still goes to the common
      // path below, and so does an absent description.
      if (reader == static_cast<Reader>(&A::fromTexturePackerJson) && given(a, 1) && !a[1].isString()) {
        // A parsed description is used as it is.
        rapidjson::Document document;
        // The value goes through JSON text to become a document, the same way as a single entry in
        // texturePackerEntry.
        rt::JsonDocument::parse(rt::Json::stringify(a[1]), document);
        return rt::Dynamic(A::fromTexturePackerJson(graphicSource(a, 0), document));
      }
      // The description is passed as optional text, so an absent one arrives unset rather than as
      // an empty string.
      return rt::Dynamic(reader(graphicSource(a, 0), optionalText(a, 1)));
    });
  }
}

void registerNode() {
  using N = BkNode;
  rt::ClassBuilder<N> builder("brindlekit.graphics.atlas.BkNode");
  builder
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The atlas is handed over as a plain pointer, so the constructor call does not itself
        // pass on a reference. When no key is given the node gets an empty string, not an unset
        // key.
        return rt::make<N>(object<BkRect>(a, 0), object<BkAtlas>(a, 1).get(), flag(a, 2),
                           given(a, 3) ? optionalText(a, 3) : std::optional<std::string>(std::string()), flag(a, 4));
      })
      .field<&N::left>("left")
      .field<&N::right>("right")
      .field<&N::rect>("rect");
  // Registered apart from the other fields because an unset key has to read as null.
  registerOptionalText<N, &N::key>(builder, "key");
  // x, y and isEmpty have no setter and so are read-only by name. width and height do have one,
  // and writes to them go through it.
  builder.field<&N::filled>("filled")
      .field<&N::atlas>("atlas")
      .accessor<&N::get_x>("x")
      .accessor<&N::get_y>("y")
      .accessor<&N::get_width, &N::set_width>("width")
      .accessor<&N::get_height, &N::set_height>("height")
      .accessor<&N::get_isEmpty>("isEmpty")
      .field<&N::rotated>("rotated")
      .method("get_x", [](N& n, rt::Args) { return rt::Dynamic(n.get_x()); })
      .method("get_y", [](N& n, rt::Args) { return rt::Dynamic(n.get_y()); })
      .method("get_width", [](N& n, rt::Args) { return rt::Dynamic(n.get_width()); })
      .method("get_height", [](N& n, rt::Args) { return rt::Dynamic(n.get_height()); })
      .method("set_width", [](N& n, rt::Args a) { return rt::Dynamic(n.set_width(integer(a, 0))); })
      .method("set_height", [](N& n, rt::Args a) { return rt::Dynamic(n.set_height(integer(a, 0))); })
      .method("get_isEmpty", [](N& n, rt::Args) { return rt::Dynamic(n.get_isEmpty()); })
      .method("canPlace", [](N& n, rt::Args a) { return rt::Dynamic(n.canPlace(integer(a, 0), integer(a, 1))); })
      .method("getImageFrame", [](N& n, rt::Args) { return rt::Dynamic(n.getImageFrame()); })
      .method("getTileFrames",
              [](N& n, rt::Args a) {
                // The three points are tile size first, then the two that refine it; absent ones
                // are passed as null references.
                return rt::Dynamic(n.getTileFrames(object<BkPoint>(a, 0), object<BkPoint>(a, 1), object<BkPoint>(a, 2)));
              })
      .method("destroy", [](N& n, rt::Args) { n.destroy(); return rt::Dynamic(); });
}

}  // namespace

namespace {

// The draw batches of a frame, read by name. Their lists must agree with one
// another (a quad's rectangle, matrix and alphas; a mesh's vertices, indices
// and texture coordinates) and the items are linked into the camera's stack,
// so nothing is written by name: a mesh is added through addTriangles, which
// refuses lists that do not fit together.
rt::Dynamic optionalItemLink(BkDrawBaseItem* item) { return item ? rt::Dynamic(rt::refOf(item)) : rt::Dynamic(); }

void registerDrawItems() {
  using B = BkDrawBaseItem;
  // The shared part of both batch kinds. Fields are registered read-only, and the link to the next
  // item goes through a helper that turns a null pointer into null instead of taking a reference
  // to it.
  rt::ClassBuilder<B>("brindlekit.graphics.tile.BkDrawBaseItem")
      .accessor("next", [](rt::Object& o) { return optionalItemLink(static_cast<B&>(o).next); })
      .readOnlyField<&B::graphics>("graphics")
      .readOnlyField<&B::antialiasing>("antialiasing")
      .readOnlyField<&B::colored>("colored")
      .readOnlyField<&B::hasColorOffsets>("hasColorOffsets")
      .readOnlyField<&B::blending>("blending")
      .accessor("blend", [](rt::Object& o) { return blendModeName(static_cast<B&>(o).blend); })
      .accessor("type", [](rt::Object& o) {
        const auto& type = static_cast<B&>(o).type;
        // The type may be unset, which reads as null; otherwise the number behind the enumeration
        // value is given.
        return type ? rt::Dynamic(static_cast<int32_t>(*type)) : rt::Dynamic();
      })
      .accessor<&B::get_numVertices>("numVertices")
      .accessor<&B::get_numTriangles>("numTriangles")
      .method("reset", [](B& b, rt::Args) { b.reset(); return rt::Dynamic(); })
      .method("render", [](B& b, rt::Args a) {
        // With no argument, null is converted to an empty reference, so one test below covers both
        // a missing camera and a null one.
        auto camera = rt::fromDynamic<rt::Ref<BkCamera>>(a.empty() ? rt::Dynamic() : a[0]);
        // render takes the camera by reference, so it has to be refused here, before it is
        // dereferenced.
        if (!camera) throw rt::Error("render takes the camera to draw on");
        b.render(*camera);
        return rt::Dynamic();
      })
      .method("addQuad", [](B& b, rt::Args a) {
        auto frame = rt::fromDynamic<rt::Ref<BkFrame>>(a.empty() ? rt::Dynamic() : a[0]);
        // The frame is also passed by reference and is required. The matrix and the colour
        // transform after it may be left out.
        if (!frame) throw rt::Error("addQuad takes a frame");
        const display::Matrix matrix = reflection_args::matrixValue(a.size() > 1 ? a[1] : rt::Dynamic());
        // Remembered as a flag because the batch must be able to tell no transform from one that
        // changes nothing.
        const bool hasTransform = a.size() > 2 && !a[2].isNull();
        const display::ColorTransform transform =
            hasTransform ? reflection_args::colorTransformValue(a[2]) : display::ColorTransform();
        // The default transform made above is a filler for the variable; without an argument its
        // address is not passed on, and the batch gets a null pointer.
        b.addQuad(*frame, matrix, hasTransform ? &transform : nullptr);
        return rt::Dynamic();
      })
      .staticField<&B::drawCalls>("drawCalls")
      .staticMethod("blendToInt", [](rt::Args a) {
        // The blend mode is read from its by-name form first; an absent argument is handed to
        // blendModeValue as null.
        return rt::Dynamic(B::blendToInt(blendModeValue(a.empty() ? rt::Dynamic() : a[0])));
      });
  using Q = BkDrawQuadsItem;
  // Registered on top of the base item, so the quad batch adds only its own link, shader and
  // lists.
  rt::ClassBuilder<Q, B>("brindlekit.graphics.tile.BkDrawQuadsItem")
      .readOnlyField<&Q::nextTyped>("nextTyped")
      .readOnlyField<&Q::shader>("shader")
      .readOnlyField<&Q::rects>("rects")
      .readOnlyField<&Q::transforms>("transforms")
      .readOnlyField<&Q::alphas>("alphas")
      .readOnlyField<&Q::colorMultipliers>("colorMultipliers")
      .readOnlyField<&Q::colorOffsets>("colorOffsets")
      .staticMethod("setParameterValue", [](rt::Args a) {
        auto parameter = rt::fromDynamic<rt::Ref<display::ShaderParameter>>(a.empty() ? rt::Dynamic() : a[0]);
        if (!parameter) throw rt::Error("setParameterValue takes a shader parameter");
        // The second argument is converted to bool, and an absent one is converted from null. The
        // parameter itself is required, as it is passed by reference.
        Q::setParameterValue(*parameter, rt::fromDynamic<bool>(a.size() > 1 ? a[1] : rt::Dynamic()));
        return rt::Dynamic();
      });
  using T = BkDrawTrianglesItem;
  // The mesh batch has the same base. The position fields are exposed next to the lists, so a
  // reader can see how far each list has been filled.
  rt::ClassBuilder<T, B>("brindlekit.graphics.tile.BkDrawTrianglesItem")
      .readOnlyField<&T::nextTyped>("nextTyped")
      .readOnlyField<&T::vertices>("vertices")
      .readOnlyField<&T::indices>("indices")
      .readOnlyField<&T::uvtData>("uvtData")
      .readOnlyField<&T::colors>("colors")
      .readOnlyField<&T::verticesPosition>("verticesPosition")
      .readOnlyField<&T::indicesPosition>("indicesPosition")
      .readOnlyField<&T::colorsPosition>("colorsPosition")
      .readOnlyField<&T::bounds>("bounds")
      .method("addTriangles", [](T& t, rt::Args a) {
        // Gives null for an index past the end, so that the conversions below need no length
        // checks. It hides the list() template of this file inside the lambda.
        auto list = [&](size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
        auto vertices = rt::fromDynamic<rt::Ref<display::FloatVector>>(list(0));
        auto indices = rt::fromDynamic<rt::Ref<display::IntVector>>(list(1));
        auto uvtData = rt::fromDynamic<rt::Ref<display::FloatVector>>(list(2));
        // These three describe the mesh and are passed by reference, so all must be there. The
        // error comes before any of them reaches the batch.
        if (!vertices || !indices || !uvtData) throw rt::Error("addTriangles takes vertices, indices and uvtData");
        auto colors = rt::fromDynamic<rt::Ref<display::IntVector>>(list(3));
        auto position = rt::fromDynamic<rt::Ref<BkPoint>>(list(4));
        auto bounds = rt::fromDynamic<rt::Ref<BkRect>>(list(5));
        // Colours, position and bounds are optional and go in as plain pointers, null when absent.
        // The local references keep the objects alive until the call returns.
        t.addTriangles(*vertices, *indices, *uvtData, colors.get(), position.get(), bounds.get());
        return rt::Dynamic();
      })
      .staticMethod("inflateBounds", [](rt::Args a) {
        auto bounds = rt::fromDynamic<rt::Ref<BkRect>>(a.empty() ? rt::Dynamic() : a[0]);
        // Without a rectangle there is nothing to inflate, and the answer is null, not an error.
        if (!bounds) return rt::Dynamic();
        // An absent amount, or one that is not a number, counts as 0.0, so a call with one amount
        // leaves the other at zero.
        auto number = [&](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        // inflateBounds returns a reference to a rectangle, and refOf wraps that same object
        // instead of a copy.
        return rt::Dynamic(rt::refOf(&T::inflateBounds(*bounds, number(1), number(2))));
      });
}

}  // namespace

void BkGraphicsReflection::registerClasses() {
  // One class stands for the whole group: once BkFramesCollection is registered, a further call
  // returns here and nothing is registered twice. A new step belongs after this test.
  if (rt::ClassRegistry::instance().classOf<BkFramesCollection>() != nullptr) return;
  registerCollectionType();
  registerGraphic();
  registerFrame();
  // Must stay ahead of the tile and atlas frames, which name this class as their base.
  registerCollection();
  registerTileFrames();
  registerAtlasFrames();
  registerNode();
  // Registers the base item before the quad and triangle items inside the same function, for the
  // same reason.
  registerDrawItems();
}

}  // namespace brindlekit
