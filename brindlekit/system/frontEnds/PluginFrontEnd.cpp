/*
 * Builds the timer and tween managers, publishes each as its class's global manager, and serves
 * them and later plug-ins in list order. The list owns the plug-ins; the globals and the two
 * private pointers only refer to them.
 */
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"

#include "brindlekit/system/frontEnds/ShortClassName.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"

namespace brindlekit {

PluginFrontEnd::PluginFrontEnd() {
  auto timers = rt::make<BkTimerManager>();
  timerManager_ = timers.get();
  BkTimer::globalManager = timerManager_;
  add(timers);
  auto tweens = rt::make<BkTweenManager>();
  tweenManager_ = tweens.get();
  BkTween::globalManager = tweenManager_;
  add(tweens);
}

// Each global is cleared only if it still names our manager, so one installed since by another
// front end is left in place.
PluginFrontEnd::~PluginFrontEnd() {
  // The globals point into our list; they must not outlive it.
  if (BkTimer::globalManager == timerManager_) BkTimer::globalManager = nullptr;
  if (BkTween::globalManager == tweenManager_) BkTween::globalManager = nullptr;
}

void PluginFrontEnd::addPlugin(const rt::Ref<BkBasic>& plugin) {
  if (!plugin) return;
  // A second object of a listed class is left out, even if it is a different instance.
  const std::string name = ShortClassName::of(*plugin);
  for (const auto& listed : list) {
    if (ShortClassName::of(*listed) == name) return;
  }
  list.push_back(plugin);
}

rt::Ref<BkBasic> PluginFrontEnd::get(const std::function<bool(const BkBasic&)>& isInstance) const {
  for (const auto& plugin : list) {
    if (isInstance(*plugin)) return plugin;
  }
  return nullptr;
}

rt::Ref<BkBasic> PluginFrontEnd::remove(const rt::Ref<BkBasic>& plugin) {
  // `i-- > 0` tests before it decrements, so the unsigned index ends cleanly at 0 and an empty
  // list is skipped.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] != plugin) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  return plugin;
}

bool PluginFrontEnd::removeType(const std::function<bool(const BkBasic&)>& isInstance) {
  bool removed = false;
  // Walking backwards lets several matches go in one pass: an erase shifts only entries already
  // checked.
  for (size_t i = list.size(); i-- > 0;) {
    if (!isInstance(*list[i])) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  return removed;
}

void PluginFrontEnd::update(double elapsed) {
  // The length is read again before each entry: a plug-in added during the
  // walk is served in the same walk.
  for (size_t i = 0; i < list.size(); ++i) {
    // Our own reference keeps the plug-in alive if its update takes it off the list.
    rt::Ref<BkBasic> plugin = list[i];
    if (plugin->exists && plugin->active) plugin->update(elapsed);
  }
}

void PluginFrontEnd::draw() {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<BkBasic> plugin = list[i];
    if (plugin->exists && plugin->visible) plugin->draw();
  }
}

}  // namespace brindlekit
