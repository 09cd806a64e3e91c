/*
 * Registers the input and plug-in front ends with the class registry, translating dynamic
 * arguments into the typed ones their C++ methods take. An argument of the wrong kind becomes
 * null, which the add methods ignore. Classes passed by name become instance tests for the plug-in
 * lookups.
 */
#include "brindlekit/system/frontEnds/InputPluginFrontEnds.h"

#include "brindlekit/BkBasic.h"
#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit::InputPluginFrontEnds {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
const rt::Dynamic& arg(rt::Args a, size_t i) {
  // Returned by reference for an index past the end, so it has to outlive the call; hence static.
  static const rt::Dynamic null;
  return i < a.size() ? a[i] : null;
}
template <class T>
rt::Ref<T> objectArg(rt::Args a, size_t i) {
  // Gives null both for a value that is no instance and for an instance of another class.
  return arg(a, i).isInstance() ? rt::dynamicCast<T>(arg(a, i).asInstance()) : nullptr;
}

// A plug-in's class given by name: plug-ins that are instances of it.
std::function<bool(const BkBasic&)> classTest(const rt::Dynamic& value) {
  // A value that is not a class yields a test that rejects every plug-in: get then returns null
  // and removeType returns false, with the list untouched.
  const rt::ClassInfo* type = value.isClass() ? value.asClass() : nullptr;
  return [type](const BkBasic& plugin) { return type && type->isInstance(plugin); };
}

void registerInputs() {
  using F = InputFrontEnd;
  rt::ClassBuilder<F>("brindlekit.system.frontEnds.InputFrontEnd")
      .field<&F::list>("list")
      .field<&F::resetOnStateSwitch>("resetOnStateSwitch")
      .method("add", [](F& f, rt::Args a) { return rt::Dynamic(f.add(objectArg<IBkInputManager>(a, 0))); })
      .method("replace", [](F& f, rt::Args a) {
        // Returns the replacement, or null when the old manager is not listed.
        return rt::Dynamic(f.replace(objectArg<IBkInputManager>(a, 0), objectArg<IBkInputManager>(a, 1)));
      })
      .method("reset", [](F& f, rt::Args) { f.reset(); return none(); })
      .method("update", [](F& f, rt::Args) { f.update(); return none(); })
      .method("onFocus", [](F& f, rt::Args) { f.onFocus(); return none(); })
      .method("onFocusLost", [](F& f, rt::Args) { f.onFocusLost(); return none(); })
      .method("onStateSwitch", [](F& f, rt::Args) { f.onStateSwitch(); return none(); })
      .method("destroy", [](F& f, rt::Args) { f.destroy(); return none(); });
}

void registerPlugins() {
  using F = PluginFrontEnd;
  rt::ClassBuilder<F>("brindlekit.system.frontEnds.PluginFrontEnd")
      .field<&F::list>("list")
      .method("add", [](F& f, rt::Args a) { return rt::Dynamic(f.add(objectArg<BkBasic>(a, 0))); })
      .method("get", [](F& f, rt::Args a) { return rt::Dynamic(f.get(classTest(arg(a, 0)))); })
      .method("remove", [](F& f, rt::Args a) { return rt::Dynamic(f.remove(objectArg<BkBasic>(a, 0))); })
      .method("removeType", [](F& f, rt::Args a) { return rt::Dynamic(f.removeType(classTest(arg(a, 0)))); })
      .method("update", [](F& f, rt::Args a) {
        // An elapsed time that is missing or not a number counts as 0, so the plug-ins are still
        // updated but no time passes.
        f.update(arg(a, 0).isNumber() ? arg(a, 0).toFloat() : 0);
        return none();
      })
      .method("draw", [](F& f, rt::Args) { f.draw(); return none(); });
}

}  // namespace

void registerClasses() {
  // InputFrontEnd stands for both classes, so the two registrations belong together.
  if (rt::ClassRegistry::instance().classOf<InputFrontEnd>()) return;
  registerInputs();
  registerPlugins();
}

}  // namespace brindlekit::InputPluginFrontEnds
