/*
 * Turns layout attributes and short asset names into typed values, parsed documents and asset
 * paths. The attribute readers draw on attributeOf, which keeps an absent attribute apart from an
 * empty one, and then apply their own default and conversion. The layout and JSON loaders first
 * build a checked path and only then look for text under it. XML nodes are handles into a
 * document, so a node from a loader, a copy or a move is usable only while the document that owns
 * it is kept.
 */
#include "brindlekit/addons/ui/U.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "brindlekit/addons/ui/BkUILayouts.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/FontFixer.h"
#include "brindlekit/math/BkPoint.h"
#include "host/Assets.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Json.h"
#include "runtime/SafePath.h"
#include "runtime/Std.h"
#include "runtime/StringTools.h"
#include "runtime/Xml.h"

namespace brindlekit {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty `from` would match without end, hence the early return.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, an optional point and digits (every part optional), the whole text.
bool isUnsignedDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isDigit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  while (i < text.size() && isDigit(text[i])) ++i;
  return i == text.size();
}

// Gives nothing for a null node or an absent attribute, but "" for an attribute written empty. The
// readers rely on that difference to choose between their default and the text.
std::optional<std::string> attributeOf(const pugi::xml_node& data, const char* att) {
  if (!data) return std::nullopt;
  pugi::xml_attribute attribute = data.attribute(att);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::string checkedRelative(const std::string& id) {
  std::optional<std::string> safe = rt::SafePath::normalize(id);
  if (!safe) throw rt::Error("Layout path leaves the asset folders: \"" + id + "\"");
  return *safe;
}

}  // namespace

// ---- attribute readers ----

std::string U::xml_str(const pugi::xml_node& data, const char* att, bool lower, const std::string& fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  if (!text) return fallback;
  return lower ? toLower(*text) : *text;
}

std::string U::xml_name(const pugi::xml_node& data) {
  std::optional<std::string> name = attributeOf(data, "name");
  if (name && !name->empty()) return toLower(*name);
  std::optional<std::string> id = attributeOf(data, "id");
  return id ? toLower(*id) : "";
}

int32_t U::xml_i(const pugi::xml_node& data, const char* att, int32_t fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  if (!text) return fallback;
  return rt::Std::parseInt(*text).value_or(0);
}

// The default stands in only for an absent attribute; text that does not begin with a number, ""
// included, gives NaN.
double U::xml_f(const pugi::xml_node& data, const char* att, double fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  if (!text) return fallback;
  return rt::Std::parseFloat(*text);
}

bool U::xml_bool(const pugi::xml_node& data, const char* att, bool fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  if (!text) return fallback;
  return boolify(text);
}

std::optional<uint32_t> U::xml_color(const pugi::xml_node& data, const char* att, bool cast,
                                     std::optional<uint32_t> fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  // An empty value counts as absent here, unlike in xml_str or xml_i.
  if (!text || text->empty()) return fallback;
  return parseHex(toLower(*text), cast);
}

// An empty attribute gives the fallback, not a list of one empty piece. Spaces are kept: "a, b"
// gives "a" and " b".
std::optional<std::vector<std::string>> U::xml_strArray(const pugi::xml_node& data, const char* att, bool lowerCase,
                                                        std::optional<std::vector<std::string>> fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  if (!text || text->empty()) return fallback;
  return split(lowerCase ? toLower(*text) : *text, ',');
}

// An unreadable piece becomes 0 and keeps its place, so "4,x,7" gives 4, 0, 7. An absent or empty
// attribute gives null, not an empty list.
std::optional<std::vector<int32_t>> U::xml_iArray(const pugi::xml_node& data, const char* att) {
  std::optional<std::vector<std::string>> pieces = xml_strArray(data, att);
  if (!pieces) return std::nullopt;
  std::vector<int32_t> values;
  for (const std::string& piece : *pieces) values.push_back(rt::Std::parseInt(piece).value_or(0));
  return values;
}

std::optional<std::vector<double>> U::xml_fArray(const pugi::xml_node& data, const char* att) {
  std::optional<std::vector<std::string>> pieces = xml_strArray(data, att);
  if (!pieces) return std::nullopt;
  std::vector<double> values;
  for (const std::string& piece : *pieces) values.push_back(rt::Std::parseFloat(piece));
  return values;
}

