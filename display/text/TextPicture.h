#pragma once
// A text field's pixels as a list of what to draw: the canvas (its size, fill
// and frame), then glyph coverage and underlines at their pixel positions, in
// drawing order. Taking a picture needs the fonts and the glyph cache (main
// thread); painting one reads only what the picture holds, so it can run on
// any thread, and the coverage it points at stays alive while it does.
// Clearing keeps the storage, so a text that changes often stops allocating.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace display {

class BitmapData;

class TextPicture {
 public:
  using Coverage = std::shared_ptr<const std::vector<uint8_t>>;

  // Starts a new picture on a width × height canvas filled with `fill`
  // (ARGB), with a one-pixel frame in `frameColor` when given.
  void reset(int width, int height, uint32_t fill, std::optional<uint32_t> frameColor);
  // A glyph's coverage (rows × width, 0 … 255) with its top-left at (left, top), in `rgb`.
  // Inline: a text adds one for each of its glyphs at every change.
  void addGlyph(int left, int top, int width, int rows, uint32_t rgb, const Coverage& coverage) {
    marks_.push_back(Mark{left, top, width, rows, rgb, coverage});
  }
  // A one-pixel line from x = begin to end − 1 at y, in `rgb`.
  void addUnderline(int begin, int end, int y, uint32_t rgb);

  int width() const { return width_; }
  int height() const { return height_; }

  // Gives `target` the canvas's size, fills and frames it, then draws the glyphs.
  void paint(BitmapData& target) const;
  // Draws the glyphs and underlines alone onto `target` (at its origin, clipped to it).
  void paintGlyphs(BitmapData& target) const;

  // Rows [top, bottom) of a canvas.
  struct Rows {
    int top = 0, bottom = 0;
    bool empty() const { return bottom <= top; }
  };
  // The rows whose pixels can differ between this picture and `before`
  // painted on the same canvas: those of the marks that are not the same in
  // both (each list's shared start and end excepted). Nothing when the
  // canvases differ, and all of it must be painted.
  std::optional<Rows> rowsDifferingFrom(const TextPicture& before) const;
  // Paints only `rows` of `target`, which holds a picture of the same canvas
  // whose other rows are this one's: fill, frame and every mark in them.
  void paintRows(BitmapData& target, Rows rows) const;

 private:
  struct Mark {
    int left, top;
    int width, rows;  // an underline is `width` pixels wide and has no rows
    uint32_t rgb;
    Coverage coverage;  // null for an underline
  };

  // The rows a mark covers: an underline's one, a glyph's coverage rows.
  static int markRows(const Mark& mark) { return mark.coverage ? mark.rows : 1; }
  bool sameMark(const Mark& a, const Mark& b) const;
  void paintMarks(BitmapData& target, Rows rows) const;

  int width_ = 1;
  int height_ = 1;
  uint32_t fill_ = 0;
  std::optional<uint32_t> frameColor_;
  std::vector<Mark> marks_;
};

}  // namespace display
