#pragma once
// The engine-wide signals through which any object can hook into the game
// loop's milestones without being part of a state. The game object
// dispatches them at fixed points of its loop; listeners subscribe with the
// signals' own add and remove. Created once with the registry, before any
// game object, so listeners can subscribe from their constructors.
#include "brindlekit/util/BkSignal0.h"
#include "brindlekit/util/BkSignal1.h"
#include "brindlekit/util/BkSignal2.h"
#include "runtime/Object.h"

namespace brindlekit {

class SignalFrontEnd : public rt::Object {
 public:
  const rt::Ref<BkSignal0> preStateSwitch = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> postStateSwitch = rt::make<BkSignal0>();
  // Dispatched with the new state, just before its create.
  const rt::Ref<BkSignal1> preStateCreate = rt::make<BkSignal1>();
  // Dispatched with the new width and height of the stage.
  const rt::Ref<BkSignal2> gameResized = rt::make<BkSignal2>();
  const rt::Ref<BkSignal0> preGameReset = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> postGameReset = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> preGameStart = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> postGameStart = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> preUpdate = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> postUpdate = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> preDraw = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> postDraw = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> focusGained = rt::make<BkSignal0>();
  const rt::Ref<BkSignal0> focusLost = rt::make<BkSignal0>();

  // Other names for the same signal objects.
  const rt::Ref<BkSignal0>& get_stateSwitched() const { return preStateSwitch; }
  const rt::Ref<BkSignal0>& get_gameStarted() const { return postGameStart; }

  // Drops every listener (end of the process): listeners are bound methods
  // that may hold their objects.
  void destroy();
};

}  // namespace brindlekit
