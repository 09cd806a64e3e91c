#pragma once
// The basic object's contract for classes outside the BkBasic hierarchy (the
// UI toolkit's widgets): the lifecycle flags and the per-frame operations.
// BkBasic itself does not derive from it.
#include <cstdint>
#include <string>

namespace brindlekit {

class IBkBasic {
 public:
  virtual ~IBkBasic() = default;

  virtual int32_t get_ID() const = 0;
  virtual bool get_active() const = 0;
  virtual bool get_visible() const = 0;
  virtual bool get_alive() const = 0;
  virtual bool get_exists() const = 0;

  virtual bool set_active(bool value) = 0;
  virtual bool set_visible(bool value) = 0;
  virtual bool set_alive(bool value) = 0;
  virtual bool set_exists(bool value) = 0;
  virtual void draw() = 0;
  virtual void update(double elapsed) = 0;
  virtual void destroy() = 0;
  virtual void kill() = 0;
  virtual void revive() = 0;
  virtual std::string toString() const = 0;
};

}  // namespace brindlekit
