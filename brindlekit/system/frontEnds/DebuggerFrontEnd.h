#pragma once
// The debugger's settings. The debugger overlay is inert in this build: the
// flags only store their values and dispatch nothing, buttons and tracker
// windows are never made. `precision` is what the engine's debug strings use.
#include <cstdint>
#include <vector>

#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/util/BkSignal0.h"
#include "runtime/Object.h"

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
  void resetLayout() {}
  rt::Object* addButton() { return nullptr; }
  rt::Object* track() { return nullptr; }
};

// The console front end of the inert debugger: two options nothing reads.
class ConsoleFrontEnd : public rt::Object {
 public:
  bool autoPause = true;
  bool stepAfterCommand = true;
};

}  // namespace brindlekit
