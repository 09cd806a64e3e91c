#pragma once
// An XML element handed over by name. XML nodes are no run-time values, so
// calls by name pass an element as its printed text; this parses it for the
// length of the call. Null or empty text gives no element; malformed text
// throws, naming the parser's complaint.
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"

namespace brindlekit {

class UXmlArgument {
 public:
  explicit UXmlArgument(const rt::Dynamic& value) {
    if (value.isNull()) return;
    const std::string text = value.toString();
    if (text.empty()) return;
    const pugi::xml_parse_result parsed = document_.load_string(text.c_str());
    if (!parsed) throw rt::Error(std::string("malformed XML argument: ") + parsed.description());
  }
  pugi::xml_node node() const { return document_.document_element(); }
  // An element handed back by name: its text without indentation, null for none.
  static rt::Dynamic textOf(const pugi::xml_node& node) {
    if (!node) return rt::Dynamic();
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return rt::Dynamic(out.str());
  }

 private:
  pugi::xml_document document_;
};

}  // namespace brindlekit
