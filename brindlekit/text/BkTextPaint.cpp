/*
 * Records the steps that paint a text's graphic and plays them back, whole or for a band of rows.
 * A recording starts with reset, then takes nextPicture before the copies that show that picture,
 * and addBorderBlend once the border copies are in; paint walks the steps in exactly that order.
 * For a small edit, rowsChangedSince compares two recordings and gives the rows that paintRows
 * then repaints. Both rest on singleWholePixelCopy, which accepts just one unscaled copy of one
 * picture.
 */
#include "brindlekit/text/BkTextPaint.h"

#include <algorithm>
#include <cmath>

#include "display/BitmapData.h"
#include "display/geom/Rectangle.h"
#include "display/geom/ColorTransform.h"

namespace brindlekit {

// The pictures keep their contents; only the count rewinds, so nextPicture hands out the same
// objects again.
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
  // A third call leaves the count at 2 and returns pictures_[1] again, so copies already recorded
  // for it will show the new contents.
  return pictures_[static_cast<size_t>(pictureCount_ - 1)];
}

void BkTextPaint::addCopy(const display::Matrix& matrix, Layer layer) {
  if (pictureCount_ == 0) return;  // nothing pictured yet
  steps_.push_back(Step{Step::Kind::Copy, layer, static_cast<uint8_t>(pictureCount_ - 1), matrix, 1});
}

// Needs a reset with usesBorderLayer true: that flag is what makes paint check the layer it
// dereferences for this step.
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
  // Starting at -1 makes the first copy paint the field, whatever an earlier paint left there.
  // Later copies of the same picture reuse it: eight border copies and one of the text paint the
  // field twice, not nine times.
  int shown = -1;  // the picture `field` holds
  display::ColorTransform fade;
  for (const Step& step : steps_) {
    if (step.kind == Step::Kind::BorderBlend) {
      fade.alphaMultiplier = step.alpha;
      // Fades the layer's own pixels, so a second blend in one recording would start from the
      // already faded border.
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

std::size_t BkTextPaint::marksBlended() const {
  std::size_t blended = 0;
  for (int k = 0; k < pictureCount_; ++k) blended += pictures_[static_cast<size_t>(k)].marksBlended();
  return blended;
}

// Any fraction in the offset rules the copy out: tx 2 passes, tx 2.5 gives null.
const BkTextPaint::Step* BkTextPaint::singleWholePixelCopy() const {
  if (usesBorderLayer_ || pictureCount_ != 1 || steps_.size() != 1) return nullptr;
  const Step& step = steps_.front();
  const display::Matrix& m = step.matrix;
  const bool wholePixels = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
                           m.ty == std::floor(m.ty);
  return step.kind == Step::Kind::Copy && step.layer == Layer::Graphic && wholePixels ? &step : nullptr;
}

std::optional<display::TextPicture::Rows> BkTextPaint::rowsChangedSince(const BkTextPaint& before) const {
  const Step* step = singleWholePixelCopy();
  const Step* stepBefore = before.singleWholePixelCopy();
  if (!step || !stepBefore || step->matrix != stepBefore->matrix || width_ != before.width_ ||
      height_ != before.height_) {
    return std::nullopt;
  }
  std::optional<display::TextPicture::Rows> rows = pictures_[0].rowsDifferingFrom(before.pictures_[0]);
  // No value means a whole paint and empty rows mean no change, so neither is moved.
  if (!rows || rows->empty()) return rows;
  // The picture's rows, moved as the copy moves them onto the graphic.
  const auto dy = static_cast<int>(step->matrix.ty);
  // With ty 2 and a height of 20, picture rows 10 to 20 become 12 to 22 and are cut to 12 to 20.
  return display::TextPicture::Rows{std::max(rows->top + dy, 0), std::min(rows->bottom + dy, height_)};
}

void BkTextPaint::paintRows(display::BitmapData& graphic, display::BitmapData& field, display::TextPicture::Rows rows,
                            const BkTextPaint& before) const {
  const Step* step = singleWholePixelCopy();
  if (!step || rows.empty()) return;
  const auto dx = static_cast<int>(step->matrix.tx);
  const auto dy = static_cast<int>(step->matrix.ty);
  // The inverse of the move in rowsChangedSince: graphic rows 12 to 20 with dy 2 are picture rows
  // 10 to 18.
  const display::TextPicture::Rows pictureRows{rows.top - dy, rows.bottom - dy};
  const display::TextPicture& picture = pictures_[0];
  if (graphic.transparent()) {
    // Copied onto clear pixels, the field's pixels land as they are: the
    // picture is painted there at once, not into the field and copied. The
    // band is cleared only beside the picture's canvas, which paints its own.
    const int height = rows.bottom - rows.top;
    graphic.fillRect(display::Rectangle(0, rows.top, std::max(dx, 0), height), 0);
    // With dx 2, a picture 100 wide and a graphic 104 wide, columns 0 to 1 and 102 to 103 are
    // cleared.
    const int pastCanvas = std::max(dx + picture.width(), 0);
    graphic.fillRect(display::Rectangle(pastCanvas, rows.top, graphic.width() - pastCanvas, height), 0);
    const int aboveCanvas = std::min(dy, rows.bottom), belowCanvas = std::max(dy + picture.height(), rows.top);
    if (aboveCanvas > rows.top) graphic.fillRect(display::Rectangle(0, rows.top, graphic.width(), aboveCanvas - rows.top), 0);
    if (belowCanvas < rows.bottom) graphic.fillRect(display::Rectangle(0, belowCanvas, graphic.width(), rows.bottom - belowCanvas), 0);
    picture.repaintRowsOver(graphic, dx, dy, pictureRows, before.pictures_[0], moveScratch_);
    return;
  }
  const display::Rectangle band(0, rows.top, graphic.width(), rows.bottom - rows.top);
  // The field's other rows still hold the earlier paint, so the draw below is clipped to the band.
  picture.paintRows(field, pictureRows);
  graphic.fillRect(band, 0);
  graphic.draw(field, step->matrix, std::nullopt, std::nullopt, band);
}

}  // namespace brindlekit
