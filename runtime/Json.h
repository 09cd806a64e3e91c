#pragma once
// JSON text to and from Dynamic values.
//
// Decoding: objects become anonymous objects with their fields in document
// order (a repeated key keeps its first position and its last value); integers
// that fit 32 bits become Int, every other number Float. Nesting depth is not
// limited by the C stack: documents nested deeper than kMaxDepth arrays and
// objects are refused with an error, so that no later recursion over the value
// can exhaust the stack. Text must be valid UTF-8.
//
// Encoding: Int and Float as numbers (integral Floats without a fraction, as in
// the text form; NaN and infinities, which JSON cannot hold, as null), string
// maps and anonymous objects as objects, objects of registered classes as
// objects of their fields. Functions and classes cannot be encoded, nor can a
// structure that contains itself: those throw rt::Error.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace rt {

class Json {
 public:
  static constexpr size_t kMaxDepth = 512;

  // Throws rt::Error "Invalid JSON at line L, column C: <reason>" (line and
  // column from 1, column in bytes).
  static Dynamic parse(std::string_view text);
  // An empty indent writes compact text; otherwise one member per line,
  // indented by as many spaces (or tabs, when indent starts with one) as indent has characters.
  static std::string stringify(const Dynamic& value, std::string_view indent = "");
  // The reader stops at a NUL byte as if the text ended there: text that
  // goes on after one (where the value was read up to `readTo`) is refused,
  // so trailing bytes behind a NUL cannot pass as valid.
  static void requireWholeText(std::string_view text, size_t readTo);
  // "line L, column C" of a byte offset, as parse errors give it.
  static std::string positionOf(std::string_view text, size_t offset);
};

}  // namespace rt
