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

}  // namespace display
