#pragma once
// Frames packed into one sheet with the engine's packing node tree, and the
// sheet's descriptions: Sparrow XML (frames trimmed of clear borders, with
// their original size in frameX/frameY/frameWidth/frameHeight) or the
// sprite-sheet packer's "name = x y w h" lines (untrimmed).
// Identical frames share one place on the sheet. Descriptions list frames in
// the order they were added.
#include <string>
#include <vector>

#include "display/BitmapData.h"

namespace assetpack {

class AtlasSheet {
 public:
  struct Region {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    // Where the trimmed region sits in the full frame.
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
  };

  void add(const std::string& name, rt::Ref<display::BitmapData> frame);
  // Packs every frame added; `trim` drops clear borders.
  void pack(bool trim, int padding = 2);

  const rt::Ref<display::BitmapData>& sheet() const { return sheet_; }
  const std::vector<Region>& regions() const { return regions_; }
  std::string sparrowXml(const std::string& imagePath) const;
  std::string packerText() const;

 private:
  struct Source {
    std::string name;
    rt::Ref<display::BitmapData> frame;
  };
  std::vector<Source> sources_;
  std::vector<Region> regions_;
  rt::Ref<display::BitmapData> sheet_;
};

std::string escapeXml(const std::string& text);
// A frame's name: the animation prefix and a four-digit number ("idle0007").
std::string frameName(const std::string& prefix, int index);

}  // namespace assetpack
