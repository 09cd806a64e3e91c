/*
 * Flattens a controller's table into a vector kept in name order, which find then searches by
 * halving.
 */
#include "brindlekit/animation/BkAnimationSet.h"

#include <algorithm>

#include "brindlekit/animation/BkAnimationController.h"

namespace brindlekit {

rt::Ref<BkAnimationSet> BkAnimationSet::of(const BkAnimationController& source) {
  auto set = rt::make<BkAnimationSet>();
  // A controller without a table gives an empty set, in which find returns null.
  if (const BkAnimationController::Table* table = source.animations()) {
    set->entries_.reserve(table->size());
    for (const auto& [name, animation] : *table) {
      set->entries_.push_back({name, animation->frames, animation->get_frameRate(), animation->looped,
                               animation->flipX, animation->flipY});
    }
  }
  return set;
}

const BkAnimationSet::Entry* BkAnimationSet::find(std::string_view name) const {
  // The table is ordered by name, and so is the list taken from it.
  auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                [](const Entry& entry, std::string_view key) { return entry.name < key; });
  // lower_bound stops at the first name not below the key: "run" among "idle" and "walk" lands on
  // "walk", hence the equality test.
  return found != entries_.end() && found->name == name ? &*found : nullptr;
}

}  // namespace brindlekit
