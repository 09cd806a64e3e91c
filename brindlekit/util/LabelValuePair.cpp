/*
 * Recycles label and value pairs through one shared pool: weak() takes a pair out and fills it,
 * put() hands it back.
 */
#include "brindlekit/util/LabelValuePair.h"

#include <utility>

namespace brindlekit {

BkPool<LabelValuePair>& LabelValuePair::get_pool() {
  // Built on the first call, so it does not depend on the initialisation order of other statics.
  static BkPool<LabelValuePair> pool;
  return pool;
}

rt::Ref<LabelValuePair> LabelValuePair::weak(std::string label, rt::Dynamic value) {
  rt::Ref<LabelValuePair> pair = get_pool().get();
  pair->create(std::move(label), std::move(value));
  return pair;
}

LabelValuePair& LabelValuePair::create(std::string label, rt::Dynamic value) {
  this->label = std::move(label);
  this->value = std::move(value);
  return *this;
}

void LabelValuePair::put() {
  // A pair not owned through references (on the stack) cannot be pooled.
  if (refCount() > 0) get_pool().put(rt::refOf(this));
}

void LabelValuePair::destroy() {
  label.clear();
  value = nullptr;
}

}  // namespace brindlekit
