#pragma once
// Options entry "Key Bindings": opens the key-binding menu over the options
// menu.
#include "source/options/Option.h"
#include "source/settings/Controls.h"

namespace beatwick {

class DFJKOption : public Option {
 public:
  explicit DFJKOption(rt::Ref<Controls> controls) : controls(std::move(controls)) {}
  bool press() override;
  std::string updateDisplay() override { return "Key Bindings"; }

  rt::Ref<Controls> controls;
};

}  // namespace beatwick
