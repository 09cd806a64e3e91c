#pragma once
// Access by name to the five diagnostic front ends of the registry (console,
// log, bitmap log, watch, debugger): their fields, and every operation as a
// function value bound to its front end.
namespace brindlekit::DiagnosticFrontEnds {

// Idempotent.
void registerClasses();

}  // namespace brindlekit::DiagnosticFrontEnds
