#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace display {

// A font file registered under a family name, with its style. Text fields find
// fonts by family name; a family that was never registered falls back to the
// default family (reported once), and when no font can be loaded at all text
// measures as empty rather than failing.
class Font : public rt::Object {
 public:
  // Throws rt::Error when the file cannot be opened as a font.
  Font(std::string family, std::string path, bool bold = false, bool italic = false);
  ~Font() override;

  const std::string& fontName() const { return family_; }
  const std::string& path() const { return path_; }
  bool bold() const { return bold_; }
  bool italic() const { return italic_; }
  // The FreeType face (FT_Face), owned by this font.
  void* face() const { return face_; }
  // A number no other font made in this run has (an address may be reused).
  uint64_t serial() const { return serial_; }

  static void registerFont(const rt::Ref<Font>& font);
  // Loads and registers a file; false (with a trace) when it cannot be loaded.
  static bool registerFont(const std::string& family, const std::string& path, bool bold = false,
                           bool italic = false);
  static std::vector<rt::Ref<Font>> enumerateFonts();
  // The family of the font registered from this file; a file not registered
  // yet is loaded and registered under the family name it declares. Empty
  // when the file cannot be loaded as a font.
  static std::string familyOfFile(const std::string& path);
  // The best registered style of the family, or null when the family is unknown.
  static Font* find(std::string_view family, bool bold, bool italic);
  // find(), falling back to the default family and then to any font; null only
  // when no font is registered and the default files cannot be loaded.
  static Font* resolve(std::string_view family, bool bold, bool italic);
  // The family used when a text asks for one that is not registered.
  static const char* defaultFamily();
  // Forgets every registered font (tests).
  static void clearRegistry();
  // How many fonts have been destroyed so far: caches keyed by a font's
  // address drop their entries when it changes.
  static uint64_t destroyedCount();
  // How many times the registered fonts changed (one registered, destroyed,
  // all forgotten): a family may resolve to another font since.
  static uint64_t registryChangeCount();

 private:
  static void registerDefaults();

  std::string family_;
  std::string path_;
  bool bold_;
  bool italic_;
  void* face_ = nullptr;
  uint64_t serial_;
};

}  // namespace display
