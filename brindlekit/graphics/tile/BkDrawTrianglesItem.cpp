/*
 * Collects textured triangles in flat lists and sends them to the camera's canvas with one bitmap
 * fill. Quads from addQuad and meshes from addTriangles go to the end of the same lists, with
 * their indices shifted past the vertices already held. addTriangles validates a mesh first, then
 * writes its moved vertices, measures them and takes them back if the mesh is out of view. The
 * position counters advance with the lists, since addQuad writes at them, so lists and counters
 * must change together. reset() empties the batch for reuse, whereas dispose() drops the lists,
 * after which both add methods do nothing.
 */
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "display/Sprite.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// m × 255, rounded half up and clamped to a byte.
uint32_t channelByte(double multiplier) {
  // A multiplier of 0.5 gives 127.5 + 0.5 = 128, and 1.5 gives 383, which is cut to 255. The clamp
  // has to come before the cast, because converting a negative double to an unsigned integer is
  // undefined.
  const double value = std::floor(multiplier * 255 + 0.5);
  return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

BkDrawTrianglesItem::BkDrawTrianglesItem()
    : vertices(rt::make<display::FloatVector>()),
      indices(rt::make<display::IntVector>()),
      uvtData(rt::make<display::FloatVector>()),
      colors(rt::make<display::IntVector>()),
      bounds(BkRect::get(0, 0, 0, 0)) {
  type = BkDrawItemType::TRIANGLES;
}

// Shortens the lists instead of replacing them, and sets the counters back to 0 because addQuad
// takes its write offsets from them.
void BkDrawTrianglesItem::reset() {
  BkDrawBaseItem::reset();
  if (vertices) vertices->setLength(0);
  if (indices) indices->setLength(0);
  if (uvtData) uvtData->setLength(0);
  if (colors) colors->setLength(0);
  verticesPosition = 0;
  indicesPosition = 0;
  colorsPosition = 0;
}

void BkDrawTrianglesItem::dispose() {
  BkDrawBaseItem::dispose();
  vertices = nullptr;
  indices = nullptr;
  uvtData = nullptr;
  colors = nullptr;
  bounds = nullptr;
}

// Two numbers make one vertex, so 8 coordinates count as 4. A disposed item has no list and
// reports 0.
int32_t BkDrawTrianglesItem::get_numVertices() const {
  return vertices ? static_cast<int32_t>(vertices->length() / 2) : 0;
}

int32_t BkDrawTrianglesItem::get_numTriangles() const {
  return indices ? static_cast<int32_t>(indices->length() / 3) : 0;
}

// A point beyond the left or top edge moves that edge and widens the rectangle by the same amount,
// so the opposite edge stays put. With x 10 and width 5, the point 4 gives x 4 and width 11, still
// ending at 15; the point 20 gives width 10 instead.
BkRect& BkDrawTrianglesItem::inflateBounds(BkRect& bounds, double x, double y) {
  if (x < bounds.x) {
    bounds.width += bounds.x - x;
    bounds.x = x;
  }
  if (y < bounds.y) {
    bounds.height += bounds.y - y;
    bounds.y = y;
  }
  if (x > bounds.x + bounds.width) bounds.width = x - bounds.x;
  if (y > bounds.y + bounds.height) bounds.height = y - bounds.y;
  return bounds;
}

// Only reads its arguments and throws at the first mismatch, so addTriangles can call it before
// touching any list. Empty lists pass, as 0 is a multiple of both 2 and 3.
void BkDrawTrianglesItem::checkMesh(const display::FloatVector& meshVertices, const display::IntVector& meshIndices,
                                    const display::FloatVector& meshUvt, const display::IntVector* meshColors) const {
  const std::size_t n = meshVertices.length();
  const std::size_t vertexCount = n / 2;
  if (n % 2 != 0) throw rt::Error("drawTriangles: vertices must hold x, y pairs, got " + std::to_string(n) + " numbers");
  if (meshIndices.length() % 3 != 0) {
    throw rt::Error("drawTriangles: indices must come in threes, got " + std::to_string(meshIndices.length()));
  }
  for (std::size_t i = 0; i < meshIndices.length(); ++i) {
    const int32_t index = meshIndices[i];
    if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
      throw rt::Error("drawTriangles: index " + std::to_string(index) + " names no vertex of a mesh of " +
                      std::to_string(vertexCount));
    }
  }
  // Texture coordinates come in pairs like the positions, so 4 vertices need at least 8 numbers,
  // while the colours below need only one entry per vertex.
  if (meshUvt.length() < n) {
    throw rt::Error("drawTriangles: " + std::to_string(vertexCount) + " vertices need " + std::to_string(n) +
                    " texture coordinates, got " + std::to_string(meshUvt.length()));
  }
  // Colours are demanded only from a coloured batch; otherwise a null or short list is accepted,
  // because it is not read.
  if (colored && (!meshColors || meshColors->length() < vertexCount)) {
    throw rt::Error("drawTriangles: " + std::to_string(vertexCount) + " vertices need as many colours, got " +
                    std::to_string(meshColors ? meshColors->length() : 0));
  }
}

