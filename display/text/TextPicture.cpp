#include "display/text/TextPicture.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "display/BitmapData.h"
#include "display/PixelOps.h"
#include "display/geom/Rectangle.h"

namespace display {

void TextPicture::reset(int width, int height, uint32_t fill, std::optional<uint32_t> frameColor) {
  width_ = width;
  height_ = height;
  fill_ = fill;
  frameColor_ = frameColor;
  marks_.clear();
}

void TextPicture::addUnderline(int begin, int end, int y, uint32_t rgb) {
  if (end > begin) marks_.push_back(Mark{begin, y, end - begin, 0, rgb, nullptr});
}

void TextPicture::paint(BitmapData& target) const {
  // A picture that changes size paints into the same bitmap, resized within
  // the pixel storage it already has.
  if (target.width() != width_ || target.height() != height_) target.resize(width_, height_);
  paintRows(target, Rows{0, height_});
}

void TextPicture::paintRowsAt(BitmapData& target, int dx, int dy, Rows rows) const {
  rows = rowsOnTarget(target, dy, rows);
  blended_ = 0;
  if (rows.empty()) return;
  paintCanvasRows(target, dx, dy, rows);
  paintMarks(target, dx, dy, rows, 0, width_);
}

TextPicture::Rows TextPicture::rowsOnTarget(const BitmapData& target, int dy, Rows rows) const {
  return Rows{std::max({rows.top, 0, -dy}), std::min({rows.bottom, height_, target.height() - dy})};
}

void TextPicture::paintCanvasRows(BitmapData& target, int dx, int dy, Rows rows) const {
  const int bandHeight = rows.bottom - rows.top;
  target.fillRect(Rectangle(dx, dy + rows.top, width_, bandHeight), fill_);
  if (frameColor_) {
    const uint32_t c = 0xFF000000 | *frameColor_;
    if (rows.top == 0) target.fillRect(Rectangle(dx, dy, width_, 1), c);
    if (rows.bottom == height_) target.fillRect(Rectangle(dx, dy + height_ - 1, width_, 1), c);
    target.fillRect(Rectangle(dx, dy + rows.top, 1, bandHeight), c);
    target.fillRect(Rectangle(dx + width_ - 1, dy + rows.top, 1, bandHeight), c);
  }
}

void TextPicture::paintGlyphs(BitmapData& target) const {
  paintMarks(target, 0, 0, Rows{0, target.height()}, 0, target.width());
}

void TextPicture::paintMarks(BitmapData& target, int dx, int dy, Rows rows, int left, int right) const {
  uint32_t* pixels = target.mutablePixels();
  if (!pixels) return;
  const int tw = target.width();
  // Canvas places whose pixels land on the target.
  const int top = std::max(rows.top, -dy), bottom = std::min(rows.bottom, target.height() - dy);
  left = std::max(left, -dx);
  right = std::min(right, tw - dx);
  blended_ = 0;
  for (const Mark& mark : marks_) paintMark(mark, pixels, tw, dx, dy, top, bottom, left, right);
  target.markDirty();
}

void TextPicture::paintMark(const Mark& mark, uint32_t* pixels, int tw, int dx, int dy, int top, int bottom,
                            int left, int right) const {
  // Each mark is clipped once; its pixels inside are blended without checks.
  const int rowFrom = std::max(top, mark.top), rowTo = std::min(bottom, mark.top + markRows(mark));
  const int colFrom = std::max(left, mark.left), colTo = std::min(right, mark.left + mark.width);
  if (rowFrom >= rowTo || colFrom >= colTo) return;
  ++blended_;
  for (int y = rowFrom; y < rowTo; ++y) {
    uint32_t* out = pixels + static_cast<std::size_t>(y + dy) * tw + dx;
    const uint8_t* coverage =
        mark.coverage ? mark.coverage->data() + static_cast<std::size_t>(y - mark.top) * mark.width : nullptr;
    for (int x = colFrom; x < colTo; ++x) {
      const uint32_t c = coverage ? coverage[x - mark.left] : 255u;
      if (c != 0) out[x] = pixel::blendOver(out[x], (c << 24) | mark.rgb);
    }
  }
}

void TextPicture::repaintRowsOver(BitmapData& target, int dx, int dy, Rows rows, const TextPicture& before,
                                  MoveScratch& scratch) const {
  rows = rowsOnTarget(target, dy, rows);
  uint32_t* pixels = target.mutablePixels();
  blended_ = 0;
  if (rows.empty() || !pixels) return;
  const int tw = target.width();
  // A band of a few marks (a key at a line's end) blends for less than
  // finding what moved costs: only the rows of many are worth it.
  constexpr std::size_t kFewestWorthMoving = 32;
  std::size_t inBand = 0;
  for (const Mark& mark : marks_) inBand += mark.top < rows.bottom && mark.top + markRows(mark) > rows.top ? 1 : 0;
  if (inBand < kFewestWorthMoving) {
    scratch.runs.clear();
    paintRowsAt(target, dx, dy, rows);
    return;
  }
  // The canvas on the target, inside the frame: a moved run takes and
  // leaves pixels of the fill and its own marks alone.
  const int inset = frameColor_ ? 1 : 0;
  const Inside inside{std::max(inset, -dx), std::min(width_ - inset, tw - dx), std::max(inset, -dy),
                      std::min(height_ - inset, target.height() - dy)};
  findMovedRuns(before, rows, inside, scratch);
  if (scratch.runs.empty()) {
    paintRowsAt(target, dx, dy, rows);
    return;
  }
  // The runs' pixels as they were, row by row (each row a short copy).
  std::size_t saved = 0;
  for (const MoveScratch::Run& run : scratch.runs) saved += static_cast<std::size_t>(run.right - run.left) * (run.bottom - run.top);
  scratch.pixels.resize(saved);
  uint32_t* into = scratch.pixels.data();
  for (const MoveScratch::Run& run : scratch.runs) {
    const auto width = static_cast<std::size_t>(run.right - run.left);
    for (int y = run.top; y < run.bottom; ++y, into += width) {
      std::memcpy(into, pixels + static_cast<std::size_t>(y - run.drop + dy) * tw + dx + run.left - run.shift,
                  width * sizeof(uint32_t));
    }
  }
  paintCanvasRows(target, dx, dy, rows);
  // The other marks touch no run's pixels, so they blend as over the fill.
  const int top = std::max(rows.top, -dy), bottom = std::min(rows.bottom, target.height() - dy);
  const int left = std::max(0, -dx), right = std::min(width_, tw - dx);
  blended_ = 0;
  std::size_t next = 0;  // the run the marks reach next (runs go in mark order)
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if (next < scratch.runs.size() && i == scratch.runs[next].now) {
      i += scratch.runs[next].count - 1;
      ++next;
      continue;
    }
    paintMark(marks_[i], pixels, tw, dx, dy, top, bottom, left, right);
  }
  const uint32_t* from = scratch.pixels.data();
  for (const MoveScratch::Run& run : scratch.runs) {
    const auto width = static_cast<std::size_t>(run.right - run.left);
    for (int y = run.top; y < run.bottom; ++y, from += width) {
      std::memcpy(pixels + static_cast<std::size_t>(y + dy) * tw + dx + run.left, from, width * sizeof(uint32_t));
    }
  }
  target.markDirty();
}

