/*
 * Pure virtual accessors through which code can place, turn, fade and move an object without
 * knowing its class. There is no data here, so an implementer supplies the storage, and by way of
 * IBkBasic it owes the lifecycle flags and per-frame operations too.
 */
#pragma once
// The sprite's contract for classes outside the BkSprite hierarchy (the UI
// toolkit's widgets): position, look and motion on top of IBkBasic.
#include <cstdint>

#include "brindlekit/IBkBasic.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkPoint;

class IBkSprite : public IBkBasic {
 public:
  virtual double get_x() const = 0;
  virtual double get_y() const = 0;
  virtual double get_alpha() const = 0;
  virtual double get_angle() const = 0;
  virtual int32_t get_facing() const = 0;
  virtual bool get_moves() const = 0;
  virtual bool get_immovable() const = 0;
  // The point getters return references, so an implementer must hand out a Ref that outlives the
  // call, never a local one. The point itself stays writable through it, which is why no matching
  // setters are declared.
  virtual const rt::Ref<BkPoint>& get_offset() const = 0;
  virtual const rt::Ref<BkPoint>& get_origin() const = 0;
  virtual const rt::Ref<BkPoint>& get_scale() const = 0;
  virtual const rt::Ref<BkPoint>& get_velocity() const = 0;
  virtual const rt::Ref<BkPoint>& get_maxVelocity() const = 0;
  virtual const rt::Ref<BkPoint>& get_acceleration() const = 0;
  virtual const rt::Ref<BkPoint>& get_drag() const = 0;
  virtual const rt::Ref<BkPoint>& get_scrollFactor() const = 0;

  virtual double set_x(double value) = 0;
  virtual double set_y(double value) = 0;
  virtual double set_alpha(double value) = 0;
  virtual double set_angle(double value) = 0;
  virtual int32_t set_facing(int32_t value) = 0;
  virtual bool set_moves(bool value) = 0;
  virtual bool set_immovable(bool value) = 0;
  virtual void reset(double x, double y) = 0;
  virtual void setPosition(double x, double y) = 0;
};

}  // namespace brindlekit