void BkDrawTrianglesItem::addTriangles(const display::FloatVector& meshVertices, const display::IntVector& meshIndices,
                                       const display::FloatVector& meshUvt, const display::IntVector* meshColors,
                                       BkPoint* position, BkRect* cameraBounds) {
  if (!vertices || !bounds) return;  // disposed
  checkMesh(meshVertices, meshIndices, meshUvt, meshColors);

  const double px = position ? position->x() : 0.0;
  const double py = position ? position->y() : 0.0;
  double rx = 0, ry = 0, rw = BkG::width, rh = BkG::height;
  if (cameraBounds) {
    rx = cameraBounds->x;
    ry = cameraBounds->y;
    rw = cameraBounds->width;
    rh = cameraBounds->height;
  }

  const std::size_t n = meshVertices.length();
  const std::size_t vertexCount = n / 2;
  // The old lengths are the write offsets for this mesh, and verticesStart is also the length to
  // return to if the mesh is culled.
  const std::size_t verticesStart = vertices->length();
  const std::size_t indicesStart = indices->length();
  const std::size_t uvtStart = uvtData->length();
  const std::size_t colorsStart = colors->length();
  // Must be read before the vertices are appended, since it is computed from the length of that
  // list.
  const int32_t firstVertex = get_numVertices();

  for (std::size_t i = 0; i < n; i += 2) {
    const double x = px + meshVertices[i];
    const double y = py + meshVertices[i + 1];
    vertices->set(verticesStart + i, x);
    vertices->set(verticesStart + i + 1, y);
    // The first vertex restarts the rectangle as a single point, so neither the previous mesh nor
    // the origin (0, 0) can stretch it.
    if (i == 0) {
      bounds->set(x, y, 0, 0);
    } else {
      inflateBounds(*bounds, x, y);
    }
  }

  const BkRect& b = *bounds;
  // Against a view from 0 to 640, a mesh spanning -10 to 0 is culled and one spanning -10 to 1 is
  // kept. An empty mesh counts as not visible.
  const bool visible = n > 0 && b.x + b.width > rx && b.x < rx + rw && b.y + b.height > ry && b.y < ry + rh;
  if (!visible) {
    // The vertices were written only to measure them; nothing else has been appended yet, so
    // cutting this one list restores the batch.
    vertices->setLength(verticesStart);
  } else {
    for (std::size_t i = 0; i < meshUvt.length(); ++i) uvtData->set(uvtStart + i, meshUvt[i]);
    // Mesh indices count from the mesh's own first vertex. With 4 vertices already in the batch,
    // index 2 becomes 6.
    for (std::size_t i = 0; i < meshIndices.length(); ++i) indices->set(indicesStart + i, meshIndices[i] + firstVertex);
    if (colored) {
      // meshColors cannot be null here, because checkMesh has refused a coloured batch without
      // colours.
      for (std::size_t i = 0; i < vertexCount; ++i) colors->set(colorsStart + i, (*meshColors)[i]);
      colorsPosition += static_cast<int32_t>(vertexCount);
    }
    verticesPosition += static_cast<int32_t>(n);
    indicesPosition += static_cast<int32_t>(meshIndices.length());
  }

  // Weak arguments are given back only after their last use, for culled and accepted meshes alike.
  if (position && position->_weak) position->putWeak();
  if (cameraBounds && cameraBounds->_weak) cameraBounds->putWeak();
}

