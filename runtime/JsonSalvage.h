#pragma once
// Reading what can still be read of JSON text that rt::Json refuses, for
// data that must not be lost whole for one bad part (the saves).
//
// An entry is one member of an object, at any depth. An entry whose key or
// value holds text that is not well-formed UTF-8 (a lone surrogate escape of
// either kind included), a number no double holds (1e400, an integer of
// hundreds of digits) or text the reader cannot follow (a damaged byte) is
// left out and named in `dropped`; a list holding such a value is left out
// with the member that holds it. Reading goes on at the next entry the
// file's structure shows (after the next comma, or past the closing bracket
// of the object or list it is in), and `skipped` says where text was passed
// over and why. A text cut short keeps the entries complete before the cut;
// the entry cut is left out, and so is a list or an object cut before its
// first entry was complete (a value written as an object, such as a typed
// number, never becomes an empty one). `stoppedAt` says where the reading
// ended before the text did.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

class JsonSalvage {
 public:
  // At most this many dropped entries are named; `droppedCount` counts all.
  static constexpr size_t kMaxNamed = 16;

  struct Result {
    Dynamic value;  // null when not even the top level could be read
    std::vector<std::string> dropped;  // "a/b/c" paths, ill-formed text shown as U+FFFD
    size_t droppedCount = 0;
    std::string stoppedAt;  // "" when the whole text was read, else "line L, column C: reason"
    std::vector<std::string> skipped;  // "line L, column C: reason", the first kMaxNamed
    size_t skippedCount = 0;
  };
  // Places passed over before the reading gives up on the rest of a text.
  static constexpr size_t kMaxSkips = 10000;

  static Result read(std::string_view text);

 private:
  // The text with each lone surrogate escape overwritten by six 0xFF bytes,
  // which the lenient reading takes as ill-formed text (and the positions of
  // everything else stay where they were).
  static std::string withLoneSurrogatesMarked(std::string_view text);
};

}  // namespace rt
