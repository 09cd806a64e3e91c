#pragma once
// Options entry: the game plays the player's notes itself.
#include "source/options/ToggleOption.h"
#include "runtime/Trace.h"
namespace beatwick {

class BotPlay : public ToggleOption {
 public:
  explicit BotPlay(std::string desc) : ToggleOption(std::move(desc), "botplay") {}

 protected:
  std::string label(bool on) const override { return on ? "BotPlay on" : "BotPlay off"; }
  void onToggled(bool on) override { RT_TRACE(std::string("BotPlay : ") + (on ? "true" : "false")); }
};

}  // namespace beatwick
