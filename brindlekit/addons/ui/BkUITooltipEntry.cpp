/*
 * Fills in what a new entry's record lacks, and on destroy empties the record as well as the
 * entry.
 */
#include "brindlekit/addons/ui/BkUITooltipEntry.h"

#include "brindlekit/BkSprite.h"

namespace brindlekit {

BkUITooltipEntry::BkUITooltipEntry(rt::Ref<BkSprite> button, rt::Ref<rt::AnonObject> info, rt::Ref<BkObject> thing)
    : obj(std::move(thing)), btn(std::move(button)), data(std::move(info)) {
  if (!data) return;
  if (!data->has("delay")) data->set("delay", rt::Dynamic(-1));
  if (!data->has("moving")) data->set("moving", rt::Dynamic(false));
}

void BkUITooltipEntry::destroy() {
  count = 0;
  obj = nullptr;
  btn = nullptr;
  // The record can outlive the entry in other hands, so its anchor and style are cleared inside
  // it.
  if (data) {
    data->set("anchor", rt::Dynamic());
    data->set("style", rt::Dynamic());
  }
  data = nullptr;
}

}  // namespace brindlekit
