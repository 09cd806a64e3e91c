#pragma once
// The debugger overlay's icons and pointer images, painted in code at their
// sizes. The build writes each as a PNG into the engine's compiled-in
// resources; the image classes (DebuggerGraphic.h) read them from there, and
// a program without them (the asset generator) gets them painted here.
#include <cstdint>
#include <string>

#include "display/BitmapData.h"

namespace brindlekit {

class DebuggerImages {
 public:
  DebuggerImages() = delete;

  static constexpr int COUNT = 23;

  // The class path of image `index` ("brindlekit.system.debug.GraphicCloseButton", ...).
  static const char* classPathOf(int index);
  // "__ASSET__:bitmap_" and the class path with "." turned into "_".
  static std::string resourceNameOf(int index);
  // Paints image `index`; null outside 0 … COUNT - 1.
  static rt::Ref<display::BitmapData> paint(int index);
  // The picture stored under a resource name, else painted when the name is
  // one of the images'; null for any other name.
  static rt::Ref<display::BitmapData> load(const std::string& resourceName);
};

}  // namespace brindlekit
