#pragma once
// A text's paint handed to the text painter's thread, with the bitmaps it
// paints into: its own graphic-sized copy, border layer and field. The text
// copies the finished pixels onto its graphic on the main thread.
#include "brindlekit/text/BkTextPaint.h"
#include "display/BitmapData.h"
#include "display/text/PaintJob.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTextPaintJob : public display::PaintJob {
 public:
  BkTextPaintJob();

  BkTextPaint steps;
  // Made here, on the main thread, and touched by one thread at a time:
  // the painter's while the job is in flight, the text's otherwise.
  rt::Ref<display::BitmapData> graphic;
  rt::Ref<display::BitmapData> borderLayer;
  rt::Ref<display::BitmapData> field;

 protected:
  void paint() override;
};

}  // namespace brindlekit
