#pragma once
// A key press or release as the application delivers it to its listeners.
//
// `keyCode` uses the engine's key table (letters are their upper-case ASCII
// codes, digits their ASCII codes, F1 = 112, the numeric-pad digits 96..105,
// arrows 37..40, PRINTSCREEN 301 ...), so the display layer can hand it to
// the key manager without another translation. `charCode` is the Unicode
// code point the key types on its own (0 for keys that type nothing).
// `timeMs` is when the key went down or up, on the application's clock
// (`Application::timeMs`): a rhythm game judges a press at the moment it
// happened, not at the frame that saw it. NaN when nobody knows.
#include <cstdint>
#include <limits>

#include "host/KeyLocation.h"

namespace host {

struct KeyboardEvent {
  int32_t keyCode = 0;
  uint32_t charCode = 0;
  KeyLocation location = KeyLocation::STANDARD;
  bool shiftKey = false;
  bool ctrlKey = false;
  bool altKey = false;
  bool metaKey = false;
  bool capsLock = false;
  bool numLock = false;
  // True for the auto-repeated downs of a held key.
  bool repeat = false;
  double timeMs = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace host
