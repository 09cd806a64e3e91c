#include "brindlekit/system/frontEnds/SoundFrontEnd.h"

namespace brindlekit {

void SoundFrontEnd::update(double) {}
void SoundFrontEnd::destroy(bool) {}
void SoundFrontEnd::onFocus() {}
void SoundFrontEnd::onFocusLost() {}

}  // namespace brindlekit
