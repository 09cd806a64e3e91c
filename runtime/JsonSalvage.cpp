#include "runtime/JsonSalvage.h"

#include <optional>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Json.h"
#include "runtime/JsonNumber.h"
#include "runtime/Utf8Text.h"

namespace rt {

namespace {

// Without the encoding check, so ill-formed text reaches the handler and
// only its entry is lost; otherwise as every JSON text of the program is
// read. Each reading stops at the end of the value it started, so the rest
// of the text is read from where the last one stopped.
constexpr unsigned kLenientFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;

// The text from `from` on, read as if one character `opener` ('{' or '[')
// came before it: the reader goes on inside an object or list opened
// earlier in the text. Offsets are the text's own.
class ResumeStream {
 public:
  using Ch = char;
  ResumeStream(std::string_view text, size_t from, char opener)
      : text_(text), at_(from), opener_(opener), openerTaken_(opener == 0) {}
  Ch Peek() const {
    if (!openerTaken_) return opener_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  Ch Take() {
    if (!openerTaken_) {
      openerTaken_ = true;
      return opener_;
    }
    return at_ < text_.size() ? text_[at_++] : '\0';
  }
  size_t Tell() const { return openerTaken_ ? at_ : at_ - 1; }
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  size_t PutEnd(Ch*) { return 0; }

 private:
  std::string_view text_;
  size_t at_;
  char opener_;
  bool openerTaken_;
};

// Builds the tree as rt::Json does, leaving out the entries that hold
// ill-formed text. A container joins its parent when it closes, so one that
// turned out bad can be left out whole.
class SalvageBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SalvageBuilder> {
 public:
  explicit SalvageBuilder(JsonSalvage::Result& result) : result_(result) {}

  bool Null() { return add(Dynamic(), false); }
  bool Bool(bool b) { return add(Dynamic(b), false); }
  bool Int(int i) { return add(Dynamic(static_cast<int32_t>(i)), false); }
  bool Uint(unsigned u) {
    return add(u <= INT32_MAX ? Dynamic(static_cast<int32_t>(u)) : Dynamic(static_cast<double>(u)), false);
  }
  bool Int64(int64_t i) { return add(Dynamic(static_cast<double>(i)), false); }
  bool Uint64(uint64_t u) { return add(Dynamic(static_cast<double>(u)), false); }
  bool Double(double d) { return add(Dynamic(d), false); }
  bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
    std::optional<JsonNumber> number = JsonNumber::parse(std::string_view(s, length));
    if (!number) return add(Dynamic(), true);
    return number->sendTo(*this);
  }
  bool String(const char* s, rapidjson::SizeType length, bool) {
    const std::string_view text(s, length);
    return add(Dynamic(std::string(text)), !Utf8Text::isValid(text));
  }
  bool Key(const char* s, rapidjson::SizeType length, bool) {
    Open& open = stack_.back();
    open.key.assign(s, length);
    open.keyBad = !Utf8Text::isValid(open.key);
    open.memberOpen = true;
    return true;
  }
  bool StartObject() { return resumed() || push(Dynamic(make<AnonObject>())); }
  bool EndObject(rapidjson::SizeType) { return pop(); }
  bool StartArray() { return resumed() || push(Dynamic(make<DynamicArray>())); }
  bool EndArray(rapidjson::SizeType) { return pop(); }

  bool tooDeep() const noexcept { return tooDeep_; }
  bool open() const noexcept { return !stack_.empty(); }
  // The opener that reopens the innermost container for a reading resumed inside it.
  char reopen() {
    resuming_ = true;
    return stack_.back().container.isArray() ? '[' : '{';
  }
  void closeInnermost() { pop(); }
  // The top level closed with text after it (a damaged bracket closed it
  // early): opened again, so the entries after it join it.
  bool reopenRoot() {
    if (!lastRoot_.isObject() && !lastRoot_.isArray()) return false;
    Open open;
    open.container = std::move(lastRoot_);
    lastRoot_ = Dynamic();
    root = Dynamic();
    stack_.push_back(std::move(open));
    return true;
  }

  // The reader could not follow the text inside the innermost container:
  // the entry it was reading is left out, and a list with it.
  void abandonEntry() {
    resuming_ = false;
    Open& open = stack_.back();
    if (open.container.isArray()) {
      open.bad = true;
    } else if (open.memberOpen) {
      drop(open.key);
      open.memberOpen = false;
    }
  }

  // After the text ended inside containers: what was complete is kept, the
  // entry being read at the innermost level is not, a list cut short is not
  // a list, and an object cut before its first entry is not kept empty.
  void closeAfterStop() {
    resuming_ = false;
    while (!stack_.empty()) {
      Open& open = stack_.back();
      const bool nothingComplete = open.container.isObject() && open.container.asObject()->size() == 0;
      if (open.container.isArray() || (nothingComplete && stack_.size() > 1)) {
        open.bad = true;  // named as its parent's entry, not by the part inside it
      } else if (open.memberOpen) {
        drop(open.key);
        open.memberOpen = false;
      }
      pop();
    }
  }

  Dynamic root;

 private:
  struct Open {
    Dynamic container;
    std::string key;
    bool keyBad = false;
    bool memberOpen = false;
    bool bad = false;  // a list holding ill-formed text
  };

