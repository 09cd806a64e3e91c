#pragma once
// A fading row of afterimages behind one sprite: copies that, every few
// updates, take over the position, angle, scale, frame, flips and animation
// the sprite had at the latest recordings, each copy fainter than the one
// before. The newest recording goes to the first (most opaque) copy.
//
// Each copy plays its own copy of the recorded animation (found by name in
// its own animations), so showing an afterimage never advances or restarts
// the target's animation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/group/BkSpriteGroup.h"

namespace brindlekit {

class BkTrail : public BkSpriteGroup {
 public:
  rt::Ref<BkSprite> target;
  int32_t delay = 3;
  bool xEnabled = true;
  bool yEnabled = true;
  bool rotationsEnabled = true;
  bool scalesEnabled = true;
  bool framesEnabled = true;
  int32_t _counter = 0;
  int32_t _trailLength = 0;
  BkGraphicAsset _graphic;
  double _transp = 1;
  double _difference = 0.05;
  std::vector<rt::Ref<BkPoint>> _recentPositions;
  std::vector<double> _recentAngles;
  std::vector<rt::Ref<BkPoint>> _recentScales;
  std::vector<int32_t> _recentFrames;
  std::vector<bool> _recentFlipX;
  std::vector<bool> _recentFlipY;
  std::vector<std::optional<std::string>> _recentAnimations;
  rt::Ref<BkPoint> _spriteOrigin;

  BkTrail(rt::Ref<BkSprite> target, BkGraphicAsset graphic = {}, int32_t length = 10, int32_t delay = 3,
          double alpha = 0.4, double diff = 0.05);
  void construct() override;
  // Access by name: every field, the public operations, creation with the
  // constructor's arguments. Idempotent.
  static void registerClass();

  void increaseLength(int32_t amount);
  void resetTrail();
  void changeGraphic(const BkGraphicAsset& image);
  void changeValuesEnabled(bool angle, bool x = true, bool y = true, bool scale = true);
  template <class T>
  void cacheValue(std::vector<T>& array, T value) {
    array.insert(array.begin(), std::move(value));
    if (static_cast<int32_t>(array.size()) > _trailLength) array.resize(static_cast<size_t>(_trailLength));
  }
  void update(double elapsed) override;
  void destroy() override;

 private:
  // Forgets every recording; the points are not returned to their pool.
  void clearRecordings();
  void record();
  void applyTo(BkSprite& copy, size_t index);
  // Reuses the oldest point of a full list, else takes one from the pool.
  rt::Ref<BkPoint> nextPoint(std::vector<rt::Ref<BkPoint>>& list);
  int32_t length_;
};

}  // namespace brindlekit
