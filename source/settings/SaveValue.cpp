/*
 * Looks up the bound save on each call, so a save bound later is seen at once; isTrue and number
 * get their null handling from get.
 */
#include "source/settings/SaveValue.h"

#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSave.h"

namespace beatwick {

rt::Dynamic SaveValue::get(std::string_view key) {
  const auto& save = brindlekit::BkG::save;
  if (!save || !save->data) return {};
  return save->data->get(key);
}

bool SaveValue::has(std::string_view key) {
  const auto& save = brindlekit::BkG::save;
  return save && save->data && save->data->has(key);
}

bool SaveValue::isTrue(std::string_view key) {
  rt::Dynamic value = get(key);
  if (value.isBool()) return value.asBool();
  // -0.5 counts as true, while the text "true" falls through to false.
  if (value.isNumber()) return value.toFloat() != 0;
  return false;
}

double SaveValue::number(std::string_view key) {
  rt::Dynamic value = get(key);
  return value.isNumber() ? value.toFloat() : 0;
}

}  // namespace beatwick
