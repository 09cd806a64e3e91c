#pragma once
// The plug-ins: engine objects that live outside any state and are updated
// and drawn every frame whatever state is current (BkG.plugins). Creates the
// timer manager and then the tween manager, so within a step every timer has
// fired before any tween writes its fields. One plug-in per class name; the
// list order is the order of service.
#include <functional>
#include <vector>

#include "brindlekit/BkBasic.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTimerManager;
class BkTweenManager;

class PluginFrontEnd : public rt::Object {
 public:
  PluginFrontEnd();
  ~PluginFrontEnd() override;

  // Returns the plug-in whether or not it was listed: one of a class name
  // already present is left out. Null is ignored.
  template <class T>
  rt::Ref<T> add(const rt::Ref<T>& plugin) {
    addPlugin(plugin);
    return plugin;
  }
  // The first plug-in that the test accepts (an instance-of test for a class).
  rt::Ref<BkBasic> get(const std::function<bool(const BkBasic&)>& isInstance) const;
  template <class T>
  rt::Ref<T> get() const {
    return rt::dynamicCast<T>(get([](const BkBasic& p) { return dynamic_cast<const T*>(&p) != nullptr; }));
  }
  // Removes the last occurrence of the plug-in.
  rt::Ref<BkBasic> remove(const rt::Ref<BkBasic>& plugin);
  bool removeType(const std::function<bool(const BkBasic&)>& isInstance);
  template <class T>
  bool removeType() {
    return removeType([](const BkBasic& p) { return dynamic_cast<const T*>(&p) != nullptr; });
  }

  void update(double elapsed);
  void draw();

  std::vector<rt::Ref<BkBasic>> list;

 private:
  void addPlugin(const rt::Ref<BkBasic>& plugin);

  BkTimerManager* timerManager_ = nullptr;
  BkTweenManager* tweenManager_ = nullptr;
};

}  // namespace brindlekit
