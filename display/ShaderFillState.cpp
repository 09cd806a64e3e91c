#include "display/ShaderFillState.h"

#include <cstring>

#include "display/BitmapData.h"

namespace display {

namespace {

// The smallest and largest of n > 0 values, four lanes at a time in two
// pairs of running minima and maxima, so the steps do not wait on each other.
// A lane takes a value only when it compares below (above) what the lane
// holds, as a single running pair would: a NaN is skipped unless it is the
// first value, which then stays.
void rangeOf(const float* values, std::size_t n, float& low, float& high) {
  using Lanes = float __attribute__((vector_size(16)));
  constexpr std::size_t kWidth = 4;
  Lanes lows[2], highs[2];
  for (int j = 0; j < 2; ++j) {
    lows[j] = Lanes{} + values[0];
    highs[j] = lows[j];
  }
  std::size_t k = 0;
  for (; k + 2 * kWidth <= n; k += 2 * kWidth) {
    for (int j = 0; j < 2; ++j) {
      Lanes v;
      std::memcpy(&v, values + k + j * kWidth, sizeof v);
      lows[j] = v < lows[j] ? v : lows[j];
      highs[j] = v > highs[j] ? v : highs[j];
    }
  }
  low = high = values[0];
  for (; k < n; ++k) {
    low = values[k] < low ? values[k] : low;
    high = values[k] > high ? values[k] : high;
  }
  for (int j = 0; j < 2; ++j) {
    for (std::size_t lane = 0; lane < kWidth; ++lane) {
      low = lows[j][lane] < low ? lows[j][lane] : low;
      high = highs[j][lane] > high ? highs[j][lane] : high;
    }
  }
}

}  // namespace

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
    rangeOf(copy.values.data(), n, copy.minValue, copy.maxValue);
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
