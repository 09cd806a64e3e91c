/*
 * Turns the declarations in a shader's two sources into the inputs and parameters callers set by
 * name, and the list of builtins the renderer fills. Parsing yields a plan that shaders with equal
 * sources share through a locked cache; each shader then makes its own objects from the plan,
 * reusing fitting ones from its previous build. Editing a source has no effect on these lists
 * until buildParameters() runs again.
 */
#include "display/shader/Shader.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "display/shader/BuiltinShaderNames.h"

namespace display {

namespace {

// Empties the slot it takes from, so an old object is handed out once; the null test skips slots
// already emptied.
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

// What a pair of sources declares, once each name: the builtins, the
// sampler inputs and the parameters, in the order first declared.
struct DeclarationPlan {
  enum class Kind : uint8_t { Builtin, Input, Parameter };
  std::vector<std::pair<Kind, ShaderDeclaration>> steps;
};

DeclarationPlan planOf(const std::string& vertexSource, const std::string& fragmentSource) {
  DeclarationPlan plan;
  auto declared = [&plan](const std::string& name) {
    return std::any_of(plan.steps.begin(), plan.steps.end(), [&](const auto& step) { return step.second.name == name; });
  };
  // The vertex source is read first, so when both declare a name, its type and array size come
  // from the vertex declaration.
  for (const std::string* source : {&vertexSource, &fragmentSource}) {
    for (ShaderDeclaration& decl : parseShaderDeclarations(*source)) {
      // A uniform used by both programs is declared twice but is one parameter.
      if (declared(decl.name)) continue;
      // The prefix is tested before the type, so a sampler named with the builtin prefix counts as
      // a builtin and does not become an input.
      const DeclarationPlan::Kind kind = builtin::isBuiltinName(decl.name)           ? DeclarationPlan::Kind::Builtin
                                         : decl.type == ShaderParameterType::Sampler2D ? DeclarationPlan::Kind::Input
                                                                                       : DeclarationPlan::Kind::Parameter;
      plan.steps.emplace_back(kind, std::move(decl));
    }
  }
  return plan;
}

// Every graphic gets a shader of the same default sources: they are read
// once, not once per graphic. A few pairs are kept (past the cap the oldest
// goes); a custom shader's sources are read like any other.
constexpr size_t kKeptSources = 16;

// The lock is held while parsing too, so two threads asking for the same new pair parse it once.
// The shared pointer keeps a plan valid for its user after the cache has dropped the entry.
std::shared_ptr<const DeclarationPlan> declarationsOf(const std::string& vertexSource,
                                                      const std::string& fragmentSource) {
  struct Kept {
    std::string vertex, fragment;
    std::shared_ptr<const DeclarationPlan> plan;
  };
  static std::mutex guard;
  static std::deque<Kept> kept;
  const std::lock_guard<std::mutex> lock(guard);
  for (const Kept& entry : kept) {
    if (entry.vertex == vertexSource && entry.fragment == fragmentSource) return entry.plan;
  }
  // Age counts from insertion and a hit does not renew it: the seventeenth distinct pair pushes
  // out the first, however often that was used.
  if (kept.size() >= kKeptSources) kept.pop_front();
  kept.push_back(Kept{vertexSource, fragmentSource,
                      std::make_shared<const DeclarationPlan>(planOf(vertexSource, fragmentSource))});
  return kept.back().plan;
}

}  // namespace

void Shader::buildParameters() {
  // The old objects are set aside for reuse by name. Those not taken over lose this shader's
  // reference on return, so a raw pointer got earlier from parameter() or input() may no longer be
  // valid.
  std::vector<rt::Ref<ShaderParameter>> oldParameters = std::move(parameters_);
  std::vector<rt::Ref<ShaderInput>> oldInputs = std::move(inputs_);
  parameters_.clear();
  inputs_.clear();
  builtins_.clear();
  const std::shared_ptr<const DeclarationPlan> plan = declarationsOf(glVertexSource, glFragmentSource);
  for (const auto& [kind, decl] : plan->steps) {
    switch (kind) {
      case DeclarationPlan::Kind::Builtin:
        builtins_.push_back(decl);
        break;
      case DeclarationPlan::Kind::Input:
        addInput(decl, oldInputs);
        break;
      case DeclarationPlan::Kind::Parameter:
        addParameter(decl, oldParameters);
        break;
    }
  }
  ++sourceVersion_;
}

void Shader::addInput(const ShaderDeclaration& decl, std::vector<rt::Ref<ShaderInput>>& oldInputs) {
  // The name alone decides, so the bitmap, filter and wrap set on an earlier input survive the
  // rebuild.
  rt::Ref<ShaderInput> in = takeByName(oldInputs, decl.name);
  if (!in) in = rt::make<ShaderInput>(decl.name, static_cast<int>(inputs_.size()));
  inputs_.push_back(in);
}

void Shader::addParameter(const ShaderDeclaration& decl, std::vector<rt::Ref<ShaderParameter>>& oldParameters) {
  rt::Ref<ShaderParameter> p = takeByName(oldParameters, decl.name);
  // A uniform that changed from float to vec2 gets a new object, as the values held by the old one
  // were meant for another type.
  if (!p || p->type() != decl.type || p->isAttribute() != decl.isAttribute) {
    p = rt::make<ShaderParameter>(decl.name, decl.type, decl.isAttribute, static_cast<int>(parameters_.size()));
  }
  parameters_.push_back(p);
}

// The pointer is borrowed; a caller that keeps it across a rebuild needs a counted reference.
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
