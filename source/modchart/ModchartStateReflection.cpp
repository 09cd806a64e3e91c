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

// A character id by name is a text; anything else would build a character
// named after a number or an object, so it is refused.
std::string characterId(rt::Args a, const char* member) {
  const rt::Dynamic id = at(a, 0);
  if (!id.isString()) throw rt::Error(std::string("ModchartState.") + member + ": the character id must be a String");
  return id.toString();
}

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
      // The same operations the script reaches as "changeTolpCharacter" and
      // "changeZovrelCharacter": they swap a character of the play, not the
      // interpreter, so by name they are as safe as from the script.
      .method("changeTolpCharacter",
              [](M& m, rt::Args a) {
                m.changeTolpCharacter(characterId(a, "changeTolpCharacter"));
                return rt::Dynamic();
              })
      .method("changeZovrelCharacter",
              [](M& m, rt::Args a) {
                m.changeZovrelCharacter(characterId(a, "changeZovrelCharacter"));
                return rt::Dynamic();
              })
      .method("convert", [](M& m, rt::Args a) { return m.convert(at(a, 0), textAt(a, 1)); })
      .method("makeLuaSprite", [](M& m, rt::Args a) {
        const rt::Dynamic behind = at(a, 2);
        return rt::Dynamic(m.makeLuaSprite(textAt(a, 0), textAt(a, 1), behind.isBool() && behind.asBool()));
      });
}

}  // namespace beatwick
