#pragma once
// Font names as a text field reports them, back to the font files they were
// loaded from, so a font read back from a text can be turned into a path.
#include <map>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

// An rt::Object only so that it can be registered by name; never made.
class FontFixer : public rt::Object {
 public:
  FontFixer() = delete;

  static void init();
  // The file registered for a font name; names that hold ".ttf" are paths
  // already and come back unchanged.
  static std::string fix(const std::string& font);
  // Registers an existing font file under its font's own name (or the name
  // given) and returns the path to use.
  static std::string add(const std::string& file, const std::string& fontName = "");

  static std::unique_ptr<std::map<std::string, std::string>> name2File;
};

}  // namespace brindlekit
