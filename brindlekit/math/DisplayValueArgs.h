#pragma once
// The object form of the display layer's plain geometry values when they are
// passed or returned by name: a point is any object with `x` and `y` (a
// BkPoint, an anonymous record), a rectangle adds `width` and `height`, a
// matrix has `a`, `b`, `c`, `d`, `tx`, `ty` and a colour transform its eight
// multipliers and offsets. Members are read with property access, so a
// registered class's getters run; a missing member takes the neutral value.
#include <optional>

#include "display/BlendMode.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"

namespace brindlekit::reflection_args {

display::Point pointValue(const rt::Dynamic& value);
display::Rectangle rectangleValue(const rt::Dynamic& value);
display::Matrix matrixValue(const rt::Dynamic& value);
display::ColorTransform colorTransformValue(const rt::Dynamic& value);

// The argument at i, or nothing when it is missing or null.
std::optional<display::Point> optionalPoint(rt::Args args, size_t i);
std::optional<display::Rectangle> optionalRectangle(rt::Args args, size_t i);

// A blend mode by name: the lower-case name of the display layer's mode
// ("add", "multiply", ...) or its index; null is none. Anything else is an
// rt::Error.
std::optional<display::BlendMode> blendModeValue(const rt::Dynamic& value);
rt::Dynamic blendModeName(std::optional<display::BlendMode> mode);

// Results handed back by name: a new BkPoint / BkRect.
rt::Dynamic pointObject(const display::Point& point);
rt::Dynamic rectangleObject(const display::Rectangle& rect);

// Writes the eight numbers back into the object they were read from, so an
// operation that changes its transform argument changes the caller's object.
void writeColorTransform(const rt::Dynamic& target, const display::ColorTransform& transform);
void writeMatrix(const rt::Dynamic& target, const display::Matrix& matrix);
void writePoint(const rt::Dynamic& target, const display::Point& point);
void writeRectangle(const rt::Dynamic& target, const display::Rectangle& rect);

}  // namespace brindlekit::reflection_args
