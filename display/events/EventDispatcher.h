#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/events/Event.h"
#include "runtime/Object.h"

namespace display {

using EventListener = std::function<void(Event&)>;
using ListenerId = uint64_t;

// Listeners by event type, with priority (higher first, equal priorities in the
// order added) and a capture flag. Display objects route events from the stage
// down to the target (capture) and back up (bubble) through eventParent().
//
// Listeners may add or remove listeners while an event is being dispatched:
// removals take effect at once, additions from the next dispatch on.
class EventDispatcher : public rt::Object {
 public:
  EventDispatcher() = default;
  ~EventDispatcher() override;

  ListenerId addEventListener(std::string_view type, EventListener listener, bool useCapture = false,
                              int priority = 0);
  void removeEventListener(std::string_view type, ListenerId id);
  bool hasEventListener(std::string_view type) const;
  // Whether this object or one on its capture/bubble path listens to the type.
  bool willTrigger(std::string_view type) const;

  // Sends the event to its listeners; returns false when a listener prevented its default.
  bool dispatchEvent(Event& event);

  // The next object up the capture/bubble path (a display object's parent).
  virtual EventDispatcher* eventParent() const { return nullptr; }

 protected:
  // Runs only this object's listeners for the given phase.
  void invokeListeners(Event& event, EventPhase phase);

 private:
  struct Listener {
    ListenerId id;
    EventListener callback;
    bool useCapture;
    int priority;
    bool removed = false;
  };
  struct ListenerList {
    std::string type;
    std::vector<Listener> listeners;
    std::vector<Listener> pending;  // added while this list was being dispatched
    int dispatchDepth = 0;
    bool needsCompaction = false;
  };

  ListenerList* findList(std::string_view type);
  const ListenerList* findList(std::string_view type) const;
  static void insertByPriority(std::vector<Listener>& list, Listener&& listener);
  static void settle(ListenerList& list);

  // Boxed so that a list keeps its address while listeners add lists for other types.
  std::vector<std::unique_ptr<ListenerList>> lists_;
  ListenerId nextId_ = 1;
};

}  // namespace display
