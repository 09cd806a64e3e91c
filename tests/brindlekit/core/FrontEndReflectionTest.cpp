// The loop's front ends (signals, pause control) and the input-record units
// reached by name.
#include "brindlekit/ByNameTable.h"
#include "brindlekit/system/frontEnds/DiagnosticFrontEnds.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/frontEnds/VCRFrontEnd.h"
#include "brindlekit/util/BkBaseSignal.h"
#include "host/Mouse.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Reads signals, drives pause control and builds replay records by name, through reflection rather
// than typed C++ calls. The rows handed to runRows share one signal front end and one pause front
// end and must stay in order: the cursor and second-resume rows check what the pause and resume
// rows before them left. Where a row has a second lambda, the expected value is compared with what
// that lambda reads, not with what the action returned.
TEST(FrontEndReflectionTest, SignalsPauseControlAndRecordsByName) {
  BkBaseSignal::registerClasses();
  DiagnosticFrontEnds::registerClasses();
  auto signals = rt::make<SignalFrontEnd>();
  D s(signals);
  D vcr = rt::Type::createInstance(classNamed("brindlekit.system.frontEnds.VCRFrontEnd").asClass(), {});
  D keyClass = classNamed("brindlekit.system.replay.CodeValuePair");
  D mouseClass = classNamed("brindlekit.system.replay.MouseRecord");
  // Hidden first, so the row that expects a shown cursor after pause can't pass on a cursor that
  // was already visible.
  host::Mouse::hide();
  runRows({
      {"stateSwitched is the pre-switch signal", [&] { return D(read(s, "stateSwitched") == read(s, "preStateSwitch")); },
       D(true)},
      {"get_gameStarted by name", [&] { return D(call(s, "get_gameStarted") == read(s, "postGameStart")); }, D(true)},
      {"pause sets the flag", [&] { return call(vcr, "pause"); }, D(true), [&] { return read(vcr, "paused"); }},
      {"and shows the system cursor", [&] { return D(); }, D(true), [&] { return D(host::Mouse::isShown()); }},
      {"resume clears it and hides the cursor", [&] { return call(vcr, "resume"); }, D(false),
       [&] { return D(host::Mouse::isShown()); }},
      {"a second resume changes nothing", [&] { return call(vcr, "resume"); }, D(false), [&] { return read(vcr, "paused"); }},
      {"a key record made by name", [&] { return read(rt::Type::createInstance(keyClass.asClass(), {{D(65), D(2)}}), "value"); },
       D(2)},
      {"missing arguments count as 0", [&] { return read(rt::Type::createInstance(keyClass.asClass(), {}), "code"); }, D(0)},
      {"a mouse record made by name", [&] {
         // The third argument is null and wheel is the fourth, so a gap doesn't shift the later
         // arguments, and -1 keeps its sign.
         return read(rt::Type::createInstance(mouseClass.asClass(), {{D(1), D(2), D(), D(-1)}}), "wheel");
       },
       D(-1)},
      {"the macro utility can be found", [&] { return D(rt::Type::resolveClass("brindlekit.system.macros.BkMacroUtil") != nullptr); },
       D(true)},
  });
}

}  // namespace
}  // namespace brindlekit::testing
