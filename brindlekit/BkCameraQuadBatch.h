#pragma once
// BkCamera::batchQuad, inline for the two callers that append a quad per
// sprite per frame: drawPixels and the camera's own sprite draw. Through the
// out-of-line drawPixels instead, the engine's part of a sprite-scene frame
// ran 7% more instructions (callgrind, 2,000 sprites).
#include "brindlekit/BkCamera.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/util/BkExactType.h"

namespace brindlekit {

[[gnu::always_inline]] inline void BkCamera::batchQuad(const BkFrame& frame, display::Matrix matrix,
                                                       const display::ColorTransform* transform,
                                                       std::optional<display::BlendMode> blend, bool smoothing,
                                                       BkGraphicsShader* shader) {
  const QuadBatchKey key{BkDrawBaseItem::blendToInt(blend), BkDrawQuadsItem::multipliesColor(transform),
                         BkDrawQuadsItem::offsetsColor(transform)};
  BkDrawQuadsItem* current = BkDrawQuadsItem::joinedBatch(_currentDrawItem, _headTiles.get(), frame.parent.get(),
                                                          key.colored, key.hasColorOffsets, key.blendCode, blend,
                                                          smoothing, shader);
  // Most quads join the newest batch, an item of exactly the camera's own
  // class: its append is compiled in here. A new batch, or an item of a
  // game's own class, is handled out of line.
  if (current && isExactly<BkDrawQuadsItem>(*current)) [[likely]] {
    current->appendQuad(frame, matrix, transform);
    return;
  }
  batchQuadElsewhere(current, key, frame, matrix, transform, blend, smoothing, shader);
}

}  // namespace brindlekit
