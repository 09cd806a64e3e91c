/*
 * Resolves an actor id through the bridge and then reads, writes or calls a member through
 * reflection. The caller runs find first and passes its result to the others together with the
 * same args and idAt, which they use only to word an error.
 */
#include "source/modchart/ModchartActors.h"

#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/modchart/ModchartState.h"

namespace beatwick {

std::string ModchartActors::idText(const ModchartArgs& args, size_t idAt) { return args.text(idAt).value_or("nil"); }

rt::Dynamic ModchartActors::find(ModchartState& bridge, const ModchartArgs& args, size_t idAt) {
  std::optional<std::string> id = args.text(idAt);
  // Without an id the bridge is not asked; the null actor fails the check below, and the message
  // says nil.
  rt::Dynamic actor = id ? bridge.getActorByName(*id) : rt::Dynamic();
  if (!actor.isInstance() && !actor.isObject()) throw rt::Error("unknown actor: " + idText(args, idAt));
  return actor;
}

void ModchartActors::lacks(const ModchartArgs& args, size_t idAt, std::string_view name) {
  throw rt::Error("actor " + idText(args, idAt) + " has no " + std::string(name));
}

rt::Dynamic ModchartActors::field(const rt::Dynamic& actor, const ModchartArgs& args, size_t idAt,
                                  std::string_view name) {
  // lacks throws and never returns, so the property is read only when the member exists. set and
  // call guard themselves in the same way.
  if (!rt::Reflect::hasField(actor, name)) lacks(args, idAt, name);
  return rt::Reflect::getProperty(actor, name);
}

void ModchartActors::set(const rt::Dynamic& actor, const ModchartArgs& args, size_t idAt, std::string_view name,
                         const rt::Dynamic& value) {
  if (!rt::Reflect::hasField(actor, name)) lacks(args, idAt, name);
  rt::Reflect::setProperty(actor, name, value);
}

void ModchartActors::call(const rt::Dynamic& actor, const ModchartArgs& args, size_t idAt, std::string_view name,
                          std::span<const rt::Dynamic> callArgs) {
  if (!rt::Reflect::hasField(actor, name)) lacks(args, idAt, name);
  rt::Reflect::callMethod(actor, name, rt::Args(callArgs.data(), callArgs.size()));
}

}  // namespace beatwick
