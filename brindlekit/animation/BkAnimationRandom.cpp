#include "brindlekit/animation/BkAnimationRandom.h"

#include <random>

namespace brindlekit {

namespace {

BkAnimationRandom::Source& installedSource() {
  static BkAnimationRandom::Source source;
  return source;
}

int32_t builtIn(int32_t min, int32_t max) {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(min, max)(engine);
}

}  // namespace

int32_t BkAnimationRandom::between(int32_t min, int32_t max) {
  if (max < min) return min;
  const Source& source = installedSource();
  return source ? source(min, max) : builtIn(min, max);
}

void BkAnimationRandom::setSource(Source source) { installedSource() = std::move(source); }

}  // namespace brindlekit
