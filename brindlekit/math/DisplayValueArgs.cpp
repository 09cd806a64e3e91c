#include "brindlekit/math/DisplayValueArgs.h"

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/Reflect.h"

namespace brindlekit::reflection_args {

namespace {

double member(const rt::Dynamic& value, const char* name, double neutral) {
  const rt::Dynamic read = rt::Reflect::getProperty(value, name);
  return read.isNull() ? neutral : read.toFloat();
}

}  // namespace

display::Point pointValue(const rt::Dynamic& value) {
  if (value.isNull()) return {};
  return {member(value, "x", 0), member(value, "y", 0)};
}

display::Rectangle rectangleValue(const rt::Dynamic& value) {
  if (value.isNull()) return {};
  return {member(value, "x", 0), member(value, "y", 0), member(value, "width", 0), member(value, "height", 0)};
}

display::Matrix matrixValue(const rt::Dynamic& value) {
  if (value.isNull()) return {};
  return {member(value, "a", 1),  member(value, "b", 0),  member(value, "c", 0),
          member(value, "d", 1), member(value, "tx", 0), member(value, "ty", 0)};
}

display::ColorTransform colorTransformValue(const rt::Dynamic& value) {
  if (value.isNull()) return {};
  return {member(value, "redMultiplier", 1), member(value, "greenMultiplier", 1),
          member(value, "blueMultiplier", 1), member(value, "alphaMultiplier", 1),
          member(value, "redOffset", 0),     member(value, "greenOffset", 0),
          member(value, "blueOffset", 0),    member(value, "alphaOffset", 0)};
}

std::optional<display::Point> optionalPoint(rt::Args args, size_t i) {
  if (i >= args.size() || args[i].isNull()) return std::nullopt;
  return pointValue(args[i]);
}

std::optional<display::Rectangle> optionalRectangle(rt::Args args, size_t i) {
  if (i >= args.size() || args[i].isNull()) return std::nullopt;
  return rectangleValue(args[i]);
}

rt::Dynamic pointObject(const display::Point& point) { return rt::Dynamic(rt::make<BkPoint>(point.x, point.y)); }

rt::Dynamic rectangleObject(const display::Rectangle& rect) {
  return rt::Dynamic(rt::make<BkRect>(rect.x, rect.y, rect.width, rect.height));
}

void writeColorTransform(const rt::Dynamic& target, const display::ColorTransform& t) {
  if (target.isNull()) return;
  rt::Reflect::setProperty(target, "redMultiplier", t.redMultiplier);
  rt::Reflect::setProperty(target, "greenMultiplier", t.greenMultiplier);
  rt::Reflect::setProperty(target, "blueMultiplier", t.blueMultiplier);
  rt::Reflect::setProperty(target, "alphaMultiplier", t.alphaMultiplier);
  rt::Reflect::setProperty(target, "redOffset", t.redOffset);
  rt::Reflect::setProperty(target, "greenOffset", t.greenOffset);
  rt::Reflect::setProperty(target, "blueOffset", t.blueOffset);
  rt::Reflect::setProperty(target, "alphaOffset", t.alphaOffset);
}

void writeMatrix(const rt::Dynamic& target, const display::Matrix& m) {
  if (target.isNull()) return;
  rt::Reflect::setProperty(target, "a", m.a);
  rt::Reflect::setProperty(target, "b", m.b);
  rt::Reflect::setProperty(target, "c", m.c);
  rt::Reflect::setProperty(target, "d", m.d);
  rt::Reflect::setProperty(target, "tx", m.tx);
  rt::Reflect::setProperty(target, "ty", m.ty);
}

}  // namespace brindlekit::reflection_args
