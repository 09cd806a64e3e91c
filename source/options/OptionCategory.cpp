/*
 * Erases the first entry equal to the given reference; an unlisted one changes nothing.
 */
#include "source/options/OptionCategory.h"

#include <algorithm>

namespace beatwick {

void OptionCategory::removeOption(const rt::Ref<Option>& opt) {
  auto found = std::find(_options.begin(), _options.end(), opt);
  if (found != _options.end()) _options.erase(found);
}

}  // namespace beatwick