// Appends the frame as two triangles without testing whether it is in view. The matrix maps the
// frame's corners, which run top left, top right, bottom right, bottom left, to their final
// positions.
void BkDrawTrianglesItem::addQuad(const BkFrame& frame, const display::Matrix& matrix,
                                  const display::ColorTransform* transform) {
  if (!vertices || !frame.frame || !frame.uv) return;
  const std::size_t v = static_cast<std::size_t>(verticesPosition);
  const std::size_t i = static_cast<std::size_t>(indicesPosition);
  const std::size_t c = static_cast<std::size_t>(colorsPosition);
  const int32_t p = get_numVertices();
  const double w = frame.frame->width;
  const double h = frame.frame->height;
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (std::size_t j = 0; j < 4; ++j) {
    const display::Point screen = matrix.transformPoint(corners[j][0], corners[j][1]);
    vertices->set(v + 2 * j, screen.x);
    vertices->set(v + 2 * j + 1, screen.y);
  }
  // uv holds left, top, right and bottom as x, y, width and height.
  const BkRect& uv = *frame.uv;
  // The pairs follow the same corner order as the positions, so each corner gets its own texture
  // point.
  const double uvs[8] = {uv.x, uv.y, uv.width, uv.y, uv.width, uv.height, uv.x, uv.height};
  for (std::size_t k = 0; k < 8; ++k) uvtData->set(v + k, uvs[k]);

  // Both triangles share the diagonal from the first to the third corner. With p = 4 the indices
  // are 4, 5, 6 and 6, 7, 4.
  const int32_t quadIndices[6] = {p, p + 1, p + 2, p + 2, p + 3, p};
  for (std::size_t k = 0; k < 6; ++k) indices->set(i + k, quadIndices[k]);

  if (colored) {
    const double r = transform ? transform->redMultiplier : 1.0;
    const double g = transform ? transform->greenMultiplier : 1.0;
    const double bl = transform ? transform->blueMultiplier : 1.0;
    const double a = transform ? transform->alphaMultiplier : 1.0;
    // Packs alpha into the highest byte, then red, green and blue: multipliers of 1, 0.5, 0 and 1
    // in that order give 0xFF8000FF. Without a transform the result is opaque white.
    const uint32_t argb = channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(bl);
    for (std::size_t k = 0; k < 4; ++k) colors->set(c + k, static_cast<int32_t>(argb));
    colorsPosition += 4;
  }
  verticesPosition += 8;
  indicesPosition += 6;
}

void BkDrawTrianglesItem::render(BkCamera& camera) {
  // With nothing to draw, or nowhere to draw it, the base render is skipped as well.
  if (!BkG::renderTile || get_numTriangles() <= 0 || !graphics || !camera.canvas) return;
  display::Graphics& g = *camera.canvas->graphics();
  g.beginBitmapFill(graphics->bitmap, std::nullopt, true, camera.antialiasing || antialiasing);
  // Without culling, a mirrored quad, whose corners run the other way round, is still drawn.
  g.drawTriangles(vertices, indices, uvtData, display::TriangleCulling::None);
  g.endFill();
  BkDrawBaseItem::render(camera);
}

}  // namespace brindlekit
