#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/shader/ShaderDeclaration.h"
#include "display/shader/ShaderInput.h"
#include "display/shader/ShaderParameter.h"
#include "runtime/Object.h"

namespace display {

struct ShaderFillState;
struct VertexTint;

// Renderer-side state of a compiled program, owned by the shader it belongs to.
class ShaderProgramHandle {
 public:
  virtual ~ShaderProgramHandle() = default;
};

// A GLSL program given as vertex and fragment source. buildParameters() reads the
// sources' declarations and makes a parameter for every attribute and uniform
// (and an input for every sampler) that the renderer does not fill itself, so
// callers reach them by name.
class Shader : public rt::Object {
 public:
  Shader() = default;
  ~Shader() override;

  std::string glVertexSource;
  std::string glFragmentSource;

  // Re-reads the declarations of both sources; earlier parameters with the same
  // name and kind keep their objects (and values).
  void buildParameters();

  // Null when the sources declare no such parameter (or input).
  ShaderParameter* parameter(std::string_view name) const;
  ShaderInput* input(std::string_view name) const;
  const std::vector<rt::Ref<ShaderParameter>>& parameters() const { return parameters_; }
  const std::vector<rt::Ref<ShaderInput>>& inputs() const { return inputs_; }
  // Declarations the renderer provides values for.
  const std::vector<ShaderDeclaration>& builtinDeclarations() const { return builtins_; }

  // Whether, for the values captured in `fill`, this shader's output is exactly
  // the texel times a colour per vertex, and which captured values make that
  // colour (see VertexTint). A renderer may then draw the fill with a program of
  // that form. The base answer is no: only a shader that knows its own sources
  // can say yes.
  virtual bool vertexTint(const ShaderFillState& fill, VertexTint& tint) const { return false; }

  // Changes whenever the sources were re-read, so the renderer knows to recompile.
  uint64_t sourceVersion() const { return sourceVersion_; }
  ShaderProgramHandle* programHandle() const { return program_.get(); }
  void setProgramHandle(std::unique_ptr<ShaderProgramHandle> handle) { program_ = std::move(handle); }

 private:
  void addInput(const ShaderDeclaration& decl, std::vector<rt::Ref<ShaderInput>>& oldInputs);
  void addParameter(const ShaderDeclaration& decl, std::vector<rt::Ref<ShaderParameter>>& oldParameters);

  std::vector<rt::Ref<ShaderParameter>> parameters_;
  std::vector<rt::Ref<ShaderInput>> inputs_;
  std::vector<ShaderDeclaration> builtins_;
  uint64_t sourceVersion_ = 0;
  std::unique_ptr<ShaderProgramHandle> program_;
};

}  // namespace display
