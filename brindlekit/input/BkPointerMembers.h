/*
 * Lets code that knows a member only by its name read, write and call it on any pointer class.
 * add() hands the class builder the integer fields, served by FieldThunks, and then the methods,
 * wrapped in lambdas that unpack an argument list. Arguments left out become null or 0 in the
 * small helpers, so a short call falls back on the pointer's own null defaults. C must derive from
 * both rt::Object and BkPointer, because a thunk receives the object base and has to reach a field
 * of the pointer base.
 */
#pragma once
// The pointer's members for access by name, added to the registration of
// each pointer class (the mouse, touches) with its own object base.
#include "brindlekit/BkBasic.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/math/Int32.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit::pointer_members {

// The result owns nothing: the temporary reference ends with this return, so the camera must be
// held elsewhere while the call runs. Null selects BkG.camera in the pointer's methods.
inline BkCamera* cameraArg(rt::Args a, size_t i) {
  return i < a.size() ? rt::fromDynamic<rt::Ref<BkCamera>>(a[i]).get() : nullptr;
}

inline rt::Ref<BkPoint> pointArg(rt::Args a, size_t i) {
  return i < a.size() ? rt::fromDynamic<rt::Ref<BkPoint>>(a[i]) : nullptr;
}

// A value that is not a number counts as 0, the same as a missing one.
inline double numberArg(rt::Args a, size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0; }

// A pointer field of the registered class C; the stock field registration
// needs a member of C itself, and these are the pointer base's.
template <class C, int32_t BkPointer::*F>
struct FieldThunks {
  static rt::Dynamic read(rt::Object& o) { return rt::Dynamic(static_cast<C&>(o).*F); }
  // A value that is not a number stores 0 rather than leaving the old position in place.
  static void write(rt::Object& o, const rt::Dynamic& v) { static_cast<C&>(o).*F = v.isNumber() ? v.toInt() : 0; }
  static double readFloat(rt::Object& o) { return static_cast<C&>(o).*F; }
  static void writeFloat(rt::Object& o, double v) { static_cast<C&>(o).*F = toInt32(v); }
};

// F is a template argument, so each field gets thunks of its own and the member entry needs no
// offset or captured state. The float pair lets a caller skip the Dynamic, at the price of
// converting to and from the int storage.
template <class C, int32_t BkPointer::*F, class Builder>
void addField(Builder& builder, const char* name) {
  rt::Member m;
  m.name = name;
  m.kind = rt::Member::Kind::Field;
  m.readStorage = &FieldThunks<C, F>::read;
  m.writeStorage = &FieldThunks<C, F>::write;
  m.getFloat = &FieldThunks<C, F>::readFloat;
  m.setFloat = &FieldThunks<C, F>::writeFloat;
  builder.info().addMember(std::move(m));
}

template <class C, class Base>
void add(rt::ClassBuilder<C, Base>& builder) {
  addField<C, &BkPointer::x>(builder, "x");
  addField<C, &BkPointer::y>(builder, "y");
  addField<C, &BkPointer::screenX>(builder, "screenX");
  addField<C, &BkPointer::screenY>(builder, "screenY");
  addField<C, &BkPointer::_globalScreenX>(builder, "_globalScreenX");
  addField<C, &BkPointer::_globalScreenY>(builder, "_globalScreenY");
  builder.method("getWorldPosition",
              [](C& p, rt::Args a) { return rt::Dynamic(p.getWorldPosition(cameraArg(a, 0), pointArg(a, 1))); })
      .method("getScreenPosition",
              [](C& p, rt::Args a) { return rt::Dynamic(p.getScreenPosition(cameraArg(a, 0), pointArg(a, 1))); })
      .method("getPositionInCameraView",
              [](C& p, rt::Args a) {
                return rt::Dynamic(p.getPositionInCameraView(cameraArg(a, 0), pointArg(a, 1)));
              })
      .method("getPosition", [](C& p, rt::Args a) { return rt::Dynamic(p.getPosition(pointArg(a, 0))); })
      .method("overlaps",
              [](C& p, rt::Args a) {
                // Kept as a reference in a local so that the target stays alive until overlaps has
                // returned.
                auto target = a.empty() ? nullptr : rt::fromDynamic<rt::Ref<BkBasic>>(a[0]);
                return rt::Dynamic(p.overlaps(target.get(), cameraArg(a, 1)));
              })
      .method("setGlobalScreenPositionUnsafe",
              [](C& p, rt::Args a) {
                p.setGlobalScreenPositionUnsafe(numberArg(a, 0), numberArg(a, 1));
                return rt::Dynamic();
              })
      .method("updatePositions",
              [](C& p, rt::Args) {
                p.updatePositions();
                return rt::Dynamic();
              })
      .method("toString", [](C& p, rt::Args) { return rt::Dynamic(p.toString()); });
}

}  // namespace brindlekit::pointer_members
