#pragma once
// Options entry: shows or hides the frame-rate counter at once.
#include "source/options/ToggleOption.h"
#include "source/shell/Main.h"
namespace beatwick {

class FPSOption : public ToggleOption {
 public:
  explicit FPSOption(std::string desc) : ToggleOption(std::move(desc), "fps") {}

 protected:
  std::string label(bool on) const override { return on ? "FPS Counter on" : "FPS Counter off"; }
  void onToggled(bool on) override {
    if (Main* root = Main::current()) root->toggleFPS(on);
  }
};

}  // namespace beatwick
