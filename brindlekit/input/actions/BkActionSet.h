#pragma once
// A named group of digital and analog actions with an active flag. Updating
// an active set updates each of its actions once (digital first), so they
// evaluate their inputs for the step. The game's controls derive from it.
#include <string>
#include <vector>

#include "brindlekit/input/actions/BkActionAnalog.h"
#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkActionSet : public rt::Object, public IBkDestroyable {
 public:
  using DigitalList = std::vector<rt::Ref<BkActionDigital>>;
  using AnalogList = std::vector<rt::Ref<BkActionAnalog>>;

  explicit BkActionSet(std::string name, DigitalList digitalActions = {}, AnalogList analogActions = {})
      : name(std::move(name)), digitalActions(std::move(digitalActions)), analogActions(std::move(analogActions)) {}

  std::string name;
  DigitalList digitalActions;
  AnalogList analogActions;
  bool active = true;

  // Builds a set from the manager's JSON form: {"name", "digitalActions":
  // [names], "analogActions": [names]}. Null without data or a usable name;
  // a field of the wrong type is left out with a diagnostic line, never a
  // failure.
  static rt::Ref<BkActionSet> fromJson(const rt::Dynamic& data, BkActionDigital::Callback callbackDigital = nullptr,
                                       BkActionAnalog::Callback callbackAnalog = nullptr);
  // The set as tab-indented JSON: "name", "digitalActions", "analogActions",
  // "active", each action written as {"type", "name", "steamHandle"}.
  std::string toJson() const;

  // False for a null action or one already held.
  bool add(const rt::Ref<BkAction>& action);
  // Whether it was held; a held action is destroyed when asked.
  bool remove(const rt::Ref<BkAction>& action, bool destroy = true);
  virtual void update();
  void destroy() override;

  // Adds (attach) or takes out (detach, without destroying) one Steam input
  // for the controller on every action that has a Steam action handle:
  // digital actions first, then analog ones.
  void attachSteamController(int32_t handle, bool attach = true);
  // The pass over one list: `inputType` DIGITAL walks the digital list, any
  // other value the analog one; the other list is not read.
  void attachSteamControllerSub(int32_t handle, bool attach, BkInputType inputType, DigitalList* digital,
                                AnalogList* analog);
};

}  // namespace brindlekit
