#include "brindlekit/text/BkTextPaint.h"

#include "display/BitmapData.h"
#include "display/geom/ColorTransform.h"

namespace brindlekit {

void BkTextPaint::reset(int width, int height, bool usesBorderLayer) {
  width_ = width;
  height_ = height;
  usesBorderLayer_ = usesBorderLayer;
  pictureCount_ = 0;
  steps_.clear();
}

display::TextPicture& BkTextPaint::nextPicture() {
  // A rebuild takes the border's picture, then the text's own; any further
  // one replaces the last.
  if (pictureCount_ < static_cast<int>(pictures_.size())) ++pictureCount_;
  return pictures_[static_cast<size_t>(pictureCount_ - 1)];
}

void BkTextPaint::addCopy(const display::Matrix& matrix, Layer layer) {
  if (pictureCount_ == 0) return;  // nothing pictured yet
  steps_.push_back(Step{Step::Kind::Copy, layer, static_cast<uint8_t>(pictureCount_ - 1), matrix, 1});
}

void BkTextPaint::addBorderBlend(double alpha) {
  steps_.push_back(Step{Step::Kind::BorderBlend, Layer::Border, 0, display::Matrix(), alpha});
}

void BkTextPaint::paint(display::BitmapData& graphic, display::BitmapData* borderLayer,
                        display::BitmapData& field) const {
  graphic.fillRect(graphic.rect(), 0);
  if (usesBorderLayer_) {
    if (!borderLayer) return;  // the caller's mistake: nothing to put the border on
    if (borderLayer->width() != graphic.width() || borderLayer->height() != graphic.height()) {
      borderLayer->resize(graphic.width(), graphic.height());
    } else {
      borderLayer->fillRect(borderLayer->rect(), 0);
    }
  }
  int shown = -1;  // the picture `field` holds
  display::ColorTransform fade;
  for (const Step& step : steps_) {
    if (step.kind == Step::Kind::BorderBlend) {
      fade.alphaMultiplier = step.alpha;
      borderLayer->colorTransform(borderLayer->rect(), fade);
      graphic.draw(*borderLayer);
      continue;
    }
    if (step.picture != shown) {
      pictures_[step.picture].paint(field);
      shown = step.picture;
    }
    (step.layer == Layer::Border && borderLayer ? *borderLayer : graphic).draw(field, step.matrix);
  }
}

}  // namespace brindlekit
