#pragma once
// How a UI screen fills its root container from the layout it names: the
// layout "assets/xml/<id>.xml", else "<id>.xml" from the asset root. A layout
// is data from users and mods, so a layout that cannot be read or loaded is
// reported (on the trace and in the container's warnings) and the screen
// keeps what loaded before the fault: it stays usable.
#include <string>

#include "brindlekit/addons/ui/BkUI.h"

namespace brindlekit {

class BkState;

class BkUIScreenLayout {
 public:
  BkUIScreenLayout() = delete;
  // An empty id loads no layout (the container still gets its indexes and
  // sends "finish_load"). Returns whether a layout was found and loaded
  // without an error.
  static bool load(BkUI& ui, const std::string& xmlId);
  // Puts a new root container in the screen's members in place of the old
  // one (destroyed), gives it the screen's text fallback and loads the layout.
  static rt::Ref<BkUI> install(BkState& screen, const rt::Ref<BkUI>& old, rt::Ref<BkUI> made,
                               const BkUI::TextFallback& fallback, const std::string& xmlId);
  // Takes the root container out of the screen's members, destroys it and
  // clears the screen's reference (nothing when there is none).
  static void release(BkState& screen, rt::Ref<BkUI>& ui);
};

}  // namespace brindlekit
