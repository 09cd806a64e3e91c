#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/shader/ShaderParameterType.h"

namespace display {

// One `attribute` or `uniform` declaration found in GLSL source.
struct ShaderDeclaration {
  std::string name;
  ShaderParameterType type = ShaderParameterType::Unknown;
  bool isAttribute = false;
  int arraySize = 0;  // 0 when not an array

  bool operator==(const ShaderDeclaration&) const = default;
};

// Finds the attribute and uniform declarations of GLSL 1.20-style source, in the
// order written, skipping comments. `uniform float a, b[2];` gives two entries.
std::vector<ShaderDeclaration> parseShaderDeclarations(std::string_view source);

}  // namespace display
