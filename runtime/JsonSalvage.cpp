#include "runtime/JsonSalvage.h"

#include <optional>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Json.h"
#include "runtime/JsonNumber.h"
#include "runtime/Utf8Text.h"

namespace rt {

namespace {

// Without the encoding check, so ill-formed text reaches the handler and
// only its entry is lost; otherwise as every JSON text of the program is read.
constexpr unsigned kLenientFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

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
  bool StartObject() { return push(Dynamic(make<AnonObject>())); }
  bool EndObject(rapidjson::SizeType) { return pop(); }
  bool StartArray() { return push(Dynamic(make<DynamicArray>())); }
  bool EndArray(rapidjson::SizeType) { return pop(); }

  bool tooDeep() const noexcept { return tooDeep_; }

  // After the reader stopped: what was complete is kept, the entry being
  // read at the innermost level is not, and a list cut short is not a list.
  void closeAfterStop() {
    while (!stack_.empty()) {
      Open& open = stack_.back();
      if (open.container.isArray()) {
        open.bad = true;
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
    return add(std::move(closed.container), closed.bad);
  }

  JsonSalvage::Result& result_;
  std::vector<Open> stack_;
  bool tooDeep_ = false;
};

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
  rapidjson::MemoryStream input(marked.data(), marked.size());
  rapidjson::Reader reader;
  SalvageBuilder builder(result);
  const rapidjson::ParseResult ok = reader.Parse<kLenientFlags>(input, builder);
  if (!ok) {
    const std::string reason = builder.tooDeep() ? "Nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels."
                                                 : rapidjson::GetParseError_En(ok.Code());
    result.stoppedAt = Json::positionOf(text, ok.Offset()) + ": " + reason;
    builder.closeAfterStop();
  } else if (input.Tell() < text.size()) {
    result.stoppedAt = Json::positionOf(text, input.Tell()) + ": a NUL byte is not JSON text.";
  }
  result.value = std::move(builder.root);
  return result;
}

}  // namespace rt
