#pragma once
// A named, pollable input bound to any number of device inputs. An action
// evaluates its inputs at most once per engine step, at its first read (a
// check, or its set's update); every later read in that step answers from
// the result, and the x and y values gathered with it.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/input/actions/BkActionInput.h"
#include "brindlekit/input/actions/BkInputType.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAction : public rt::Object, public IBkDestroyable {
 public:
  BkAction(BkInputType type, std::string name) : type(type), name(std::move(name)) {}

  BkInputType type;
  std::string name;
  int32_t steamHandle = -1;
  // Result of the latest check.
  bool triggered = false;
  // Most recently added last; evaluated last to first. No object twice.
  std::vector<rt::Ref<BkActionInput>> inputs;
  // Values of the analog input that reported true, kept with the step's result.
  std::optional<double> _x;
  std::optional<double> _y;
  // Step of the last evaluation; none before the first.
  std::optional<int64_t> _timestamp;
  bool _checked = false;
  // When the inputs that made the latest check true reached their trigger
  // (the earliest of them), on the application's clock; NaN when none of
  // them says (or the check was false).
  double triggerTimeMs = std::numeric_limits<double>::quiet_NaN();
  bool steamOriginsChanged = false;

  // A null input is ignored.
  BkAction& addGenericInput(const rt::Ref<BkActionInput>& input);
  bool checkExists(const BkActionInput* input) const;
  // Takes the first occurrence out; destroys the input when asked, held or not.
  void remove(const rt::Ref<BkActionInput>& input, bool destroy = false);
  void removeAll(bool destroy = true);
  bool match(const BkAction& other) const { return name == other.name && steamHandle == other.steamHandle; }

  virtual bool check();
  virtual void update() { check(); }
  void destroy() override;
  virtual std::string toString() const;

  int32_t getFirstSteamOrigin() const { return 0; }
  template <class List>
  List getSteamOrigins(List origins) const {
    return origins;
  }

  // The stamp of the current engine step: the game's count of fixed steps.
  // Without a game there are no steps and every read evaluates.
  static std::optional<int64_t> currentStep();

 private:
  bool evaluate();
};

}  // namespace brindlekit
