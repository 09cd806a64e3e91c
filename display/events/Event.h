#pragma once

#include <string>
#include <string_view>

namespace display {

class EventDispatcher;

enum class EventPhase : uint8_t { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// An event travelling through the display list. Events live on the caller's stack;
// listeners receive them by reference.
class Event {
 public:
  static constexpr std::string_view ACTIVATE = "activate";
  static constexpr std::string_view ADDED = "added";
  static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
  static constexpr std::string_view CHANGE = "change";
  static constexpr std::string_view DEACTIVATE = "deactivate";
  static constexpr std::string_view ENTER_FRAME = "enterFrame";
  static constexpr std::string_view MOUSE_LEAVE = "mouseLeave";
  static constexpr std::string_view REMOVED = "removed";
  static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr std::string_view RENDER = "render";
  static constexpr std::string_view RESIZE = "resize";

  explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false)
      : type_(type), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  EventPhase eventPhase() const { return phase_; }
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }

  // Stops the event after the listeners of the current object have run.
  void stopPropagation() { stopped_ = true; }
  // Stops the event at once, skipping the current object's remaining listeners.
  void stopImmediatePropagation() { stopped_ = stoppedImmediately_ = true; }
  void preventDefault() { if (cancelable_) defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  bool stopped_ = false;
  bool stoppedImmediately_ = false;
  bool defaultPrevented_ = false;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace display
