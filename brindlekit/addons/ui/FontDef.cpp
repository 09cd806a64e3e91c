/*
 * Turns layout elements, live texts and font names into font definitions, and applies these to
 * platform text fields or engine texts. The format holds the attributes, while the file path
 * carries the style as a last letter before its extension. Every style change goes through
 * setFontStyle, which sets the two flags and then has fixFontName rewrite that letter. Copies and
 * layout elements both rely on the constructor, which guarantees a format and a border to write
 * into.
 */
#include "brindlekit/addons/ui/FontDef.h"

#include <cmath>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/FontFixer.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/text/BkTextAlign.h"
#include "display/text/TextField.h"
#include "host/Assets.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

namespace {

bool fontExists(const std::string& id) { return host::Assets::exists(id, host::AssetType::FONT); }

// A missing or unknown word means Left, so a definition read from a layout element has its
// alignment set in every case.
display::TextFormatAlign alignFromWord(const std::string& word) {
  if (word == "center") return display::TextFormatAlign::Center;
  if (word == "justify") return display::TextFormatAlign::Justify;
  if (word == "right") return display::TextFormatAlign::Right;
  return display::TextFormatAlign::Left;
}

template <class T>
std::string optionalText(const std::optional<T>& value) {
  return value ? rt::Dynamic(*value).toString() : "null";
}

std::string formatText(const display::TextFormat* format) {
  if (!format) return "null";
  return "{font:" + optionalText(format->font) + ",size:" + optionalText(format->size) +
         ",color:" + optionalText(format->color) + ",bold:" + optionalText(format->bold) +
         ",italic:" + optionalText(format->italic) + ",align:" +
         (format->align ? BkTextAlign::fromOpenFL(format->align) : std::string("null")) + "}";
}

std::string borderText(const BorderDef* border) {
  if (!border) return "null";
  return "{style:" + std::to_string(static_cast<int>(border->style)) + ",color:" + std::to_string(border->color) +
         ",size:" + rt::Dynamic(border->size).toString() + ",quality:" + rt::Dynamic(border->quality).toString() + "}";
}

}  // namespace

std::vector<std::string> FontDef::EXTENSIONS = {".ttf", ".otf"};

FontDef::FontDef(std::string name, std::string extension, std::string file, rt::Ref<display::TextFormat> format,
                 rt::Ref<BorderDef> border)
    : name(std::move(name)),
      extension(extension.empty() ? ".ttf" : std::move(extension)),
      file(std::move(file)),
      format(format ? std::move(format) : rt::make<display::TextFormat>()),
      border(border ? std::move(border) : rt::make<BorderDef>(BkTextBorderStyle::NONE, 0u, 1, 1)) {}

// The format is the authority and _size a cache refreshed from it on each call, which is why this
// getter is not const. The cached value counts only while format is null.
int32_t FontDef::get_size() {
  if (format) _size = format->size ? U::trunc32(*format->size) : 0;
  return _size;
}

int32_t FontDef::set_size(int32_t value) {
  if (format) format->size = value;
  _size = value;
  return value;
}

void FontDef::apply(display::TextField* textField, BkText* bkText) const {
  if (textField) applyTxt(*textField);
  if (bkText) applyBk(*bkText);
}

display::TextField& FontDef::applyTxt(display::TextField& textField) const {
  if (format) textField.setTextFormat(*format);
  return textField;
}

BkText& FontDef::applyBk(BkText& text) const {
  std::optional<std::string> alignment;
  if (format && format->align) alignment = BkTextAlign::fromOpenFL(format->align);
  // An empty path is passed as no font at all, not as an empty font name.
  std::optional<std::string> font;
  if (!file.empty()) font = file;
  const int32_t size = format && format->size ? U::trunc32(*format->size) : 0;
  // With no colour in the format, the text is given its present colour again, so it keeps it.
  const uint32_t color = format && format->color ? *format->color : text.color;
  text.setFormat(font, size, color, alignment, border ? std::optional(border->style) : std::nullopt,
                 border ? border->color : 0u, true);
  // setFormat is given neither leading nor letter spacing, so these go straight to the text field,
  // in a format that holds nothing else.
  if (format && text.textField && (format->leading || format->letterSpacing)) {
    display::TextFormat spacing;
    spacing.leading = format->leading;
    spacing.letterSpacing = format->letterSpacing;
    text.textField->setDefaultTextFormat(spacing);
  }
  return text;
}

// Copies the format and border as new objects, so changing the clone leaves this definition alone.
rt::Ref<FontDef> FontDef::clone() {
  rt::Ref<display::TextFormat> formatCopy;
  if (format) {
    formatCopy = rt::make<display::TextFormat>(format->font, format->size, format->color, format->bold,
                                               format->italic, format->underline, format->url, format->target,
                                               format->align, format->leftMargin, format->rightMargin,
                                               format->indent, format->leading);
    // The constructor call above does not carry letter spacing, so it is copied by hand.
    formatCopy->letterSpacing = format->letterSpacing;
  }
  auto copy = rt::make<FontDef>(name, extension, file, formatCopy, border ? border->clone() : nullptr);
  // This makes the size explicit: a format without one gives a copy whose size is 0. If format was
  // null, the copy's new format receives the cached size.
  copy->set_size(get_size());
  return copy;
}

std::string FontDef::toString() {
  const int32_t size = get_size();
  return "{name:" + name + ",size:" + std::to_string(size) + ",file:" + file + ",extension:" + extension +
         ",format:" + formatText(format.get()) + ",border:" + borderText(border.get()) + "}";
}

