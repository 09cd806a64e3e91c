#include "brindlekit/util/BkBaseSignal.h"

#include <string>

#include "runtime/Error.h"

namespace brindlekit {

namespace {

// Ends the dispatch even when a listener throws, so that the signal does not
// stay "dispatching" for ever with its removals never carried out.
class DispatchScope {
 public:
  DispatchScope(int& depth, void (*onOutermostEnd)(void*), void* context)
      : depth_(depth), onOutermostEnd_(onOutermostEnd), context_(context) {
    ++depth_;
  }
  ~DispatchScope() {
    if (--depth_ == 0) onOutermostEnd_(context_);
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  int& depth_;
  void (*onOutermostEnd_)(void*);
  void* context_;
};

}  // namespace

BkBaseSignal::BkBaseSignal(size_t arity) : arity_(arity) {}

void BkBaseSignal::add(const rt::Ref<rt::Function>& listener) {
  if (listener) registerListener(listener, false);
}

void BkBaseSignal::addOnce(const rt::Ref<rt::Function>& listener) {
  if (listener) registerListener(listener, true);
}

rt::Ref<BkSignalHandler> BkBaseSignal::registerListener(const rt::Ref<rt::Function>& listener,
                                                        bool dispatchOnce) {
  if (!handlers_) return nullptr;
  rt::Ref<BkSignalHandler> existing = getHandler(listener);
  if (existing) {
    if (existing->dispatchOnce == dispatchOnce) return existing;
    throw rt::Error(
        "You cannot addOnce() then add() the same listener without removing the relationship "
        "first.");
  }
  auto handler = rt::make<BkSignalHandler>(listener, dispatchOnce);
  handlers_->push_back(handler);
  return handler;
}

rt::Ref<BkSignalHandler> BkBaseSignal::getHandler(const rt::Ref<rt::Function>& listener) const {
  if (!handlers_) return nullptr;
  for (const rt::Ref<BkSignalHandler>& handler : *handlers_) {
    if (rt::Function::equals(handler->listener.get(), listener.get())) return handler;
  }
  return nullptr;
}

bool BkBaseSignal::has(const rt::Ref<rt::Function>& listener) const {
  return listener && getHandler(listener);
}

void BkBaseSignal::remove(const rt::Ref<rt::Function>& listener) {
  if (!listener || !handlers_) return;
  for (size_t i = 0; i < handlers_->size(); ++i) {
    rt::Ref<BkSignalHandler> handler = (*handlers_)[i];
    if (!rt::Function::equals(handler->listener.get(), listener.get())) continue;
    if (dispatchDepth_ > 0) {
      pendingRemove_->push_back(handler);
    } else {
      handlers_->erase(handlers_->begin() + static_cast<std::ptrdiff_t>(i));
      handler->destroy();
    }
    return;
  }
}

void BkBaseSignal::removeAll() {
  if (!handlers_) return;
  // A handler's destroy runs no code of ours, but keep the list alive anyway
  // while it is walked.
  std::shared_ptr<HandlerList> list = handlers_;
  for (const rt::Ref<BkSignalHandler>& handler : *list) handler->destroy();
  list->clear();
}

void BkBaseSignal::destroy() {
  removeAll();
  handlers_ = nullptr;
  pendingRemove_ = nullptr;
}

void BkBaseSignal::dispatchValues(rt::Args values) {
  if (values.size() != arity_) {
    throw rt::Error("Signal of " + std::to_string(arity_) + " values dispatched with " +
                    std::to_string(values.size()));
  }
  if (!handlers_) return;
  // A listener may drop the last reference to this signal; keep it alive until
  // the dispatch is over. A signal not owned through references (a plain
  // member) has no count to hold.
  rt::Ref<BkBaseSignal> self = refCount() > 0 ? rt::refOf(this) : nullptr;
  DispatchScope scope(
      dispatchDepth_, [](void* signal) { static_cast<BkBaseSignal*>(signal)->finishDispatch(); },
      this);
  callListeners(values);
}

void BkBaseSignal::callListeners(rt::Args values) {
  // The list object is kept so that a destroy during the dispatch (which drops
  // the signal's own reference) does not pull it away; its length is read
  // again on every step, so listeners added meanwhile are called too.
  std::shared_ptr<HandlerList> list = handlers_;
  for (size_t i = 0; i < list->size(); ++i) {
    rt::Ref<BkSignalHandler> handler = (*list)[i];
    if (handler->spent || !handler->listener) continue;
    rt::Ref<rt::Function> listener = handler->listener;
    if (handler->dispatchOnce) {
      // Queued before the call (removals wait for the end of the dispatch
      // anyway), so that a once-listener that throws is still taken out.
      handler->spent = true;
      remove(listener);
    }
    listener->call(values);
  }
}

void BkBaseSignal::finishDispatch() {
  if (!pendingRemove_) return;  // destroyed by a listener
  for (size_t j = 0; j < pendingRemove_->size(); ++j) {
    rt::Ref<rt::Function> listener = (*pendingRemove_)[j]->listener;
    remove(listener);
  }
  if (pendingRemove_) pendingRemove_->clear();
}

}  // namespace brindlekit
