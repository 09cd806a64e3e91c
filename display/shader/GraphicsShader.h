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

  // The pieces the default sources are made of, for a derived program that
  // adds inputs of its own: the vertex stage's declarations and the
  // statements of its main (without the braces), and the fragment stage's
  // declarations (the sampler `bitmap` among them).
  static const char* vertexDeclarations();
  static const char* vertexStatements();
  static const char* fragmentDeclarations();
};

}  // namespace display