std::optional<std::vector<uint32_t>> U::xml_colorArray(const pugi::xml_node& data, const char* att, bool cast) {
  std::optional<std::vector<std::string>> pieces = xml_strArray(data, att);
  if (!pieces) return std::nullopt;
  std::vector<uint32_t> values;
  for (const std::string& piece : *pieces) values.push_back(parseHex(piece, cast));
  return values;
}

// The fallback covers only an absent or empty attribute. Text that does not split into two pieces
// gives null from pointify, so a caller that passes a fallback must still test the result.
rt::Ref<BkPoint> U::xml_pt(const pugi::xml_node& data, const char* att, rt::Ref<BkPoint> fallback) {
  std::optional<std::string> text = attributeOf(data, att);
  if (!text || text->empty()) return fallback;
  return pointify(text);
}

std::string U::xml_gfx(const pugi::xml_node& data, const char* att, bool) {
  std::string text = xml_str(data, att);
  // An empty text must not reach gfx, which would turn it into "assets/gfx/.png".
  return text.empty() ? "" : gfx(text);
}

std::string U::xml_blend(const pugi::xml_node& data, const char* att) {
  return blendModeFromString(xml_str(data, att, true));
}

// Reads two numbers from forms such as "(3, 4)" or "3x4". Anything but exactly two pieces gives
// null; a piece that holds no number still makes a point, with NaN on that axis.
rt::Ref<BkPoint> U::pointify(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  std::string cleaned;
  for (char c : *text) {
    if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') cleaned += c;
  }
  // An "x" separates the numbers only when there is no comma: "10 x 20" has become "10x20", turns
  // into "10,20" and gives (10, 20).
  if (!contains(cleaned, ",") && contains(cleaned, "x")) replaceAll(cleaned, "x", ",");
  std::vector<std::string> pieces = split(cleaned, ',');
  if (pieces.size() != 2) return nullptr;
  return rt::make<BkPoint>(rt::Std::parseFloat(pieces[0]), rt::Std::parseFloat(pieces[1]));
}

std::string U::blendModeFromString(const std::string& name) {
  static const char* const kModes[] = {"add",   "alpha",    "darken",  "difference", "erase",  "hardlight", "invert",
                                       "layer", "lighten",  "multiply", "normal",    "overlay", "screen",   "subtract"};
  std::string lower = toLower(name);
  for (const char* mode : kModes) {
    if (lower == mode) return lower;
  }
  return "normal";
}

// ---- numbers in size texts ----

bool U::isStrNum(std::string_view text) {
  if (text.empty()) return false;
  if (text[0] == '-') text.remove_prefix(1);
  return isUnsignedDecimal(text);
}

double U::perc_to_float(std::string_view text) {
  if (text.empty() || text.back() != '%') return std::numeric_limits<double>::quiet_NaN();
  std::string_view rest = text.substr(0, text.size() - 1);
  // No sign is accepted, so "-5%" gives NaN, while "12.5%" gives 0.125. A lone "%" passes this
  // test with an empty rest, and parseFloat then supplies the NaN.
  if (!isUnsignedDecimal(rest)) return std::numeric_limits<double>::quiet_NaN();
  return parseFloat(rest) / 100.0;
}

// ---- loaders ----

std::string U::xmlPath(const std::string& id, const std::string& extension, const std::string& folder) {
  std::string name = id;
  std::string base = folder;
  if (rt::StringTools::startsWith(name, "raw:") || rt::StringTools::startsWith(name, "RAW:")) {
    // Both prefixes are four characters long. With the prefix and the folder dropped, "raw:mods/a"
    // and extension "xml" give "mods/a.xml".
    name = name.substr(4);
    base.clear();
  }
  // The name is checked by itself first, because behind a folder an absolute name would no longer
  // begin with its slash. The second check covers the folder and extension, which callers also
  // choose.
  return checkedRelative(base + checkedRelative(name) + "." + extension);
}

