#pragma once
// What a pattern search really costs: the library's matcher runs inside one
// C call where no instruction hook reaches, and its work depends on the
// subject and pattern in ways no estimate made beforehand gets right (the
// usual trim "^%s*(.-)%s*$" is a few steps a byte, yet looks like n^4).
// This walks the search the way the library's matcher does (the same
// backtracking, captures, sets, balances and frontiers, and for gmatch and
// gsub the same walk from match to match) and counts its steps: one for
// every try of a pattern item at a subject position and one for every set
// member or balanced byte tested. It stops as soon as the count passes the
// budget given, so a search that would run for seconds costs no more than
// the budget to find out. The library then does the real search, whose cost
// is now known.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brindlekit {

class BkLuaPatternSteps {
 public:
  enum class Walk {
    Once,        // find, match: from the start position on, the first match
    EveryMatch,  // gsub: every match, anchored by a leading "^"
    Iterate,     // gmatch: every match; "^" is an ordinary character
  };

  struct Result {
    int64_t steps = 0;
    int64_t matches = 0;
    bool overBudget = false;
    // The library's own message for a pattern it cannot read (it raises the
    // same when it meets that part of the pattern), else null.
    const char* malformed = nullptr;
  };

  BkLuaPatternSteps() = delete;

  // `start` is the byte offset the search begins at (find's and match's
  // third argument, already made absolute); `most` the most replacements
  // (gsub's fourth argument), below zero for no bound.
  static Result count(std::string_view subject, std::string_view pattern, Walk walk, size_t start, int64_t most,
                      int64_t budget);
};

}  // namespace brindlekit
