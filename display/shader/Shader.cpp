#include "display/shader/Shader.h"

#include <algorithm>
#include <deque>
#include <mutex>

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

namespace {

// Every graphic gets a shader of the same default source: the source is read
// once, not once per graphic. A few sources are kept (past the cap the
// oldest goes); a custom shader's source is read like any other.
constexpr size_t kKeptSources = 16;

std::vector<ShaderDeclaration> declarationsOf(const std::string& source) {
  static std::mutex guard;
  static std::deque<std::pair<std::string, std::vector<ShaderDeclaration>>> kept;
  const std::lock_guard<std::mutex> lock(guard);
  for (const auto& [text, declarations] : kept) {
    if (text == source) return declarations;
  }
  if (kept.size() >= kKeptSources) kept.pop_front();
  kept.emplace_back(source, parseShaderDeclarations(source));
  return kept.back().second;
}

}  // namespace

void Shader::buildParameters() {
  std::vector<rt::Ref<ShaderParameter>> oldParameters = std::move(parameters_);
  std::vector<rt::Ref<ShaderInput>> oldInputs = std::move(inputs_);
  parameters_.clear();
  inputs_.clear();
  builtins_.clear();
  for (const std::string* source : {&glVertexSource, &glFragmentSource}) {
    for (const ShaderDeclaration& decl : declarationsOf(*source)) {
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