  std::string pathTo(const std::string& key) const {
    std::string path;
    for (const Open& open : stack_) {
      if (open.container.isObject() && open.memberOpen && &open != &stack_.back()) path += open.key + "/";
    }
    return Utf8Text::replaceInvalid(path + key);
  }
  void drop(const std::string& key) {
    if (result_.dropped.size() < JsonSalvage::kMaxNamed) result_.dropped.push_back(pathTo(key));
    ++result_.droppedCount;
  }
  bool add(Dynamic value, bool bad) {
    if (stack_.empty()) {
      if (!bad) root = std::move(value);
      return true;
    }
    Open& open = stack_.back();
    if (open.container.isArray()) {
      if (bad) open.bad = true;
      open.container.asArray()->push(std::move(value));
      return true;
    }
    if (bad || open.keyBad) {
      drop(open.key);
    } else {
      open.container.asObject()->set(open.key, std::move(value));
    }
    open.memberOpen = false;
    return true;
  }
  // The opener of a resumed reading stands for the container already open.
  bool resumed() {
    if (!resuming_) return false;
    resuming_ = false;
    return true;
  }
  bool push(Dynamic container) {
    if (stack_.size() >= Json::kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    Open open;
    open.container = std::move(container);
    stack_.push_back(std::move(open));
    return true;
  }
  bool pop() {
    Open closed = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty() && !closed.bad) lastRoot_ = closed.container;
    return add(std::move(closed.container), closed.bad);
  }

  JsonSalvage::Result& result_;
  std::vector<Open> stack_;
  bool tooDeep_ = false;
  bool resuming_ = false;
  Dynamic lastRoot_;  // the top level as it closed
};

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skipSpace(std::string_view text, size_t at) {
  while (at < text.size() && isJsonSpace(text[at])) ++at;
  return at;
}

// The next comma or closing bracket at or after `from`: where an entry
// after an unreadable one may start, or its container end.
size_t nextBoundary(std::string_view text, size_t from) {
  const size_t found = text.find_first_of(",}]", from);
  return found == std::string_view::npos ? text.size() : found;
}

}  // namespace

std::string JsonSalvage::withLoneSurrogatesMarked(std::string_view text) {
  std::string marked(text);
  size_t from = 0;
  while (true) {
    const size_t found = Json::findLoneSurrogate(std::string_view(marked).substr(from));
    if (found == std::string_view::npos) break;
    marked.replace(from + found, 6, 6, '\xFF');
    from += found + 6;
  }
  return marked;
}

JsonSalvage::Result JsonSalvage::read(std::string_view text) {
  Result result;
  const std::string marked = withLoneSurrogatesMarked(text);
  const std::string_view input(marked);
  rapidjson::Reader reader;
  SalvageBuilder builder(result);
  const auto skip = [&](size_t offset, const std::string& reason) {
    if (result.skipped.size() < kMaxNamed) result.skipped.push_back(Json::positionOf(text, offset) + ": " + reason);
    ++result.skippedCount;
  };
  const auto stop = [&](size_t offset, const std::string& reason) {
    result.stoppedAt = Json::positionOf(text, offset) + ": " + reason;
    builder.closeAfterStop();
  };
  ResumeStream first(input, 0, 0);
  rapidjson::ParseResult ok = reader.Parse<kLenientFlags>(first, builder);
  size_t at = first.Tell();
  for (;;) {
    // Each pass: after an unreadable place, or a container closed, go on at
    // the next entry of the innermost open container.
    while (builder.open()) {
      if (!ok) {
        const std::string reason = builder.tooDeep()
                                       ? "Nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels."
                                       : rapidjson::GetParseError_En(ok.Code());
        const size_t boundary = builder.tooDeep() ? input.size() : nextBoundary(input, ok.Offset());
        if (boundary >= input.size() || result.skippedCount >= kMaxSkips) {
          stop(ok.Offset(), reason);
          break;
        }
        skip(ok.Offset(), reason);
        builder.abandonEntry();
        at = boundary;
      }
      at = skipSpace(input, at);
      if (at >= input.size()) {
        stop(at, "The text ends before the objects and lists in it are closed.");
        break;
      }
      if (input[at] == '}' || input[at] == ']') {
        builder.closeInnermost();
        ++at;
        ok = rapidjson::ParseResult();
      } else if (input[at] != ',') {
        ok = rapidjson::ParseResult(rapidjson::kParseErrorObjectMissCommaOrCurlyBracket, at);
      } else {
        ResumeStream rest(input, at + 1, builder.reopen());
        ok = reader.Parse<kLenientFlags>(rest, builder);
        at = rest.Tell();
      }
    }
    if (!result.stoppedAt.empty()) break;
    at = skipSpace(input, at);
    if (!ok) {
      result.stoppedAt = Json::positionOf(text, ok.Offset()) + ": " + rapidjson::GetParseError_En(ok.Code());
      break;
    }
    if (at >= input.size()) break;
    // Text after the top level: entries after a bracket that closed it early.
    const std::string reason = input[at] == '\0' ? "a NUL byte is not JSON text."
                                                 : "The document root must not be followed by other values.";
    const size_t boundary = nextBoundary(input, at);
    if (boundary >= input.size() || result.skippedCount >= kMaxSkips || !builder.reopenRoot()) {
      result.stoppedAt = Json::positionOf(text, at) + ": " + reason;
      break;
    }
    skip(at, reason);
    at = boundary;
  }
  result.value = std::move(builder.root);
  return result;
}

}  // namespace rt
