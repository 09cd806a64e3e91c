/*
 * Replays a Lua pattern search purely to learn how many steps it takes. count builds one Search
 * and calls match at successive subject positions, with restart before each try. Inside, match and
 * matchHere walk the pattern, and the quantifier and capture helpers call match again for whatever
 * follows them, so backtracking is plain recursion. Work is charged through tick against one
 * budget for the whole run. Running out, or meeting a malformed pattern, sets stopped_; from then
 * on null means "give up" rather than "no match", so it is tested before another alternative is
 * tried.
 */
#include "brindlekit/util/BkLuaPatternSteps.h"

#include <cctype>
#include <cstring>

namespace brindlekit {

namespace {

// As the library's matcher: at most this many captures, and a search that
// nests deeper than this (each capture, "?" or quantified item is a level)
// is refused as too complex rather than recursing without bound.
constexpr int kMaxCaptures = 32;
constexpr int kMaxDepth = 200;
// Both markers are negative so that neither can be mistaken for a finished capture's length, which
// is zero or more.
constexpr ptrdiff_t kUnfinished = -1;
constexpr ptrdiff_t kPosition = -2;
constexpr char kEscape = '%';

// The character class functions need a non-negative value and set ranges compare bytes as 0 to
// 255, so a char that may be signed will not do.
unsigned char byte(const char* p) { return static_cast<unsigned char>(*p); }

// An upper-case letter inverts its class, so "%D" takes whatever is not a digit. A character that
// names no class stands for itself and returns before the inversion: "%." matches just a dot.
bool matchClass(int c, int cl) {
  bool result = false;
  switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c) != 0; break;
    case 'c': result = std::iscntrl(c) != 0; break;
    case 'd': result = std::isdigit(c) != 0; break;
    case 'l': result = std::islower(c) != 0; break;
    case 'p': result = std::ispunct(c) != 0; break;
    case 's': result = std::isspace(c) != 0; break;
    case 'u': result = std::isupper(c) != 0; break;
    case 'w': result = std::isalnum(c) != 0; break;
    case 'x': result = std::isxdigit(c) != 0; break;
    case 'z': result = c == 0; break;
    default: return cl == c;
  }
  return std::isupper(cl) ? !result : result;
}

// One search over a NUL-terminated subject and pattern (Lua strings are);
// the pattern ends at its first NUL, as the library reads it.
class Search {
 public:
  Search(std::string_view subject, int64_t budget)
      : srcInit_(subject.data()), srcEnd_(subject.data() + subject.size()), budget_(budget) {}

  // The end of a match of `p` at `s`, or null.
  const char* match(const char* s, const char* p) {
    // This return leaves depth_ raised, which no longer matters because fail stops the whole
    // search.
    if (++depth_ > kMaxDepth) return fail("pattern too complex");
    const char* result = matchHere(s, p);
    --depth_;
    return result;
  }

  // steps_ and stopped_ are kept on purpose: the budget covers all start positions together.
  void restart() {
    level_ = 0;
    depth_ = 0;
  }
  bool stopped() const { return stopped_; }
  bool overBudget() const { return overBudget_; }
  int64_t steps() const { return steps_; }
  const char* malformed() const { return malformed_; }
  const char* end() const { return srcEnd_; }

