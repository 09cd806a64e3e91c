/*
 * Advances the listed timers in one pass and calls the functions of those that completed a loop in
 * a second. Functions may therefore add or cancel timers without disturbing the count. The list
 * shares ownership, and a finished timer takes itself out through remove.
 */
#include "brindlekit/util/BkTimerManager.h"

#include <utility>

namespace brindlekit {

BkTimerManager::BkTimerManager() {
  set_visible(false);
  stateSwitch_.listen([this] { clear(); });
}

void BkTimerManager::add(BkTimer* timer) {
  if (timer) _timers.emplace_back(timer);
}

void BkTimerManager::remove(BkTimer* timer) {
  for (size_t i = 0; i < _timers.size(); ++i) {
    if (_timers[i].get() != timer) continue;
    _timers[i] = std::move(_timers.back());
    _timers.pop_back();
    return;
  }
}

void BkTimerManager::update(double elapsed) {
  // Taken out of the member so that a function calling update again gets a list of its own.
  std::vector<rt::Ref<BkTimer>> looped = std::move(loopedScratch_);
  looped.clear();
  for (size_t i = 0; i < _timers.size(); ++i) {
    BkTimer* timer = _timers[i].get();
    // The negated comparison also skips a NaN time.
    if (!timer->active || timer->finished || !(timer->time >= 0)) continue;
    const int32_t loopsBefore = timer->_loopsCounter;
    timer->update(elapsed);
    if (timer->_loopsCounter != loopsBefore) looped.push_back(_timers[i]);
  }
  for (size_t i = 0; i < looped.size(); ++i) looped[i]->onLoopFinished();
  looped.clear();
  loopedScratch_ = std::move(looped);
}

void BkTimerManager::completeAll() {
  // A copy, because finishing a timer removes it from _timers.
  std::vector<rt::Ref<BkTimer>> running;
  for (const auto& timer : _timers) {
    if (timer->loops > 0 && timer->active) running.push_back(timer);
  }
  for (const auto& timer : running) {
    while (!timer->finished) {
      // Feeds just the time missing: with time 2 and 0.5 counted, 1.5 completes one loop.
      timer->update(timer->time - timer->_timeCounter);
      timer->onLoopFinished();
    }
  }
}

void BkTimerManager::clear() { _timers.clear(); }

void BkTimerManager::forEach(const std::function<void(BkTimer*)>& function) {
  for (size_t i = 0; i < _timers.size(); ++i) {
    rt::Ref<BkTimer> timer = _timers[i];
    function(timer.get());
  }
}

void BkTimerManager::destroy() {
  _timers.clear();
  stateSwitch_.stop();
  BkBasic::destroy();
}

}  // namespace brindlekit
