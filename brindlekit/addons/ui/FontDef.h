#pragma once
// A font definition: a face name, the font file texts get, the text format
// (size, colour, alignment, bold, italic) and a border. Built from a layout
// element and applied to engine texts. A style letter before the extension
// of a font file ("b" bold, "i" italic, "z" both) follows the bold and
// italic flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "brindlekit/addons/ui/BorderDef.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkText;

class FontDef : public rt::Object {
 public:
  explicit FontDef(std::string name = "", std::string extension = ".ttf", std::string file = "",
                   rt::Ref<BorderDef> border = nullptr);

  int32_t get_size() const { return _size; }
  int32_t set_size(int32_t value) { return _size = value; }
  BkText& applyBk(BkText& text) const;
  rt::Ref<FontDef> clone() const;

  static std::string stripFontExtensions(const std::string& text);
  static std::string getFontExtension(const std::string& fontName);
  static std::string getFontStyle(const std::string& text);
  void setFontStyle(const std::string& style);
  void fixFontName();
  // Face "font" and "style", "size" (8), "color" (white), "align", and the
  // border attributes; throws for a colour that does not parse.
  static rt::Ref<FontDef> fromXML(const pugi::xml_node& data);

  static std::vector<std::string> EXTENSIONS;

  std::string name;
  std::string extension;
  std::string file;
  rt::Ref<BorderDef> border;
  uint32_t color = 0xFFFFFFFF;
  std::optional<std::string> align;
  bool bold = false;
  bool italic = false;
  int32_t _size = 0;
};

}  // namespace brindlekit
