/*
 * Turns TexturePacker XML into atlas records, one per element directly under the root, whatever
 * the element is called. Each goes through readEntry, which fills in the plain region first and
 * then overwrites offset and source size if the entry is trimmed. Odd attributes never stop the
 * read; malformed XML does.
 */
#include "brindlekit/graphics/atlas/BkTexturePackerXmlReader.h"

#include <cstring>
#include <pugixml.hpp>

#include "brindlekit/graphics/atlas/BkAtlasText.h"
#include "runtime/Error.h"
#include "runtime/Xml.h"

namespace brindlekit {

namespace {

double integer(const pugi::xml_node& node, const char* attribute) {
  pugi::xml_attribute found = node.attribute(attribute);
  // A missing attribute and one that parseInt gives no value for both end up as 0.
  return found ? BkAtlasText::parseInt(found.value()).value_or(0) : 0;
}

BkAtlasRecord readEntry(const pugi::xml_node& node) {
  BkAtlasRecord record;
  if (pugi::xml_attribute name = node.attribute("n")) record.name = std::string(name.value());
  pugi::xml_attribute rotated = node.attribute("r");
  record.angle = rotated && std::strcmp(rotated.value(), "y") == 0 ? -90 : 0;
  record.x = integer(node, "x");
  record.y = integer(node, "y");
  record.width = integer(node, "w");
  record.height = integer(node, "h");
  record.sourceWidth = record.width;
  record.sourceHeight = record.height;
  // Either trim offset marks the entry trimmed; its untrimmed size then comes from oW/oH.
  if (node.attribute("oX") || node.attribute("oY")) {
    record.offsetX = integer(node, "oX");
    record.offsetY = integer(node, "oY");
    // Once trimmed, a missing oW or oH gives a source size of 0, not the region's size.
    record.sourceWidth = integer(node, "oW");
    record.sourceHeight = integer(node, "oH");
  }
  return record;
}

}  // namespace

BkAtlasRecords BkTexturePackerXmlReader::read(std::string_view xml) {
  // The parser itself rejects a document without an element ("No document element found").
  const auto document = rt::Xml::parse(xml, "atlas");
  pugi::xml_node root = document->document_element();

  BkAtlasRecords records;
  for (pugi::xml_node node : root.children()) {
    // Comments and text between the elements are also children in pugixml, so they are passed
    // over.
    if (node.type() == pugi::node_element) records.push_back(readEntry(node));
  }
  return records;
}

}  // namespace brindlekit
