#include "display/ShaderFillState.h"

#include "display/BitmapData.h"

namespace display {

void ShaderFillState::capture(const rt::Ref<Shader>& source) {
  shader = source;
  const auto& params = source->parameters();
  parameters.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    ParameterCopy& copy = parameters[i];
    copy.parameter = params[i].get();
    copy.hasValue = static_cast<bool>(params[i]->value);
    copy.values.clear();
    copy.minValue = copy.maxValue = 0;
    if (!copy.hasValue) continue;
    const FloatVector& v = *params[i]->value;
    const std::size_t n = v.length();
    if (n == 0) continue;
    // Converted straight into the kept storage (no zero-filling first).
    copy.values.assign(v.data(), v.data() + n);
    const float* to = copy.values.data();
    float low = to[0], high = low;
    for (std::size_t k = 0; k < n; ++k) {
      low = to[k] < low ? to[k] : low;
      high = to[k] > high ? to[k] : high;
    }
    copy.minValue = low;
    copy.maxValue = high;
  }
  const auto& ins = source->inputs();
  inputs.resize(ins.size());
  for (std::size_t i = 0; i < ins.size(); ++i) {
    inputs[i].input = ins[i].get();
    inputs[i].bitmap = ins[i]->input;
    inputs[i].filter = ins[i]->filter;
    inputs[i].wrap = ins[i]->wrap;
  }
}

void ShaderFillState::release() {
  shader = nullptr;
  for (ParameterCopy& p : parameters) p.parameter = nullptr;
  for (InputCopy& in : inputs) { in.input = nullptr; in.bitmap = nullptr; }
}

const ShaderFillState::ParameterCopy* ShaderFillState::find(const ShaderParameter* parameter) const {
  for (const ParameterCopy& p : parameters) {
    if (p.parameter == parameter) return &p;
  }
  return nullptr;
}

}  // namespace display
