#pragma once
// A text field's pixels as a list of what to draw: the canvas (its size, fill
// and frame), then glyph coverage and underlines at their pixel positions, in
// drawing order. Taking a picture needs the fonts and the glyph cache (main
// thread); painting one reads only what the picture holds, so it can run on
// any thread, and the coverage it points at stays alive while it does.
// Clearing keeps the storage, so a text that changes often stops allocating.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace display {

class BitmapData;

class TextPicture {
 public:
  using Coverage = std::shared_ptr<const std::vector<uint8_t>>;

 private:
  // One glyph's coverage or one underline, where it is drawn.
  struct Mark {
    int left, top;
    int width, rows;  // an underline is `width` pixels wide and has no rows
    uint32_t rgb;
    Coverage coverage;  // null for an underline
  };

 public:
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
  // The marks the last paint of this picture blended into some pixel (a
  // repaint that moved a run's pixels along blends none of its marks).
  std::size_t marksBlended() const { return blended_; }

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
  void paintRows(BitmapData& target, Rows rows) const { paintRowsAt(target, 0, 0, rows); }
  // Paints the canvas's `rows` onto `target` moved dx, dy pixels (clipped to
  // it), as paintRows paints them on a canvas of their own: for a target
  // whose pixels there are clear, the pixels a copy of that canvas drawn
  // there would give. Pixels outside the canvas are left as they are.
  void paintRowsAt(BitmapData& target, int dx, int dy, Rows rows) const;

  // For each mark of a list, the lowest row the marks before it reach and
  // the highest the marks from it on start at: the marks a band of rows can
  // meet lie between two places found by halving.
  struct RowReach {
    std::vector<int> bottomsBefore;  // one more than the marks: all of them
    std::vector<int> topsFrom;
    void take(const std::vector<Mark>& marks);
  };
  // What repaintRowsOver keeps between calls, so a repaint allocates nothing
  // once it has grown.
  struct MoveScratch {
    struct Run {
      std::size_t now, old, count;  // marks now[now …] are old[old …] moved
      int shift, drop;              // pixels to the right and down
      int left, right, top, bottom; // their pixels now (canvas places)
    };
    std::vector<Run> runs;
    std::vector<uint32_t> pixels;  // the runs' pixels as they were
    RowReach reachNow, reachOld;
  };
  // paintRowsAt onto a transparent `target` that holds `before` painted at
  // dx, dy (its pixels outside the canvas in `rows` clear): runs of marks
  // that only moved since `before`, apart from every other mark, take
  // their pixels from where they were instead of being blended again (text
  // after an edit in a long word moves along its lines and to the next,
  // a view scrolled by a line moves them all up).
  void repaintRowsOver(BitmapData& target, int dx, int dy, Rows rows, const TextPicture& before,
                       MoveScratch& scratch) const;

 private:
  // The rows a mark covers: an underline's one, a glyph's coverage rows.
  static int markRows(const Mark& mark) { return mark.coverage ? mark.rows : 1; }
  bool sameMark(const Mark& a, const Mark& b) const;
  // The same mark but for its place.
  static bool sameButMoved(const Mark& a, const Mark& b) {
    return a.width == b.width && a.rows == b.rows && a.rgb == b.rgb && a.coverage == b.coverage;
  }
  // The canvas's pixels a moved run may take or leave (canvas places).
  struct Inside {
    int left, right, top, bottom;
    bool holds(int l, int r, int t, int b) const { return l >= left && r <= right && t >= top && b <= bottom; }
  };
  // The runs of this picture's marks that are `before`'s moved, their
  // pixels in `rows` within `inside` where they are now and where they
  // were, alone there.
  void findMovedRuns(const TextPicture& before, Rows rows, const Inside& inside, MoveScratch& scratch) const;
  // Takes `run` (its marks and shift; the rest is found here) into
  // scratch.runs, or as much of it as a few marks fewer at its ends leave
  // alone, or nothing.
  void takeRun(const TextPicture& before, MoveScratch::Run run, Rows rows, const Inside& inside,
               MoveScratch& scratch) const;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // A mark of `marks` but first … first + count − 1 that touches the pixels
  // left … right − 1, top … bottom − 1 (`reach` taken from `marks`), or kNone.
  static std::size_t touchingMark(const std::vector<Mark>& marks, const RowReach& reach, std::size_t first,
                                  std::size_t count, int left, int right, int top, int bottom);
  // `rows` cut to those of the canvas that land on `target` moved down dy.
  Rows rowsOnTarget(const BitmapData& target, int dy, Rows rows) const;
  // The fill and frame of canvas rows `rows`, moved dx, dy onto `target`.
  void paintCanvasRows(BitmapData& target, int dx, int dy, Rows rows) const;
  // The marks' pixels in canvas rows `rows` and columns left … right − 1,
  // moved dx, dy onto `target` (clipped to it).
  void paintMarks(BitmapData& target, int dx, int dy, Rows rows, int left, int right) const;
  void paintMark(const Mark& mark, uint32_t* pixels, int tw, int dx, int dy, int top, int bottom, int left,
                 int right) const;

  int width_ = 1;
  int height_ = 1;
  uint32_t fill_ = 0;
  std::optional<uint32_t> frameColor_;
  std::vector<Mark> marks_;
  mutable std::size_t blended_ = 0;  // see marksBlended()
};

}  // namespace display
