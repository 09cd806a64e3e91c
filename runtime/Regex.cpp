/*
 * Runs PCRE2 regular expressions over UTF-8 text and remembers the latest match. The constructor
 * compiles the pattern once; searches go through searchSubject, which works on the stored copy
 * subject_ and records byte ranges in groups_, from which the matched accessors cut their strings.
 * split and replace fill subject_ once and loop over searchSubject, so they overwrite the state of
 * an earlier match.
 */
#include "runtime/Regex.h"

// Must come before the include: pcre2.h needs it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "runtime/Error.h"

namespace rt {

// Owns both PCRE2 handles; the free functions accept null, so a partly filled object can be
// destroyed too.
struct Regex::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  ~Compiled() {
    pcre2_match_data_free(data);
    pcre2_code_free(code);
  }
};

namespace {

constexpr size_t kUnset = std::string::npos;

uint32_t compileOptions(std::string_view options, bool& global) {
  uint32_t flags = PCRE2_UTF;
  for (char option : options) {
    switch (option) {
      case 'i': flags |= PCRE2_CASELESS; break;
      case 'm': flags |= PCRE2_MULTILINE; break;
      case 's': flags |= PCRE2_DOTALL; break;
      case 'g': global = true; break;
      // Accepted without effect, since PCRE2_UTF is set for every pattern.
      case 'u': break;
      default: throw Error(std::string("Invalid regular expression option ") + option);
    }
  }
  return flags;
}

std::string pcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

Regex::Regex(std::string_view pattern, std::string_view options) : source_(pattern) {
  uint32_t flags = compileOptions(options, global_);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                   &errorCode, &errorOffset, nullptr);
  if (!code) {
    throw Error("Invalid regular expression " + std::string(pattern) + " at offset " +
                std::to_string(errorOffset) + ": " + pcreMessage(errorCode));
  }
  // Match data sized from the pattern has room for all its groups and is reused by every search.
  compiled_ = new Compiled{code, pcre2_match_data_create_from_pattern(code, nullptr)};
}

Regex::~Regex() { delete compiled_; }

Regex::Regex(Regex&& other) noexcept
    : compiled_(std::exchange(other.compiled_, nullptr)),
      global_(other.global_),
      source_(std::move(other.source_)),
      subject_(std::move(other.subject_)),
      groups_(std::move(other.groups_)),
      hasMatch_(other.hasMatch_) {}

Regex& Regex::operator=(Regex&& other) noexcept {
  if (this != &other) {
    delete compiled_;
    compiled_ = std::exchange(other.compiled_, nullptr);
    global_ = other.global_;
    source_ = std::move(other.source_);
    subject_ = std::move(other.subject_);
    groups_ = std::move(other.groups_);
    hasMatch_ = other.hasMatch_;
  }
  return *this;
}

bool Regex::search(std::string_view text, size_t start, size_t end) {
  // The copy lets the matched accessors work after the caller's text is gone.
  subject_.assign(text);
  return searchSubject(start, end);
}

bool Regex::searchSubject(size_t start, size_t end, bool subjectChecked) {
  if (!compiled_) throw Error("Regular expression was moved from");
  // Cleared before matching, so that a failed or throwing search does not leave the accessors
  // answering from an older match.
  hasMatch_ = false;
  // The UTF-8 check covers the whole subject: a loop over one subject has it
  // done once, or the loop would be quadratic in the text's length.
  const uint32_t options = subjectChecked ? PCRE2_NO_UTF_CHECK : 0;
  // `end` is passed as the subject's length, so $ and lookahead treat it as the end of the text,
  // while lookbehind can still see what precedes `start`.
  int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject_.data()), end, start, options,
                       compiled_->data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) throw Error("Regular expression match failed: " + pcreMessage(rc));
  PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(compiled_->data);
  size_t count = pcre2_get_ovector_count(compiled_->data);
  groups_.assign(count, {kUnset, kUnset});
  // rc is one more than the highest group that took part. Groups beyond it, and unused ones in
  // between, stay kUnset.
  for (size_t i = 0; i < static_cast<size_t>(rc) && i < count; ++i) {
    if (ovector[2 * i] != PCRE2_UNSET) groups_[i] = {ovector[2 * i], ovector[2 * i + 1]};
  }
  hasMatch_ = true;
  return true;
}

bool Regex::match(std::string_view text) { return search(text, 0, text.size()); }

