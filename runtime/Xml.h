#pragma once
// XML documents through pugixml, with parse errors that say where.
//
//   auto doc = rt::Xml::parse(text, "images/zov.xml");
//   for (pugi::xml_node sub : doc->child("TextureAtlas").children("SubTexture")) ...
//
// Numeric attributes follow the data rules of Std: a float attribute reads
// the longest leading number (NaN when there is none), an int attribute
// parses like Std::parseInt.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace rt {

class Xml {
 public:
  // Throws rt::Error "<source>: Invalid XML at line L, column C: <reason>"
  // (the source name, e.g. the file, only when given).
  static std::unique_ptr<pugi::xml_document> parse(std::string_view text, std::string_view sourceName = "");

  // The attribute's text, or no value when the attribute is absent.
  static std::optional<std::string> attribute(const pugi::xml_node& node, const char* name);
  // NaN when the attribute is absent or has no leading number.
  static double floatAttribute(const pugi::xml_node& node, const char* name);
  // `fallback` when the attribute is absent or has no digits.
  static int32_t intAttribute(const pugi::xml_node& node, const char* name, int32_t fallback = 0);
  // true/false written in any letter case; `fallback` otherwise.
  static bool boolAttribute(const pugi::xml_node& node, const char* name, bool fallback = false);
};

}  // namespace rt
