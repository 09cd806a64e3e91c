#pragma once
// One tile of a tile transition: a strip of frames that grows from empty to
// full ("in") or shrinks from full to empty ("out") once its delay has passed
// after start, and then rests on its full or empty frame.
#include <cstdint>

#include "brindlekit/BkSprite.h"

namespace brindlekit {

class BkTransitionSprite : public BkSprite {
 public:
  double _delay = 0;
  double _count = 0;
  bool _starting = true;
  bool _finished = false;
  int32_t status = 0;
  int32_t _newStatus = -1;

  // A null graphic takes the built-in diamond strip cut into 32 x 32 frames,
  // whatever frame size was given.
  BkTransitionSprite(double x = 0, double y = 0, double delay = 0, BkGraphicAsset graphic = {}, int32_t frameWidth = 32,
                     int32_t frameHeight = 32, int32_t frameRate = 40);
  void construct() override;

  void start(int32_t status);
  void setStatus(int32_t status);
  void startStatus(int32_t status) { setStatus(status); }
  void onFinishAnim(const std::string& name);
  void onTime();
  void update(double elapsed) override;

 private:
  BkGraphicAsset tileGraphic_;
  int32_t tileWidth_;
  int32_t tileHeight_;
  int32_t frameRate_;
};

}  // namespace brindlekit
