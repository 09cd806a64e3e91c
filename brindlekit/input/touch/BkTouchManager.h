#pragma once
// The touch points (BkG.touches): the stage's touch events begin, move and
// end touches by the platform's touch point ID; finished touch objects are
// kept for reuse (last in, first out) instead of being dropped.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "brindlekit/input/touch/BkTouch.h"
#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "display/events/EventDispatcher.h"

namespace brindlekit {

class BkTouchManager : public IBkInputManager {
 public:
  // Listens on `stage` when given; otherwise on the game's stage from the
  // first update on.
  explicit BkTouchManager(display::EventDispatcher* stage = nullptr);
  ~BkTouchManager() override;
  static void registerClasses();

  // The platform reports no limit of its own here.
  static int32_t maxTouchPoints;

  // The active touches in the order they began.
  std::vector<rt::Ref<BkTouch>> list;
  std::vector<rt::Ref<BkTouch>> _inactiveTouches;
  std::unordered_map<int32_t, BkTouch*> _touchesCache;

  BkTouch* getByID(int32_t touchPointID) const;
  BkTouch* getFirst() const { return list.empty() ? nullptr : list.front().get(); }
  // This step's touches in the state, in `into` (emptied first) when given.
  std::vector<BkTouch*> justStarted(std::vector<BkTouch*>* into = nullptr) const;
  std::vector<BkTouch*> justReleased(std::vector<BkTouch*>* into = nullptr) const;

  void handleTouchBegin(int32_t touchPointID, double stageX, double stageY);
  void handleTouchMove(int32_t touchPointID, double stageX, double stageY);
  void handleTouchEnd(int32_t touchPointID);
  BkTouch* recycle(int32_t x, int32_t y, int32_t touchPointID);
  BkTouch* add(const rt::Ref<BkTouch>& touch);

  void update() override;
  // Every touch goes straight to released: no just-released step, no swipe.
  void reset() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }
  void destroy() override;

  void listenTo(display::EventDispatcher* stage);

 private:
  std::vector<BkTouch*> withState(BkInputState state, std::vector<BkTouch*>* into) const;
  void stopListening();

  rt::Ref<display::EventDispatcher> _stage;
  display::ListenerId _listeners[3] = {};
  bool _destroyed = false;
};

}  // namespace brindlekit
