#pragma once
// Options entry: receptors at the bottom with notes moving down, or at the top.
#include "source/options/ToggleOption.h"

namespace beatwick {

class DownscrollOption : public ToggleOption {
 public:
  explicit DownscrollOption(std::string desc) : ToggleOption(std::move(desc), "downscroll") {}

 protected:
  std::string label(bool on) const override { return on ? "Downscroll" : "Upscroll"; }
};

}  // namespace beatwick
