#pragma once
// One entry of the options menu: the text of its row, a description for the
// bottom line, and what the accept key (and, for value entries, left and
// right) does to the setting it owns. Settings live in the save's data; an
// entry keeps nothing of its own but its row text.
#include <string>

#include "runtime/Object.h"

namespace beatwick {

class Option : public rt::Object {
 public:
  Option() = default;
  // The row text comes from the entry's own updateDisplay, so it is made
  // here, once the entry is fully built.
  void construct() override;

  const std::string& getDisplay() const { return display; }
  bool getAccept() const { return acceptValues; }
  const std::string& getDescription() const { return description; }

  // Each throws the string "stub!" unless the entry supports it.
  virtual std::string getValue();
  // True when the setting changed and `display` holds the new row text;
  // false when there is nothing to redraw (or the entry left the screen).
  virtual bool press();
  virtual std::string updateDisplay();
  virtual bool left();
  virtual bool right();

  std::string description;
  std::string display;
  bool acceptValues = false;
};

}  // namespace beatwick
