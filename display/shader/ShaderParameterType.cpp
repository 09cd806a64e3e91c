/*
 * Translates GLSL type names into ShaderParameterType values and tells how many numbers one value
 * of a type takes. The lookup scans a constant table and the count is a plain switch, so neither
 * keeps state. A name that is not in the table is not an error: it becomes Unknown, whose count is
 * 0.
 */
#include "display/shader/ShaderParameterType.h"

#include <array>
#include <utility>

namespace display {

namespace {

constexpr std::array<std::pair<std::string_view, ShaderParameterType>, 16> kGlslTypes{{
    {"bool", ShaderParameterType::Bool},       {"bvec2", ShaderParameterType::Bool2},
    {"bvec3", ShaderParameterType::Bool3},     {"bvec4", ShaderParameterType::Bool4},
    {"int", ShaderParameterType::Int},         {"ivec2", ShaderParameterType::Int2},
    {"ivec3", ShaderParameterType::Int3},      {"ivec4", ShaderParameterType::Int4},
    {"float", ShaderParameterType::Float},     {"vec2", ShaderParameterType::Float2},
    {"vec3", ShaderParameterType::Float3},     {"vec4", ShaderParameterType::Float4},
    {"mat2", ShaderParameterType::Matrix2x2},  {"mat3", ShaderParameterType::Matrix3x3},
    {"mat4", ShaderParameterType::Matrix4x4},  {"sampler2D", ShaderParameterType::Sampler2D},
}};

}  // namespace

ShaderParameterType shaderParameterTypeFromGlsl(std::string_view glslType) {
  // The whole name must match, case included: "vec2" gives Float2, while "Vec2" gives Unknown.
  for (const auto& [name, type] : kGlslTypes) {
    if (name == glslType) return type;
  }
  return ShaderParameterType::Unknown;
}

int shaderParameterComponents(ShaderParameterType type) {
  switch (type) {
    case ShaderParameterType::Bool: case ShaderParameterType::Int: case ShaderParameterType::Float: return 1;
    case ShaderParameterType::Bool2: case ShaderParameterType::Int2: case ShaderParameterType::Float2: return 2;
    case ShaderParameterType::Bool3: case ShaderParameterType::Int3: case ShaderParameterType::Float3: return 3;
    case ShaderParameterType::Bool4: case ShaderParameterType::Int4: case ShaderParameterType::Float4:
    // A matrix counts its cells, so mat2 gives 2 × 2 = 4, the same as vec4: the count alone does
    // not identify the type.
    case ShaderParameterType::Matrix2x2: return 4;
    case ShaderParameterType::Matrix3x3: return 9;
    case ShaderParameterType::Matrix4x4: return 16;
    // Neither carries numeric components.
    case ShaderParameterType::Sampler2D: case ShaderParameterType::Unknown: return 0;
  }
  return 0;
}

}  // namespace display