bool Regex::matchSub(std::string_view text, size_t pos, std::optional<size_t> length) {
  if (pos > text.size()) return false;
  // Clamping the length before adding keeps pos + length from overflowing: with 10 bytes, pos 4
  // and a huge length, the minimum is 6 and end is 10.
  size_t end = length ? std::min(text.size(), pos + std::min(*length, text.size() - pos)) : text.size();
  return search(text, pos, end);
}

void Regex::requireMatch() const {
  if (!hasMatch_) throw Error("No regular expression match");
}

size_t Regex::groupCount() const { return groups_.size(); }

std::string Regex::matched(int group) const {
  requireMatch();
  if (group < 0 || static_cast<size_t>(group) >= groupCount()) throw Error("Invalid regular expression group");
  auto [start, end] = groups_[static_cast<size_t>(group)];
  // A group that took no part in the match gives an empty string, just like one that matched
  // nothing.
  return start == kUnset ? std::string() : subject_.substr(start, end - start);
}

std::string Regex::matchedLeft() const {
  requireMatch();
  return subject_.substr(0, groups_[0].first);
}

std::string Regex::matchedRight() const {
  requireMatch();
  return subject_.substr(groups_[0].second);
}

size_t Regex::matchedPos() const {
  requireMatch();
  return groups_[0].first;
}

size_t Regex::matchedLength() const {
  requireMatch();
  return groups_[0].second - groups_[0].first;
}

namespace {

// Where to look for the next match after one ending at `end`: one character
// further after an empty match, so the loop always advances.
size_t nextStart(std::string_view text, size_t start, size_t end) {
  if (end > start) return end;
  // Continuation bytes are skipped to keep the offset on a character boundary: after an empty
  // match at 0 before a two-byte character, the next start is 2. At the end of the text the result
  // is size + 1, which stops the callers' loops.
  size_t next = end + 1;
  while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  return next;
}

}  // namespace

std::vector<std::string> Regex::split(std::string_view text) {
  std::vector<std::string> pieces;
  size_t pieceStart = 0;
  size_t searchFrom = 0;
  subject_.assign(text);
  bool checked = false;
  while (searchFrom <= text.size() && searchSubject(searchFrom, text.size(), checked)) {
    checked = true;
    auto [start, end] = groups_[0];
    // An empty match at either end of the text splits nothing off.
    if (start == end && start == text.size() && text.size() > 0) break;
    // Moves on without adding a piece. An empty pattern with g splits "abc" into "a", "b", "c";
    // without g the first split falls at 1, giving "a", "bc".
    if (end == 0 && text.size() > 0) {
      searchFrom = nextStart(text, start, end);
      continue;
    }
    pieces.emplace_back(text.substr(pieceStart, start - pieceStart));
    pieceStart = end;
    searchFrom = nextStart(text, start, end);
    if (!global_) break;
  }
  // The rest after the last separator is added even when empty, so "a," split at the comma gives
  // "a" and "".
  pieces.emplace_back(text.substr(std::min(pieceStart, text.size())));
  return pieces;
}

std::string Regex::replace(std::string_view text, std::string_view by) {
  std::string result;
  size_t copiedUpTo = 0;
  size_t searchFrom = 0;
  std::string subject(text);
  subject_.assign(text);
  bool checked = false;
  while (searchFrom <= subject.size() && searchSubject(searchFrom, subject.size(), checked)) {
    checked = true;
    auto [start, end] = groups_[0];
    result.append(subject, copiedUpTo, start - copiedUpTo);
    for (size_t i = 0; i < by.size(); ++i) {
      if (by[i] == '$' && i + 1 < by.size()) {
        char next = by[i + 1];
        if (next == '$') {
          result += '$';
          ++i;
          continue;
        }
        // Only one digit is read, so $12 means group 1 followed by a literal 2. A number with no
        // such group stays in the output as written, dollar sign included.
        if (next >= '0' && next <= '9' && static_cast<size_t>(next - '0') < groupCount()) {
          result += matched(next - '0');
          ++i;
          continue;
        }
      }
      result += by[i];
    }
    // After an empty match searchFrom runs ahead of copiedUpTo; the character stepped over is
    // copied by the next append or by the one after the loop.
    copiedUpTo = end;
    searchFrom = nextStart(subject, start, end);
    if (!global_) break;
  }
  if (copiedUpTo < subject.size()) result.append(subject, copiedUpTo);
  return result;
}

}  // namespace rt
