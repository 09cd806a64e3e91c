// The camera in blit mode: a pixel buffer of the camera's size that every
// drawing operation paints into at once, on the CPU, through the display
// layer's bitmaps, and the bitmap that shows it. Used where the window has no
// GL context; nothing here runs in tile mode.
//
// Buffer pixels are camera coordinates less the view offset: the visible part
// of the world starts at the buffer's top-left corner, and `_flashBitmap`
// scales the buffer by the zoom, so zooming in shows a smaller part of it
// larger. Zoomed out below initialZoom the buffer would have to hold more
// than its size, so drawing then goes through `_blitMatrix`, which shrinks
// camera space into the buffer, and the bitmap is shown at initialZoom.
#include <algorithm>
#include <cstdint>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkBitmapDataPool.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/Graphics.h"

namespace brindlekit {

rt::Ref<display::FloatVector> BkCamera::drawVertices;
rt::Ref<display::Sprite> BkCamera::trianglesSprite;
rt::Ref<BkPoint> BkCamera::renderPoint;
rt::Ref<BkRect> BkCamera::renderRect;

namespace {

// A bitmap of the size, one a destroyed camera handed back when there is one:
// a switch of screens destroys the old screen's cameras and makes the new
// one's, mostly of the window's size, and fresh pages for them cost the
// switch a page fault every 4 KB. A pooled one is handed over as the last
// camera left it: clearing the window's size costs ~0.4 ms a bitmap, and
// both of a camera's are filled all over before they are read.
rt::Ref<display::BitmapData> pooledBitmap(int32_t width, int32_t height) {
  return BkBitmapDataPool::get(std::max(width, 0), std::max(height, 0), true, std::nullopt, true);
}

// Truncation toward zero, as the buffer's whole-pixel copies place pixels.
double truncatedToInt(double value) { return static_cast<double>(static_cast<int64_t>(value)); }

}  // namespace

display::DisplayObject* BkCamera::shownObject() const {
  if (canvas) return canvas.get();
  return _flashBitmap.get();
}

void BkCamera::createBlitObjects() {
  screen = rt::make<BkSprite>();
  makeBuffer();
  _flashBitmap = rt::make<display::Bitmap>(buffer, true);
  _flashBitmap->setVisible(false);
  _scrollRect->addChild(_flashBitmap);
}

// A buffer of the camera's size, shown by `screen`, with a fill bitmap like it.
// The buffer holds what an earlier camera left until the background fill
// that starts the camera's drawing covers it: it is not shown before that.
void BkCamera::makeBuffer() {
  buffer = pooledBitmap(width, height);
  _bufferUnfilled = true;
  if (_flashBitmap) _flashBitmap->setVisible(false);
  if (screen && BkG::bitmap) {
    screen->set_pixels(buffer);
    screen->origin->set(0, 0);
  }
  if (_flashBitmap) _flashBitmap->bitmapData = buffer;
  _flashRect.width = width;
  _flashRect.height = height;
  if (_fill) _fill->dispose();
  _fill = pooledBitmap(width, height);
}

void BkCamera::destroyBlitObjects() {
  if (_flashBitmap && _scrollRect) _scrollRect->removeChild(_flashBitmap);
  const bool bufferFree = takeBufferFromScreen();
  if (screen) screen->destroy();
  screen = nullptr;
  // Both go to the scratch pool (which caps what it keeps) for the next
  // camera of the size.
  if (bufferFree) BkBitmapDataPool::put(buffer);
  buffer = nullptr;
  _flashBitmap = nullptr;
  if (_fill && !_fill->disposed()) BkBitmapDataPool::put(_fill);
  _fill = nullptr;
}

bool BkCamera::takeBufferFromScreen() {
  if (!buffer || buffer->disposed()) return false;
  BkGraphic* shown = screen ? screen->graphic.get() : nullptr;
  if (!shown || shown->bitmap != buffer) return true;
  // Something besides the screen shows the buffer's graphic: it stays theirs.
  if (shown->get_useCount() > 1 || shown->persist || !BkG::bitmap) return false;
  // Out of the cache first, while the graphic still names the buffer, so the
  // cache forgets the buffer too; then the graphic, freed with the screen,
  // has no pixels of its own to free.
  BkG::bitmap->removeKey(shown->key);
  shown->bitmap = nullptr;
  return true;
}

void BkCamera::checkResize() {
  if (!BkG::renderBlit || !buffer) return;
  if (width != buffer->width() || height != buffer->height()) {
    const rt::Ref<BkGraphic> shown = screen ? screen->graphic : nullptr;
    makeBuffer();
    if (shown && BkG::bitmap) BkG::bitmap->removeIfNoUse(shown);
  }
  updateBlitMatrix();
}

void BkCamera::updateBlitMatrix() {
  _blitMatrix.identity();
  _blitMatrix.translate(-viewOffsetX, -viewOffsetY);
  _blitMatrix.scale(scaleX, scaleY);
  _useBlitMatrix = initialZoom > scaleX || initialZoom > scaleY;
}

// Run by setScale before the view offsets are worked out again.
void BkCamera::applyBlitScale() {
  updateBlitMatrix();
  if (!_flashBitmap) return;
  if (_useBlitMatrix) {
    _flashBitmap->setScaleX(initialZoom * windowScaleX());
    _flashBitmap->setScaleY(initialZoom * windowScaleY());
  } else {
    _flashBitmap->setScaleX(totalScaleX);
    _flashBitmap->setScaleY(totalScaleY);
  }
}

void BkCamera::blitDrawPixels(const display::BitmapData* pixels, const display::Matrix& matrix,
                              std::optional<display::BlendMode> blend, bool smoothing) {
  if (!pixels || !buffer) return;
  _helperMatrix = matrix;
  const bool smooth = smoothing || antialiasing;
  if (_useBlitMatrix) {
    // The blend mode is not applied through the blit matrix.
    _helperMatrix.concat(_blitMatrix);
    buffer->draw(*pixels, _helperMatrix, std::nullopt, std::nullopt, std::nullopt, smooth);
  } else {
    _helperMatrix.translate(-viewOffsetX, -viewOffsetY);
    buffer->draw(*pixels, _helperMatrix, std::nullopt, blend, std::nullopt, smooth);
  }
}

void BkCamera::blitCopyPixels(const BkFrame* frame, const display::BitmapData* pixels,
                              const display::Rectangle& sourceRect, const display::Point& destPoint, bool smoothing) {
  if (!buffer) return;
  if (!pixels) {
    // Painting reads the frame only; paint is not marked so.
    if (frame) const_cast<BkFrame*>(frame)->paint(buffer, &destPoint, true);
    return;
  }
  if (_useBlitMatrix) {
    _helperMatrix.identity();
    _helperMatrix.translate(destPoint.x, destPoint.y);
    _helperMatrix.concat(_blitMatrix);
    buffer->draw(*pixels, _helperMatrix, std::nullopt, std::nullopt, std::nullopt, smoothing || antialiasing);
    return;
  }
  _helperPoint.setTo(truncatedToInt(destPoint.x - viewOffsetX), truncatedToInt(destPoint.y - viewOffsetY));
  buffer->copyPixels(*pixels, sourceRect, _helperPoint, nullptr, std::nullopt, true);
}

void BkCamera::blitTriangles(const rt::Ref<BkGraphic>& graphic, const display::FloatVector& vertices,
                             const display::IntVector& indices, const display::FloatVector& uvtData,
                             BkPoint* position, bool repeat, bool smoothing) {
  if (!drawVertices) drawVertices = rt::make<display::FloatVector>();
  if (!trianglesSprite) trianglesSprite = rt::make<display::Sprite>();
  if (!renderPoint) renderPoint = BkPoint::get();
  if (!renderRect) renderRect = BkRect::get();
  if (!position) {
    renderPoint->set(0, 0);
    position = renderPoint.get();
  }
  const std::size_t n = vertices.length();
  renderRect->set(0, 0, 0, 0);
  drawVertices->setLength(0);
  BkRect& bounds = *renderRect;
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    const double x = position->x() + vertices.get(i);
    const double y = position->y() + vertices.get(i + 1);
    drawVertices->push(x);
    drawVertices->push(y);
    if (i == 0) {
      bounds.set(x, y, 0, 0);
    } else {
      BkDrawTrianglesItem::inflateBounds(bounds, x, y);
    }
  }
  position->putWeak();
  const BkRect& view = *_bounds;
  const bool overlaps = bounds.x + bounds.width > view.x && view.x + view.width > bounds.x &&
                        bounds.y + bounds.height > view.y && view.y + view.height > bounds.y;
  if (!overlaps) {
    drawVertices->setLength(0);
    return;
  }
  if (!buffer || !graphic || !graphic->bitmap) return;
  const rt::Ref<display::Graphics>& shape = trianglesSprite->graphics();
  shape->clear();
  shape->beginBitmapFill(graphic->bitmap, std::nullopt, repeat, smoothing);
  // The sprite reads the caller's lists only while it is drawn below.
  shape->drawTriangles(drawVertices, rt::refOf(const_cast<display::IntVector*>(&indices)),
                       rt::refOf(const_cast<display::FloatVector*>(&uvtData)));
  shape->endFill();
  if (_useBlitMatrix) {
    _helperMatrix = _blitMatrix;
  } else {
    _helperMatrix.identity();
    _helperMatrix.translate(-viewOffsetX, -viewOffsetY);
  }
  buffer->draw(*trianglesSprite, _helperMatrix);
  // Nothing of the caller's is held past the call.
  shape->clear();
}

void BkCamera::revealBuffer() {
  _bufferUnfilled = false;
  // A fill that blends over the buffer starts from a clear one, as a new
  // camera's always did.
  if (useBgAlphaBlending && buffer) buffer->fillRect(_flashRect, 0);
  if (_flashBitmap) _flashBitmap->setVisible(true);
}

void BkCamera::blitFill(uint32_t fillColor, bool blendAlpha) {
  if (!buffer) return;
  if (blendAlpha && _fill) {
    _fill->fillRect(_flashRect, fillColor);
    buffer->copyPixels(*_fill, _flashRect, _flashPoint, nullptr, std::nullopt, true);
  } else {
    buffer->fillRect(_flashRect, fillColor);
  }
}

}  // namespace brindlekit
