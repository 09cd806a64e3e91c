#pragma once
// A text field's picture handed to the text painter's thread, with the
// bitmap it is painted into; the field copies the finished pixels onto the
// bitmap it shows.
#include "display/BitmapData.h"
#include "display/text/PaintJob.h"
#include "display/text/TextPicture.h"
#include "runtime/Object.h"

namespace display {

class TextFieldPaintJob : public PaintJob {
 public:
  TextFieldPaintJob() : bitmap(rt::make<BitmapData>(1, 1, true, 0u)) {}

  TextPicture picture;
  // Touched by one thread at a time: the painter's while the job is in
  // flight, the field's otherwise.
  rt::Ref<BitmapData> bitmap;

 protected:
  void paint() override { picture.paint(*bitmap); }
};

}  // namespace display
