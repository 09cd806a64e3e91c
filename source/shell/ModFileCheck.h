#pragma once
// Whether a mod's file can stand in for the pack's file of the same path:
// a picture must decode, a sound must open, a JSON or XML file must parse and
// any other text must be UTF-8 without NUL bytes. The pack's own file decides
// what kind of asset it is, so a replacement never changes an asset's kind.
#include <string>
#include <vector>

namespace beatwick {

class ModFileCheck {
 public:
  ModFileCheck() = delete;

  // The reason `bytes`, read from `modFile`, cannot replace the pack's file
  // named `packFile`, or "" when they can. A reader's message names the mod's
  // file: that is the one to mend.
  static std::string problemOf(const std::string& packFile, const std::string& modFile,
                               const std::vector<uint8_t>& bytes);

 private:
  static std::string extensionOf(const std::string& file);
  static bool isUtf8Text(const std::vector<uint8_t>& bytes);
};

}  // namespace beatwick
