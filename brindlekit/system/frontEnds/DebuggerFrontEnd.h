#pragma once
// The debugger's settings. The debugger overlay is inert in this build: the
// flags only store their values and dispatch nothing, buttons and tracker
// windows are never made. `precision` is what the engine's debug strings use.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/util/BkHorizontalAlign.h"
#include "brindlekit/util/BkSignal0.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class DebuggerFrontEnd : public rt::Object {
 public:
  std::vector<int32_t> toggleKeys = {113, 192, 220};  // F2, GRAVEACCENT, BACKSLASH
  bool drawDebug = false;
  rt::Ref<BkSignal0> drawDebugChanged = rt::make<BkSignal0>();
  rt::Ref<BkSignal0> visibilityChanged = rt::make<BkSignal0>();
  bool visible = false;

  int32_t get_precision() const { return BkDebugText::precision; }
  int32_t set_precision(int32_t value) { return BkDebugText::precision = value; }
  bool set_drawDebug(bool value) { return drawDebug = value; }
  bool set_visible(bool value) { return visible = value; }

  // Layouts, buttons and tracker windows belong to the overlay: none exist.
  void setLayout(const rt::Dynamic&) {}
  void resetLayout() {}
  rt::Object* addButton(BkHorizontalAlign = BkHorizontalAlign::LEFT, display::BitmapData* = nullptr,
                        std::function<void()> = nullptr, bool = false, bool = false) {
    return nullptr;
  }
  void removeButton(rt::Object*, bool = true) {}
  void addTrackerProfile(const rt::Dynamic&) {}
  rt::Object* track(const rt::Dynamic& = rt::Dynamic(), const std::string& = "") { return nullptr; }
};

}  // namespace brindlekit
