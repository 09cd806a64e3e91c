#pragma once

#include "display/BitmapData.h"
#include <vector>

#include "display/BlendMode.h"
#include "display/Vector.h"
#include "display/shader/Shader.h"

namespace display {

// A shader and its parameter values and inputs as they were when a shader
// fill began: the caller may change the shader's values for the next fill
// before this one is rendered. The values are snapshots of the parameters'
// lists, read in place until a list changes (see VectorSnapshot). Reused
// between frames to keep their storage.
struct ShaderFillState {
  struct ParameterCopy {
    const ShaderParameter* parameter = nullptr;  // kept alive by `shader`
    bool hasValue = false;
    VectorSnapshot<double> values;

    std::size_t count() const { return values.length(); }
    // Value i as the renderers use it (a float).
    float value(std::size_t i) const { return static_cast<float>(values[i]); }
    // The smallest and largest of the values as floats (both 0 when there
    // are none, a zero bound as +0), so a renderer can tell what the values
    // allow; taken from the list when it knows them, else worked out on the
    // first request.
    float minValue() const;
    float maxValue() const;
    void take(const ShaderParameter& source);

   private:
    void findRange() const;
    mutable bool rangeKnown_ = false;
    mutable float minValue_ = 0;
    mutable float maxValue_ = 0;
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
