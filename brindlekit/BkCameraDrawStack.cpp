// The camera's draw stack: the frame's drawing requests batched into draw
// items (a run of requests with the same texture and settings is one item),
// the class-wide pools the items return to, and the fill of the view.
#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkCameraQuadBatch.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkExactType.h"
#include "display/Graphics.h"

namespace brindlekit {

// Gathers a camera's drawing requests into a chain of batches, renders the chain and recycles its
// items. A request joins the newest batch when the settings match; otherwise an item is taken from
// a class-wide pool, or made, and linked at the end. Each item sits in two lists: next runs
// through both kinds in drawing order, while nextTyped holds one kind, newest first, and keeps the
// items alive. render() walks the first list and clearDrawStack() returns items through the
// second, so rendering must come before clearing. In blit mode the drawing calls go to the blit
// functions and build no batch.
rt::Ref<BkDrawQuadsItem> BkCamera::_storageTilesHead;
rt::Ref<BkDrawTrianglesItem> BkCamera::_storageTrianglesHead;
std::size_t BkCamera::_reservedQuadsPerItem = 0;

namespace {

// The camera's newest quad batch when the last item drawn is one and a
// request with these settings joins it; null when a new batch must start.
BkDrawQuadsItem* currentQuadBatch(const BkCamera& camera, const BkGraphic* graphic, bool colored,
                                  bool hasColorOffsets, int32_t blendCode, std::optional<display::BlendMode> blend,
                                  bool smooth, const BkGraphicsShader* shader) {
  // Both the last item linked and the newest quad item are passed, because _headTiles alone does
  // not tell whether triangles were drawn after it; joining across them would change the drawing
  // order.
  return BkDrawQuadsItem::joinedBatch(camera._currentDrawItem, camera._headTiles.get(), graphic, colored,
                                     hasColorOffsets, blendCode, blend, smooth, shader);
}

}  // namespace

// Appends to the drawing order through raw pointers. The item must already be held by _headTiles
// or _headTriangles, which the take functions see to. The first item becomes both head and
// current.
void BkCamera::linkItem(BkDrawBaseItem& item) {
  if (!_headOfDrawStack) _headOfDrawStack = &item;
  if (_currentDrawItem) _currentDrawItem->next = &item;
  _currentDrawItem = &item;
}

// Moves an item from the pool, or a new one, to the front of this camera's _headTiles. It is not
// in the drawing order yet: the caller fills in the batch settings and calls linkItem.
BkDrawQuadsItem& BkCamera::takeQuadItem() {
  rt::Ref<BkDrawQuadsItem> item = _storageTilesHead;
  if (item) {
    // The pool has to step to the following item before nextTyped is overwritten below, or the
    // rest of the pool would be lost.
    _storageTilesHead = item->nextTyped;
    item->reset();
  } else {
    item = rt::make<BkDrawQuadsItem>();
    item->reserve(_reservedQuadsPerItem);
  }
  item->nextTyped = _headTiles;
  _headTiles = item;
  return *item;
}

// Makes the same exchange as takeQuadItem, but a new item gets no reserved capacity, since the
// class-wide reservation counts quads only.
BkDrawTrianglesItem& BkCamera::takeTrianglesItem() {
  rt::Ref<BkDrawTrianglesItem> item = _storageTrianglesHead;
  if (item) {
    _storageTrianglesHead = item->nextTyped;
    item->reset();
  } else {
    item = rt::make<BkDrawTrianglesItem>();
  }
  item->nextTyped = _headTriangles;
  _headTriangles = item;
  return *item;
}

// Starts a batch only when the newest one cannot be joined. The returned item goes back to the
// pool at clearDrawStack(), so the reference must not be kept beyond that.
BkDrawQuadsItem& BkCamera::startQuadBatch(const rt::Ref<BkGraphic>& graphic, bool colored, bool hasColorOffsets,
                                          std::optional<display::BlendMode> blend, bool smooth,
                                          const rt::Ref<BkGraphicsShader>& shader) {
  const int32_t blendCode = BkDrawBaseItem::blendToInt(blend);
  if (BkDrawQuadsItem* current = currentQuadBatch(*this, graphic.get(), colored, hasColorOffsets, blendCode, blend,
                                                  smooth, shader.get())) {
    return *current;
  }
  return newQuadBatch(graphic, colored, hasColorOffsets, blendCode, blend, smooth, shader);
}

// Starts a batch without testing for a join, so callers do that first. The settings are written
// before the item is linked.
BkDrawQuadsItem& BkCamera::newQuadBatch(const rt::Ref<BkGraphic>& graphic, bool colored, bool hasColorOffsets,
                                        int32_t blendCode, std::optional<display::BlendMode> blend, bool smooth,
                                        const rt::Ref<BkGraphicsShader>& shader) {
  BkDrawQuadsItem& item = takeQuadItem();
  item.graphics = graphic;
  item.colored = colored;
  item.antialiasing = smooth;
  item.hasColorOffsets = hasColorOffsets;
  item.blending = blendCode;
  item.blend = blend;
  item.shader = shader;
  linkItem(item);
  return item;
}

BkDrawTrianglesItem& BkCamera::startTrianglesBatch(const rt::Ref<BkGraphic>& graphic, bool smoothing, bool colored,
                                                   std::optional<display::BlendMode> blend) {
  const int32_t blendCode = BkDrawBaseItem::blendToInt(blend);
  // Only the last item drawn may be joined. If that is a triangles item, it is also the head of
  // _headTriangles, because getNewDrawTrianglesItem pushes and links in one go; the typed head
  // therefore serves without a cast.
  if (_currentDrawItem && _currentDrawItem->type == BkDrawItemType::TRIANGLES) {
    BkDrawTrianglesItem& current = *_headTriangles;
    if (current.graphics == graphic && current.antialiasing == smoothing && current.colored == colored &&
        current.blending == blendCode) {
      return current;
    }
  }
  return getNewDrawTrianglesItem(graphic, smoothing, colored, blend);
}

// Starts a new batch even when the current one has equal settings; startTrianglesBatch is the
// entry that tries to join.
BkDrawTrianglesItem& BkCamera::getNewDrawTrianglesItem(const rt::Ref<BkGraphic>& graphic, bool smoothing,
                                                       bool colored, std::optional<display::BlendMode> blend) {
  BkDrawTrianglesItem& item = takeTrianglesItem();
  item.graphics = graphic;
  item.antialiasing = smoothing;
  item.colored = colored;
  item.blending = BkDrawBaseItem::blendToInt(blend);
  linkItem(item);
  return item;
}

// Returns the frame's items to the pools and empties the stack. Batches started as A, B, C stand
// as C, B, A in _headTiles; pushing them one by one leaves the pool reading A, B, C.
void BkCamera::clearDrawStack() {
  // Each list is walked through nextTyped, read before the item is reset;
  // pushing onto the pool reverses the list, so the pool hands items out in
  // the order the frame started them.
  rt::Ref<BkDrawQuadsItem> tiles = std::move(_headTiles);
  while (tiles) {
    rt::Ref<BkDrawQuadsItem> following = tiles->nextTyped;
    tiles->reset();
    tiles->nextTyped = std::move(_storageTilesHead);
    _storageTilesHead = std::move(tiles);
    tiles = std::move(following);
  }
  rt::Ref<BkDrawTrianglesItem> triangles = std::move(_headTriangles);
  while (triangles) {
    rt::Ref<BkDrawTrianglesItem> following = triangles->nextTyped;
    triangles->reset();
    triangles->nextTyped = std::move(_storageTrianglesHead);
    _storageTrianglesHead = std::move(triangles);
    triangles = std::move(following);
  }
  // These two are raw pointers to items now in the pool. Left set, the next linkItem would write
  // into an item that another camera may have taken.
  _currentDrawItem = nullptr;
  _headOfDrawStack = nullptr;
  _headTiles = nullptr;
  _headTriangles = nullptr;
  // The canvas's commands still point at the vectors just emptied: they go
  // with them, whoever asked for the clear.
  if (canvas) canvas->graphics()->clear();
}

void BkCamera::reserveDrawStack(std::size_t batches, std::size_t quadsPerBatch, const BkFrame& sample) {
  _reservedBatches = std::max(_reservedBatches, batches);
  _reservedQuadsPerItem = std::max(_reservedQuadsPerItem, quadsPerBatch);
  // Items move between cameras through the pool: it holds enough for every
  // camera's reservation at once, besides the items in use until the next lock.
  std::size_t wanted = 0;
  if (BkG::cameras) {
    for (const auto& camera : BkG::cameras->list) {
      if (camera) wanted += camera->_reservedBatches;
    }
  }
  // Covers a camera that is not in the list. Listed cameras reserving 10 and 20 batches want 30
  // pooled items; an unlisted one asking for 40 raises that to 40.
  wanted = std::max(wanted, _reservedBatches);
  std::size_t pooled = 0;
  for (BkDrawQuadsItem* item = _storageTilesHead.get(); item; item = item->nextTyped.get()) {
    item->reserve(_reservedQuadsPerItem);
    ++pooled;
  }
  for (; pooled < wanted; ++pooled) {
    auto item = rt::make<BkDrawQuadsItem>();
    item->reserve(_reservedQuadsPerItem);
    item->nextTyped = std::move(_storageTilesHead);
    _storageTilesHead = std::move(item);
  }
  // Items in use return to the shared pool later, so they get the raised capacity as well,
  // whichever listed camera holds them.
  if (BkG::cameras) {
    for (const auto& camera : BkG::cameras->list) {
      if (!camera) continue;
      for (BkDrawQuadsItem* item = camera->_headTiles.get(); item; item = item->nextTyped.get()) {
        item->reserve(_reservedQuadsPerItem);
      }
    }
  }
  rehearseBatches(batches, quadsPerBatch, sample);
}

// Draws sample batches through the normal render path and clears them again. Items are taken
// directly, not through startQuadBatch, which could join these equal requests into one batch.
// Without a canvas, or a frame with its graphic, it returns before touching the stack.
void BkCamera::rehearseBatches(std::size_t batches, std::size_t quadsPerBatch, const BkFrame& sample) {
  if (!canvas || !sample.parent || !sample.frame) return;
  // The stand-in stack replaces whatever this camera last drew; the next
  // lock would have cleared that too.
  clearDrawStack();
  const display::Matrix matrix;
  for (std::size_t i = 0; i < batches; ++i) {
    BkDrawQuadsItem& item = takeQuadItem();
    item.graphics = sample.parent;
    linkItem(item);
    for (std::size_t q = 0; q < quadsPerBatch; ++q) item.addQuad(sample, matrix);
  }
  render();
  clearDrawStack();
}

void BkCamera::render() {
  // Follows next and not the typed lists, so quads and triangles come out in the order they were
  // requested.
  for (BkDrawBaseItem* item = _headOfDrawStack; item; item = item->next) item->render(*this);
}

void BkCamera::drawPixels(const BkFrame* frame, const display::BitmapData* pixels, const display::Matrix& matrix,
                          const display::ColorTransform* transform, std::optional<display::BlendMode> blend,
                          bool smoothing, const rt::Ref<BkGraphicsShader>& shader) {
  // Blit mode draws the pixels, already coloured, at once; the colour
  // transform and shader are the tile renderer's.
  if (BkG::renderBlit) return blitDrawPixels(pixels, matrix, blend, smoothing);
  // A frame without a graphic has nothing to batch by, so the request is dropped.
  if (frame && frame->parent) batchQuad(*frame, matrix, transform, blend, smoothing, shader.get());
}

void BkCamera::batchQuadElsewhere(BkDrawQuadsItem* joined, const QuadBatchKey& key, const BkFrame& frame,
                                  const display::Matrix& matrix, const display::ColorTransform* transform,
                                  std::optional<display::BlendMode> blend, bool smoothing,
                                  BkGraphicsShader* shader) {
  // joined is null when batchQuad found no batch to join; otherwise it is an item of a derived
  // class, which takes the quad through addQuad below.
  BkDrawQuadsItem& item = joined ? *joined
                                 : newQuadBatch(frame.parent, key.colored, key.hasColorOffsets, key.blendCode, blend,
                                                smoothing, rt::Ref<BkGraphicsShader>(shader));
  if (isExactly<BkDrawQuadsItem>(item)) {
    item.appendQuad(frame, matrix, transform);
  } else {
    item.addQuad(frame, matrix, transform);
  }
}

void BkCamera::copyPixels(const BkFrame* frame, const display::BitmapData* pixels, const display::Rectangle& sourceRect,
                          const display::Point& destPoint, const display::ColorTransform* transform,
                          std::optional<display::BlendMode> blend, bool smoothing,
                          const rt::Ref<BkGraphicsShader>& shader) {
  if (BkG::renderBlit) return blitCopyPixels(frame, pixels, sourceRect, destPoint, smoothing);
  if (!frame || !frame->parent) return;
  const double offsetX = frame->offset ? frame->offset->x() : 0.0;
  const double offsetY = frame->offset ? frame->offset->y() : 0.0;
  // The matrix is reused between calls, so it is reset first. A destination x of 100 with a frame
  // offset of 4 places the quad at 104.
  _helperMatrix.identity();
  _helperMatrix.translate(destPoint.x + offsetX, destPoint.y + offsetY);
  BkDrawQuadsItem& item =
      startQuadBatch(frame->parent, BkDrawQuadsItem::multipliesColor(transform), BkDrawQuadsItem::offsetsColor(transform),
                     blend, smoothing, shader);
  item.addQuad(*frame, _helperMatrix, transform);
}

void BkCamera::drawTriangles(const rt::Ref<BkGraphic>& graphic, const display::FloatVector& vertices,
                             const display::IntVector& indices, const display::FloatVector& uvtData,
                             const display::IntVector* colors, BkPoint* position,
                             std::optional<display::BlendMode> blend, bool repeat, bool smoothing) {
  if (!_bounds) return;
  _bounds->set(0, 0, width, height);
  // Blit mode draws without the colours and the blend mode.
  if (BkG::renderBlit) return blitTriangles(graphic, vertices, indices, uvtData, position, repeat, smoothing);
  const bool colored = colors && !colors->empty();
  BkDrawTrianglesItem& item = startTrianglesBatch(graphic, smoothing, colored, blend);
  item.addTriangles(vertices, indices, uvtData, colors, position, _bounds.get());
}

void BkCamera::fill(uint32_t fillColor, bool blendAlpha, double fxAlpha, display::Graphics* graphics) {
  if (BkG::renderBlit) return blitFill(fillColor, blendAlpha);
  if (fxAlpha == 0) return;
  if (!graphics) {
    if (!canvas) return;
    graphics = canvas->graphics().get();
  }
  // The colour's top byte is masked off: here the opacity comes from fxAlpha alone, and blendAlpha
  // counts only in blit mode.
  graphics->beginFill(fillColor & 0x00FFFFFFu, fxAlpha);
  // Reaches one unit past the view on each side: a view 800 wide at offset 0 is filled from -1 to
  // 801.
  graphics->drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
  graphics->endFill();
}

void BkCamera::fillBackground() {
  if (BkG::renderBlit) {
    if (_bufferUnfilled) revealBuffer();
    fill(bgColor, useBgAlphaBlending);
    // The buffer changed under the sprite that shows it.
    if (screen) screen->dirty = true;
    return;
  }
  // The top byte of bgColor becomes the opacity: 0x80 gives 128 / 255, about 0.5, and 0 makes fill
  // return without drawing.
  fill(bgColor & 0x00FFFFFFu, useBgAlphaBlending, ((bgColor >> 24) & 0xFFu) / 255.0);
}

}  // namespace brindlekit
