// The graphic cache reached by name (BkG.bitmap): scripts and the debugger
// look graphics up, add and remove them and clear what is unused. The cache
// and its index by bitmap are kept in step by these operations, so the
// stored members are read-only.
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

using namespace reflection_args;
using F = BitmapFrontEnd;

// Each bound call has to return a value, so operations without a result return this null.
rt::Dynamic none() { return rt::Dynamic(); }
// A left-out number counts as 0.
int32_t integer(rt::Args a, size_t i) { return value<int32_t>(a, i, 0); }
// An absent key becomes null and not an empty string, so a script can tell that findKeyForBitmap
// found nothing.
rt::Dynamic keyValue(const BkGraphicKey& key) { return key ? rt::Dynamic(*key) : none(); }

}  // namespace

// The two computed properties are bound twice, as properties and as get_ methods, so a script may
// read or call them. The three underscore members are given a getter and no setter, which is what
// keeps them read-only. Optional arguments are unpacked by position in each lambda, so a changed
// parameter order in the class must be followed here.
void BitmapFrontEnd::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BitmapFrontEnd>()) return;
  rt::ClassBuilder<F>("brindlekit.system.frontEnds.BitmapFrontEnd")
      .accessor<&F::get_maxTextureSize>("maxTextureSize")
      .accessor<&F::get_whitePixel>("whitePixel")
      .method("get_maxTextureSize", [](F& f, rt::Args) { return rt::Dynamic(f.get_maxTextureSize()); })
      .method("get_whitePixel", [](F& f, rt::Args) { return rt::Dynamic(f.get_whitePixel()); })
      .accessor("_cache",
                [](rt::Object& o) {
                  // A new record is filled on every read, at a cost that grows with the cache.
                  // Adding or removing keys in it leaves the cache as it was, but its values refer
                  // to the cached graphics themselves, so a change made to one of those is seen by
                  // its other users.
                  auto record = rt::make<rt::AnonObject>();
                  for (const auto& [key, graphic] : static_cast<F&>(o).cache()) record->set(key, rt::Dynamic(graphic));
                  return rt::Dynamic(record);
                })
      .accessor("_whitePixel", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).madeWhitePixel()); })
      .accessor("_lastUniqueKeyIndex", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).lastUniqueKeyIndex()); })
      .method("add", [](F& f, rt::Args a) { return rt::Dynamic(f.add(graphicSource(a, 0), flag(a, 1), optionalText(a, 2))); })
      .method("create", [](F& f, rt::Args a) {
        // Width, height and colour fall back to 0 when left out, although the method itself has no
        // defaults for them; the unique flag and the key come last.
        return rt::Dynamic(f.create(integer(a, 0), integer(a, 1), value<uint32_t>(a, 2, 0), flag(a, 3), optionalText(a, 4)));
      })
      .staticMethod("getKeyForClass",
                    [](rt::Args a) { return rt::Dynamic(F::getKeyForClass(BkBitmapClassByName::of(given(a, 0) ? a[0] : none()))); })
      .method("get", [](F& f, rt::Args a) { return rt::Dynamic(f.get(optionalText(a, 0))); })
      .method("checkCache", [](F& f, rt::Args a) { return rt::Dynamic(f.checkCache(optionalText(a, 0))); })
      .method("addGraphic", [](F& f, rt::Args a) { return rt::Dynamic(f.addGraphic(object<BkGraphic>(a, 0))); })
      .method("findKeyForBitmap",
              [](F& f, rt::Args a) { return keyValue(f.findKeyForBitmap(object<display::BitmapData>(a, 0))); })
      .method("generateKey", [](F& f, rt::Args a) {
        // The system key comes first and the user key second. A script that passes just "tiles"
        // sets the system key, and gets "tiles" back unless it also asks for a unique one.
        return rt::Dynamic(f.generateKey(optionalText(a, 0), optionalText(a, 1), flag(a, 2)));
      })
      .method("getUniqueKey", [](F& f, rt::Args a) { return rt::Dynamic(f.getUniqueKey(optionalText(a, 0))); })
      .staticMethod("getKeyWithSpacesAndBorders", [](rt::Args a) {
        // The key is tested for presence before it is read, and a left-out one becomes an empty
        // string, so the result then consists of the size parts alone. Arguments 1 to 4 are frame
        // size, spacing, border and region, in the order of the parameters and not of the finished
        // text.
        return rt::Dynamic(F::getKeyWithSpacesAndBorders(rt::fromDynamic<std::string>(given(a, 0) ? a[0] : rt::Dynamic("")),
                                                         object<BkPoint>(a, 1), object<BkPoint>(a, 2),
                                                         object<BkPoint>(a, 3), object<BkRect>(a, 4)));
      })
      .method("removeKey", [](F& f, rt::Args a) { f.removeKey(optionalText(a, 0)); return none(); })
      .method("remove", [](F& f, rt::Args a) { f.remove(object<BkGraphic>(a, 0)); return none(); })
      .method("removeByKey", [](F& f, rt::Args a) { f.removeByKey(optionalText(a, 0)); return none(); })
      .method("removeIfNoUse", [](F& f, rt::Args a) { f.removeIfNoUse(object<BkGraphic>(a, 0)); return none(); })
      .method("clearCache", [](F& f, rt::Args) { f.clearCache(); return none(); })
      .method("clearUnused", [](F& f, rt::Args) { f.clearUnused(); return none(); })
      .method("reset", [](F& f, rt::Args) { f.reset(); return none(); })
      .method("dumpCache", [](F& f, rt::Args) { f.dumpCache(); return none(); })
      .method("undumpCache", [](F& f, rt::Args) { f.undumpCache(); return none(); })
      .method("onContext", [](F& f, rt::Args) { f.onContext(); return none(); })
      .method("onAssetsReload", [](F& f, rt::Args) { f.onAssetsReload(); return none(); });
}

}  // namespace brindlekit
