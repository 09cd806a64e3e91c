/*
 * Turns a shader's two sources into a linked GL program and records where its inputs live. build()
 * drops the previous program, compiles both stages, links them and then has findLocations() lay
 * out the vertex floats, the renderer's own attributes first and the shader's attribute parameters
 * after them. An input without a location in the linked program gets no slot. All of this needs a
 * current GL context.
 */
#include "display/gl/GLProgram.h"

#include "display/gl/GLHeaders.h"
#include "display/gl/GLTexture.h"
#include "display/shader/BuiltinShaderNames.h"

namespace display {

namespace {

// Returns 0 with the driver's log in `error` on failure. The shader object is deleted before that,
// so build() has nothing to release for the failed stage.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLProgram::~GLProgram() {
  // A GL name belongs to the context that made it; under a newer generation the same number may
  // name another object, so it is left alone.
  if (program != 0 && contextGeneration == GLTexture::liveContextGeneration) glDeleteProgram(program);
}

bool GLProgram::build(const Shader& shader) {
  if (program != 0) glDeleteProgram(program);
  program = 0;
  attributes.clear();
  uniforms.clear();
  samplers.clear();
  sourceVersion = shader.sourceVersion();
  error.clear();
  const GLuint vs = compile(GL_VERTEX_SHADER, shader.glVertexSource, error);
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, shader.glFragmentSource, error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    failed = true;
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Location 0 is always an array (some drivers want that), and the position always is.
  glBindAttribLocation(program, 0, std::string(builtin::kPosition).c_str());
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program, so the
  // failed-link path needs no extra cleanup.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    program = 0;
    failed = true;
    return false;
  }
  failed = false;
  findLocations(shader);
  return true;
}

void GLProgram::findLocations(const Shader& shader) {
  stride = 0;
  // Reset first, because an attribute without a location leaves its slot untouched and a rebuild
  // would keep an index into the old list.
  positionSlot = textureCoordSlot = alphaSlot = colorMultiplierSlot = colorOffsetSlot = tintSlot = -1;
  auto builtinAttribute = [&](std::string_view name, int components, int& offset, int& slot, bool packed = false) {
    const GLint location = glGetAttribLocation(program, std::string(name).c_str());
    if (location < 0) return;  // declared but unused: the compiler dropped it
    offset = stride;
    slot = static_cast<int>(attributes.size());
    attributes.push_back({nullptr, location, components, stride, packed});
    // With all six in use the offsets are 0, 2, 4, 5, 9 and 13 and the stride is 14, as the packed
    // tint takes one float.
    stride += attributes.back().width();
  };
  builtinAttribute(builtin::kPosition, 2, positionOffset, positionSlot);
  builtinAttribute(builtin::kTextureCoord, 2, textureCoordOffset, textureCoordSlot);
  builtinAttribute(builtin::kAlpha, 1, alphaOffset, alphaSlot);
  builtinAttribute(builtin::kColorMultiplier, 4, colorMultiplierOffset, colorMultiplierSlot);
  builtinAttribute(builtin::kColorOffset, 4, colorOffsetOffset, colorOffsetSlot);
  builtinAttribute(builtin::kTint, 4, tintOffset, tintSlot, true);
  matrixLocation = glGetUniformLocation(program, std::string(builtin::kMatrix).c_str());
  hasColorTransformLocation = glGetUniformLocation(program, std::string(builtin::kHasColorTransform).c_str());
  textureSizeLocation = glGetUniformLocation(program, std::string(builtin::kTextureSize).c_str());

  for (const auto& p : shader.parameters()) {
    if (p->isAttribute()) {
      const GLint location = glGetAttribLocation(program, p->name().c_str());
      if (location < 0) continue;
      const int components = shaderParameterComponents(p->type());
      attributes.push_back({p.get(), location, components, stride});
      stride += components;
    } else {
      const GLint location = glGetUniformLocation(program, p->name().c_str());
      if (location >= 0) uniforms.push_back({p.get(), location, p->type()});
    }
  }
  int unit = 0;
  for (const auto& in : shader.inputs()) {
    const GLint location = glGetUniformLocation(program, in->name().c_str());
    // Units count up only for inputs that have a location, so they stay without gaps.
    if (location >= 0) samplers.push_back({in.get(), location, unit++});
  }
}

}  // namespace display
