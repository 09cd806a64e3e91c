#include "brindlekit/addons/ui/FontDef.h"

#include "brindlekit/addons/ui/U.h"
#include "brindlekit/text/BkText.h"

namespace brindlekit {

std::vector<std::string> FontDef::EXTENSIONS = {".ttf", ".otf"};

FontDef::FontDef(std::string name, std::string extension, std::string file, rt::Ref<BorderDef> border)
    : name(std::move(name)),
      extension(std::move(extension)),
      file(std::move(file)),
      border(border ? std::move(border) : rt::make<BorderDef>()) {}

BkText& FontDef::applyBk(BkText& text) const {
  std::optional<std::string> font;
  if (!file.empty()) font = file;
  text.setFormat(font, _size, color, align, border ? std::optional(border->style) : std::nullopt,
                 border ? border->color : 0u, true);
  return text;
}

rt::Ref<FontDef> FontDef::clone() const {
  auto copy = rt::make<FontDef>(name, extension, file, border ? border->clone() : nullptr);
  copy->color = color;
  copy->align = align;
  copy->bold = bold;
  copy->italic = italic;
  copy->_size = _size;
  return copy;
}

std::string FontDef::stripFontExtensions(const std::string& text) {
  std::string result = text;
  for (const std::string& ext : EXTENSIONS) {
    for (size_t at = result.find(ext); at != std::string::npos; at = result.find(ext)) result.erase(at, ext.size());
  }
  return result;
}

std::string FontDef::getFontExtension(const std::string& fontName) {
  for (const std::string& ext : EXTENSIONS) {
    if (fontName.find(ext) != std::string::npos) return ext;
  }
  return "";
}

std::string FontDef::getFontStyle(const std::string& text) {
  const std::string stripped = stripFontExtensions(text);
  if (stripped.empty()) return "";
  const std::string last = U::toLower(stripped.substr(stripped.size() - 1));
  return last == "b" || last == "i" || last == "z" ? last : "";
}

void FontDef::setFontStyle(const std::string& style) {
  static const char* const kBoth[] = {"all", "bi", "bold-italic", "bolditalic", "both", "ib", "italicbold", "z"};
  const std::string lower = U::toLower(style);
  bold = lower == "b" || lower == "bold";
  italic = lower == "i" || lower == "italic";
  for (const char* word : kBoth) {
    if (lower == word) bold = italic = true;
  }
  fixFontName();
}

void FontDef::fixFontName() {
  const std::string style = getFontStyle(file);
  const std::string ext = getFontExtension(file);
  std::string base = stripFontExtensions(file);
  if (!style.empty()) base.pop_back();
  const char* letter = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
  file = base + letter + ext;
}

rt::Ref<FontDef> FontDef::fromXML(const pugi::xml_node& data) {
  const std::string face = U::xml_str(data, "font");
  const std::string style = U::xml_str(data, "style");
  const std::string fontFile = face.empty() ? "" : U::font(face, style);
  auto definition = rt::make<FontDef>(face, ".ttf", fontFile);
  definition->color = U::xml_color(data, "color", true, 0xFFFFFFFFu).value_or(0xFFFFFFFFu);
  const std::string align = U::xml_str(data, "align", true);
  definition->align = align == "center" || align == "justify" || align == "right" ? align : "left";
  definition->set_size(U::xml_i(data, "size", 8));
  definition->setFontStyle(style);
  definition->border = BorderDef::fromXML(data);
  return definition;
}

}  // namespace brindlekit
