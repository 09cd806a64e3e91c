#pragma once
// A group iterator as scripts get it from `iterator` by name: the walk of
// BkTypedGroupIterator over the slots as they were when it was made, with a
// filter given as a function value.
#include <memory>

#include "brindlekit/BkTypedGroup.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkGroupIteratorObject : public rt::Object {
 public:
  BkGroupIteratorObject(std::shared_ptr<BkTypedGroupBase::Slots> members, rt::Dynamic filter);

  bool hasNext() { return walk_.hasNext(); }
  rt::Ref<BkBasic> next() { return walk_.next(); }

  static void registerClass();

 private:
  BkTypedGroupIterator<BkBasic> walk_;
};

}  // namespace brindlekit
