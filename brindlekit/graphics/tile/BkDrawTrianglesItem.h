#pragma once
// A batch of textured triangles rendered with one bitmap fill and one
// drawTriangles command. Meshes are culled whole against the camera bounds
// before anything but their positions is copied.
#include <cstdint>

#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "display/Vector.h"

namespace brindlekit {

class BkPoint;
class BkRect;

class BkDrawTrianglesItem : public BkDrawBaseItem {
 public:
  BkDrawTrianglesItem();

  rt::Ref<BkDrawTrianglesItem> nextTyped;
  rt::Ref<display::FloatVector> vertices;
  rt::Ref<display::IntVector> indices;
  rt::Ref<display::FloatVector> uvtData;
  // One ARGB colour per vertex, only while `colored`.
  rt::Ref<display::IntVector> colors;
  int32_t verticesPosition = 0;
  int32_t indicesPosition = 0;
  int32_t colorsPosition = 0;
  // Bounds of the vertices of the last addTriangles call.
  rt::Ref<BkRect> bounds;

  void reset() override;
  void dispose() override;
  void render(BkCamera& camera) override;
  void addQuad(const BkFrame& frame, const display::Matrix& matrix,
               const display::ColorTransform* transform = nullptr) override;
  int32_t get_numVertices() const override;
  int32_t get_numTriangles() const override;

  // Appends a mesh moved by `position` unless it lies wholly outside
  // `cameraBounds` (strictly: touching an edge is outside). Position defaults
  // to (0, 0), the bounds to the game's size. A mesh whose lists do not fit
  // together (an odd number of coordinates, indices not in threes or naming a
  // vertex the mesh does not have, fewer texture coordinates or, when
  // coloured, fewer colours than vertices) is refused with an rt::Error and
  // leaves the item unchanged: the renderer would otherwise read past them.
  void addTriangles(const display::FloatVector& vertices, const display::IntVector& indices,
                    const display::FloatVector& uvtData, const display::IntVector* colors = nullptr,
                    BkPoint* position = nullptr, BkRect* cameraBounds = nullptr);

  // Grows bounds to contain (x, y).
  static BkRect& inflateBounds(BkRect& bounds, double x, double y);

 protected:
  void clearNextTyped() override { nextTyped = nullptr; }

 private:
  void checkMesh(const display::FloatVector& vertices, const display::IntVector& indices,
                 const display::FloatVector& uvtData, const display::IntVector* colors) const;
};

}  // namespace brindlekit
