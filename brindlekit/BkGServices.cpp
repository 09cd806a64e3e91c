// The registry's dealings with services defined by other engine packages.
#include "brindlekit/BkG.h"

namespace brindlekit {

void BkG::initServices() {}
void BkG::shutdownServices() {}
void BkG::initInputs() {}
void BkG::resetServices() {}
void BkG::resetWorldBounds() {}
void BkG::resetInputsOnStateSwitch() {}
void BkG::applyRenderMethodToObjects() {}

void BkG::updateInputs() {}
void BkG::inputsFocusLost() {}
void BkG::inputsFocusGained() {}
void BkG::updatePlugins(double) {}
void BkG::drawPlugins() {}
void BkG::clearSwipes() {}
void BkG::clearGraphicCache() {}
void BkG::rebuildGraphicTextures() {}

}  // namespace brindlekit
