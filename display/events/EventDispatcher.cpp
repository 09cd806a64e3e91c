#include "display/events/EventDispatcher.h"

#include <algorithm>

namespace display {

namespace {
// Deep enough for any display tree the game builds; deeper paths are cut at the top.
constexpr int kMaxPathDepth = 128;

// Holds a reference only on objects that are already owned by a Ref, so that an
// object still under construction is never freed by its own dispatch.
class KeepAlive {
 public:
  explicit KeepAlive(EventDispatcher* d) : held_(d->refCount() > 0 ? d : nullptr) {
    if (held_) held_->retain();
  }
  ~KeepAlive() { if (held_) held_->release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  EventDispatcher* held_;
};
}  // namespace

EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addEventListener(std::string_view type, EventListener listener, bool useCapture,
                                             int priority) {
  ListenerList* list = findList(type);
  if (!list) {
    lists_.push_back(std::make_unique<ListenerList>());
    list = lists_.back().get();
    list->type = type;
  }
  Listener entry{nextId_++, std::move(listener), useCapture, priority};
  const ListenerId id = entry.id;
  if (list->dispatchDepth > 0) {
    list->pending.push_back(std::move(entry));
  } else {
    insertByPriority(list->listeners, std::move(entry));
  }
  return id;
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
  ListenerList* list = findList(type);
  if (!list) return;
  auto matches = [id](const Listener& l) { return l.id == id; };
  if (list->dispatchDepth > 0) {
    for (Listener& l : list->listeners) {
      if (l.id == id) { l.removed = true; list->needsCompaction = true; }
    }
  } else {
    std::erase_if(list->listeners, matches);
  }
  std::erase_if(list->pending, matches);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  const ListenerList* list = findList(type);
  if (!list) return false;
  if (!list->pending.empty()) return true;
  return std::any_of(list->listeners.begin(), list->listeners.end(), [](const Listener& l) { return !l.removed; });
}

bool EventDispatcher::willTrigger(std::string_view type) const {
  for (const EventDispatcher* d = this; d; d = d->eventParent()) {
    if (d->hasEventListener(type)) return true;
  }
  return false;
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.target_ = this;
  event.stopped_ = event.stoppedImmediately_ = false;

  EventDispatcher* path[kMaxPathDepth];
  int depth = 0;
  for (EventDispatcher* p = eventParent(); p && depth < kMaxPathDepth; p = p->eventParent()) path[depth++] = p;

  // Keep every object on the path alive while its listeners run: a listener may
  // remove the object from the display list and drop the last reference to it.
  KeepAlive keepTarget(this);
  for (int i = depth - 1; i >= 0 && !event.stopped_; --i) {
    KeepAlive keep(path[i]);
    path[i]->invokeListeners(event, EventPhase::Capturing);
  }
  if (!event.stopped_) invokeListeners(event, EventPhase::AtTarget);
  if (event.bubbles_) {
    for (int i = 0; i < depth && !event.stopped_; ++i) {
      KeepAlive keep(path[i]);
      path[i]->invokeListeners(event, EventPhase::Bubbling);
    }
  }
  event.phase_ = EventPhase::None;
  event.currentTarget_ = nullptr;
  return !event.defaultPrevented_;
}

void EventDispatcher::invokeListeners(Event& event, EventPhase phase) {
  ListenerList* list = findList(event.type());
  if (!list || list->listeners.empty()) return;
  event.phase_ = phase;
  event.currentTarget_ = this;
  ++list->dispatchDepth;
  // Indexes stay valid: additions wait in `pending` and removals only mark.
  for (std::size_t i = 0; i < list->listeners.size() && !event.stoppedImmediately_; ++i) {
    Listener& l = list->listeners[i];
    if (l.removed) continue;
    const bool wanted = phase == EventPhase::AtTarget || (phase == EventPhase::Capturing) == l.useCapture;
    if (!wanted) continue;
    // Safe to call in place: during dispatch removals only mark and additions wait.
    l.callback(event);
  }
  if (--list->dispatchDepth == 0) settle(*list);
}

EventDispatcher::ListenerList* EventDispatcher::findList(std::string_view type) {
  for (auto& list : lists_) {
    if (list->type == type) return list.get();
  }
  return nullptr;
}

const EventDispatcher::ListenerList* EventDispatcher::findList(std::string_view type) const {
  for (const auto& list : lists_) {
    if (list->type == type) return list.get();
  }
  return nullptr;
}

void EventDispatcher::insertByPriority(std::vector<Listener>& list, Listener&& listener) {
  auto pos = std::find_if(list.begin(), list.end(), [&](const Listener& l) { return l.priority < listener.priority; });
  list.insert(pos, std::move(listener));
}

void EventDispatcher::settle(ListenerList& list) {
  if (list.needsCompaction) {
    std::erase_if(list.listeners, [](const Listener& l) { return l.removed; });
    list.needsCompaction = false;
  }
  for (Listener& l : list.pending) insertByPriority(list.listeners, std::move(l));
  list.pending.clear();
}

}  // namespace display
