#pragma once

#include "display/shader/Shader.h"

namespace display {

// A shader for Graphics fills. Its texture input is `bitmap`; subclasses set
// their own sources before construct() runs, otherwise the default textured
// program (alpha and colour transform from the renderer's attributes) is used.
class GraphicsShader : public Shader {
 public:
  GraphicsShader() = default;

  void construct() override;

  // The `bitmap` input: the texture to sample and its filter.
  ShaderInput* bitmap() const { return input("bitmap"); }

  static const char* defaultVertexSource();
  static const char* defaultFragmentSource();
};

}  // namespace display
