/*
 * Turns a registered class value into a bitmap source and back. of() checks the value and keeps
 * one source per class in a shared table, so callers can compare sources by pointer; the source
 * creates an instance through the class on each call and throws if it is not a bitmap.
 */
#include "brindlekit/graphics/BkBitmapClassByName.h"

#include <unordered_map>

#include "display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// One source per class, made on first use; the registry's classes live as
// long as the program, so the table never grows past their number.
std::unordered_map<const rt::ClassInfo*, BkBitmapClassRef>& sources() {
  static std::unordered_map<const rt::ClassInfo*, BkBitmapClassRef> table;
  return table;
}

BkBitmapClassRef makeSource(const rt::ClassInfo* type) {
  return std::make_shared<BkBitmapClass>(BkBitmapClass{
      type->name(), [type](int32_t width, int32_t height) -> rt::Ref<display::BitmapData> {
        const rt::Dynamic size[] = {rt::Dynamic(width), rt::Dynamic(height)};
        auto bitmap = rt::dynamicCast<display::BitmapData>(type->create(size));
        if (!bitmap) throw rt::Error(type->name() + " does not make a bitmap");
        return bitmap;
      }});
}

}  // namespace

BkBitmapClassRef BkBitmapClassByName::of(const rt::Dynamic& value) {
  if (value.isNull()) return nullptr;
  if (!value.isClass() || !value.asClass()->canCreate()) {
    throw rt::Error("A bitmap class is a class that can be created, not " + value.toString());
  }
  // operator[] adds a null slot for a class seen for the first time, and the next line fills it
  // through this reference.
  BkBitmapClassRef& source = sources()[value.asClass()];
  if (!source) source = makeSource(value.asClass());
  return source;
}

rt::Dynamic BkBitmapClassByName::valueOf(const BkBitmapClassRef& source) {
  if (!source) return rt::Dynamic();
  // The way back goes by name, so a source whose name is not registered gives null.
  const rt::ClassInfo* type = rt::ClassRegistry::instance().findClass(source->name);
  return type ? rt::Dynamic(type) : rt::Dynamic();
}

}  // namespace brindlekit
