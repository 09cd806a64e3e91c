#pragma once
// Reading JSON into a RapidJSON document for readers that walk it directly
// (atlas descriptions, asset manifests), under the same rules as rt::Json:
// the parser does not recurse, nesting deeper than rt::Json::kMaxDepth is
// refused, text must be valid UTF-8 (a lone surrogate escape of either kind
// is refused alike) and numbers are read at full precision
// (by rt::JsonNumber, from their text).
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

namespace rt {

class JsonDocument {
 public:
  // How every JSON text of the program is read: without recursion, checking
  // its UTF-8, and handing numbers over as text for rt::JsonNumber.
  static constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag |
                                          rapidjson::kParseNumbersAsStringsFlag;

  // Throws rt::Error "Invalid JSON at line L, column C: <reason>".
  static void parse(std::string_view text, rapidjson::Document& document);
};

}  // namespace rt
