#pragma once
// Makes an object blink: toggles its visibility every interval for a
// duration, then leaves it visible or hidden. At most one flicker drives an
// object; flickers are pooled and run on the global timer manager.
//
// A flicker never touches an object that no longer exists: when its object
// has been destroyed (or otherwise stopped existing) it ends quietly, and a
// state switch (which empties the timer manager) releases every flicker.
#include <functional>
#include <map>

#include "brindlekit/BkObject.h"
#include "brindlekit/util/BkPool.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTimer;

class BkFlicker : public rt::Object, public IBkDestroyable {
 public:
  using Callback = std::function<void(BkFlicker*)>;

  rt::Ref<BkObject> object;
  bool endVisibility = true;
  rt::Ref<BkTimer> timer;
  Callback completionCallback;
  Callback progressCallback;
  double duration = 0;
  double interval = 0;

  static rt::Ref<BkFlicker> flicker(const rt::Ref<BkObject>& object, double duration = 1, double interval = 0.04,
                                    bool endVisibility = true, bool forceRestart = true,
                                    Callback completionCallback = nullptr, Callback progressCallback = nullptr);
  static bool isFlickering(const BkObject* object);
  static void stopFlickering(const BkObject* object);
  // Releases every running flicker without touching its object (state switch, shutdown).
  static void releaseAll();

  void start(const rt::Ref<BkObject>& object, double duration, double interval, bool endVisibility,
             Callback completionCallback, Callback progressCallback);
  void stop();
  // Unbinds the flicker from its object and returns it to the pool. (The
  // name "release" is the reference count's own in this object model.)
  void releaseToPool();
  void flickerProgress(BkTimer* timer);
  void destroy() override;

 private:
  static BkPool<BkFlicker>& pool();
  static std::map<const BkObject*, rt::Ref<BkFlicker>>& boundObjects();
};

}  // namespace brindlekit