 private:
  // Plain items advance s and p in this loop; recursion, and with it depth, is spent on captures
  // and quantifiers.
  const char* matchHere(const char* s, const char* p) {
    for (;;) {
      if (!tick(1)) return nullptr;
      switch (*p) {
        case '(':
          if (p[1] == ')') return startCapture(s, p + 2, kPosition);
          return startCapture(s, p + 1, kUnfinished);
        case ')': return endCapture(s, p + 1);
        case '\0': return s;
        case '$':
          // An anchor only as the pattern's last character; anywhere else it breaks out and is
          // matched as a literal.
          if (p[1] == '\0') return s == srcEnd_ ? s : nullptr;
          break;
        case kEscape:
          if (p[1] == 'b') {
            s = matchBalance(s, p + 2);
            if (!s) return nullptr;
            p += 4;
            continue;
          }
          if (p[1] == 'f') {
            p += 2;
            if (*p != '[') return fail("missing '[' after '%f' in pattern");
            const char* ep = classEnd(p);
            if (!ep) return nullptr;
            // Positions outside the subject count as NUL: given here before the start, read from
            // the terminator at the end. So "%f[%a]" matches at offset 0 of "hi", NUL being
            // outside the set and "h" inside it.
            const int previous = s == srcInit_ ? '\0' : byte(s - 1);
            if (bracket(previous, p, ep - 1) || !bracket(byte(s), p, ep - 1)) return nullptr;
            if (stopped_) return nullptr;
            p = ep;
            continue;
          }
          if (std::isdigit(byte(p + 1))) {
            s = matchCapture(s, byte(p + 1));
            if (!s) return nullptr;
            p += 2;
            continue;
          }
          break;
        default: break;
      }
      const char* ep = classEnd(p);
      if (!ep) return nullptr;
      const bool m = s < srcEnd_ && single(byte(s), p, ep);
      // A set cut short by the budget answers false, which must not pass for a mismatch.
      if (stopped_) return nullptr;
      switch (*ep) {
        case '?': {
          // Taking the item is tried first. For "a?ab" on "ab" that leaves "ab" to match "b",
          // which fails, so the loop goes on from the same s without the item.
          if (m) {
            const char* result = match(s + 1, ep + 1);
            if (result || stopped_) return result;
          }
          p = ep + 1;
          continue;
        }
        case '*': return maxExpand(s, p, ep);
        case '+': return m ? maxExpand(s + 1, p, ep) : nullptr;
        case '-': return minExpand(s, p, ep);
        default:
          if (!m) return nullptr;
          ++s;
          p = ep;
          continue;
      }
    }
  }

  // The step that reaches the budget exactly still passes; the one after it stops the search, so
  // steps_ can end above budget_.
  bool tick(int64_t units) {
    steps_ += units;
    if (steps_ <= budget_) return !stopped_;
    overBudget_ = true;
    stopped_ = true;
    return false;
  }

  const char* fail(const char* message) {
    if (!malformed_) malformed_ = message;
    stopped_ = true;
    return nullptr;
  }

  // The end of the single-character class at `p`, or null when malformed.
  const char* classEnd(const char* p) {
    switch (*p++) {
      case kEscape:
        if (*p == '\0') return fail("malformed pattern (ends with '%')");
        return p + 1;
      case '[':
        if (*p == '^') ++p;
        // The test comes after the first member is consumed, so a "]" right after "[" or "[^" is a
        // member and does not close the set.
        do {
          if (*p == '\0') return fail("malformed pattern (missing ']')");
          if (*(p++) == kEscape && *p != '\0') ++p;
        } while (*p != ']');
        return p + 1;
      default: return p;
    }
  }

  // The set from `p` ("[") to `ec` ("]"): each member tested is a step.
  bool bracket(int c, const char* p, const char* ec) {
    bool sign = true;
    if (p[1] == '^') {
      sign = false;
      ++p;
    }
    while (++p < ec) {
      if (!tick(1)) return false;
      if (*p == kEscape) {
        ++p;
        if (matchClass(c, byte(p))) return sign;
      } else if (p[1] == '-' && p + 2 < ec) {
        // A range needs an end before the closing bracket, so in "[a-]" both "a" and "-" are plain
        // members.
        p += 2;
        if (byte(p - 2) <= c && c <= byte(p)) return sign;
      } else if (byte(p) == c) {
        return sign;
      }
    }
    return !sign;
  }

  bool single(int c, const char* p, const char* ep) {
    switch (*p) {
      case '.': return true;
      case kEscape: return matchClass(c, byte(p + 1));
      case '[': return bracket(c, p, ep - 1);
      default: return byte(p) == c;
    }
  }

  // Takes the longest run, then gives back one byte at a time until the rest matches. For "a*ab"
  // on "aaab", i starts at 3 and fails, then at 2 the rest matches and the end is offset 4.
  // Reaching i = 0 tries the item taken no times.
  const char* maxExpand(const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (s + i < srcEnd_ && tick(1) && single(byte(s + i), p, ep)) ++i;
    if (stopped_) return nullptr;
    for (; i >= 0; --i) {
      const char* result = match(s + i, ep + 1);
      if (result || stopped_) return result;
    }
    return nullptr;
  }

  // The reverse of maxExpand: the rest is tried first and a byte is taken only when that fails.
  // ".-b" on "aab" fails at offsets 0 and 1 and succeeds at 2.
  const char* minExpand(const char* s, const char* p, const char* ep) {
    for (;;) {
      const char* result = match(s, ep + 1);
      if (result || stopped_) return result;
      if (s < srcEnd_ && tick(1) && single(byte(s), p, ep) && !stopped_) {
        ++s;
      } else {
        return nullptr;
      }
    }
  }

