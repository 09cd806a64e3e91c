/*
 * Paints the three button frames into one transparent bitmap, using the same drawing steps with
 * different greys.
 */
#include "brindlekit/ui/BkButtonGraphic.h"

#include "display/BitmapData.h"

namespace brindlekit {

namespace {

struct Look {
  uint32_t face;
  uint32_t topRow;
  uint32_t bottomRow;
};

// Later fills overwrite earlier ones, so the order matters. For top = 20 the outline covers rows
// 20 to 39, the face 21 to 38, the bevel lines rows 21 and 38, and the cleared corners lie on rows
// 20 and 39.
void paintFrame(display::BitmapData& bitmap, int top, const Look& look) {
  const int w = BkButtonGraphic::WIDTH;
  const int h = BkButtonGraphic::FRAME_HEIGHT;
  bitmap.fillRect(display::Rectangle(0, top, w, h), 0xFF000000u);
  bitmap.fillRect(display::Rectangle(1, top + 1, w - 2, h - 2), 0xFF000000u | look.face);
  bitmap.fillRect(display::Rectangle(1, top + 1, w - 2, 1), 0xFF000000u | look.topRow);
  bitmap.fillRect(display::Rectangle(1, top + h - 2, w - 2, 1), 0xFF000000u | look.bottomRow);
  for (int x : {0, w - 1}) {
    for (int y : {top, top + h - 1}) bitmap.setPixel32(x, y, 0);
  }
}

}  // namespace

rt::Ref<display::BitmapData> BkButtonGraphic::paint() {
  auto bitmap = rt::make<display::BitmapData>(WIDTH, FRAME_HEIGHT * 3, true, 0u);
  paintFrame(*bitmap, 0, {0xC0C0C0, 0xE6E6E6, 0x8C8C8C});
  paintFrame(*bitmap, FRAME_HEIGHT, {0xD3D3D3, 0xF0F0F0, 0x9C9C9C});
  paintFrame(*bitmap, FRAME_HEIGHT * 2, {0xA1A1A1, 0x6E6E6E, 0xB4B4B4});  // a dark top row: sunk
  return bitmap;
}

}  // namespace brindlekit
