#pragma once
// A batch of textured quads, one per frame drawn, rendered with one shader
// fill and one drawQuads command. Per quad it keeps the frame's rectangle in
// the graphic, the drawing matrix, four alphas and, only while the batch is
// coloured or has colour offsets, four colour multipliers and offsets per
// vertex.
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "display/Vector.h"

namespace display {
class ShaderParameter;
}

namespace brindlekit {

class BkGraphicsShader;

class BkDrawQuadsItem : public BkDrawBaseItem {
 public:
  static constexpr int32_t VERTICES_PER_QUAD = 4;

  BkDrawQuadsItem();

  // Next quad item of the camera's list or of the pool.
  rt::Ref<BkDrawQuadsItem> nextTyped;
  // Null draws with the graphic's own shader.
  rt::Ref<BkGraphicsShader> shader;
  rt::Ref<display::FloatVector> rects;
  rt::Ref<display::FloatVector> transforms;
  rt::Ref<display::FloatVector> alphas;
  rt::Ref<display::FloatVector> colorMultipliers;
  rt::Ref<display::FloatVector> colorOffsets;

  // Room for this many quads (without colours) before the lists grow.
  void reserve(std::size_t quads);
  void reset() override;
  void dispose() override;
  void render(BkCamera& camera) override;
  void addQuad(const BkFrame& frame, const display::Matrix& matrix,
               const display::ColorTransform* transform = nullptr) override;
  // Sets element 0 of a boolean uniform, creating its value list when missing.
  static void setParameterValue(display::ShaderParameter& parameter, bool value);
  int32_t numQuads() const { return rects ? static_cast<int32_t>(rects->length() / 4) : 0; }

 protected:
  void clearNextTyped() override { nextTyped = nullptr; }

 private:
  void appendColors(const display::ColorTransform& color);
};

}  // namespace brindlekit
