#pragma once
// One sub-texture as an atlas description gives it, before any frame exists.
// Readers turn a whole description into a list of these first, so that a
// description that fails half-way leaves nothing behind in the graphic's cache.
#include <optional>
#include <string>
#include <vector>

namespace brindlekit {

struct BkAtlasRecord {
  std::optional<std::string> name;  // no value for entries without a name
  // Region of the image holding the picture, as stored (turned when angle is not 0).
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  // Size of the untrimmed picture and where the stored region sits inside it.
  double sourceWidth = 0;
  double sourceHeight = 0;
  double offsetX = 0;
  double offsetY = 0;
  int angle = 0;  // 0, -90 or 90 degrees
  bool flipX = false;
  bool flipY = false;
};

using BkAtlasRecords = std::vector<BkAtlasRecord>;

}  // namespace brindlekit
