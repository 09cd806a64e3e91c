/*
 * Parses XML from memory with pugixml and reads attributes with defaults. A failed parse becomes
 * an rt::Error whose byte offset has been turned into a line and column. The attribute readers
 * test the pugixml handle before the value, which tells an absent attribute from an empty one.
 */
#include "runtime/Xml.h"

#include <cmath>

#include "runtime/Error.h"
#include "runtime/Std.h"
#include "runtime/StringTools.h"

namespace rt {

namespace {

std::string positionOf(std::string_view text, ptrdiff_t offset) {
  size_t line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && static_cast<size_t>(i) < text.size(); ++i) {
    if (text[static_cast<size_t>(i)] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::unique_ptr<pugi::xml_document> Xml::parse(std::string_view text, std::string_view sourceName) {
  auto document = std::make_unique<pugi::xml_document>();
  // load_buffer parses its own copy, so the document does not need text to stay alive.
  pugi::xml_parse_result result = document->load_buffer(text.data(), text.size(), pugi::parse_default,
                                                         pugi::encoding_utf8);
  if (!result) {
    std::string where = sourceName.empty() ? "" : std::string(sourceName) + ": ";
    throw Error(where + "Invalid XML at " + positionOf(text, result.offset) + ": " + result.description());
  }
  return document;
}

std::optional<std::string> Xml::attribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

double Xml::floatAttribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? Std::parseFloat(attribute.value()) : std::nan("");
}

int32_t Xml::intAttribute(const pugi::xml_node& node, const char* name, int32_t fallback) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  return Std::parseInt(attribute.value()).value_or(fallback);
}

bool Xml::boolAttribute(const pugi::xml_node& node, const char* name, bool fallback) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  // Trimmed and lowered first, so " TRUE " reads as true, while "1" gives the fallback.
  std::string value = StringTools::toLowerCase(StringTools::trim(attribute.value()));
  if (value == "true") return true;
  if (value == "false") return false;
  return fallback;
}

}  // namespace rt
