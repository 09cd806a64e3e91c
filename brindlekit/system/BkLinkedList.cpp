/*
 * Pools list nodes on a static stack linked through the same next field the lists use. destroy
 * pushes a chain onto it and recycle pops one node, so a node is in a list or in the cache, not
 * both.
 */
#include "brindlekit/system/BkLinkedList.h"

#include "brindlekit/BkObject.h"

namespace brindlekit {

int32_t BkLinkedList::_NUM_CACHED_BK_LIST = 0;
rt::Ref<BkLinkedList> BkLinkedList::_cachedListsHead;

BkLinkedList::~BkLinkedList() {
  rt::Ref<BkLinkedList> rest = std::move(next);
  // Only nodes nobody else holds are freed here; taking their successor first
  // keeps each release one level deep.
  while (rest && rest->refCount() == 1) {
    rt::Ref<BkLinkedList> after = std::move(rest->next);
    rest = std::move(after);
  }
}

rt::Ref<BkLinkedList> BkLinkedList::recycle() {
  if (!_cachedListsHead) return rt::make<BkLinkedList>();
  rt::Ref<BkLinkedList> node = std::move(_cachedListsHead);
  _cachedListsHead = std::move(node->next);
  --_NUM_CACHED_BK_LIST;
  node->exists = true;
  node->next = nullptr;
  return node;
}

void BkLinkedList::clearCache() {
  while (_cachedListsHead) {
    rt::Ref<BkLinkedList> node = std::move(_cachedListsHead);
    _cachedListsHead = std::move(node->next);
    node->object = nullptr;
  }
  _NUM_CACHED_BK_LIST = 0;
}

void BkLinkedList::destroy() {
  rt::Ref<BkLinkedList> node = rt::refOf(this);
  // A released node's next leads into the cache stack, so stopping at exists == false keeps the
  // walk from pushing cached nodes again.
  while (node && node->exists) {
    rt::Ref<BkLinkedList> rest = std::move(node->next);
    node->object = nullptr;
    node->exists = false;
    node->next = std::move(_cachedListsHead);
    _cachedListsHead = node;
    ++_NUM_CACHED_BK_LIST;
    node = std::move(rest);
  }
}

}  // namespace brindlekit
