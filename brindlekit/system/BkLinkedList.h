#pragma once
// One node of the object lists the overlap broad phase keeps per tree node: a
// chain of pooled nodes linked through `next`. Released nodes go onto a
// class-wide stack and come back from recycle(), so a steady game builds its
// lists without allocating.
#include <cstdint>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkObject;

class BkLinkedList : public rt::Object, public IBkDestroyable {
 public:
  // Number of nodes on the cache stack, and its top.
  static int32_t _NUM_CACHED_BK_LIST;
  static rt::Ref<BkLinkedList> _cachedListsHead;

  rt::Ref<BkObject> object;
  rt::Ref<BkLinkedList> next;
  bool exists = true;

  BkLinkedList() = default;
  // Unlinks the rest of the chain one node at a time, so that a long chain
  // is not released by a recursion as deep as the chain.
  ~BkLinkedList() override;

  // A node from the cache (exists again, no successor) or a new one.
  static rt::Ref<BkLinkedList> recycle();
  // Unlinks every cached node and empties the cache.
  static void clearCache();
  static void registerClass();

  // Clears this node and every node after it and pushes each onto the cache;
  // a node already released is left alone.
  void destroy() override;
};

}  // namespace brindlekit
