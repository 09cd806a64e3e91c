#pragma once
// An options entry that flips one Bool setting on accept and shows the
// setting in its row text. An absent key reads as false.
#include <string>

#include "source/options/Option.h"

namespace beatwick {

class ToggleOption : public Option {
 public:
  ToggleOption(std::string desc, std::string key);

  bool press() override;
  std::string updateDisplay() override;

  bool isOn() const;
  const std::string& key() const { return key_; }

 protected:
  // The row text for the setting's value.
  virtual std::string label(bool on) const = 0;
  // What else a flip does, after the new value is stored.
  virtual void onToggled(bool) {}

 private:
  std::string key_;
};

}  // namespace beatwick
