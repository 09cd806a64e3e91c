#pragma once
// The program quad batches draw with: the display layer's textured fill plus
// a per-vertex alpha and a per-vertex colour transform (multipliers and
// offsets), so sprites of different tints and opacities share one draw call.
// Every graphic owns one; a sprite may bring its own, which must derive from
// this one. A subclass that sets its sources before construct() keeps them.
#include "display/shader/GraphicsShader.h"
#include "display/shader/ShaderParameter.h"

namespace brindlekit {

class BkGraphicsShader : public display::GraphicsShader {
 public:
  BkGraphicsShader() = default;
  void construct() override;

  static const char* vertexSource();
  static const char* fragmentSource();
  // The fragment declarations and brindlekit_texture2D without main(): a
  // derived shader appends its own main part to it.
  static const char* fragmentHeader();

  // Per-vertex attributes: 1, 4 and 4 numbers per vertex.
  display::ShaderParameter* alpha() const { return alpha_; }
  display::ShaderParameter* colorMultiplier() const { return colorMultiplier_; }
  display::ShaderParameter* colorOffset() const { return colorOffset_; }
  // Boolean uniforms (element 0 of the value).
  display::ShaderParameter* hasColorTransform() const { return hasColorTransform_; }
  display::ShaderParameter* hasTransform() const { return hasTransform_; }

  // With the sources of this class, the output is the texel times (multiplier
  // × alpha, alpha) per vertex whenever no colour offset is set and every
  // multiplier lies within 0 … 1: the clamp of the colour transform cannot
  // bite, and un-premultiplying and premultiplying again cancel out. Derived
  // shaders with sources of their own never take that form.
  bool vertexTint(const display::ShaderFillState& fill, display::VertexTint& tint) const override;

 private:
  // The sources are this class's own, unchanged since construction.
  bool ownSources_ = false;
  uint64_t ownSourceVersion_ = 0;
  display::ShaderParameter* alpha_ = nullptr;
  display::ShaderParameter* colorMultiplier_ = nullptr;
  display::ShaderParameter* colorOffset_ = nullptr;
  display::ShaderParameter* hasColorTransform_ = nullptr;
  display::ShaderParameter* hasTransform_ = nullptr;
};

}  // namespace brindlekit
