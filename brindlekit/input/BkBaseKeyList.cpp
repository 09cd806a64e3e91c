/*
 * Answers key queries by passing this list's status to the manager; with no manager nothing
 * matches, so ANY is false and NONE true.
 */
#include "brindlekit/input/BkBaseKeyList.h"

#include "brindlekit/input/BkKeyManager.h"

namespace brindlekit {

bool BkBaseKeyList::check(int32_t keyCode) const {
  return keyManager && keyManager->checkStatus(keyCode, status);
}

bool BkBaseKeyList::get_ANY() const {
  if (!keyManager) return false;
  for (const auto& input : keyManager->_keyListArray) {
    if (input && keyManager->checkStatus(input->ID, status)) return true;
  }
  return false;
}

}  // namespace brindlekit
