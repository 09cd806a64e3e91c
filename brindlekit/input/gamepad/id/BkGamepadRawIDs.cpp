/*
 * Runs the start-up step that fills in the stick objects of each supported controller model. Every
 * call hands over to one model's own class, which assigns its static references, so code that
 * reads a stick must run after this.
 */
#include "brindlekit/input/gamepad/id/BkGamepadRawIDs.h"

#include "brindlekit/input/gamepad/id/LogitechID.h"
#include "brindlekit/input/gamepad/id/MFiID.h"
#include "brindlekit/input/gamepad/id/MayflashWiiRemoteID.h"
#include "brindlekit/input/gamepad/id/OUYAID.h"
#include "brindlekit/input/gamepad/id/PS4ID.h"
#include "brindlekit/input/gamepad/id/PSVitaID.h"
#include "brindlekit/input/gamepad/id/SwitchJoyconLeftID.h"
#include "brindlekit/input/gamepad/id/SwitchJoyconRightID.h"
#include "brindlekit/input/gamepad/id/SwitchProID.h"
#include "brindlekit/input/gamepad/id/WiiRemoteID.h"
#include "brindlekit/input/gamepad/id/XInputID.h"

namespace brindlekit {

// A model class not called here keeps its default-constructed stick references, so a new model
// needs its own line.
void BkGamepadRawIDs::initStatics() {
  XInputID::initStatics();
  PS4ID::initStatics();
  PSVitaID::initStatics();
  LogitechID::initStatics();
  OUYAID::initStatics();
  MFiID::initStatics();
  SwitchProID::initStatics();
  SwitchJoyconLeftID::initStatics();
  SwitchJoyconRightID::initStatics();
  WiiRemoteID::initStatics();
  MayflashWiiRemoteID::initStatics();
}

}  // namespace brindlekit