LoadedXml U::xml(const std::string& id, const std::string& extension, bool firstElement, const std::string& folder) {
  const std::string path = xmlPath(id, extension, folder);
  // Text that BkUILayouts holds for the path is used before the asset system is asked, so it takes
  // the place of an asset with the same path.
  std::optional<std::string> text = BkUILayouts::textOf(path);
  if (!text && host::Assets::exists(path, host::AssetType::TEXT)) text = host::Assets::getText(path);
  if (!text) return {};
  LoadedXml loaded;
  loaded.document = rt::Xml::parse(*text, path);
  loaded.node = firstElement ? loaded.document->document_element() : loaded.document->first_child();
  // Without a node the document is let go as well, so a result holds both or neither.
  if (!loaded.node) loaded.document = nullptr;
  return loaded;
}

rt::Dynamic U::json(const std::string& id, const std::string& extension, const std::string& folder) {
  const std::string path = checkedRelative(folder + checkedRelative(id) + "." + extension);
  if (!host::Assets::exists(path, host::AssetType::TEXT)) return rt::Dynamic();
  const std::string text = host::Assets::getText(path);
  return text.empty() ? rt::Dynamic() : rt::Json::parse(text);
}

LoadedXml U::getXML(const std::string& name, const std::string& folder) {
  return folder.empty() ? xml(name) : xml(folder + "/" + name);
}

// ---- asset paths ----

std::string U::get_gfx(std::string name) {
  const std::string extension = contains(name, ".jpg") ? ".jpg" : ".png";
  if (name.size() > 4 && contains(name, extension)) name = name.substr(0, name.size() - 4);
  std::string result;
  if (rt::StringTools::startsWith(name, "raw:") || rt::StringTools::startsWith(name, "RAW:")) {
    result = name.substr(4) + extension;
  } else if (rt::StringTools::startsWith(name, "assets/gfx/")) {
    result = name + extension;
  } else {
    result = "assets/gfx/" + name + extension;
  }
  // A stitch name has just been given an image extension, which comes off again here:
  // "assets/gfx/a.stitch.txt.png" ends as "assets/gfx/a.stitch.txt".
  replaceAll(result, ".stitch.txt" + extension, ".stitch.txt");
  return result;
}

// Directories nest in order and stop at the first empty one, so dir3 has no effect without dir2.
// Only the id is lower-cased, but hyphens become underscores in the directories too: gfx("Btn-Up",
// "ui") gives "assets/gfx/ui/btn_up.png".
std::string U::gfx(std::string id, const std::string& dir1, const std::string& dir2, const std::string& dir3,
                   const std::string& dir4, bool) {
  id = toLower(id);
  std::string prefix;
  if (!dir1.empty()) {
    prefix = dir1 + "/";
    if (!dir2.empty()) {
      prefix += dir2 + "/";
      if (!dir3.empty()) {
        prefix += dir3 + "/";
        if (!dir4.empty()) prefix += dir4 + "/";
      }
    }
  }
  id = prefix + id;
  if (!rt::StringTools::startsWith(id, "raw:")) replaceAll(id, "-", "_");
  return get_gfx(id);
}

std::string U::sfx(const std::string& id) {
  if (rt::StringTools::startsWith(id, "RAW:")) return id.substr(4) + ".ogg";
  return "assets/sfx/" + id + ".ogg";
}

std::string U::fontStyleSuffix(const std::string& style) {
  static const char* const kBoldItalic[] = {"z",     "bi",    "ib",        "bold-italic", "italic-bold",
                                            "boldi", "ibold", "bolditalic", "italicbold"};
  const std::string lower = toLower(style);
  if (lower == "b" || lower == "bold") return "b";
  for (const char* word : kBoldItalic) {
    if (lower == word) return "z";
  }
  if (lower == "i" || lower == "italic") return "i";
  return "";
}

std::string U::fontStr(const std::string& name, const std::string& style) {
  const std::string folder = "assets/fonts/";
  return (rt::StringTools::startsWith(name, folder) ? name : folder + name) + fontStyleSuffix(style);
}

std::string U::font(const std::string& name, const std::string& style, const std::string& extension) {
  std::string path = fontStr(name, style);
  if (!contains(path, extension)) path += extension;
  path = FontFixer::add(path);
  // When the .ttf is missing, the .otf of the same name is tried. If neither exists the first path
  // is returned, so a result does not prove that the font is there.
  if (!host::Assets::exists(path, host::AssetType::FONT) && extension == ".ttf") {
    std::string other = FontFixer::add(fontStr(name, style) + ".otf");
    if (host::Assets::exists(other, host::AssetType::FONT)) return other;
  }
  return path;
}