void TextPicture::findMovedRuns(const TextPicture& before, Rows rows, const Inside& inside,
                                MoveScratch& scratch) const {
  std::vector<MoveScratch::Run>& runs = scratch.runs;
  runs.clear();
  const std::vector<Mark>& now = marks_;
  const std::vector<Mark>& old = before.marks_;
  scratch.reachNow.take(now);
  scratch.reachOld.take(old);
  std::size_t i = 0, j = 0;
  while (i < now.size() && j < old.size()) {
    if (!sameButMoved(now[i], old[j])) {
      // A mark added, one taken away, or one changed: the lists line up again after it.
      if (i + 1 < now.size() && sameButMoved(now[i + 1], old[j])) {
        ++i;
      } else if (j + 1 < old.size() && sameButMoved(now[i], old[j + 1])) {
        ++j;
      } else {
        ++i;
        ++j;
      }
      continue;
    }
    const int shift = now[i].left - old[j].left, drop = now[i].top - old[j].top;
    std::size_t count = 1;
    while (i + count < now.size() && j + count < old.size() && sameButMoved(now[i + count], old[j + count]) &&
           now[i + count].left - old[j + count].left == shift && now[i + count].top - old[j + count].top == drop) {
      ++count;
    }
    takeRun(before, MoveScratch::Run{i, j, count, shift, drop, 0, 0, 0, 0}, rows, inside, scratch);
    i += count;
    j += count;
  }
}

