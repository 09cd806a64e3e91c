/*
 * Supplies the default GLSL program for textured fills and prepares a shader for use. The vertex
 * stage hands alpha, texture coordinates and the colour transform to the fragment stage through
 * varyings, and the fragment stage applies them to the texel. The declarations of both stages have
 * to agree on the names and types of those varyings, or the program will not link.
 */
#include "display/shader/GraphicsShader.h"

#include <string>

#include "runtime/Error.h"

namespace display {

const char* GraphicsShader::vertexDeclarations() {
  return R"(attribute float openfl_Alpha;
attribute vec4 openfl_ColorMultiplier;
attribute vec4 openfl_ColorOffset;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;
uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
)";
}

// The colour varyings are written only when openfl_HasColorTransform is set, and the default
// fragment stage reads them under the same flag. Offsets are scaled from 0..255 to 0..1, so 51
// becomes 0.2.
const char* GraphicsShader::vertexStatements() {
  return R"(  openfl_Alphav = openfl_Alpha;
  openfl_TextureCoordv = openfl_TextureCoord;
  if (openfl_HasColorTransform) {
    openfl_ColorMultiplierv = openfl_ColorMultiplier;
    openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
  }
  gl_Position = openfl_Matrix * openfl_Position;
)";
}

const char* GraphicsShader::fragmentDeclarations() {
  return R"(varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;
)";
}

const char* GraphicsShader::defaultVertexSource() {
  // Appended in place: GCC 12 at -O3 misreads the temporaries of a chain of
  // `+` on strings as out-of-bounds copies in some unity batches.
  static const std::string source = [] {
    std::string text(vertexDeclarations());
    text.append("void main(void) {\n").append(vertexStatements()).append("}\n");
    return text;
  }();
  return source.c_str();
}

// The transform works on straight colour, so the premultiplied texel is divided by its alpha and
// multiplied again afterwards. Red 0.25 at alpha 0.5 is 0.5 straight; an added offset of 0.2 makes
// 0.7, written as 0.35. Zero alpha is handled first to avoid dividing by it.
const char* GraphicsShader::defaultFragmentSource() {
  static const std::string source = std::string(fragmentDeclarations()) + R"(void main(void) {
  vec4 color = texture2D(bitmap, openfl_TextureCoordv);
  if (color.a == 0.0) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
  } else if (openfl_HasColorTransform) {
    color = vec4(color.rgb / color.a, color.a);
    color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
    gl_FragColor = vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
  } else {
    gl_FragColor = color * openfl_Alphav;
  }
}
)";
  return source.c_str();
}

void GraphicsShader::construct() {
  Shader::construct();
  // Each source is defaulted separately, so a subclass may set just one. Both must be in place
  // before buildParameters() reads them.
  if (glFragmentSource.empty()) glFragmentSource = defaultFragmentSource();
  if (glVertexSource.empty()) glVertexSource = defaultVertexSource();
  buildParameters();
  if (!bitmap()) throw rt::Error("GraphicsShader sources must declare the sampler2D uniform \"bitmap\"");
}

}  // namespace display