rt::Ref<BkSprite> U::fs(const std::string& asset) { return rt::make<BkSprite>(0, 0, BkGraphicAsset(asset)); }

rt::Ref<BkUISprite> U::fsx(const std::string& asset) { return rt::make<BkUISprite>(0, 0, BkGraphicAsset(asset)); }

std::string U::fixSlash(std::string path) {
  replaceAll(path, "/", slash());
  return path;
}

// ---- XML document utilities ----

std::string U::printXml(const pugi::xml_node& element) {
  std::ostringstream out;
  element.print(out, "", pugi::format_raw);
  return out.str();
}

pugi::xml_node U::copyXml(const pugi::xml_node& element, pugi::xml_document& into) {
  return into.append_copy(element);
}

LoadedXml U::readXml(const std::string& path) {
  if (!rt::File::exists(path)) return {};
  LoadedXml loaded;
  loaded.document = rt::Xml::parse(rt::File::getContent(path), path);
  loaded.node = loaded.document->document_element();
  if (!loaded.node) loaded.document = nullptr;
  return loaded;
}

void U::writeXml(const pugi::xml_node& element, const std::string& path, bool wrapData, bool header) {
  std::string text;
  if (header) text += "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  if (wrapData) text += "<data>\n";
  text += printXml(element);
  if (wrapData) text += "</data>";
  const std::string temporary = path + ".tmp";
  rt::File::saveContent(temporary, text);
  std::error_code failure;
  std::filesystem::rename(temporary, path, failure);
  if (failure) {
    // This call overwrites the error code from the rename, so the throw that follows must not
    // depend on its value.
    std::filesystem::remove(temporary, failure);
    throw rt::Error("Cannot replace \"" + path + "\"");
  }
}

// Cuts the unindented print into lines that end at a tag's end, then puts one tab before a line
// for each open element. An element holding one empty element gives three lines with 0, 1 and 0
// tabs.
std::string U::formatXml(const pugi::xml_node& element) {
  std::string raw = printXml(element);
  // Everything between one tag's end and the next tag's start is dropped,
  // text content included: the lines are the tags alone.
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < raw.size(); ++i) {
    current += raw[i];
    if (raw[i] != '>') continue;
    size_t next = raw.find('<', i + 1);
    if (next == std::string::npos) break;
    std::string_view between(raw.data() + i + 1, next - i - 1);
    // Text holding a backtick is the exception: it is kept, and the line grows on through the next
    // tag.
    if (contains(between, "`")) continue;
    lines.push_back(current);
    current.clear();
    i = next - 1;
  }
  if (!current.empty()) lines.push_back(current);
  std::string output;
  int indent = 0;
  for (const std::string& line : lines) {
    output.append(static_cast<size_t>(std::max(indent, 0)), '\t');
    if (rt::StringTools::startsWith(line, "</")) {
      // The tabs for the current depth are already written, so a closing tag takes one back before
      // the depth drops.
      if (!output.empty()) output.pop_back();
      --indent;
    } else if (line.size() >= 2 && line.back() == '>' && line[line.size() - 2] != '/' &&
               line[line.size() - 2] != '-') {
      ++indent;
    }
    output += line + "\n";
  }
  return output;
}

pugi::xml_node U::unparentXML(pugi::xml_node node, pugi::xml_document& keep) {
  if (!node) return node;
  // The copy has to come before the removal, since remove_child destroys the node and all below
  // it. Handles to the old node are invalid afterwards; use the returned one.
  pugi::xml_node moved = keep.append_copy(node);
  if (pugi::xml_node parent = node.parent()) parent.remove_child(node);
  return moved;
}

// ---- conversions ----

int32_t U::trunc32(double value) { return rt::Std::int_(value); }

double U::parseFloat(std::string_view text) { return rt::Std::parseFloat(text); }

// Gives one piece more than there are separators, empty ones kept: "a,,b" gives "a", "" and "b",
// and "" gives a single empty piece. The test for two pieces in pointify rests on this.
std::vector<std::string> U::split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string U::toLower(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change, so the bytes of other UTF-8 characters pass through whole and the
    // result does not depend on the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace brindlekit
