/*
 * Makes the add-on classes reachable by name in one call, passing control to each class's own
 * registration and keeping no state. The engine's core registration runs first, ahead of the
 * add-ons.
 */
#include "brindlekit/addons/AddonsReflection.h"

#include "brindlekit/BkG.h"
#include "brindlekit/addons/display/BkGridOverlay.h"
#include "brindlekit/addons/effects/BkSkewedSprite.h"
#include "brindlekit/addons/effects/BkTrail.h"
#include "brindlekit/addons/effects/BkTrailArea.h"
#include "brindlekit/addons/effects/chainable/BkEffectSprite.h"
#include "brindlekit/addons/effects/chainable/BkWaveEffect.h"
#include "brindlekit/addons/text/BkTypeText.h"
#include "brindlekit/addons/transition/TransitionReflection.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"

namespace brindlekit {

// Nothing here guards against a second call, so each registration has to tolerate being repeated,
// as BkGridOverlay's does by asking the registry first.
void AddonsReflection::registerClasses() {
  BkG::registerClasses();
  TransitionReflection::registerClasses();
  BkTrail::registerClass();
  BkTypeText::registerClass();
  BkGridOverlay::registerClass();
  BkUIState::registerClass();
  BkUISubState::registerClass();
  BkTrailArea::registerClass();
  BkSkewedSprite::registerClass();
  BkEffectSprite::registerClass();
  BkWaveEffect::registerClass();
}

}  // namespace brindlekit
