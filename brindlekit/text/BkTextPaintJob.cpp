/*
 * Plays a text's recorded steps into the job's own bitmaps, first giving the graphic the recorded
 * size, because the steps clear and paint it as it is.
 */
#include "brindlekit/text/BkTextPaintJob.h"

namespace brindlekit {

BkTextPaintJob::BkTextPaintJob()
    : graphic(rt::make<display::BitmapData>(1, 1, true, 0u)),
      borderLayer(rt::make<display::BitmapData>(1, 1, true, 0u)),
      field(rt::make<display::BitmapData>(1, 1, true, 0u)) {}

void BkTextPaintJob::paint() {
  if (graphic->width() != steps.width() || graphic->height() != steps.height()) {
    graphic->resize(steps.width(), steps.height());
  }
  steps.paint(*graphic, borderLayer.get(), *field);
}

}  // namespace brindlekit
