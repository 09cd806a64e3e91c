#include "display/ShaderFillState.h"

#include <cstring>

#include "display/BitmapData.h"
#include "display/shader/ShaderParameter.h"

namespace display {

namespace {

// The smallest and largest of n > 0 values taken as floats, four lanes at a
// time in two pairs of running minima and maxima, so the steps do not wait on
// each other. A lane takes a value only when it compares below (above) what
// the lane holds, as a single running pair would: a NaN is skipped unless it
// is the first value, which then stays.
void rangeOf(const double* values, std::size_t n, float& low, float& high) {
  using Lanes = float __attribute__((vector_size(16)));
  using WideLanes = double __attribute__((vector_size(32)));
  constexpr std::size_t kWidth = 4;
  const float first = static_cast<float>(values[0]);
  Lanes lows[2], highs[2];
  for (int j = 0; j < 2; ++j) {
    lows[j] = Lanes{} + first;
    highs[j] = lows[j];
  }
  std::size_t k = 0;
  for (; k + 2 * kWidth <= n; k += 2 * kWidth) {
    for (int j = 0; j < 2; ++j) {
      WideLanes wide;
      std::memcpy(&wide, values + k + j * kWidth, sizeof wide);
      const Lanes v = __builtin_convertvector(wide, Lanes);
      lows[j] = v < lows[j] ? v : lows[j];
      highs[j] = v > highs[j] ? v : highs[j];
    }
  }
  low = high = first;
  for (; k < n; ++k) {
    const float v = static_cast<float>(values[k]);
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  for (int j = 0; j < 2; ++j) {
    for (std::size_t lane = 0; lane < kWidth; ++lane) {
      low = lows[j][lane] < low ? lows[j][lane] : low;
      high = highs[j][lane] > high ? highs[j][lane] : high;
    }
  }
  // Which zero wins a tie depends on the lanes: a zero bound is given as +0
  // (as a list that knows its range gives it).
  low += 0.0f;
  high += 0.0f;
}

}  // namespace

void ShaderFillState::ParameterCopy::take(const ShaderParameter& source) {
  parameter = &source;
  hasValue = static_cast<bool>(source.value);
  rangeKnown_ = false;
  if (hasValue) {
    values.take(*source.value);
    // A list that knows its range spares reading it all again.
    rangeKnown_ = source.value->knownRange(minValue_, maxValue_);
  } else {
    values.release();
  }
}

void ShaderFillState::ParameterCopy::findRange() const {
  rangeKnown_ = true;
  minValue_ = maxValue_ = 0;
  if (!values.empty()) rangeOf(values.data(), values.length(), minValue_, maxValue_);
}

float ShaderFillState::ParameterCopy::minValue() const {
  if (!rangeKnown_) findRange();
  return minValue_;
}

float ShaderFillState::ParameterCopy::maxValue() const {
  if (!rangeKnown_) findRange();
  return maxValue_;
}

void ShaderFillState::capture(const rt::Ref<Shader>& source) {
  shader = source;
  const auto& params = source->parameters();
  parameters.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) parameters[i].take(*params[i]);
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
  for (ParameterCopy& p : parameters) {
    p.parameter = nullptr;
    p.values.release();
  }
  for (InputCopy& in : inputs) { in.input = nullptr; in.bitmap = nullptr; }
}

const ShaderFillState::ParameterCopy* ShaderFillState::find(const ShaderParameter* parameter) const {
  for (const ParameterCopy& p : parameters) {
    if (p.parameter == parameter) return &p;
  }
  return nullptr;
}

}  // namespace display
