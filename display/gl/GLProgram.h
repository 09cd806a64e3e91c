#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/shader/Shader.h"

namespace display {

// A linked GL program for a Shader, with the locations of the renderer's own
// inputs and of each of the shader's parameters, and the vertex layout with
// every attribute per vertex (position, texture coordinate, alpha, colour
// transform, packed tint, then each attribute parameter). A batch may send some
// of them once instead, as constants.
class GLProgram : public ShaderProgramHandle {
 public:
  struct AttributeSlot {
    const ShaderParameter* parameter;  // null for the renderer's own attributes
    int location;
    int components;
    int offset;  // in floats within a vertex
    bool packed = false;  // four unsigned bytes in one float's room, read as 0 … 1
    int width() const { return packed ? 1 : components; }
  };
  struct UniformSlot {
    const ShaderParameter* parameter;
    int location;
    ShaderParameterType type;
  };
  struct SamplerSlot {
    const ShaderInput* input;
    int location;
    int unit;
  };

  GLProgram(uint32_t contextGeneration) : contextGeneration(contextGeneration) {}
  ~GLProgram() override;

  // Compiles and links; false (with `error` set) when the sources do not build.
  bool build(const Shader& shader);

  unsigned int program = 0;
  uint32_t contextGeneration;
  uint64_t sourceVersion = 0;
  bool failed = false;
  std::string error;

  int positionOffset = -1, textureCoordOffset = -1, alphaOffset = -1, colorMultiplierOffset = -1,
      colorOffsetOffset = -1, tintOffset = -1;
  // Index in `attributes` of each of the renderer's own attributes (-1: not used).
  int positionSlot = -1, textureCoordSlot = -1, alphaSlot = -1, colorMultiplierSlot = -1, colorOffsetSlot = -1,
      tintSlot = -1;
  int matrixLocation = -1, hasColorTransformLocation = -1, textureSizeLocation = -1;
  int stride = 0;  // floats per vertex
  std::vector<AttributeSlot> attributes;
  std::vector<UniformSlot> uniforms;
  std::vector<SamplerSlot> samplers;

 private:
  void findLocations(const Shader& shader);
};

}  // namespace display
