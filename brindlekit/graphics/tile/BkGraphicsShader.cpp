/*
 * Supplies the GLSL for quad batches and tells the display layer when its effect is a plain
 * per-vertex tint. construct() fills in whichever sources are still empty, lets the base class
 * build on them and then looks up the parameters the batches feed. vertexTint() relies on what
 * construct() recorded about the sources, and its answers mirror the branches of the fragment
 * code, so the two must be changed together.
 */
#include "brindlekit/graphics/tile/BkGraphicsShader.h"

#include <string>

#include "display/ShaderFillState.h"
#include "runtime/Error.h"

namespace brindlekit {

// The display layer's default program with the quad batches' per-vertex
// alpha and colour transform added to it.
const char* BkGraphicsShader::vertexSource() {
  // The text is put together once and kept in a static, so the returned pointer stays valid. The
  // added lines follow the default statements and so have the last word on the varyings; offsets
  // are given on a 0 to 255 scale, so 51 becomes 0.2.
  static const std::string source = std::string(display::GraphicsShader::vertexDeclarations()) + R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void) {
)" + display::GraphicsShader::vertexStatements() + R"(
  openfl_Alphav = openfl_Alpha * alpha;
  if (hasColorTransform) {
    openfl_ColorOffsetv = colorOffset / 255.0;
    openfl_ColorMultiplierv = colorMultiplier;
  }
}
)";
  return source.c_str();
}

const char* BkGraphicsShader::fragmentHeader() {
  // For a texel with red 0.25 and alpha 0.5, the straight red is 0.5; a red multiplier of 0.5
  // makes it 0.25, and premultiplying again gives 0.125. Texels with zero alpha return early,
  // which keeps the division defined.
  static const std::string source = std::string(display::GraphicsShader::fragmentDeclarations()) + R"(
uniform bool hasTransform;
uniform bool hasColorTransform;

// Texels are premultiplied by alpha; the colour transform works on straight
// colour, so it is undone first and redone after.
vec4 brindlekit_texture2D(sampler2D bitmap, vec2 coord) {
  vec4 color = texture2D(bitmap, coord);
  if (!hasTransform) {
    return color;
  }
  if (color.a == 0.0) {
    return vec4(0.0, 0.0, 0.0, 0.0);
  }
  if (!hasColorTransform) {
    return color * openfl_Alphav;
  }
  color = vec4(color.rgb / color.a, color.a);
  // Each channel times its own multiplier: a diagonal matrix product.
  color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
  if (color.a > 0.0) {
    return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
  }
  return vec4(0.0, 0.0, 0.0, 0.0);
}
)";
  return source.c_str();
}

const char* BkGraphicsShader::fragmentSource() {
  static const std::string source = std::string(fragmentHeader()) + R"(
void main(void) {
  gl_FragColor = brindlekit_texture2D(bitmap, openfl_TextureCoordv);
}
)";
  return source.c_str();
}

void BkGraphicsShader::construct() {
  // Has to be decided before the blanks are filled in, as afterwards neither source is empty.
  // Replacing just one of them already makes this false.
  ownSources_ = glFragmentSource.empty() && glVertexSource.empty();
  if (glFragmentSource.empty()) glFragmentSource = fragmentSource();
  if (glVertexSource.empty()) glVertexSource = vertexSource();
  display::GraphicsShader::construct();
  // Taken after the base class has finished, as the mark against which vertexTint() detects later
  // source changes.
  ownSourceVersion_ = sourceVersion();
  // A derived shader with its own sources must still declare what the quad
  // batches feed it; finding out at the first draw would be too late.
  auto require = [this](const char* name) {
    display::ShaderParameter* found = parameter(name);
    if (!found) throw rt::Error(std::string("BkGraphicsShader sources must declare \"") + name + "\"");
    return found;
  };
  alpha_ = require("alpha");
  colorMultiplier_ = require("colorMultiplier");
  colorOffset_ = require("colorOffset");
  hasColorTransform_ = require("hasColorTransform");
  hasTransform_ = require("hasTransform");
  // Every quad batch sets both switches; their value lists are made here
  // (off), so a graphic's first draw allocates nothing.
  for (display::ShaderParameter* flag : {hasColorTransform_, hasTransform_}) {
    if (!flag->value) flag->value = rt::make<display::FloatVector>(std::size_t{1});
  }
}

// Returns false when the program's output cannot be expressed as a tint, or when a list it needs
// is missing from the fill. The caller should read tint only after true.
bool BkGraphicsShader::vertexTint(const display::ShaderFillState& fill, display::VertexTint& tint) const {
  if (!ownSources_ || sourceVersion() != ownSourceVersion_) return false;
  auto flag = [&](const display::ShaderParameter* parameter) {
    const display::ShaderFillState::ParameterCopy* copy = fill.find(parameter);
    return copy && copy->count() > 0 && copy->value(0) != 0;
  };
  tint = display::VertexTint();
  // A switch absent from the fill counts as off. With hasTransform off, the fragment code returns
  // the texel as it is, whatever the other parameters hold.
  if (!flag(hasTransform_)) {
    tint.unchanged = true;
    return true;
  }
  // The alphas need no range check, unlike the multipliers, because the fragment code applies them
  // after its clamp.
  tint.alphas = fill.find(alpha_);
  if (!tint.alphas) return false;
  if (!flag(hasColorTransform_)) return true;
  const display::ShaderFillState::ParameterCopy* offsets = fill.find(colorOffset_);
  const display::ShaderFillState::ParameterCopy* multipliers = fill.find(colorMultiplier_);
  if (!offsets || !multipliers) return false;
  // Smallest and largest both being 0 proves that no vertex has an offset.
  if (offsets->minValue() != 0 || offsets->maxValue() != 0) return false;
  // Unset multipliers read as 0 per vertex: still within range.
  if (multipliers->minValue() < 0 || multipliers->maxValue() > 1) return false;
  tint.multipliers = multipliers;
  return true;
}

}  // namespace brindlekit
