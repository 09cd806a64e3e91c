#pragma once
// Reading what can still be read of JSON text that rt::Json refuses, for
// data that must not be lost whole for one bad part (the saves).
//
// An entry is one member of an object, at any depth. An entry whose key or
// value holds text that is not well-formed UTF-8 (a lone surrogate escape of
// either kind included) or a number the reader passes but no double holds
// is left out and named in `dropped`; a list holding such a value is left out with the member
// that holds it. Reading goes on after it. Text the reader cannot follow
// (cut short, a syntax error, a NUL byte, an exponent past any double's) ends the reading there: the entries
// complete before that point are kept, the one being read is left out, and
// `stoppedAt` says where it happened.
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
  };

  static Result read(std::string_view text);

 private:
  // The text with each lone surrogate escape overwritten by six 0xFF bytes,
  // which the lenient reading takes as ill-formed text (and the positions of
  // everything else stay where they were).
  static std::string withLoneSurrogatesMarked(std::string_view text);
};

}  // namespace rt
