/*
 * Makes a group iterator callable by name from scripts, turning a script function into the native
 * filter that the walk expects.
 */
#include "brindlekit/group/BkGroupIteratorObject.h"

#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

namespace brindlekit {

namespace {

// A filter function value as the iterator's filter; anything else filters nothing.
BkTypedGroupIterator<BkBasic>::Filter filterFrom(rt::Dynamic filter) {
  if (!filter.isFunction()) return nullptr;
  return [filter = std::move(filter)](BkBasic* member) {
    // The member is handed over as a counted reference. Only a boolean true lets it through: a
    // number or null returned by the function rejects it.
    const rt::Dynamic verdict = filter.asFunction()->call({rt::Dynamic(rt::refOf(member))});
    return verdict.isBool() && verdict.asBool();
  };
}

}  // namespace

BkGroupIteratorObject::BkGroupIteratorObject(std::shared_ptr<BkTypedGroupBase::Slots> members, rt::Dynamic filter)
    : walk_(std::move(members), filterFrom(std::move(filter))) {}

void BkGroupIteratorObject::registerClass() {
  // Repeated calls are harmless, because a class already registered is left alone.
  if (rt::ClassRegistry::instance().classOf<BkGroupIteratorObject>()) return;
  using I = BkGroupIteratorObject;
  rt::ClassBuilder<I>("brindlekit.group.BkTypedGroupIterator")
      .method("hasNext", [](I& i, rt::Args) { return rt::Dynamic(i.hasNext()); })
      .method("next", [](I& i, rt::Args) { return rt::Dynamic(i.next()); });
}

}  // namespace brindlekit