  const char* startCapture(const char* s, const char* p, ptrdiff_t what) {
    if (level_ >= kMaxCaptures) return fail("too many captures");
    captures_[level_] = {s, what};
    ++level_;
    const char* result = match(s, p);
    // Undone on failure, so the next alternative sees the captures as they were before this one.
    if (!result) --level_;
    return result;
  }

  // Closes the innermost capture still open, and reopens it if the rest fails so that a shorter or
  // longer run can close it again. "(a*)ab" on "aab" closes at length 2, fails, then closes at
  // length 1.
  const char* endCapture(const char* s, const char* p) {
    int open = level_ - 1;
    while (open >= 0 && captures_[open].length != kUnfinished) --open;
    if (open < 0) return fail("invalid pattern capture");
    captures_[open].length = s - captures_[open].start;
    const char* result = match(s, p);
    if (!result) captures_[open].length = kUnfinished;
    return result;
  }

  const char* matchCapture(const char* s, int digit) {
    const int index = digit - '1';
    if (index < 0 || index >= level_ || captures_[index].length == kUnfinished) {
      return fail("invalid capture index");
    }
    const auto length = static_cast<size_t>(captures_[index].length == kPosition ? 0 : captures_[index].length);
    // Comparing bytes: a unit for a few of them, as elsewhere.
    if (!tick(static_cast<int64_t>(length / 4))) return nullptr;
    // The remaining length is checked first so that memcmp cannot read past the subject.
    if (static_cast<size_t>(srcEnd_ - s) >= length && std::memcmp(captures_[index].start, s, length) == 0) {
      return s + length;
    }
    return nullptr;
  }

  // "%b()" on "(a(b)c)" takes depth through 1, 2, 1, 0 and returns offset 7. The closing byte is
  // tested before the opening one, so when both are the same the next occurrence ends the match.
  const char* matchBalance(const char* s, const char* p) {
    if (p[0] == '\0' || p[1] == '\0') return fail("unbalanced pattern");
    if (s >= srcEnd_ || *s != *p) return nullptr;
    const char open = p[0];
    const char close = p[1];
    int depth = 1;
    while (++s < srcEnd_) {
      if (!tick(1)) return nullptr;
      if (*s == close) {
        if (--depth == 0) return s + 1;
      } else if (*s == open) {
        ++depth;
      }
    }
    return nullptr;
  }

  struct Capture {
    const char* start;
    ptrdiff_t length;
  };

  const char* srcInit_;
  const char* srcEnd_;
  int64_t budget_;
  int64_t steps_ = 0;
  bool stopped_ = false;
  bool overBudget_ = false;
  const char* malformed_ = nullptr;
  // Captures below this index are in use, finished or still open; entries from it on are stale.
  int level_ = 0;
  int depth_ = 0;
  Capture captures_[kMaxCaptures]{};
};

}  // namespace

BkLuaPatternSteps::Result BkLuaPatternSteps::count(std::string_view subject, std::string_view pattern, Walk walk,
                                                   size_t start, int64_t most, int64_t budget) {
  Search search(subject, budget);
  Result result;
  const char* p = pattern.data();
  // For Iterate the "^" stays in the pattern and matchHere compares it as a literal.
  const bool anchored = walk != Walk::Iterate && *p == '^';
  if (anchored) ++p;
  const char* s = subject.data() + std::min(start, subject.size());
  // With most at 0 nothing is searched and the count stays zero.
  while (most < 0 || result.matches < most) {
    search.restart();
    const char* e = search.match(s, p);
    if (search.stopped()) break;
    if (e) ++result.matches;
    if (walk == Walk::Once && e) break;
    // As the library walks on: past a match that took bytes, else one byte.
    if (e && e > s) {
      s = e;
    } else if (s < search.end()) {
      // Stepping on after an empty match keeps the walk finite: "x*" on "ab" matches at offsets 0,
      // 1 and 2, then stops at the end.
      ++s;
    } else {
      break;
    }
    if (anchored) break;
  }
  result.steps = search.steps();
  result.overBudget = search.overBudget();
  result.malformed = search.malformed();
  return result;
}

}  // namespace brindlekit