void TextPicture::takeRun(const TextPicture& before, MoveScratch::Run run, Rows rows, const Inside& inside,
                          MoveScratch& scratch) const {
  // A mark beside the run that overhangs it (a glyph's bearing) keeps it
  // from moving whole; the run gives up a few marks at the end it touches.
  constexpr int kMostTrimmed = 4;
  // Marks at its ends outside the rows repainted need nothing.
  const auto inRows = [&](std::size_t k) {
    return marks_[k].top < rows.bottom && marks_[k].top + markRows(marks_[k]) > rows.top;
  };
  while (run.count > 0 && !inRows(run.now)) {
    ++run.now;
    ++run.old;
    --run.count;
  }
  while (run.count > 0 && !inRows(run.now + run.count - 1)) --run.count;
  // A run of a few marks is blended as cheaply as it is checked and copied.
  constexpr std::size_t kFewestMoved = 4;
  for (int trimmed = 0; trimmed <= kMostTrimmed && run.count >= kFewestMoved; ++trimmed) {
    run.left = run.top = std::numeric_limits<int>::max();
    run.right = run.bottom = std::numeric_limits<int>::min();
    for (std::size_t k = run.now; k < run.now + run.count; ++k) {
      const Mark& mark = marks_[k];
      run.left = std::min(run.left, mark.left);
      run.right = std::max(run.right, mark.left + mark.width);
      run.top = std::min(run.top, mark.top);
      run.bottom = std::max(run.bottom, mark.top + markRows(mark));
    }
    // Only its pixels in the rows repainted are taken (outside them only a
    // run that did not move reaches, whose pixels there stay as they are);
    // those are within the canvas and its frame, where it is and where it was.
    run.top = std::max(run.top, rows.top);
    run.bottom = std::min(run.bottom, rows.bottom);
    if (run.top >= run.bottom || !inside.holds(run.left, run.right, run.top, run.bottom) ||
        !inside.holds(run.left - run.shift, run.right - run.shift, run.top - run.drop, run.bottom - run.drop)) {
      return;
    }
    int touchingLeft = 0;  // where the mark touching the run starts, in the run's place now
    std::size_t touching = touchingMark(marks_, scratch.reachNow, run.now, run.count, run.left, run.right, run.top,
                                        run.bottom);
    if (touching != kNone) {
      touchingLeft = marks_[touching].left;
    } else {
      touching = touchingMark(before.marks_, scratch.reachOld, run.old, run.count, run.left - run.shift,
                              run.right - run.shift, run.top - run.drop, run.bottom - run.drop);
      if (touching == kNone) {
        scratch.runs.push_back(run);
        return;
      }
      touchingLeft = before.marks_[touching].left + run.shift;
    }
    if (touchingLeft < (run.left + run.right) / 2) {
      ++run.now;
      ++run.old;
    }
    --run.count;
  }
}

std::size_t TextPicture::touchingMark(const std::vector<Mark>& marks, const RowReach& reach, std::size_t first,
                                      std::size_t count, int left, int right, int top, int bottom) {
  // Only marks between the last one whose marks before all end above `top`
  // and the first whose marks from there on all start below `bottom` can touch.
  const std::size_t from = static_cast<std::size_t>(
      std::partition_point(reach.bottomsBefore.begin(), reach.bottomsBefore.end(), [top](int b) { return b <= top; }) -
      reach.bottomsBefore.begin());
  const std::size_t to = static_cast<std::size_t>(
      std::partition_point(reach.topsFrom.begin(), reach.topsFrom.end(), [bottom](int t) { return t < bottom; }) -
      reach.topsFrom.begin());
  for (std::size_t k = from == 0 ? 0 : from - 1; k < to && k < marks.size(); ++k) {
    if (k >= first && k < first + count) {
      k = first + count - 1;
      continue;
    }
    const Mark& mark = marks[k];
    if (mark.top < bottom && mark.top + markRows(mark) > top && mark.left < right && mark.left + mark.width > left) {
      return k;
    }
  }
  return kNone;
}

void TextPicture::RowReach::take(const std::vector<Mark>& marks) {
  bottomsBefore.resize(marks.size() + 1);
  topsFrom.resize(marks.size());
  int lowest = std::numeric_limits<int>::min();
  for (std::size_t k = 0; k < marks.size(); ++k) {
    bottomsBefore[k] = lowest;
    lowest = std::max(lowest, marks[k].top + markRows(marks[k]));
  }
  bottomsBefore[marks.size()] = lowest;
  int highest = std::numeric_limits<int>::max();
  for (std::size_t k = marks.size(); k-- > 0;) {
    highest = std::min(highest, marks[k].top);
    topsFrom[k] = highest;
  }
}

bool TextPicture::sameMark(const Mark& a, const Mark& b) const {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.rows == b.rows && a.rgb == b.rgb &&
         a.coverage == b.coverage;
}

std::optional<TextPicture::Rows> TextPicture::rowsDifferingFrom(const TextPicture& before) const {
  if (width_ != before.width_ || height_ != before.height_ || fill_ != before.fill_ ||
      frameColor_ != before.frameColor_) {
    return std::nullopt;
  }
  const std::vector<Mark>& now = marks_;
  const std::vector<Mark>& old = before.marks_;
  size_t start = 0;
  while (start < now.size() && start < old.size() && sameMark(now[start], old[start])) ++start;
  size_t endNow = now.size(), endOld = old.size();
  while (endNow > start && endOld > start && sameMark(now[endNow - 1], old[endOld - 1])) {
    --endNow;
    --endOld;
  }
  Rows rows{height_, 0};
  auto take = [&rows](const Mark& mark) {
    rows.top = std::min(rows.top, mark.top);
    rows.bottom = std::max(rows.bottom, mark.top + markRows(mark));
  };
  for (size_t i = start; i < endNow; ++i) take(now[i]);
  for (size_t i = start; i < endOld; ++i) take(old[i]);
  rows.top = std::max(rows.top, 0);
  rows.bottom = std::min(rows.bottom, height_);
  if (rows.empty()) return Rows{0, 0};
  return rows;
}

}  // namespace display
