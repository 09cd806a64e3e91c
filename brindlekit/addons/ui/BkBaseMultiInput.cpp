/*
 * Decides whether an input's modifiers allow it and compares two inputs; a missing combo or
 * forbidden list passes without its check being called.
 */
#include "brindlekit/addons/ui/BkBaseMultiInput.h"

#include <algorithm>
#include <typeinfo>

namespace brindlekit {

namespace {

// Missing matches only missing. An empty list is contained in any present one; {1} is in {1, 2}
// but not the reverse, so equals can change when its sides are swapped.
bool contained(const BkBaseMultiInput::Inputs& mine, const BkBaseMultiInput::Inputs& theirs) {
  if (!mine || !theirs) return mine.has_value() == theirs.has_value();
  return std::all_of(mine->begin(), mine->end(), [&theirs](int32_t id) {
    return std::find(theirs->begin(), theirs->end(), id) != theirs->end();
  });
}

}  // namespace

void BkBaseMultiInput::destroy() {
  combos.reset();
  forbiddens.reset();
}

bool BkBaseMultiInput::passCombosAndForbiddens(bool comboValue, bool forbiddenValue) const {
  const bool combosPass = !combos || checkCombos(comboValue);
  const bool forbiddensPass = !forbiddens || checkForbiddens(forbiddenValue);
  return combosPass && forbiddensPass;
}

bool BkBaseMultiInput::equals(const BkBaseMultiInput* other) const {
  if (!other || typeid(*other) != typeid(*this) || other->input != input) return false;
  return contained(combos, other->combos) && contained(forbiddens, other->forbiddens);
}

}  // namespace brindlekit
