#pragma once
// The listener list under every signal.
//
// Listeners are called in the order they were first added. While a dispatch
// runs, removals are deferred: a removed listener stays in the list (and is
// still called if it comes later) until the dispatch ends. A listener added
// during a dispatch is called in that same dispatch. removeAll empties the
// list at once, so the running dispatch calls nobody further.
//
// Dispatches may nest (a listener dispatching the same signal). Deferred
// removals then wait for the outermost dispatch to end, so the outer loop
// never walks a list that shrank under it and skips nobody; a once-listener
// is called once, even when a nested dispatch reaches it again.
#include <cstddef>
#include <memory>
#include <vector>

#include "brindlekit/util/BkSignalHandler.h"
#include "brindlekit/util/IBkSignal.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkBaseSignal : public rt::Object, public IBkSignal {
 public:
  using HandlerList = std::vector<rt::Ref<BkSignalHandler>>;

  // Ignores null listeners.
  void add(const rt::Ref<rt::Function>& listener) override;
  void addOnce(const rt::Ref<rt::Function>& listener) override;
  // Throws when the listener is registered in the other once-mode.
  rt::Ref<BkSignalHandler> registerListener(const rt::Ref<rt::Function>& listener,
                                            bool dispatchOnce = false);
  rt::Ref<BkSignalHandler> getHandler(const rt::Ref<rt::Function>& listener) const;
  bool has(const rt::Ref<rt::Function>& listener) const override;
  void remove(const rt::Ref<rt::Function>& listener) override;
  void removeAll() override;
  // Drops both lists; the signal is not used afterwards.
  void destroy() override;
  void dispatchValues(rt::Args values) override;

  // Registers "brindlekit.util._BkSignal.BkBaseSignal" and the five
  // concrete signals for access by name; call once at start-up.
  static void registerClasses();

  bool get_processingListeners() const { return dispatchDepth_ > 0; }
  // Null after destroy.
  const HandlerList* get_handlers() const { return handlers_.get(); }
  const HandlerList* get_pendingRemove() const { return pendingRemove_.get(); }

 protected:
  // Dispatch for a signal of `arity` values; the concrete signals check the
  // count through this.
  explicit BkBaseSignal(size_t arity);

 private:
  void callListeners(rt::Args values);
  void finishDispatch();

  size_t arity_;
  std::shared_ptr<HandlerList> handlers_ = std::make_shared<HandlerList>();
  std::shared_ptr<HandlerList> pendingRemove_ = std::make_shared<HandlerList>();
  int dispatchDepth_ = 0;
};

}  // namespace brindlekit
