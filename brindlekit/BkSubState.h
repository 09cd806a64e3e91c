#pragma once
// A state opened on top of another. It is drawn over a background of its own
// colour and may keep its parent updating or drawing underneath (the
// parent's persistentUpdate / persistentDraw).
#include <cstdint>
#include <functional>

#include "brindlekit/BkState.h"

namespace brindlekit {

class BkBGSprite;

class BkSubState : public BkState {
 public:
  using Callback = std::function<void()>;

  Callback openCallback;
  Callback closeCallback;
  // The state that opened it; set at each opening. Does not own.
  BkState* _parentState = nullptr;
  uint32_t _bgColor = 0;
  // Tile mode: the background, drawn through the cameras' draw stacks so it
  // lies over whatever the parent drew this frame.
  rt::Ref<BkBGSprite> _bgSprite;
  bool _created = false;

  // The default colour is fully transparent.
  explicit BkSubState(uint32_t bgColor = 0);
  ~BkSubState() override;
  void construct() override;
  static void registerClass();

  // Asks the parent to close this sub-state, when it is the parent's open one.
  void close();

  uint32_t get_bgColor() const override;
  uint32_t set_bgColor(uint32_t color) override;
  void draw() override;
  void destroy() override;
  bool isDestroyed() const { return _destroyed; }
  // Gives a destroyed sub-state a fresh, empty member list so that opening
  // it again builds it again (create runs once more) instead of running on
  // a released member list.
  void prepareReopen();

 protected:
  // Fills the background of every camera the sub-state draws on.
  virtual void drawBackground();

 private:
  bool _destroyed = false;
};

}  // namespace brindlekit
