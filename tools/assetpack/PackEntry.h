#pragma once
// One file of the pack as a library lists it: the library, the id the game asks
// for, the file (relative to the pack's root) and the asset type. Several
// entries may share one file (aliases).
#include <string>

namespace assetpack {

struct PackEntry {
  std::string library;
  std::string id;
  std::string path;
  std::string type;      // IMAGE, TEXT, SOUND, MUSIC, FONT, BINARY
  std::string fontName;  // FONT entries: the family the file registers
};

}  // namespace assetpack
