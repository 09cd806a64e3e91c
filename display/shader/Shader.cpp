#include "display/shader/Shader.h"

#include <algorithm>

#include "display/shader/BuiltinShaderNames.h"

namespace display {

namespace {

template <class T>
rt::Ref<T> takeByName(std::vector<rt::Ref<T>>& list, std::string_view name) {
  for (auto& item : list) {
    if (item && item->name() == name) {
      rt::Ref<T> found = item;
      item = nullptr;
      return found;
    }
  }
  return nullptr;
}

}  // namespace

Shader::~Shader() = default;

void Shader::buildParameters() {
  std::vector<rt::Ref<ShaderParameter>> oldParameters = std::move(parameters_);
  std::vector<rt::Ref<ShaderInput>> oldInputs = std::move(inputs_);
  parameters_.clear();
  inputs_.clear();
  builtins_.clear();
  for (const std::string* source : {&glVertexSource, &glFragmentSource}) {
    for (const ShaderDeclaration& decl : parseShaderDeclarations(*source)) {
      addDeclaration(decl, oldParameters, oldInputs);
    }
  }
  ++sourceVersion_;
}

void Shader::addDeclaration(const ShaderDeclaration& decl, std::vector<rt::Ref<ShaderParameter>>& oldParameters,
                            std::vector<rt::Ref<ShaderInput>>& oldInputs) {
  // A uniform used by both programs is declared twice but is one parameter.
  if (parameter(decl.name) || input(decl.name)) return;
  if (builtin::isBuiltinName(decl.name)) {
    if (std::none_of(builtins_.begin(), builtins_.end(), [&](const auto& b) { return b.name == decl.name; })) {
      builtins_.push_back(decl);
    }
    return;
  }
  if (decl.type == ShaderParameterType::Sampler2D) {
    rt::Ref<ShaderInput> in = takeByName(oldInputs, decl.name);
    if (!in) in = rt::make<ShaderInput>(decl.name, static_cast<int>(inputs_.size()));
    inputs_.push_back(in);
    return;
  }
  rt::Ref<ShaderParameter> p = takeByName(oldParameters, decl.name);
  if (!p || p->type() != decl.type || p->isAttribute() != decl.isAttribute) {
    p = rt::make<ShaderParameter>(decl.name, decl.type, decl.isAttribute, static_cast<int>(parameters_.size()));
  }
  parameters_.push_back(p);
}

ShaderParameter* Shader::parameter(std::string_view name) const {
  for (const auto& p : parameters_) {
    if (p->name() == name) return p.get();
  }
  return nullptr;
}

ShaderInput* Shader::input(std::string_view name) const {
  for (const auto& in : inputs_) {
    if (in->name() == name) return in.get();
  }
  return nullptr;
}

}  // namespace display
