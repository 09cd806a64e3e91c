/*
 * Loads font files through FreeType and keeps them in one process-wide list, searched by family
 * name and style. Lookups first register the default files, once, then score the fonts of the
 * wanted family; resolve() adds generic names and fallbacks on top. The list owns a reference to
 * each font, while find() and resolve() hand out plain pointers. Counters of registrations and
 * destructions let caches elsewhere notice that an earlier answer may no longer hold.
 */
#include "display/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>

#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace display {

namespace {

// Initialised on first use and then shared by the faces opened here. When initialisation throws,
// the static stays unset, so the next call tries again.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw rt::Error("FreeType could not be initialised");
    return l;
  }();
  return lib;
}

std::vector<rt::Ref<Font>>& registry() {
  static std::vector<rt::Ref<Font>> fonts;
  return fonts;
}

bool defaultsTried = false;
uint64_t fontsDestroyed = 0;
uint64_t fontsMade = 0;
uint64_t registryChanges = 0;

struct DefaultFile {
  const char* family;
  const char* path;
  bool bold;
  bool italic;
};

// Fonts from the system's packages, registered the first time a font is needed.
constexpr DefaultFile kDefaultFiles[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false, false},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", true, false},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", false, true},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf", true, true},
    {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", false, false},
    {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", true, false},
    {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", false, false},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", false, false},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", true, false},
    {"Liberation Mono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", false, false},
    {"Liberation Serif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", false, false},
};

// Generic names text may ask for.
Font* findAlias(std::string_view family, bool bold, bool italic) {
  if (family == "_sans") return Font::find("DejaVu Sans", bold, italic);
  if (family == "_serif") return Font::find("DejaVu Serif", bold, italic);
  if (family == "_typewriter") return Font::find("DejaVu Sans Mono", bold, italic);
  return nullptr;
}

}  // namespace

// The serial is taken before the file is opened, so a failed load uses up a number and serials may
// have gaps. They start at 1.
Font::Font(std::string family, std::string path, bool bold, bool italic)
    : family_(std::move(family)), path_(std::move(path)), bold_(bold), italic_(italic), serial_(++fontsMade) {
  FT_Face face = nullptr;
  // Reads path_ because the parameter has been moved from. Index 0 picks the first face of a file
  // that holds several.
  if (FT_New_Face(library(), path_.c_str(), 0, &face) != 0) {
    throw rt::Error("Cannot load font \"" + path_ + "\"");
  }
  face_ = face;
}

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  ++fontsDestroyed;
}

uint64_t Font::destroyedCount() { return fontsDestroyed; }

// Both counts only grow, so their sum never returns to an earlier value. Destructions count too
// because a font can outlive its place in the list when someone else holds a reference.
uint64_t Font::registryChangeCount() { return registryChanges + fontsDestroyed; }

void Font::registerFont(const rt::Ref<Font>& font) {
  if (!font) return;
  registry().push_back(font);
  ++registryChanges;
}

bool Font::registerFont(const std::string& family, const std::string& path, bool bold, bool italic) {
  try {
    registerFont(rt::make<Font>(family, path, bold, italic));
    return true;
  } catch (const rt::Error& e) {
    RT_TRACE(e.what());
    return false;
  }
}

std::vector<rt::Ref<Font>> Font::enumerateFonts() {
  registerDefaults();
  return registry();
}

std::string Font::familyOfFile(const std::string& path) {
  // A file registered under a caller's own family name keeps that name, whatever the file itself
  // declares.
  for (const auto& font : registry()) {
    if (font->path_ == path) return font->family_;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) return std::string();
  // A face may declare no family; the path then serves as the name. It is copied before
  // FT_Done_Face, which frees the face's strings.
  std::string family = face->family_name ? face->family_name : path;
  const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  FT_Done_Face(face);
  return registerFont(family, path, bold, italic) ? family : std::string();
}

Font* Font::find(std::string_view family, bool bold, bool italic) {
  registerDefaults();
  Font* best = nullptr;
  int bestScore = -1;
  for (const auto& font : registry()) {
    if (font->family_ != family) continue;
    // Weight outranks slant. Asking for bold upright scores bold 3, bold italic 2, regular 1 and
    // italic 0. A family with only a regular file still answers a bold italic request, since its 0
    // beats the starting -1.
    const int score = (font->bold_ == bold ? 2 : 0) + (font->italic_ == italic ? 1 : 0);
    if (score > bestScore) {  // later registrations of the same style do not displace the first
      best = font.get();
      bestScore = score;
    }
  }
  return best;
}

Font* Font::resolve(std::string_view family, bool bold, bool italic) {
  // A registered family comes before the generic names, so a font registered as "_sans" replaces
  // the alias.
  if (Font* f = find(family, bold, italic)) return f;
  if (Font* f = findAlias(family, bold, italic)) return f;
  // Remembers the families already traced, since the same missing one may be asked for repeatedly.
  // The transparent comparator lets the set be searched with a string_view without building a
  // string.
  static std::set<std::string, std::less<>> reported;
  if (!family.empty() && reported.find(family) == reported.end()) {
    reported.emplace(family);
    RT_TRACE(("Font family \"" + std::string(family) + "\" is not registered; using \"" + defaultFamily() + "\"").c_str());
  }
  if (Font* f = find(defaultFamily(), bold, italic)) return f;
  return registry().empty() ? nullptr : registry().front().get();
}

const char* Font::defaultFamily() { return "DejaVu Sans"; }

void Font::clearRegistry() {
  // Drops the list's references only; a font held elsewhere lives on. Resetting defaultsTried
  // below lets the next lookup load the default files again.
  registry().clear();
  ++registryChanges;
  defaultsTried = false;
}

void Font::registerDefaults() {
  if (defaultsTried) return;
  // Set before loading, so files that are missing are not tried again at each lookup.
  defaultsTried = true;
  for (const DefaultFile& file : kDefaultFiles) {
    try {
      // Added directly rather than through the loading registerFont(), which would trace each
      // absent file. Fonts registered before the first lookup stand ahead of these and win equal
      // scores.
      registry().push_back(rt::make<Font>(file.family, file.path, file.bold, file.italic));
      ++registryChanges;
    } catch (const rt::Error&) {
      // Not installed here: the family is simply unavailable.
    }
  }
}

}  // namespace display
