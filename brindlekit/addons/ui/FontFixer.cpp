#include "brindlekit/addons/ui/FontFixer.h"

#include "host/Assets.h"

namespace brindlekit {

std::unique_ptr<std::map<std::string, std::string>> FontFixer::name2File;

void FontFixer::init() {
  if (!name2File) name2File = std::make_unique<std::map<std::string, std::string>>();
}

std::string FontFixer::fix(const std::string& font) {
  init();
  if (font.find(".ttf") == std::string::npos) {
    auto found = name2File->find(font);
    if (found != name2File->end()) return found->second;
  }
  return font;
}

std::string FontFixer::add(const std::string& file, const std::string& fontName) {
  init();
  if (!fontName.empty()) {
    auto found = name2File->find(fontName);
    if (found != name2File->end()) return found->second;
  }
  if (!host::Assets::exists(file, host::AssetType::FONT)) return file;
  // The file's own face name is its path without folder and extension: the
  // font layer names faces by their asset.
  std::string name = fontName;
  if (name.empty()) {
    name = file.substr(file.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
  }
  (*name2File)[name] = file;
  return fix(file);
}

}  // namespace brindlekit
