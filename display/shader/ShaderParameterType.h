#pragma once

#include <cstdint>
#include <string_view>

namespace display {

// The GLSL type of a shader parameter.
enum class ShaderParameterType : uint8_t {
  Bool, Bool2, Bool3, Bool4,
  Int, Int2, Int3, Int4,
  Float, Float2, Float3, Float4,
  Matrix2x2, Matrix3x3, Matrix4x4,
  Sampler2D,
  Unknown,
};

// Maps a GLSL type name ("vec4", "bool", …) to its parameter type.
ShaderParameterType shaderParameterTypeFromGlsl(std::string_view glslType);
// Number of numbers one value of the type holds (4 for vec4, 16 for mat4).
int shaderParameterComponents(ShaderParameterType type);

}  // namespace display
