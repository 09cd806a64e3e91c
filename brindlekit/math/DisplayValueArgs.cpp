/*
 * Converts between dynamic values and the display layer's geometry and blend modes. Reading goes
 * through one helper that fetches a property by name and substitutes a neutral number, while
 * writing sets the same property names, so a value written to an object can be read back from it.
 * Blend modes pass through a single name table, used by position in both directions. The functions
 * keep no state between calls.
 */
#include "brindlekit/math/DisplayValueArgs.h"

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace brindlekit::reflection_args {

namespace {

double member(const rt::Dynamic& value, const char* name, double neutral) {
  // A property that reads as null counts as missing too, so an explicit null also takes the
  // neutral value.
  const rt::Dynamic read = rt::Reflect::getProperty(value, name);
  return read.isNull() ? neutral : read.toFloat();
}

// Position is the numeric value of display::BlendMode: "add" is 0 and "subtract" is 14. The order
// must match the enum, because entries are cast to it and modes index back into the table.
constexpr const char* kBlendNames[] = {"add",     "alpha",   "darken", "difference", "erase",
                                       "hardlight", "invert", "layer",  "lighten",    "multiply",
                                       "normal",  "overlay", "screen", "shader",     "subtract"};

}  // namespace

std::optional<display::BlendMode> blendModeValue(const rt::Dynamic& value) {
  if (value.isNull()) return std::nullopt;
  if (value.isNumber()) {
    const int32_t index = value.toInt();
    // Checked before the cast so that no number outside the table becomes a mode: 14 is accepted,
    // 15 and -1 throw.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kBlendNames))) {
      throw rt::Error("Unknown blend mode " + std::to_string(index));
    }
    return static_cast<display::BlendMode>(index);
  }
  const std::string name = value.toString();
  // The comparison is exact, so "Add" does not match "add" and ends in the error below.
  for (size_t i = 0; i < std::size(kBlendNames); ++i) {
    if (name == kBlendNames[i]) return static_cast<display::BlendMode>(i);
  }
  throw rt::Error("Unknown blend mode \"" + name + "\"");
}

rt::Dynamic blendModeName(std::optional<display::BlendMode> mode) {
  // The mode indexes the table unchecked, so an enum value added past 14 needs a name here as
  // well.
  return mode ? rt::Dynamic(kBlendNames[static_cast<size_t>(*mode)]) : rt::Dynamic();
}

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
  // The neutral values form the identity: a record holding only tx = 5 becomes a pure shift by 5,
  // with scale 1 kept on both axes.
  return {member(value, "a", 1),  member(value, "b", 0),  member(value, "c", 0),
          member(value, "d", 1), member(value, "tx", 0), member(value, "ty", 0)};
}

display::ColorTransform colorTransformValue(const rt::Dynamic& value) {
  if (value.isNull()) return {};
  // Multipliers default to 1 and offsets to 0, so a record with only alphaMultiplier = 0.5 leaves
  // the colour channels as they are.
  return {member(value, "redMultiplier", 1), member(value, "greenMultiplier", 1),
          member(value, "blueMultiplier", 1), member(value, "alphaMultiplier", 1),
          member(value, "redOffset", 0),     member(value, "greenOffset", 0),
          member(value, "blueOffset", 0),    member(value, "alphaOffset", 0)};
}

std::optional<display::Point> optionalPoint(rt::Args args, size_t i) {
  // Keeps "no argument" distinct from a point at 0, 0, which pointValue alone would not do for
  // null.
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

// Also fills the empty record that displayValueObject creates, so these names must stay the ones
// colorTransformValue reads. A null target is skipped.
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

void writePoint(const rt::Dynamic& target, const display::Point& point) {
  if (target.isNull()) return;
  rt::Reflect::setProperty(target, "x", point.x);
  rt::Reflect::setProperty(target, "y", point.y);
}

void writeRectangle(const rt::Dynamic& target, const display::Rectangle& rect) {
  if (target.isNull()) return;
  rt::Reflect::setProperty(target, "x", rect.x);
  rt::Reflect::setProperty(target, "y", rect.y);
  rt::Reflect::setProperty(target, "width", rect.width);
  rt::Reflect::setProperty(target, "height", rect.height);
}

}  // namespace brindlekit::reflection_args
