#pragma once
// The input and plug-in front ends (BkG.inputs, BkG.plugins) reached by name.

namespace brindlekit::InputPluginFrontEnds {

// Idempotent.
void registerClasses();

}  // namespace brindlekit::InputPluginFrontEnds
