#pragma once
// The toolkit's built-in images ("brindlekit/brindlekit-ui/img/…"), painted
// in code at the sizes and frame layouts the widgets rely on. The build
// writes each one as a PNG and compiles it into the programs that run the
// engine; a program without them (the asset generator) paints them here.
#include <string>
#include <vector>

#include "display/BitmapData.h"

namespace brindlekit {

class BkUIImages {
 public:
  BkUIImages() = delete;
  // Every built-in image id, in a fixed order.
  static const std::vector<std::string>& ids();
  // The image for a built-in id (from the compiled-in PNG when there is one),
  // or null for any other id.
  static rt::Ref<display::BitmapData> load(const std::string& id);
  // Paints the image for a built-in id; null for any other id.
  static rt::Ref<display::BitmapData> paint(const std::string& id);
  // The name of the compiled-in resource of a built-in id.
  static std::string resourceNameOf(const std::string& id);
};

}  // namespace brindlekit
