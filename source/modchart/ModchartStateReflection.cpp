#include "source/modchart/ModchartStateReflection.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/StringMap.h"
#include "source/modchart/ModchartState.h"

namespace beatwick {

namespace {

using M = ModchartState;

rt::Dynamic at(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
std::string textAt(rt::Args a, size_t i) { return at(a, i).isNull() ? std::string() : at(a, i).toString(); }

// The script's sprites by id; they change only through the script's own
// functions, so by name they are read.
rt::Dynamic spritesValue() {
  auto map = rt::make<rt::StringMap>();
  for (const auto& [id, sprite] : M::luaSprites) map->set(id, rt::Dynamic(sprite));
  return rt::Dynamic(map);
}

}  // namespace

void ModchartStateReflection::registerClass() {
  if (rt::ClassRegistry::instance().classOf<M>()) return;
  rt::ClassBuilder<M>("ModchartState")
      .staticAccessor<&spritesValue>("luaSprites")
      .method("getActorByName", [](M& m, rt::Args a) { return m.getActorByName(textAt(a, 0)); })
      .method("getPropertyByName", [](M& m, rt::Args a) { return m.getPropertyByName(textAt(a, 0)); })
      .method("convert", [](M& m, rt::Args a) { return m.convert(at(a, 0), textAt(a, 1)); })
      .method("makeLuaSprite", [](M& m, rt::Args a) {
        const rt::Dynamic behind = at(a, 2);
        return rt::Dynamic(m.makeLuaSprite(textAt(a, 0), textAt(a, 1), behind.isBool() && behind.asBool()));
      });
}

}  // namespace beatwick
