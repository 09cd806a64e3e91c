#pragma once

#include "display/BitmapData.h"
#include <vector>

#include "display/BlendMode.h"
#include "display/shader/Shader.h"

namespace display {

// A shader and copies of its parameter values and inputs, taken when a shader
// fill begins: the caller may change the shader's values for the next fill
// before this one is rendered. Reused between frames to keep their storage.
struct ShaderFillState {
  struct ParameterCopy {
    const ShaderParameter* parameter = nullptr;  // kept alive by `shader`
    bool hasValue = false;
    std::vector<float> values;
    // The smallest and largest of `values` (both 0 when there are none), so
    // a renderer can tell what the values allow without reading them again.
    float minValue = 0;
    float maxValue = 0;
  };
  struct InputCopy {
    const ShaderInput* input = nullptr;
    rt::Ref<BitmapData> bitmap;
    TextureFilter filter = TextureFilter::Nearest;
    bool wrap = false;
  };

  rt::Ref<Shader> shader;
  std::vector<ParameterCopy> parameters;
  std::vector<InputCopy> inputs;

  void capture(const rt::Ref<Shader>& source);
  void release();
  const ParameterCopy* find(const ShaderParameter* parameter) const;
};

// What a fill comes to when its shader's output is the texel times a colour
// per vertex (Shader::vertexTint): the renderer then draws it with its own
// program of that form, with the colour packed into the vertex.
struct VertexTint {
  // The texel as it is: neither alpha nor colour applies.
  bool unchanged = false;
  // One alpha per vertex, applied with the display object's alpha; null reads as 1.
  const ShaderFillState::ParameterCopy* alphas = nullptr;
  // Four multipliers per vertex (red, green, blue, alpha, each within 0 … 1)
  // of the texel's colour; null leaves the colour as it is.
  const ShaderFillState::ParameterCopy* multipliers = nullptr;
};

}  // namespace display
