#pragma once
// The keyboard: one input per named key, key codes corrected where a
// platform reports some keys differently, and recording and replay of the
// key states.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/system/replay/CodeValuePair.h"

namespace brindlekit {

class BkKeyboard : public BkKeyManager {
 public:
  explicit BkKeyboard(display::EventDispatcher* stage = nullptr);

  // Replacement codes by (charCode, keyCode) of the event.
  std::unordered_map<int64_t, int32_t> _nativeCorrection;

  static int64_t correctionKey(uint32_t charCode, uint32_t keyCode) {
    return (static_cast<int64_t>(charCode) << 32) | keyCode;
  }

  int32_t resolveKeyCode(const display::KeyboardEvent& event) const override;

  // Null when no key is down; else one pair per key that is down.
  std::optional<std::vector<CodeValuePair>> record() const;
  // Sets each listed key's current state; `last` is left as it was.
  void playback(const std::vector<CodeValuePair>& record);
};

}  // namespace brindlekit
