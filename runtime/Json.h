#pragma once
// JSON text to and from Dynamic values.
//
// Decoding: objects become anonymous objects with their fields in document
// order (a repeated key keeps its first position and its last value); integers
// that fit 32 bits become Int, every other number Float. Nesting depth is not
// limited by the C stack: documents nested deeper than kMaxDepth arrays and
// objects are refused with an error, so that no later recursion over the value
// can exhaust the stack. Text must be valid UTF-8, and a \u escape of a
// surrogate must be a high one followed by a low one: a lone surrogate of
// either kind is refused ("The surrogate pair in string is invalid."), since
// it stands for no character and no UTF-8 text can hold it.
//
// Encoding: Int and Float as numbers (integral Floats without a fraction, as in
// the text form; NaN and infinities, which JSON cannot hold, as null), string
// maps and anonymous objects as objects, objects of registered classes as
// objects of their fields. Functions and classes cannot be encoded, nor can a
// structure that contains itself: those throw rt::Error. A string that is not
// well-formed UTF-8 (bytes from a file name, a script, an older save) is
// written with U+FFFD in place of each ill-formed part, so whatever is
// written reads back.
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
  // The offset of the first \u escape of a lone surrogate (a low one with no
  // high one before it, or a high one with no low one after it), or npos.
  static size_t findLoneSurrogate(std::string_view text);
  // True when a string the reader decoded holds an encoded surrogate: what a
  // lone low surrogate escape decodes to (the reader checks raw bytes itself).
  static bool decodedLoneSurrogate(std::string_view decoded);
  // The error for text the reader stopped on a lone surrogate escape.
  static std::string loneSurrogateError(std::string_view text, size_t readTo);
  // "line L, column C" of a byte offset, as parse errors give it.
  static std::string positionOf(std::string_view text, size_t offset);
};

}  // namespace rt
