/*
 * Describes one picture inside an atlas graphic, and paints it, cuts it and gives the matrices
 * that draw it. A frame joins the stored rectangle, the angle it is stored at, its offset in the
 * untrimmed picture and the size of that picture. Matrices built from these are cached by
 * cacheFrameMatrix, which has to run after rectangle, offset or angle change and before painting.
 * Painting and cutting share the scratch members matrix, rect, point1 and point2, so results left
 * there last until the next such call. Rectangles and points come from pools and go back through
 * destroy.
 */
#include "brindlekit/graphics/frames/BkFrame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkThreadCells.h"
#include "display/BitmapData.h"

namespace brindlekit {

namespace {

// A point (x, y) moves on to (-y, x).
void rotateByPositive90(display::Matrix& m) {
  // The turn is applied after whatever the matrix already does, so the order of calls matters.
  m.setTo(-m.b, m.a, -m.d, m.c, -m.ty, m.tx);
}

// A point (x, y) moves on to (y, -x).
void rotateByNegative90(display::Matrix& m) {
  m.setTo(m.b, -m.a, m.d, -m.c, m.ty, -m.tx);
}

void storeValues(const display::Matrix& m, BkFrame::MatrixValues& values) {
  values = {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

void loadValues(display::Matrix& m, const BkFrame::MatrixValues& values) {
  m.setTo(values[0], values[1], values[2], values[3], values[4], values[5]);
}

// Width or height of the untrimmed picture as a whole number of pixels.
int32_t truncated(double value) {
  // Written as a negated "less than" so that NaN, for which each comparison is false, gives 0 as
  // well; converting NaN or an outsized value to int32_t would be undefined.
  if (!(std::abs(value) < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

// Cuts "before" characters from the front and "after" from the end: "walk0012.png" with 4 and 4
// gives "0012". Both positions are clamped to the name, and crossed ones are swapped, so 10 and 4
// give ".p" instead of an invalid range.
std::string namePart(const std::string& name, int32_t before, int32_t after) {
  int64_t length = static_cast<int64_t>(name.size());
  int64_t start = std::clamp<int64_t>(before, 0, length);
  int64_t end = std::clamp<int64_t>(length - after, 0, length);
  if (start > end) std::swap(start, end);
  return name.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Takes the two points from their pool at once, while frame and uv stay null until set_frame gets
// a rectangle.
BkFrame::BkFrame(rt::Ref<BkGraphic> parent_, int32_t angle_, bool flipX_, bool flipY_)
    : parent(std::move(parent_)), angle(angle_), flipX(flipX_), flipY(flipY_) {
  sourceSize = BkPoint::get();
  offset = BkPoint::get();
  if (BkG::renderTile) tileMatrix = MatrixValues{};
}

BkFrame::~BkFrame() = default;

void* BkFrame::operator new(std::size_t size) { return BkThreadCells<BkFrame>::take(size); }
void BkFrame::operator delete(void* memory, std::size_t size) noexcept { BkThreadCells<BkFrame>::give(memory, size); }

// Keeps the given rectangle itself, not a copy: destroy or prepareTarget later gives it back to
// the pool, so the caller must not do so. The previous rectangle is not given back here.
const rt::Ref<BkRect>& BkFrame::set_frame(const rt::Ref<BkRect>& value) {
  if (value) {
    if (!uv) uv = BkRect::get();
    double w = parent ? parent->width : 0;
    double h = parent ? parent->height : 0;
    // The uv rectangle holds left, top, right and bottom, not a size. In a graphic of 256 by 128,
    // a frame at (64, 32) sized 64 by 32 gives 0.25, 0.25, 0.5, 0.5.
    uv->set(value->x / w, value->y / h, (value->x + value->width) / w, (value->y + value->height) / h);
  }
  frame = value;
  return value;
}

// Builds the matrix from the stored region to its upright place in the untrimmed picture. With
// blit set, input coordinates count from the bitmap's corner, otherwise from the frame's corner.
// Each turn about the origin throws the region to negative coordinates, and the translate after it
// brings it back: at -90, a 50 by 30 region lands on y from -50 to 0, is moved by 50 and ends up
// 30 wide and 50 high. The trim offset comes last because it is measured upright.
display::Matrix& BkFrame::prepareBlitMatrix(display::Matrix& m, bool blit) const {
  double fx = frame ? frame->x : 0, fy = frame ? frame->y : 0;
  double fw = frame ? frame->width : 0, fh = frame ? frame->height : 0;
  m.identity();
  if (blit) m.translate(-fx, -fy);
  if (angle == 90) {
    rotateByPositive90(m);
    m.translate(fh, 0);
  } else if (angle == -90) {
    rotateByNegative90(m);
    m.translate(0, fw);
  }
  m.translate(offset->x(), offset->y());
  return m;
}

void BkFrame::cacheFrameMatrix() {
  prepareBlitMatrix(matrix, true);
  storeValues(matrix, blitMatrix);
  if (BkG::renderTile) {
    // Reuses the scratch matrix, which is why the blit values were stored away first.
    prepareBlitMatrix(matrix, false);
    if (!tileMatrix) tileMatrix = MatrixValues{};
    storeValues(matrix, *tileMatrix);
  }
}

display::Matrix& BkFrame::fillBlitMatrix(display::Matrix& m) const {
  loadValues(m, blitMatrix);
  return m;
}

// Turns and mirrors the whole untrimmed picture, not just the region, so the trim offset moves
// with it. A rotation other than 90 or -90 turns nothing.
display::Matrix& BkFrame::rotateAndFlip(display::Matrix& m, int32_t rotation, bool mirrorX, bool mirrorY) const {
  int32_t w = truncated(sourceSize->x());
  int32_t h = truncated(sourceSize->y());
  if (rotation == 90) {
    rotateByPositive90(m);
    m.translate(sourceSize->y(), 0);
    // Mirroring comes after the turn and needs the turned size. For a 40 by 60 source at 90, the
    // corner (0, 0) goes to (60, 0), and mirrorX takes it back to x 0 with the width of 60.
    std::swap(w, h);
  } else if (rotation == -90) {
    rotateByNegative90(m);
    m.translate(0, sourceSize->x());
    std::swap(w, h);
  }
  if (mirrorX) {
    m.scale(-1, 1);
    m.translate(w, 0);
  }
  if (mirrorY) {
    m.scale(1, -1);
    m.translate(0, h);
  }
  return m;
}

display::Matrix& BkFrame::prepareMatrix(display::Matrix& m, int32_t rotation, bool wantFlipX, bool wantFlipY) const {
  if (BkG::renderBlit) {
    m.identity();
    return m;
  }
  if (tileMatrix) {
    // These values are current only if cacheFrameMatrix ran after the last change to the frame.
    loadValues(m, *tileMatrix);
  } else {
    prepareBlitMatrix(m, false);
  }
  // The wish is compared with the frame's own flip: a frame already marked flipped needs no
  // mirroring when a flipped one is asked for.
  bool mirrorX = wantFlipX != flipX;
  bool mirrorY = wantFlipY != flipY;
  if (rotation == 0 && !mirrorX && !mirrorY) return m;
  return rotateAndFlip(m, rotation, mirrorX, mirrorY);
}

display::Matrix& BkFrame::prepareTransformedBlitMatrix(display::Matrix& m, int32_t rotation, bool mirrorX,
                                                       bool mirrorY) const {
  loadValues(m, blitMatrix);
  return rotateAndFlip(m, rotation, mirrorX, mirrorY);
}

// Returns the bitmap to paint on, which may not be the one passed in, so callers have to go on
// with the result. Without disposeIfDifferent another size is accepted, which allows painting a 32
// by 32 frame into a larger sheet at a point. With it, a bitmap of another size is disposed, even
// if the caller still holds it.
rt::Ref<display::BitmapData> BkFrame::checkInputBitmap(rt::Ref<display::BitmapData> bitmap,
                                                       const display::Point* point, int32_t rotation, bool merge,
                                                       bool disposeIfDifferent) {
  int32_t w = truncated(sourceSize->x());
  int32_t h = truncated(sourceSize->y());
  // A quarter turn exchanges the sides, so a 40 by 60 source needs a bitmap of 60 by 40.
  if (rotation != 0) std::swap(w, h);
  if (bitmap && disposeIfDifferent && (bitmap->width() != w || bitmap->height() != h)) {
    bitmap->dispose();
    bitmap = nullptr;
  }
  if (!bitmap) return rt::make<display::BitmapData>(w, h, true, 0u);
  if (!merge) {
    // Without a point the frame would be placed at the origin; clear that area.
    rect.setTo(point ? point->x : 0, point ? point->y : 0, w, h);
    bitmap->fillRect(rect, 0u);
  }
  return bitmap;
}

// Leaves in rect the area the frame covers after m. Two opposite corners are enough as long as m
// turns by quarter turns, mirrors, scales or moves; min and max are needed because a turn or
// mirror can exchange which corner is left or top. The frame must not be null.
void BkFrame::clipRectOfCorners(const display::Matrix& m) {
  display::Point p1 = m.transformPoint(frame->x, frame->y);
  display::Point p2 = m.transformPoint(frame->x + frame->width, frame->y + frame->height);
  double left = std::min(p1.x, p2.x), top = std::min(p1.y, p2.y);
  rect.setTo(left, top, std::max(p1.x, p2.x) - left, std::max(p1.y, p2.y) - top);
}

rt::Ref<display::BitmapData> BkFrame::paint(rt::Ref<display::BitmapData> bitmap, const display::Point* point,
                                            bool merge, bool disposeIfDifferent) {
  if (!point) {
    point1.setTo(0, 0);
    point = &point1;
  }
  bitmap = checkInputBitmap(bitmap, point, 0, merge, disposeIfDifferent);
  // An empty frame still yields a bitmap of the source size, prepared as asked.
  if (type == EMPTY || !frame) return bitmap;
  // A destroyed graphic's bitmap is disposed: there is nothing left to copy.
  if (!parent || parent->isDestroyed() || !parent->bitmap || parent->bitmap->disposed()) return bitmap;
  if (angle == 0) {
    point2.setTo(offset->x() + point->x, offset->y() + point->y);
    rect.setTo(frame->x, frame->y, frame->width, frame->height);
    bitmap->copyPixels(*parent->bitmap, rect, point2, nullptr, std::nullopt, merge);
  } else {
    loadValues(matrix, blitMatrix);
    matrix.translate(point->x, point->y);
    // The draw call is given the whole atlas bitmap, so without this clip the neighbouring frames
    // would be painted too.
    clipRectOfCorners(matrix);
    bitmap->draw(*parent->bitmap, matrix, std::nullopt, std::nullopt, rect, false);
  }
  return bitmap;
}

rt::Ref<display::BitmapData> BkFrame::paintRotatedAndFlipped(rt::Ref<display::BitmapData> bitmap,
                                                             const display::Point* point, int32_t rotation,
                                                             bool wantFlipX, bool wantFlipY, bool merge,
                                                             bool disposeIfDifferent) {
  // With no pixels to turn and no sides to exchange, the plain path gives the same result.
  if (type == EMPTY && rotation == 0) return paint(bitmap, point, merge, disposeIfDifferent);
  if (!point) {
    point2.setTo(0, 0);
    point = &point2;
  }
  bitmap = checkInputBitmap(bitmap, point, rotation, merge, disposeIfDifferent);
  if (type == EMPTY || !frame) return bitmap;
  if (!parent || parent->isDestroyed() || !parent->bitmap || parent->bitmap->disposed()) return bitmap;
  // Starts from the cached blit matrix, so the stored angle is undone first and the requested turn
  // and flips act on the upright picture.
  prepareTransformedBlitMatrix(matrix, rotation, wantFlipX != flipX, wantFlipY != flipY);
  matrix.translate(point->x, point->y);
  clipRectOfCorners(matrix);
  bitmap->draw(*parent->bitmap, matrix, std::nullopt, std::nullopt, rect, false);
  return bitmap;
}

// Returns the graphic's own bitmap when the frame shows precisely all of it, otherwise null. The
// bitmap is shared, not copied: drawing on it or disposing it would change the graphic for its
// other users.
rt::Ref<display::BitmapData> BkFrame::wholePicture() const {
  if (type != REGULAR || angle != 0 || flipX || flipY || !frame) return nullptr;
  if (!parent || parent->isDestroyed() || !parent->bitmap || parent->bitmap->disposed()) return nullptr;
  const double width = parent->bitmap->width();
  const double height = parent->bitmap->height();
  const bool wholeRect = frame->x == 0 && frame->y == 0 && frame->width == width && frame->height == height;
  const bool untrimmed = offset->x() == 0 && offset->y() == 0 && sourceSize->x() == width && sourceSize->y() == height;
  return wholeRect && untrimmed ? parent->bitmap : nullptr;
}

// The reference points to the scratch rectangle, so copy the values before painting or calling
// this again.
const display::Rectangle& BkFrame::getDrawFrameRect(const display::Matrix& m) {
  if (frame) {
    clipRectOfCorners(m);
  } else {
    rect.setTo(0, 0, 0, 0);
  }
  return rect;
}

// Gives a frame ready to be filled, new or reused. A reused one returns its old rectangle to the
// pool here, before set_frame replaces it. The target must not be the frame being copied or cut,
// whose rectangle would be gone before it is read.
rt::Ref<BkFrame> BkFrame::prepareTarget(rt::Ref<BkFrame> target) {
  if (!target) return rt::make<BkFrame>(parent, angle);
  target->parent = parent;
  target->angle = angle;
  if (target->frame) target->frame->put();
  target->frame = nullptr;
  return target;
}

// Intersects the cut with the visible region in upright coordinates, then maps the result back to
// the stored orientation. dx and dy are the region's place in the untrimmed picture. The frame
// must have a rectangle, which both callers check.
rt::Ref<BkFrame> BkFrame::cutTo(const rt::Ref<BkRect>& cut, const rt::Ref<BkFrame>& target, double dx, double dy,
                                bool relativeToCut) {
  double w = frame->width, h = frame->height;
  if (angle != 0) std::swap(w, h);
  rt::Ref<BkRect> box = BkRect::get(0, 0, w, h);
  rt::Ref<BkRect> inter = BkRect::get();
  // The caller's rectangle is moved into the region's coordinates and moved back two lines later,
  // which saves a copy. For offset (5, 4), a cut of (0, 0, 20, 20) becomes (-5, -4, 20, 20), and
  // with a 30 by 50 region that leaves (0, 0, 15, 16).
  cut->offset(-dx, -dy);
  box->intersection(cut, inter);
  cut->offset(dx, dy);
  box->put();
  if (inter->width == 0 || inter->height == 0) {
    inter->put();
    target->type = EMPTY;
    target->set_frame(BkRect::get(0, 0, 0, 0));
    target->offset->set(0, 0);
    return target;
  }
  target->type = REGULAR;
  if (relativeToCut) {
    // Offset within the cut: with offset (5, 4), a cut at (10, 10) meets the region at (5, 6), so
    // x is 5 - 10 + 5 = 0. The other branch gives 5 + 5 = 10, the place in the original picture.
    target->offset->set(inter->x - cut->x + offset->x(), inter->y - cut->y + offset->y());
  } else {
    target->offset->set(inter->x + offset->x(), inter->y + offset->y());
  }
  // Back from upright to the orientation the rectangle is stored in.
  matrix.identity();
  // Undoes the turn of prepareBlitMatrix, hence the opposite rotation. For a 50 by 30 region
  // stored at -90, the upright piece (0, 0, 10, 20) has corners going to (50, 0) and (30, 10), so
  // the stored piece is 20 by 10 at (30, 0), to which the frame's own position is added.
  if (angle == -90) {
    rotateByPositive90(matrix);
    matrix.translate(frame->width, 0);
  } else if (angle == 90) {
    rotateByNegative90(matrix);
    matrix.translate(0, frame->height);
  }
  display::Point p1 = matrix.transformPoint(inter->x, inter->y);
  display::Point p2 = matrix.transformPoint(inter->x + inter->width, inter->y + inter->height);
  inter->put();
  double left = std::min(p1.x, p2.x), top = std::min(p1.y, p2.y);
  rt::Ref<BkRect> stored = BkRect::get(left + frame->x, top + frame->y, std::max(p1.x, p2.x) - left,
                                       std::max(p1.y, p2.y) - top);
  target->set_frame(stored);
  // Comes last because the matrices are derived from the angle, offset and rectangle set above.
  target->cacheFrameMatrix();
  return target;
}

// The result is a picture of its own, as large as the cut, with offsets counted from the cut's
// corner.
rt::Ref<BkFrame> BkFrame::subFrameTo(const rt::Ref<BkRect>& cut, rt::Ref<BkFrame> target) {
  target = prepareTarget(std::move(target));
  target->sourceSize->set(cut->width, cut->height);
  if (type == EMPTY || !frame) {
    target->type = EMPTY;
    target->offset->set(0, 0);
    return target;
  }
  return cutTo(cut, target, std::max(offset->x(), 0.0), std::max(offset->y(), 0.0), true);
}

// Unlike subFrameTo, keeps the name, the source size and the place in the picture: what lies
// outside the cut just disappears.
rt::Ref<BkFrame> BkFrame::clipTo(const rt::Ref<BkRect>& cut, rt::Ref<BkFrame> target) {
  target = prepareTarget(std::move(target));
  target->sourceSize->set(sourceSize->x(), sourceSize->y());
  copyNameTo(*target);
  if (type == EMPTY || !frame) {
    target->type = EMPTY;
    target->offset->set(0, 0);
    return target;
  }
  return cutTo(cut, target, offset->x(), offset->y(), false);
}

rt::Ref<BkFrame> BkFrame::setBorderTo(const rt::Ref<BkPoint>& border, rt::Ref<BkFrame> target) {
  // The border is taken off both sides: (2, 3) on a 36 by 40 source leaves a cut of 32 by 34 at
  // (2, 3).
  rt::Ref<BkRect> cut = BkRect::get(border->x(), border->y(), sourceSize->x() - 2 * border->x(),
                                    sourceSize->y() - 2 * border->y());
  rt::Ref<BkFrame> result = subFrameTo(cut, std::move(target));
  result->name = name;
  cut->put();
  return result;
}

namespace {

// The longest name among the frames cut from `graphic`.
size_t longestFrameName(const BkGraphic* graphic) {
  size_t longest = 0;
  if (!graphic) return longest;
  for (const auto& [type, collections] : graphic->frameCollections) {
    for (const auto& collection : collections) {
      if (!collection) continue;
      for (const auto& frame : collection->frames) {
        if (frame && frame->name) longest = std::max(longest, frame->name->size());
      }
    }
  }
  return longest;
}

}  // namespace

void BkFrame::copyNameTo(BkFrame& target) const {
  if (!name) {
    target.name.reset();
    return;
  }
  // A sprite's own copy of its frame takes every frame its animations show:
  // when its name storage is new or too small it makes room for the longest
  // name of the graphic's frames, so the names that follow fit and playing
  // an animation allocates nothing.
  const bool fresh = !target.name;
  if (fresh) target.name.emplace();
  if (fresh || target.name->capacity() < name->size()) {
    target.name->reserve(std::max(name->size(), longestFrameName(parent.get())));
  }
  // Assigning into the existing string reuses its storage, whereas the reset for a nameless source
  // drops it.
  target.name->assign(*name);
}

rt::Ref<BkFrame> BkFrame::copyTo(rt::Ref<BkFrame> target) {
  target = prepareTarget(std::move(target));
  target->offset->set(offset->x(), offset->y());
  target->flipX = flipX;
  target->flipY = flipY;
  target->sourceSize->set(sourceSize->x(), sourceSize->y());
  // An empty cut has no rectangle; its copy gets an empty one so it stays drawable-safe.
  target->set_frame(frame ? BkRect::get(frame->x, frame->y, frame->width, frame->height) : BkRect::get());
  target->type = type;
  copyNameTo(*target);
  // Must follow the angle, offset and rectangle, or the copy would paint with the matrix it had
  // before.
  target->cacheFrameMatrix();
  return target;
}

// Gives the pooled objects back and clears the references, so a second call returns nothing twice.
// The destructor does not do this. Afterwards the points are null, and methods that read offset or
// sourceSize must not be called.
void BkFrame::destroy() {
  name.reset();
  parent = nullptr;
  if (sourceSize) sourceSize->put();
  if (offset) offset->put();
  if (frame) frame->put();
  if (uv) uv->put();
  sourceSize = nullptr;
  offset = nullptr;
  frame = nullptr;
  uv = nullptr;
  tileMatrix.reset();
  blitMatrix = {};
}

std::string BkFrame::toString() const {
  return "(name: " + (name ? *name : std::string("null")) + ")";
}

// Reads the number at the start of a text and ignores what follows: "007run" gives 7, "0x1F" gives
// 31, and text without a leading number gives 0. The hex prefix counts just at the very start, so
// " 0x1F" gives 0. Arithmetic is unsigned, so large numbers wrap without undefined behaviour:
// "4294967297" gives 1.
int32_t BkFrame::leadingInteger(const std::string& text) {
  uint32_t value = 0;
  size_t i = 0;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (i = 2; i < text.size() && hexValue(text[i]) >= 0; ++i) value = value * 16u + hexValue(text[i]);
    return static_cast<int32_t>(value);
  }
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + (text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t BkFrame::sortByName(const rt::Ref<BkFrame>& frame1, const rt::Ref<BkFrame>& frame2, int32_t prefixLength,
                            int32_t postfixLength) {
  std::string name1 = frame1->name ? *frame1->name : std::string();
  std::string name2 = frame2->name ? *frame2->name : std::string();
  uint32_t n1 = static_cast<uint32_t>(leadingInteger(namePart(name1, prefixLength, postfixLength)));
  uint32_t n2 = static_cast<uint32_t>(leadingInteger(namePart(name2, prefixLength, postfixLength)));
  // Subtracting as unsigned avoids signed overflow. "walk10" against "walk9" with a prefix of 4
  // gives 1.
  return static_cast<int32_t>(n1 - n2);
}

void BkFrame::sort(std::vector<rt::Ref<BkFrame>>& frames, int32_t prefixLength, int32_t postfixLength) {
  // Compares the numbers themselves rather than the sign of their wrapped
  // difference, which would not be a consistent order for numbers far apart.
  auto number = [&](const rt::Ref<BkFrame>& f) {
    return leadingInteger(namePart(f->name ? *f->name : std::string(), prefixLength, postfixLength));
  };
  // Stable, so frames with equal numbers, including those without a number or name, keep their
  // order. Null entries are not allowed, as the comparison reads the name through each reference.
  std::stable_sort(frames.begin(), frames.end(),
                   [&](const rt::Ref<BkFrame>& a, const rt::Ref<BkFrame>& b) { return number(a) < number(b); });
}

}  // namespace brindlekit