rt::Ref<FontDef> FontDef::copyFromTextField(const display::TextField& textField) {
  rt::Ref<display::TextFormat> source = textField.defaultTextFormat();
  auto definition = rt::make<FontDef>("");
  // fromStr must run before the attributes are copied, because it sets bold and italic from the
  // font name; the field's own flags then replace them.
  definition->fromStr(source->font.value_or(""));
  display::TextFormat& own = *definition->format;
  own.font = source->font;
  own.size = source->size;
  own.color = source->color;
  own.bold = source->bold;
  own.italic = source->italic;
  own.underline = source->underline;
  own.url = source->url;
  own.letterSpacing = source->letterSpacing;
  own.leading = source->leading;
  own.target = source->target;
  own.align = source->align;
  return definition;
}

rt::Ref<FontDef> FontDef::copyFromBkText(const BkText& text) {
  rt::Ref<FontDef> definition =
      text.textField ? copyFromTextField(*text.textField) : rt::make<FontDef>("");
  // The engine text's font name has the last word: this pass sets bold and italic again, over the
  // flags copied from the field.
  definition->fromStr(text.get_font());
  definition->border->style = text.borderStyle;
  definition->border->color = text.borderColor;
  definition->border->quality = text.borderQuality;
  definition->border->size = text.borderSize;
  return definition;
}

// Resolves the text in passes. Take "verdana.ttf", with that asset present and FontFixer leaving
// both forms unchanged: the first pass puts the full path in name and file, the second tries
// "verdana", finds "verdana.ttf" by adding the extension, and leaves name as "verdana". If no
// asset matches, name keeps its earlier value.
void FontDef::fromStr(std::string text, int32_t recursion) {
  // FontFixer can turn a stripped name back into a path, so the depth is capped: passes 0 to 3 do
  // work and the next returns at once.
  if (recursion > 3) return;
  text = FontFixer::fix(text);
  const std::string style = getFontStyle(text);
  setFontStyle(style);
  std::string found;
  for (const std::string& ext : EXTENSIONS) {
    if (text.find(ext) != std::string::npos && fontExists(text)) {
      name = text;
      file = text;
      found = ext;
      break;
    }
  }
  if (found.empty()) {
    for (const std::string& ext : EXTENSIONS) {
      if (fontExists(text + ext)) {
        name = text;
        file = text + ext;
        break;
      }
    }
    // file may have changed since the first call, so its style letter is matched to the flags
    // again.
    setFontStyle(style);
    return;
  }
  text = stripFontExtensions(text);
  if (!getFontStyle(text).empty()) text = text.substr(text.size() - 1);
  fromStr(text, recursion + 1);
}

std::string FontDef::stripFontExtensions(const std::string& text) {
  std::string result = text;
  for (const std::string& ext : EXTENSIONS) {
    // find reports an empty string at position 0 every time, so an empty entry in the public list
    // would loop forever.
    if (ext.empty()) continue;
    // Each search restarts at the beginning because an erase can join a new match: ".t.ttftf"
    // becomes ".ttf", which is then removed too.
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

// Looks at the last letter of the name without its extension, in either case: "verdanaB.ttf" gives
// "b", "verdana.ttf" gives an empty string.
std::string FontDef::getFontStyle(const std::string& text) {
  const std::string stripped = stripFontExtensions(text);
  if (stripped.empty()) return "";
  const std::string last = U::toLower(stripped.substr(stripped.size() - 1));
  return last == "b" || last == "i" || last == "z" ? last : "";
}

// Accepts letters and words in any case. A style it does not know, the empty one included, clears
// both flags.
void FontDef::setFontStyle(const std::string& style) {
  static const char* const kBoth[] = {"all", "bi", "bold-italic", "bolditalic", "both", "ib", "italicbold", "z"};
  const std::string lower = U::toLower(style);
  bool isBold = lower == "b" || lower == "bold";
  bool isItalic = lower == "i" || lower == "italic";
  for (const char* word : kBoth) {
    if (lower == word) isBold = isItalic = true;
  }
  if (!format) format = rt::make<display::TextFormat>();
  format->bold = isBold;
  format->italic = isItalic;
  fixFontName();
}

// Swaps the style letter for the one the flags call for: "verdanab.ttf" with both flags set loses
// its "b" and becomes "verdanaz.ttf".
void FontDef::fixFontName() {
  const std::string style = getFontStyle(file);
  const std::string ext = getFontExtension(file);
  std::string base = stripFontExtensions(file);
  // A non-empty style means the stem has at least one character, so pop_back has something to
  // remove.
  if (!style.empty()) base.pop_back();
  const char* letter = bold() && italic() ? "z" : bold() ? "b" : italic() ? "i" : "";
  file = base + letter + ext;
}

rt::Ref<FontDef> FontDef::fromXML(const pugi::xml_node& data) {
  const std::string face = U::xml_str(data, "font");
  const std::string style = U::xml_str(data, "style");
  const std::string fontFile = face.empty() ? "" : BkUI::font(face, style);
  // The size is looked up with the resolved file, so the font must be found first.
  const int32_t size = BkUI::fontSize(fontFile, U::xml_i(data, "size", 8));
  auto definition = rt::make<FontDef>(face, ".ttf", fontFile);
  definition->format->color = U::xml_color(data, "color", true, 0xFFFFFFFFu).value_or(0xFFFFFFFFu);
  definition->format->size = size;
  definition->format->align = alignFromWord(U::xml_str(data, "align", true));
  definition->set_size(size);
  // Needs the format and file already in place, since it writes the flags into one and the style
  // letter into the other.
  definition->setFontStyle(style);
  definition->border = BorderDef::fromXML(data);
  return definition;
}

}  // namespace brindlekit
