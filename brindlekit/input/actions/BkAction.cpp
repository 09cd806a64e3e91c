#include "brindlekit/input/actions/BkAction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"

namespace brindlekit {

std::optional<int64_t> BkAction::currentStep() {
  if (!BkG::game) return std::nullopt;
  return BkG::game->steps;
}

BkAction& BkAction::addGenericInput(const rt::Ref<BkActionInput>& input) {
  if (input && !checkExists(input.get())) inputs.push_back(input);
  return *this;
}

bool BkAction::checkExists(const BkActionInput* input) const {
  return std::any_of(inputs.begin(), inputs.end(), [input](const auto& held) { return held.get() == input; });
}

void BkAction::remove(const rt::Ref<BkActionInput>& input, bool destroy) {
  if (!input) return;
  auto found = std::find(inputs.begin(), inputs.end(), input);
  if (found != inputs.end()) inputs.erase(found);
  if (destroy) input->destroy();
}

void BkAction::removeAll(bool destroy) {
  while (!inputs.empty()) {
    rt::Ref<BkActionInput> input = inputs.back();
    inputs.pop_back();
    if (destroy && input) input->destroy();
  }
}

bool BkAction::check() {
  const std::optional<int64_t> step = currentStep();
  // A read later in the same step answers from the step's result; its
  // values stay with it.
  if (step && _timestamp == step) {
    triggered = _checked;
    return _checked;
  }
  _timestamp = step;
  return evaluate();
}

bool BkAction::evaluate() {
  _x.reset();
  _y.reset();
  _checked = false;
  triggerTimeMs = std::numeric_limits<double>::quiet_NaN();
  // Last added first, every live input updated and asked: no early exit.
  // The length is read again each turn: a destroyed input is cut out here.
  for (size_t j = inputs.size(); j-- > 0;) {
    if (j >= inputs.size()) continue;
    rt::Ref<BkActionInput> input = inputs[j];
    if (!input || input->destroyed) {
      inputs.erase(inputs.begin() + static_cast<std::ptrdiff_t>(j));
      continue;
    }
    input->update();
    if (!input->check(*this)) continue;
    _checked = true;
    const double at = input->triggerTimeMs();
    if (!std::isnan(at) && !(at >= triggerTimeMs)) triggerTimeMs = at;
  }
  triggered = _checked;
  return _checked;
}

void BkAction::destroy() {
  for (const auto& input : inputs) {
    if (input) input->destroy();
  }
  inputs.clear();
}

std::string BkAction::toString() const { return "BkAction(" + nameOf(type) + ") name:" + name; }

}  // namespace brindlekit
