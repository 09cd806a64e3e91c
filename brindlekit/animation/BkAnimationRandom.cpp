#include "brindlekit/animation/BkAnimationRandom.h"

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkRandom.h"

namespace brindlekit {

namespace {

BkAnimationRandom::Source& installedSource() {
  static BkAnimationRandom::Source source;
  return source;
}

// The registry's generator, so a seed reproduces a run; without a registry
// (tools), a generator of its own.
int32_t builtIn(int32_t min, int32_t max) {
  if (BkG::random) return BkG::random->int_(min, max);
  static const rt::Ref<BkRandom> fallback = rt::make<BkRandom>();
  return fallback->int_(min, max);
}

}  // namespace

int32_t BkAnimationRandom::between(int32_t min, int32_t max) {
  if (max < min) return min;
  const Source& source = installedSource();
  return source ? source(min, max) : builtIn(min, max);
}

void BkAnimationRandom::setSource(Source source) { installedSource() = std::move(source); }

}  // namespace brindlekit
