#pragma once
// The toolkit's three sample layouts (text definitions with a sample tab
// menu, a pop-up dialog and a loading dialog), compiled into the engine so
// every program that runs it can load them by their ids in BkUIAssets.
#include <optional>
#include <string>
#include <vector>

namespace brindlekit {

class BkUILayouts {
 public:
  BkUILayouts() = delete;
  // The asset paths of the layouts ("brindlekit/brindlekit-ui/xml/….xml").
  static const std::vector<std::string>& paths();
  // The text of a built-in layout by its asset path, or nothing.
  static std::optional<std::string> textOf(const std::string& path);
  // The text as written in code (what the build compiles in).
  static std::optional<std::string> sourceOf(const std::string& path);
  static std::string resourceNameOf(const std::string& path);
};

}  // namespace brindlekit
