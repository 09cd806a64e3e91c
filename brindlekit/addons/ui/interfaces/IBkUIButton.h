/*
 * Lets code drive a button's toggle state, label, graphics and pointer checks without knowing its
 * class. Everything is pure virtual, so an implementing class supplies all the behaviour, and the
 * IBkDestroyable base brings in its contract as well.
 */
#pragma once
// The toolkit buttons as the tab menu, the list and the layout address them.
#include <cstdint>
#include <string>
#include <vector>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkSprite;

class IBkUIButton : public IBkDestroyable {
 public:
  virtual bool set_toggled(bool value) = 0;
  virtual rt::Ref<BkSprite> set_toggle_label(const rt::Ref<BkSprite>& sprite) = 0;
  virtual bool get_justMousedOver() const = 0;
  virtual bool get_mouseIsOver() const = 0;
  virtual bool get_mouseIsOut() const = 0;
  virtual bool get_justMousedOut() const = 0;
  virtual int32_t set_status(int32_t value) = 0;
  virtual void autoCenterLabel() = 0;
  // Null stands for a list that was not given. Default arguments follow the static type, so calls
  // through this interface use the defaults written here, even if an override declares others.
  virtual void loadGraphicSlice9(const std::vector<rt::Dynamic>* assets = nullptr, int32_t width = 80,
                                 int32_t height = 20, const std::vector<std::vector<int32_t>>* slices = nullptr,
                                 int32_t tile = 0, double resizeRatio = -1, bool toggle = false, int32_t srcWidth = 0,
                                 int32_t srcHeight = 0, const std::vector<int32_t>* frameIndices = nullptr) = 0;
  virtual void loadGraphicsMultiple(const std::vector<rt::Dynamic>& assets, const std::string& key = "") = 0;
  virtual void loadGraphicsUpOverDown(const rt::Dynamic& asset, bool toggle = false, const std::string& key = "") = 0;
  virtual void forceStateHandler(const std::string& event) = 0;
};

}  // namespace brindlekit
