/*
 * Turns JSON text into Dynamic trees and trees back into text. On the way in, the parser sends
 * events to a builder that keeps a stack of open containers and hands each value to the innermost
 * one; a handler that returns false stops the parser, and a flag left in the builder tells which
 * error to raise. On the way out, an encoder walks the tree recursively and remembers the
 * containers it is inside, so that a cycle is caught. The position and surrogate helpers in
 * between work on the raw text and also serve the document reader.
 */
#include "runtime/Json.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "runtime/Error.h"
#include "runtime/JsonDocument.h"
#include "runtime/JsonNumber.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8Text.h"

namespace rt {

namespace {

// Builds the Dynamic tree from the parser's events.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
 public:
  bool Null() { return add(Dynamic()); }
  bool Bool(bool b) { return add(Dynamic(b)); }
  bool Int(int i) { return add(Dynamic(static_cast<int32_t>(i))); }
  bool Uint(unsigned u) {
    // 2147483647 stays an Int, while 2147483648 no longer fits and becomes a Float.
    return add(u <= INT32_MAX ? Dynamic(static_cast<int32_t>(u)) : Dynamic(static_cast<double>(u)));
  }
  bool Int64(int64_t i) { return add(Dynamic(static_cast<double>(i))); }
  // Beyond 2^53 the conversion rounds to a neighbouring double: 9007199254740993 is stored as
  // 9007199254740992.
  bool Uint64(uint64_t u) { return add(Dynamic(static_cast<double>(u))); }
  bool Double(double d) { return add(Dynamic(d)); }
  bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
    std::optional<JsonNumber> number = JsonNumber::parse(std::string_view(s, length));
    if (!number) {
      tooBig_ = true;
      return false;
    }
    // Comes back into Int, Uint, Int64, Uint64 or Double above, so numbers read as text get the
    // same conversions.
    return number->sendTo(*this);
  }
  bool String(const char* s, rapidjson::SizeType length, bool) {
    if (refuseSurrogate(std::string_view(s, length))) return false;
    return add(Dynamic(std::string(s, length)));
  }
  bool Key(const char* s, rapidjson::SizeType length, bool) {
    if (refuseSurrogate(std::string_view(s, length))) return false;
    key_.assign(s, length);
    return true;
  }
  bool StartObject() { return open(Dynamic(make<AnonObject>())); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(Dynamic(make<DynamicArray>())); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  // Moves the tree out, so it can be taken only once, after a successful parse.
  Dynamic result() { return std::move(root_); }
  bool tooDeep() const noexcept { return tooDeep_; }
  bool tooBig() const noexcept { return tooBig_; }
  bool loneSurrogate() const noexcept { return loneSurrogate_; }

 private:
  bool refuseSurrogate(std::string_view decoded) {
    loneSurrogate_ = Json::decodedLoneSurrogate(decoded);
    return loneSurrogate_;
  }
  bool add(Dynamic value) {
    if (stack_.empty()) {
      root_ = std::move(value);
    } else if (stack_.back().isArray()) {
      stack_.back().asArray()->push(std::move(value));
    } else {
      // Uses the name left by the latest Key event. Names inside a nested container may overwrite
      // key_, because open() has already attached that container under its own name by then.
      stack_.back().asObject()->set(key_, std::move(value));
    }
    return true;
  }
  // Attaches the container to its parent while it is still empty, then pushes it so that later
  // values go into it. This relies on copies of a Dynamic sharing one container: what is added
  // through the stack must show up in the parent. With 512 containers open, the next one is
  // refused.
  bool open(Dynamic container) {
    // Reading, printing and releasing values recurse, so depth is bounded here
    // rather than by whatever stack the caller has left.
    if (stack_.size() >= Json::kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    add(container);
    stack_.push_back(std::move(container));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  Dynamic root_;
  // The containers not yet closed, outermost first; empty before the top-level value and again
  // once it is complete.
  std::vector<Dynamic> stack_;
  std::string key_;
  bool tooDeep_ = false;
  bool tooBig_ = false;
  bool loneSurrogate_ = false;
};

bool escapeHasFourHexDigits(std::string_view text, size_t at) {
  if (at + 4 > text.size()) return false;
  for (size_t i = at; i < at + 4; ++i) {
    // The cast matters because isxdigit is undefined for a negative char, which bytes from 0x80 up
    // can be.
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The UTF-16 unit of the \u escape at `at`, or -1 when there is none.
long utf16UnitOfEscape(std::string_view text, size_t at) {
  if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  if (!escapeHasFourHexDigits(text, at + 2)) return -1;
  // The digits were checked just above, so stol cannot throw here and the result is at most
  // 0xFFFF.
  return std::stol(std::string(text.substr(at + 2, 4)), nullptr, 16);
}

// Both tests are false for -1, so the result of utf16UnitOfEscape can be passed in without
// checking that there was an escape.
bool isHighSurrogateUnit(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogateUnit(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

size_t Json::findLoneSurrogate(std::string_view text) {
  // A backslash starts an escape of two characters or, for \u, six: walking
  // escape by escape keeps "\\u" (an escaped backslash, then "u") apart from
  // a real \u escape.
  for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    const long unit = utf16UnitOfEscape(text, at);
    if (unit < 0) {
      at += 2;
      continue;
    }
    if (isLowSurrogateUnit(unit)) return at;
    if (isHighSurrogateUnit(unit)) {
      if (!isLowSurrogateUnit(utf16UnitOfEscape(text, at + 6))) return at;
      at += 12;
      continue;
    }
    at += 6;
  }
  return std::string_view::npos;
}

bool Json::decodedLoneSurrogate(std::string_view decoded) {
  // The reader has checked the raw bytes, and a pair decodes to four bytes
  // from 0xF0 on: an ED byte followed by A0 or above can only come from a lone escape.
  for (size_t at = decoded.find('\xED'); at != std::string_view::npos; at = decoded.find('\xED', at + 1)) {
    if (at + 1 < decoded.size() && static_cast<unsigned char>(decoded[at + 1]) >= 0xA0) return true;
  }
  return false;
}

// Searches the text again for the escape itself, because a decoded string is refused only after it
// was read whole and the reader's offset need not point at the culprit. That offset is only the
// fallback.
std::string Json::loneSurrogateError(std::string_view text, size_t readTo) {
  const size_t at = findLoneSurrogate(text);
  return "Invalid JSON at " + positionOf(text, at == std::string_view::npos ? readTo : at) +
         ": The surrogate pair in string is invalid.";
}

void Json::requireWholeText(std::string_view text, size_t readTo) {
  if (readTo >= text.size()) return;
  throw Error("Invalid JSON at " + positionOf(text, readTo) + ": a NUL byte is not JSON text.");
}

std::string Json::positionOf(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

namespace {

template <class Writer>
class Encoder {
 public:
  explicit Encoder(Writer& writer) : writer_(writer) {}

  void write(const Dynamic& value) {
    switch (value.kind()) {
      case Dynamic::Kind::Null: writer_.Null(); break;
      case Dynamic::Kind::Bool: writer_.Bool(value.asBool()); break;
      case Dynamic::Kind::Int: writer_.Int(value.asInt()); break;
      case Dynamic::Kind::Float: writeFloat(value.toFloat()); break;
      case Dynamic::Kind::String: writeString(value.asString()); break;
      case Dynamic::Kind::Array: writeArray(*value.asArray()); break;
      case Dynamic::Kind::Object: writeObject(*value.asObject()); break;
      case Dynamic::Kind::Map: writeMap(*value.asMap()); break;
      case Dynamic::Kind::Instance: writeInstance(value); break;
      case Dynamic::Kind::Function: throw Error("Cannot encode a function as JSON");
      case Dynamic::Kind::Class: throw Error("Cannot encode a class as JSON");
    }
  }

 private:
  void writeFloat(double d) {
    if (!std::isfinite(d)) {
      writer_.Null();
    } else if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
      // Below 2^53 in magnitude the conversion to an integer is exact, so 3.0 is written as 3.
      // Larger values go through Double, as they may not fit an int64_t.
      writer_.Int64(static_cast<int64_t>(d));
    } else {
      writer_.Double(d);  // shortest text that reads back as the same double
    }
  }
  // Writes member names as well as values: inside an object the writer tells the two apart by
  // their turn, so name and value must strictly alternate.
  void writeString(const std::string& s) {
    if (Utf8Text::isValid(s)) {
      writer_.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
      return;
    }
    const std::string mended = Utf8Text::replaceInvalid(s);
    writer_.String(mended.data(), static_cast<rapidjson::SizeType>(mended.size()));
  }

  // Compares addresses with the containers around this one only, so an array that appears twice
  // side by side is written twice, while one inside itself throws. An exception skips leave(),
  // which is why an encoder serves a single stringify call.
  void enter(const Object* container) {
    for (const Object* open : open_) {
      if (open == container) throw Error("Cannot encode a structure that contains itself as JSON");
    }
    open_.push_back(container);
  }
  void leave() { open_.pop_back(); }

  void writeArray(const DynamicArray& array) {
    enter(&array);
    writer_.StartArray();
    for (const Dynamic& item : array.items) write(item);
    writer_.EndArray();
    leave();
  }
  void writeObject(const AnonObject& object) {
    enter(&object);
    writer_.StartObject();
    for (const auto& [name, value] : object.fields()) {
      writeString(name);
      write(value);
    }
    writer_.EndObject();
    leave();
  }
  void writeMap(const StringMap& map) {
    enter(&map);
    writer_.StartObject();
    for (const auto& [key, value] : map.entries) {
      writeString(key);
      write(value);
    }
    writer_.EndObject();
    leave();
  }
  void writeInstance(const Dynamic& value) {
    enter(value.asInstance().get());
    writer_.StartObject();
    for (const std::string& name : Reflect::fields(value)) {
      const Member* member = Reflect::findMember(*value.asInstance(), name);
      if (!member || member->kind == Member::Kind::Method) continue;
      // The value is fetched before its name is written: a name already in the output could not be
      // taken back if the field turned out to hold a function.
      Dynamic fieldValue = Reflect::field(value, name);
      if (fieldValue.isFunction()) continue;  // callbacks are behaviour, not data
      writeString(name);
      write(fieldValue);
    }
    writer_.EndObject();
    leave();
  }

  Writer& writer_;
  // Borrowed pointers to the containers being written, outermost first.
  std::vector<const Object*> open_;
};

}  // namespace

Dynamic Json::parse(std::string_view text) {
  rapidjson::MemoryStream input(text.data(), text.size());
  rapidjson::Reader reader;
  TreeBuilder builder;
  // Numbers come as their text and are converted by JsonNumber, correctly
  // rounded: a number reads back as exactly the double that was written, so
  // data saved and loaded again does not drift.
  rapidjson::ParseResult ok = reader.Parse<JsonDocument::kParseFlags>(input, builder);
  // A high surrogate without its low half is reported by the reader under its own code; a low one
  // on its own gets decoded and is refused by the builder, which leaves only the flag.
  if (!ok && (builder.loneSurrogate() || ok.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid)) {
    throw Error(loneSurrogateError(text, ok.Offset()));
  }
  if (!ok) {
    // When the builder stops the parser, the code says merely that parsing was terminated, so the
    // flags are asked before the library's message.
    std::string reason = builder.tooDeep() ? "Nesting deeper than " + std::to_string(kMaxDepth) + " levels."
                         : builder.tooBig() ? JsonNumber::kTooBig
                                            : rapidjson::GetParseError_En(ok.Code());
    throw Error("Invalid JSON at " + positionOf(text, ok.Offset()) + ": " + reason);
  }
  // Comes after the error checks, since a failed parse also stops short of the end and would be
  // blamed on a NUL byte.
  requireWholeText(text, input.Tell());
  return builder.result();
}

std::string Json::stringify(const Dynamic& value, std::string_view indent) {
  rapidjson::StringBuffer buffer;
  if (indent.empty()) {
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    Encoder<rapidjson::Writer<rapidjson::StringBuffer>>(writer).write(value);
  } else {
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // The writer indents with repeats of one blank character.
    char blank = indent[0] == '\t' ? '\t' : ' ';
    // One level is indented by the length of `indent`: two tabs give two tabs, and "--" gives two
    // spaces, as only a leading tab is looked at.
    writer.SetIndent(blank, static_cast<unsigned>(indent.size()));
    Encoder<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(writer).write(value);
  }
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace rt
