#pragma once
// The calling rules every modchart function shares: each parameter is an
// integer (the number truncated toward zero), a number, a flag (true when its
// integer value is not 0; a Lua true counts as 1) or a text (a string as it
// is, a number in its decimal text). A parameter the call left out reads as
// 0, false or nil; extra arguments are never read. A number (or integer) that
// is NaN or infinite is refused: reading it throws NotFinite; so is a number
// parameter beyond ±MAX_NUMBER, where positions, angles and zooms mean
// nothing on screen and a tween's distance between two of them would be
// infinite (an integer parameter clamps instead).
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"

namespace beatwick {

class ModchartArgs {
 public:
  // A number parameter that is NaN or infinite: nothing on screen or in the
  // play can take it, so the call is refused.
  class NotFinite : public rt::Error {
   public:
    using rt::Error::Error;
  };

  static constexpr double MAX_NUMBER = 1e15;

  explicit ModchartArgs(rt::Args args) : args_(args) {}

  int32_t integer(size_t index) const;
  double number(size_t index) const;
  bool flag(size_t index) const;
  // No value for nil (or any other kind that is neither string nor number).
  std::optional<std::string> text(size_t index) const;

  size_t size() const { return args_.size(); }

  // Toward zero; beyond the 32-bit range clamped (never wrapped), NaN as 0.
  static int32_t truncate(double value);

 private:
  const rt::Dynamic& at(size_t index) const;
  // The parameter as a number, refused when it is not finite.
  double finite(size_t index) const;

  rt::Args args_;
};

}  // namespace beatwick
