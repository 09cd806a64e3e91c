#pragma once
// A pooled label and value: the pieces of an engine object's debug text. Take
// pairs with weak(); whoever formats them hands them back with put().
#include <string>

#include "brindlekit/util/BkPool.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class LabelValuePair : public rt::Object, public IBkDestroyable {
 public:
  static BkPool<LabelValuePair>& get_pool();
  static rt::Ref<LabelValuePair> weak(std::string label, rt::Dynamic value);

  LabelValuePair& create(std::string label, rt::Dynamic value);
  // Pairs keep no in-pool flag: the pool's searching put stores a pair once.
  void put();
  void destroy() override;

  std::string label;
  rt::Dynamic value;
};

}  // namespace brindlekit
