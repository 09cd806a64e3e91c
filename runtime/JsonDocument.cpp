/*
 * Fills a RapidJSON document from text by placing a checking handler between the reader and the
 * document. Populate runs a generator that does the parsing; the outcome is copied into locals
 * that outlive it, and errors are thrown only after Populate has returned. On failure the document
 * is left null.
 */
#include "runtime/JsonDocument.h"

#include <optional>
#include <string>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/JsonNumber.h"

namespace rt {

namespace {

// Passes every event on to the document and refuses to open a container
// past the depth limit.
class DepthLimitedHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthLimitedHandler> {
 public:
  explicit DepthLimitedHandler(rapidjson::Document& document) : document_(document) {}

  bool Null() { return document_.Null(); }
  bool Bool(bool b) { return document_.Bool(b); }
  bool Int(int i) { return document_.Int(i); }
  bool Uint(unsigned u) { return document_.Uint(u); }
  bool Int64(int64_t i) { return document_.Int64(i); }
  bool Uint64(uint64_t u) { return document_.Uint64(u); }
  bool Double(double d) { return document_.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
    std::optional<JsonNumber> number = JsonNumber::parse(std::string_view(s, length));
    if (!number) {
      tooBig_ = true;
      return false;
    }
    // Sends the converted number straight to the document, so it keeps the integer or double kind
    // that JsonNumber chose.
    return number->sendTo(document_);
  }
  bool String(const char* s, rapidjson::SizeType length, bool copy) {
    // The check runs first, and a refused string never reaches the document.
    return !refuseSurrogate(s, length) && document_.String(s, length, copy);
  }
  bool Key(const char* s, rapidjson::SizeType length, bool copy) {
    return !refuseSurrogate(s, length) && document_.Key(s, length, copy);
  }
  bool StartObject() { return open() && document_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) { return close() && document_.EndObject(members); }
  bool StartArray() { return open() && document_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) { return close() && document_.EndArray(elements); }

  bool tooDeep() const noexcept { return tooDeep_; }
  bool tooBig() const noexcept { return tooBig_; }
  bool loneSurrogate() const noexcept { return loneSurrogate_; }

 private:
  bool refuseSurrogate(const char* s, rapidjson::SizeType length) {
    loneSurrogate_ = Json::decodedLoneSurrogate(std::string_view(s, length));
    return loneSurrogate_;
  }
  // A counter is enough here, because the document builds the tree itself. It runs before the
  // start event is passed on, so a container over the limit is not begun.
  bool open() {
    if (depth_ >= Json::kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    ++depth_;
    return true;
  }
  bool close() {
    // Cannot go below zero: the reader sends an end event only for a container whose start was
    // accepted.
    --depth_;
    return true;
  }

  rapidjson::Document& document_;
  size_t depth_ = 0;
  bool tooDeep_ = false;
  bool tooBig_ = false;
  bool loneSurrogate_ = false;
};

}  // namespace

void JsonDocument::parse(std::string_view text, rapidjson::Document& document) {
  rapidjson::ParseResult result;
  bool tooDeep = false;
  bool tooBig = false;
  bool loneSurrogate = false;
  size_t readTo = 0;
  auto generate = [&](rapidjson::Document& target) {
    rapidjson::MemoryStream input(text.data(), text.size());
    DepthLimitedHandler handler(target);
    rapidjson::Reader reader;
    result = reader.Parse<kParseFlags>(input, handler);
    tooDeep = handler.tooDeep();
    tooBig = handler.tooBig();
    loneSurrogate = handler.loneSurrogate();
    readTo = input.Tell();
    // Populate takes over the finished value only when this is true; after a false it drops the
    // partly built values.
    return !result.IsError();
  };
  document.Populate(generate);
  if (!result.IsError() && readTo < text.size()) {
    // The parse itself succeeded, so Populate has already stored the value; it is cleared before
    // the next call throws.
    document.SetNull();
    Json::requireWholeText(text, readTo);
  }
  if (result.IsError()) {
    // A failed Populate leaves the document's earlier value in place, so without this a caller
    // that catches the error would still see old content.
    document.SetNull();
    if (loneSurrogate || result.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
      throw Error(Json::loneSurrogateError(text, result.Offset()));
    }
    // A refusal by the handler reaches the reader as a plain termination, so the flags supply the
    // real reason.
    std::string reason = tooDeep ? "Nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels."
                         : tooBig  ? JsonNumber::kTooBig
                                   : rapidjson::GetParseError_En(result.Code());
    throw Error("Invalid JSON at " + Json::positionOf(text, result.Offset()) + ": " + reason);
  }
}

}  // namespace rt
