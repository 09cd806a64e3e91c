/*
 * Turns Sparrow XML text into atlas records, one per usable entry under the root. The text is
 * parsed into a document, then each matching child goes through readSubTexture, which pulls
 * attributes with small helpers that differ in how they treat bad input. Two kinds of error steer
 * the outcome: an UnusableEntry is caught per entry, traced and skipped, while a plain rt::Error
 * passes that handler and ends the whole read.
 */
#include "brindlekit/graphics/atlas/BkSparrowReader.h"

#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "brindlekit/graphics/atlas/BkAtlasText.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace brindlekit {

namespace {

const char* kElement = "SubTexture";

pugi::xml_attribute required(const pugi::xml_node& node, const char* attribute) {
  pugi::xml_attribute found = node.attribute(attribute);
  if (!found) {
    throw rt::Error(std::string(node.name()) + " is missing attribute " + attribute);
  }
  return found;
}

// An entry that is present but unusable: left out, not fatal.
class UnusableEntry : public rt::Error {
 public:
  using rt::Error::Error;
};

std::string describe(const BkAtlasRecord& record) {
  return record.name ? "\"" + *record.name + "\"" : std::string("without a name");
}

double regionValue(const pugi::xml_node& node, const char* attribute, const BkAtlasRecord& record) {
  const char* text = required(node, attribute).value();
  double value = BkAtlasText::parseFloat(text);
  if (std::isnan(value)) {
    throw UnusableEntry(std::string(kElement) + " " + describe(record) + " has a non-numeric " +
                    attribute + ": \"" + text + "\"");
  }
  return value;
}

int trimValue(const pugi::xml_node& node, const char* attribute) {
  // A missing attribute still throws through required, but text that parseInt gives no value for
  // counts as 0, so unreadable trim data does not drop the entry.
  return BkAtlasText::parseInt(required(node, attribute).value()).value_or(0);
}

bool flag(const pugi::xml_node& node, const char* attribute) {
  pugi::xml_attribute found = node.attribute(attribute);
  // The match is exact: "True" or "1" leaves the flag off, just as a missing attribute does.
  return found && std::strcmp(found.value(), "true") == 0;
}

BkAtlasRecord readSubTexture(const pugi::xml_node& node) {
  BkAtlasRecord record;
  // Read before the region so that describe can name the entry in later errors.
  record.name = std::string(required(node, "name").value());
  record.x = regionValue(node, "x", record);
  record.y = regionValue(node, "y", record);
  record.width = regionValue(node, "width", record);
  record.height = regionValue(node, "height", record);
  // NaN cannot reach this test, since regionValue has thrown by then; a size of 0 passes.
  if (record.width < 0 || record.height < 0) {
    throw UnusableEntry(std::string(kElement) + " " + describe(record) + " has a negative size");
  }

  // Only "frameX" decides whether the entry is trimmed; the other three are then required.
  const bool trimmed = static_cast<bool>(node.attribute("frameX"));
  const bool rotated = flag(node, "rotated");
  double frameX = 0, frameY = 0, frameWidth = record.width, frameHeight = record.height;
  if (trimmed) {
    frameX = trimValue(node, "frameX");
    frameY = trimValue(node, "frameY");
    frameWidth = trimValue(node, "frameWidth");
    frameHeight = trimValue(node, "frameHeight");
  }
  record.angle = rotated ? -90 : 0;
  record.flipX = flag(node, "flipX");
  record.flipY = flag(node, "flipY");
  // The file holds the trim position negated: a frameX of -3 becomes an offset of 3.
  record.offsetX = -frameX;
  record.offsetY = -frameY;
  // The untrimmed picture of a region stored turned is the region with its sides exchanged.
  const bool exchange = rotated && !trimmed;
  // A turned, untrimmed region of 20 by 50 gives a source of 50 by 20; a trimmed one takes
  // frameWidth and frameHeight as written.
  record.sourceWidth = exchange ? frameHeight : frameWidth;
  record.sourceHeight = exchange ? frameWidth : frameHeight;
  return record;
}

}  // namespace

BkAtlasRecords BkSparrowReader::read(std::string_view xml, const std::string& origin) {
  // The parser itself rejects a document without an element ("No document element found").
  const auto document = rt::Xml::parse(xml, origin);
  pugi::xml_node root = document->document_element();

  BkAtlasRecords records;
  for (pugi::xml_node node : root.children(kElement)) {
    try {
      records.push_back(readSubTexture(node));
    } catch (const UnusableEntry& skipped) {
      RT_TRACE("Atlas " + origin + ": " + skipped.message() + "; that frame is left out");
    }
  }
  return records;
}

}  // namespace brindlekit
