#pragma once
// A font definition: a face name, the font file texts get, the platform text
// format (size, colour, alignment, bold, italic and the other attributes) and
// a border. Built from a layout element, copied from a text or built in
// code, and applied to engine texts or platform text fields. A style letter
// before the extension of a font file ("b" bold, "i" italic, "z" both)
// follows the format's bold and italic flags.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "brindlekit/addons/ui/BorderDef.h"
#include "display/text/TextFormat.h"
#include "runtime/Object.h"

namespace display {
class TextField;
}

namespace brindlekit {

class BkText;

class FontDef : public rt::Object {
 public:
  // A null format is a new one with every attribute unset; a null border is
  // none (colour 0, size 1, quality 1).
  explicit FontDef(std::string name = "", std::string extension = ".ttf", std::string file = "",
                   rt::Ref<display::TextFormat> format = nullptr, rt::Ref<BorderDef> border = nullptr);

  // The format's size when there is a format (0 when it has none).
  int32_t get_size();
  int32_t set_size(int32_t value);
  void apply(display::TextField* textField = nullptr, BkText* bkText = nullptr) const;
  display::TextField& applyTxt(display::TextField& textField) const;
  BkText& applyBk(BkText& text) const;
  rt::Ref<FontDef> clone();
  std::string toString();

  static rt::Ref<FontDef> copyFromTextField(const display::TextField& textField);
  static rt::Ref<FontDef> copyFromBkText(const BkText& text);
  // Face "font" and "style", "size" (8), "color" (white), "align", and the
  // border attributes; throws for a colour that does not parse.
  static rt::Ref<FontDef> fromXML(const pugi::xml_node& data);

  // Fills name, file, bold and italic from a font name or path.
  void fromStr(std::string text, int32_t recursion = 0);
  static std::string stripFontExtensions(const std::string& text);
  static std::string getFontExtension(const std::string& fontName);
  static std::string getFontStyle(const std::string& text);
  void setFontStyle(const std::string& style);
  void fixFontName();

  static std::vector<std::string> EXTENSIONS;

  std::string name;
  std::string extension;
  std::string file;
  rt::Ref<display::TextFormat> format;
  rt::Ref<BorderDef> border;
  int32_t _size = 0;

 private:
  bool bold() const { return format && format->bold.value_or(false); }
  bool italic() const { return format && format->italic.value_or(false); }
};

}  // namespace brindlekit
