/*
 * Drops the listeners of all fourteen signals through one local array, so a signal added to the
 * header must be added here too.
 */
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"

namespace brindlekit {

void SignalFrontEnd::destroy() {
  const rt::Ref<BkBaseSignal> all[] = {preStateSwitch, postStateSwitch, preStateCreate, gameResized, preGameReset,
                                       postGameReset,  preGameStart,    postGameStart,  preUpdate,   postUpdate,
                                       preDraw,        postDraw,        focusGained,    focusLost};
  for (const auto& signal : all) signal->removeAll();
}

}  // namespace brindlekit
