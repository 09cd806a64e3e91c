// How a sprite reaches the cameras it is on: the per-camera on-screen test
// and the transform from the frame to camera space. Runs for every sprite of
// every frame, so it reuses the sprite's scratch point and matrix and
// allocates nothing.
//
// Two routes share the steps below. A sprite of a game's own class goes
// through its virtual questions (isOnScreen, getScreenPosition, drawComplex)
// one by one, as a subclass may answer any of them its own way. A sprite of
// the engine's own class, whose answers are the ones written here, is drawn
// in one straight run of the same operations in the same order, leaving the
// same scratch point, matrix and cached angle behind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkCameraQuadBatch.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "brindlekit/math/BkPixelSnap.h"
#include "brindlekit/util/BkExactType.h"

namespace brindlekit {

namespace {

// Holds a frame turned any way about its origin: sqrt(2) times the reach.
constexpr double kSqrt2 = 1.41421356237;

double reach(double half, double origin, double size) {
  return origin == half ? half : std::max(std::abs(size - origin), std::abs(origin));
}

// Where the sprite may show on a camera scrolled to `scroll`: its frame's box
// when unrotated, else a square that holds the frame under any rotation
// about its origin.
struct ScreenBox {
  double x;
  double y;
  double width;
  double height;
};

ScreenBox screenBox(const BkSprite& sprite, const BkPoint& scroll) {
  const double left = sprite.x - sprite.offset->x() - sprite.scrollFactor->x() * scroll.x();
  const double top = sprite.y - sprite.offset->y() - sprite.scrollFactor->y() * scroll.y();
  const bool unrotated = (sprite.angle == 0 || sprite.bakedRotationAngle > 0) && sprite.scale->x() == 1 &&
                         sprite.scale->y() == 1;
  if (unrotated) return {left, top, double(sprite.frameWidth), double(sprite.frameHeight)};
  const double reachX =
      reach(sprite._halfSize->x(), sprite.origin->x(), sprite.frameWidth) * std::abs(sprite.scale->x());
  const double reachY =
      reach(sprite._halfSize->y(), sprite.origin->y(), sprite.frameHeight) * std::abs(sprite.scale->y());
  const double radius = std::max(reachX, reachY) * kSqrt2;
  return {left + sprite.origin->x() - radius, top + sprite.origin->y() - radius, 2 * radius, 2 * radius};
}

// floorToInt of two numbers at once. Within the 32-bit range the floor is
// the truncation, less one where the truncation went up (a negative number
// with a fraction); like floorToInt's, the result is never -0. A number
// outside that range, or NaN, goes through floorToInt.
[[gnu::always_inline]] inline void floorToIntPair(double& x, double& y) {
#if defined(__SSE2__)
  const __m128d v = _mm_set_pd(y, x);
  const __m128d inRange =
      _mm_and_pd(_mm_cmpge_pd(v, _mm_set1_pd(INT32_MIN)), _mm_cmplt_pd(v, _mm_set1_pd(2147483648.0)));
  if (_mm_movemask_pd(inRange) == 3) [[likely]] {
    const __m128d truncated = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
    const __m128d floored = _mm_sub_pd(truncated, _mm_and_pd(_mm_cmpgt_pd(truncated, v), _mm_set1_pd(1.0)));
    x = _mm_cvtsd_f64(floored);
    y = _mm_cvtsd_f64(_mm_unpackhi_pd(floored, floored));
    return;
  }
#endif
  x = floorToInt(x);
  y = floorToInt(y);
}

// checkFlipX and checkFlipY, worked out here while the flags alone decide.
[[gnu::always_inline]] inline void shownFlips(const BkSprite& sprite, const BkFrame& frame, bool& x, bool& y) {
  if (sprite.flipsFromFlagsOnly()) {
    x = frame.flipX != sprite.flipX;
    y = frame.flipY != sprite.flipY;
    return;
  }
  x = sprite.checkFlipX();
  y = sprite.checkFlipY();
}

// The frame's placement, mirrored as the sprite shows it, then moved to the
// origin, scaled and turned: everything but the screen position. Worked out
// in locals and stored once: the sine and cosine come fresh from updateTrig
// and the result goes on to the sprite's matrix, so nothing is read back
// from a store still on its way.
[[gnu::always_inline]] inline display::Matrix orientedFrame(BkSprite& sprite) {
  // The sine and cosine first: updateTrig touches nothing the placement
  // reads, and the values worked out below then need not outlive a call.
  const bool turns = sprite.bakedRotationAngle <= 0;
  if (turns) sprite.updateTrig();
  const BkFrame& frame = *sprite._frame;
  bool flipX, flipY;
  shownFlips(sprite, frame, flipX, flipY);
  display::Matrix m;
  if (!BkG::renderBlit && frame.tileMatrix && flipX == frame.flipX && flipY == frame.flipY) [[likely]] {
    // What prepareMatrix gives for a frame with its placement ready and
    // nothing to mirror.
    const BkFrame::MatrixValues& v = *frame.tileMatrix;
    m = display::Matrix(v[0], v[1], v[2], v[3], v[4], v[5]);
  } else {
    display::Matrix prepared;
    frame.prepareMatrix(prepared, 0, flipX, flipY);
    m = prepared;
  }
  m.translate(-sprite.origin->x(), -sprite.origin->y());
  m.scale(sprite.scale->x(), sprite.scale->y());
  if (turns && sprite.angle != 0) {
    // The cached sine and cosine: computed once per change of angle.
    const double c = sprite._cosAngle;
    const double s = sprite._sinAngle;
    const double a = m.a, b = m.b, c0 = m.c, d = m.d, tx = m.tx, ty = m.ty;
    m.a = a * c - b * s;
    m.b = a * s + b * c;
    m.c = c0 * c - d * s;
    m.d = c0 * s + d * c;
    m.tx = tx * c - ty * s;
    m.ty = tx * s + ty * c;
  }
  return m;
}

// The oriented matrix moved to the frame's origin on screen, snapped to
// whole pixels where the sprite or camera asks for it.
[[gnu::always_inline]] inline void placeFrame(BkCamera& camera, const BkSprite& sprite, display::Matrix& m,
                                              double originX, double originY) {
  m.translate(originX, originY);
  if (sprite.pixelPerfectRender ? *sprite.pixelPerfectRender : camera.pixelPerfectRender) {
    m.tx = std::floor(m.tx);
    m.ty = std::floor(m.ty);
  }
}

// The sprite's own shader when the tile renderer can use it: what the
// dynamic_cast gives, without one for the engine's own shader class.
[[gnu::always_inline]] inline BkGraphicsShader* tileShader(const BkSprite& sprite) {
  rt::Object* own = sprite.shader.get();
  if (!own) return nullptr;
  if (isExactly<BkGraphicsShader>(*own)) return static_cast<BkGraphicsShader*>(own);
  return dynamic_cast<BkGraphicsShader*>(own);
}

// Hands the placed frame of the straight run (tile mode only) to the
// camera's batches as drawPixels would, with the matrix still in registers.
[[gnu::always_inline]] inline void submitFrame(BkCamera& camera, BkSprite& sprite, display::Matrix m) {
  const BkFrame* frame = sprite._frame.get();
  if (!frame || !frame->parent) return;
  camera.batchQuad(*frame, m, &sprite.colorTransform, sprite.blend, sprite.antialiasing, tileShader(sprite));
}

// Whether the sprite's draw questions are all answered here: the engine's
// own class (a subclass may override any of them), a scratch point that only
// stores, and every point the general route reads present.
bool drawsAsEngineSprite(const BkSprite& sprite) {
  return isExactly<BkSprite>(sprite) && sprite._point && isExactly<BkPoint>(*sprite._point) && sprite.offset &&
         sprite.origin && sprite.scale && sprite.scrollFactor && sprite._halfSize && sprite._frame;
}

// isOnScreen, getScreenPosition and drawComplex of an engine sprite on one
// camera that has a scroll point, in one run: the same operations in the
// same order, the scratch point written with what the last of them stored.
void drawEngineSprite(BkCamera& camera, BkSprite& sprite) {
  const BkPoint& scroll = *camera.scroll;
  // A plain point: its set is the engine's, called directly.
  BkPoint& point = *sprite._point;
  const ScreenBox box = screenBox(sprite, scroll);
  if (!(box.x + box.width > camera.viewOffsetX && box.x < camera.viewOffsetWidth &&
        box.y + box.height > camera.viewOffsetY && box.y < camera.viewOffsetHeight)) {
    point.BkPoint::set(box.x, box.y);
    return;
  }
  double screenX = sprite.x;
  double screenY = sprite.y;
  if (sprite.pixelPerfectPosition) floorToIntPair(screenX, screenY);
  screenX -= scroll.x() * sprite.scrollFactor->x();
  screenY -= scroll.y() * sprite.scrollFactor->y();
  const double originX = (screenX - sprite.offset->x()) + sprite.origin->x();
  const double originY = (screenY - sprite.offset->y()) + sprite.origin->y();
  point.BkPoint::set(originX, originY);
  display::Matrix m = orientedFrame(sprite);
  placeFrame(camera, sprite, m, originX, originY);
  sprite._matrix = m;
  submitFrame(camera, sprite, m);
}

// BkBasic::cameraList, read in place.
const BkCameraListRef& camerasOf(const BkSprite& sprite) {
  return sprite._cameras ? sprite._cameras : BkCamera::defaultCameras;
}

}  // namespace

void BkCamera::drawSprite(BkSprite& sprite) {
  const BkCameraListRef& cameras = camerasOf(sprite);
  if (!cameras) return;
  // The straight run is tile mode's: blit mode copies or draws pixels.
  const bool engineSprite = BkG::renderTile && drawsAsEngineSprite(sprite);
  // Index walk over a list that drawing cannot change.
  for (std::size_t i = 0; i < cameras->size(); ++i) {
    BkCamera* camera = (*cameras)[i].get();
    if (!camera || !camera->visible || !camera->exists || (!camera->canvas && !camera->buffer)) continue;
    if (engineSprite && camera->scroll) {
      drawEngineSprite(*camera, sprite);
      continue;
    }
    if (!sprite.isOnScreen(camera)) continue;
    sprite.getScreenPosition(sprite._point, camera);
    sprite._point->set(sprite._point->x() - sprite.offset->x(), sprite._point->y() - sprite.offset->y());
    // Tile mode has no plain-copy path: every sprite goes through the matrix
    // (the sprite's own drawComplex, which a subclass may replace).
    if (sprite.isSimpleRender(camera)) {
      sprite.drawSimple(camera);
    } else {
      sprite.drawComplex(camera);
    }
  }
}

bool BkCamera::spriteOnScreen(BkSprite& sprite) {
  const ScreenBox box = screenBox(sprite, *scroll);
  sprite._point->set(box.x, box.y);
  return containsPoint(*sprite._point, box.width, box.height);
}

void BkCamera::drawSpriteComplex(BkSprite& sprite) {
  display::Matrix m = orientedFrame(sprite);
  sprite._point->set(sprite._point->x() + sprite.origin->x(), sprite._point->y() + sprite.origin->y());
  placeFrame(*this, sprite, m, sprite._point->x(), sprite._point->y());
  sprite._matrix = m;
  // drawPixels, which also serves blit mode, with the sprite's own shader
  // when it has one the tile renderer can use.
  drawPixels(sprite._frame.get(), sprite.framePixels.get(), sprite._matrix, &sprite.colorTransform, sprite.blend,
             sprite.antialiasing, rt::Ref<BkGraphicsShader>(tileShader(sprite)));
}

}  // namespace brindlekit
