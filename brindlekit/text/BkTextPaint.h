#pragma once
// How a text's graphic is painted, written down while the text is rebuilt:
// pictures of its field (in the border colours, then in its own) and the
// copies of them drawn through a matrix onto the graphic or onto the border
// layer, with the layer blended onto the graphic at its alpha in between.
// Painting reads only what is written here, so the text can paint now, into
// its graphic, or hand the same steps to the text painter's thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/geom/Matrix.h"
#include "display/text/TextPicture.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkTextPaint {
 public:
  enum class Layer : uint8_t { Graphic, Border };

  // Starts over for a graphic of width × height; `usesBorderLayer` clears
  // the border layer before the copies.
  void reset(int width, int height, bool usesBorderLayer);
  // The picture the copies after this show; at most two per paint.
  display::TextPicture& nextPicture();
  // A copy of the current picture drawn through `matrix` onto the layer.
  void addCopy(const display::Matrix& matrix, Layer layer);
  // The border layer, its alpha multiplied by `alpha`, drawn onto the graphic.
  void addBorderBlend(double alpha);

  int width() const { return width_; }
  // The marks blended by the last paint of these steps' pictures.
  std::size_t marksBlended() const;
  int height() const { return height_; }

  // Clears `graphic` (the graphic's own size) and paints the steps onto it;
  // `borderLayer` (needed only when the paint uses it) is given the
  // graphic's size, and `field` takes each picture in turn.
  void paint(display::BitmapData& graphic, display::BitmapData* borderLayer, display::BitmapData& field) const;

  // The graphic's rows this paint can change when `before` is what the
  // graphic and `field` hold: a text edited in one line repaints that line.
  // Only for one picture copied by whole pixels without a border layer;
  // nothing when the whole graphic must be painted.
  std::optional<display::TextPicture::Rows> rowsChangedSince(const BkTextPaint& before) const;
  // Paints just `rows` of the graphic, which holds the paint rowsChangedSince
  // was asked about (and so does `field` for a graphic that is not
  // transparent: a transparent one takes the picture at once, leaving `field`
  // as it was, which only a whole paint reads again).
  void paintRows(display::BitmapData& graphic, display::BitmapData& field, display::TextPicture::Rows rows,
                 const BkTextPaint& before) const;

 private:
  struct Step {
    enum class Kind : uint8_t { Copy, BorderBlend } kind;
    Layer layer;
    uint8_t picture;
    display::Matrix matrix;
    double alpha;
  };

  // The one copy by whole pixels of one picture a row repaint needs, or null.
  const Step* singleWholePixelCopy() const;

  int width_ = 0;
  int height_ = 0;
  bool usesBorderLayer_ = false;
  std::array<display::TextPicture, 2> pictures_;
  int pictureCount_ = 0;
  std::vector<Step> steps_;
  mutable display::TextPicture::MoveScratch moveScratch_;  // paintRows's
};

}  // namespace brindlekit
