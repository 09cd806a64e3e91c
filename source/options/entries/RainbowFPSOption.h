#pragma once
// Options entry: the frame-rate counter cycling through colours; a flip puts it back to white.
#include "source/options/ToggleOption.h"
#include "source/shell/Main.h"
namespace beatwick {

class RainbowFPSOption : public ToggleOption {
 public:
  explicit RainbowFPSOption(std::string desc) : ToggleOption(std::move(desc), "fpsRain") {}

 protected:
  std::string label(bool on) const override { return on ? "FPS Rainbow on" : "FPS Rainbow off"; }
  void onToggled(bool) override {
    if (Main* root = Main::current()) root->changeFPSColor(brindlekit::BkColor(static_cast<int32_t>(0xFFFFFFFFu)));
  }
};

}  // namespace beatwick
