#pragma once
// Reading JSON into a RapidJSON document for readers that walk it directly
// (atlas descriptions, asset manifests), under the same rules as rt::Json:
// the parser does not recurse, nesting deeper than rt::Json::kMaxDepth is
// refused, text must be valid UTF-8 and numbers are read at full precision.
#include <string_view>

#include <rapidjson/document.h>

namespace rt {

class JsonDocument {
 public:
  // Throws rt::Error "Invalid JSON at line L, column C: <reason>".
  static void parse(std::string_view text, rapidjson::Document& document);
};

}  // namespace rt
