#pragma once
// Every text the debugger shows is a text field made here, so all of them
// share the debugger font, one colour rule and the same behaviour: one line,
// not selectable, sized by its text. The colour's alpha becomes the field's
// opacity; the glyphs take its low 24 bits.
#include <cstdint>

#include "display/BitmapData.h"
#include "runtime/Object.h"
#include "display/text/TextField.h"

namespace brindlekit {

// An instance, if one is made by name, holds nothing.
class DebuggerUtil : public rt::Object {
 public:

  static rt::Ref<display::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFFu,
                                                     int32_t size = 12);
  static display::TextField& initTextField(display::TextField& field, double x = 0, double y = 0,
                                           uint32_t color = 0xFFFFFFFFu, int32_t size = 12);
  static display::BitmapData* fixSize(display::BitmapData* bitmapData) { return bitmapData; }
};

}  // namespace brindlekit
