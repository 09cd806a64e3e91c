#pragma once
// One screen of the game: a group of engine objects that the game object
// creates, updates, draws and destroys, one at a time. A state can open one
// sub-state over itself; that one can open its own, so open screens form a
// chain. Opening and closing are requests applied at the state's next
// tryUpdate, never in the middle of an update.
#include <cstdint>
#include <string>
#include <vector>
#include <functional>
#include <memory>

#include "brindlekit/BkTypedGroup.h"

namespace brindlekit {

class BkSubState;

class BkState : public BkTypedGroup<BkBasic> {
 public:
  bool persistentUpdate = false;
  bool persistentDraw = true;
  bool destroySubStates = true;
  rt::Ref<BkSubState> subState;
  rt::Ref<BkSubState> _requestedSubState;
  bool _requestSubStateReset = false;

  explicit BkState(int32_t maxSize = 0);
  ~BkState() override;
  static void registerClass();

  // Builds the screen's contents; called once right after the state became current.
  virtual void create();
  virtual void openSubState(const rt::Ref<BkSubState>& subState);
  virtual void closeSubState();
  // Asked before a switch away from this state is recorded; false refuses it.
  virtual bool switchTo(const rt::Ref<BkState>& nextState);
  // The image assets this state shows from its create on. Those the graphic
  // cache holds when the game switches to this state are kept through the
  // switch (the cache would let go of them just before the create), and the
  // others are decoded side by side while the create runs. None by default.
  virtual std::vector<std::string> imagesShownFirst() const { return {}; }
  virtual void onResize(int32_t width, int32_t height);
  virtual uint32_t get_bgColor() const;
  virtual uint32_t set_bgColor(uint32_t color);

  // A new instance of this state's class, for BkG::resetState: made by name
  // through the class's registered constructor (no arguments). A screen whose
  // exact class is not registered with one is refused with an rt::Error;
  // screens that need arguments override this.
  virtual rt::Ref<BkState> newInstance() const;

  void destroy() override;
  void draw() override;

  void resetSubState();
  void tryUpdate(double elapsed);
  void onFocusLost();
  void onFocus();

  // Dispatched with the sub-state opened or closed. Each is created on its
  // first read; before that nothing is dispatched.
  const rt::Ref<BkSignal1>& get_subStateOpened();
  const rt::Ref<BkSignal1>& get_subStateClosed();
  rt::Ref<BkSignal1> _subStateOpened;
  rt::Ref<BkSignal1> _subStateClosed;
};

}  // namespace brindlekit
