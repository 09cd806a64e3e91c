/*
 * Builds the table of figures the painter draws from and serves it by name. buildLooks makes base
 * looks with look, derives costumes by copying a base and changing a few fields, and stores each
 * result in a map under its own name. lookOf builds that map on its first call and hands out
 * references into it from then on. Group looks hold only member names, which are looked up while
 * painting, so a group may be added before its members; a variant needs its base first.
 */
#include "tools/assetpack/CharacterLook.h"

#include <map>
#include <stdexcept>

namespace assetpack {

namespace {

// Sets only the fields in its parameter list. Eyes, skirt, facingLeft, pixel and members keep the
// struct defaults, so a figure that needs them sets them on the result before it is added.
CharacterLook look(std::string name, Build build, double height, uint32_t skin, uint32_t hair, uint32_t top,
                   uint32_t bottom, uint32_t shoes, uint32_t accent, Hair style, std::vector<Extra> extras = {}) {
  CharacterLook l;
  l.name = std::move(name);
  l.build = build;
  l.height = height;
  l.skin = skin;
  l.hair = hair;
  l.top = top;
  l.bottom = bottom;
  l.shoes = shoes;
  l.accent = accent;
  l.hairStyle = style;
  l.extras = std::move(extras);
  return l;
}

// Copies every field, including facingLeft, skirt and the extras, so flags have to be set on the
// base before a variant is taken from it.
CharacterLook variant(const CharacterLook& base, std::string name) {
  CharacterLook l = base;
  l.name = std::move(name);
  return l;
}

// The height here is in native pixels, not frame pixels: 46 shown six times larger stands 276
// pixels high.
CharacterLook pixelOf(const CharacterLook& base, std::string name, double height) {
  CharacterLook l = variant(base, std::move(name));
  l.height = height;
  l.pixel = true;
  return l;
}

std::map<std::string, CharacterLook> buildLooks() {
  std::map<std::string, CharacterLook> m;
  // Stores a copy under the look's name. Changes made to the local after this call don't reach the
  // table, and a second look with the same name replaces the first.
  auto add = [&](const CharacterLook& l) { m[l.name] = l; };

  // The player: small and quick, a blue cap, white shirt, red sneakers; faces left.
  CharacterLook zov = look("zov", Build::Small, 300, 0xFFF6D2B0u, 0xFF2A6FD8u, 0xFFF4F4F4u, 0xFF3048A8u,
                           0xFFE8403Au, 0xFF28C8B8u, Hair::Cap);
  // The painter draws figures facing right and mirrors those with this flag. Set before the
  // variants below, so all of them face left too.
  zov.facingLeft = true;
  add(zov);
  CharacterLook zovCar = variant(zov, "zov-car");
  zovCar.top = 0xFF28C8B8u;
  zovCar.extras = {Extra::Glasses};
  add(zovCar);
  CharacterLook zovXmas = variant(zov, "zov-christmas");
  zovXmas.top = 0xFFD83838u;
  zovXmas.hairStyle = Hair::Beanie;
  zovXmas.extras = {Extra::Scarf};
  add(zovXmas);
  add(pixelOf(zov, "zov-pixel", 46));
  CharacterLook zovOld = variant(zov, "zov-old");
  zovOld.hair = 0xFF9A9AA0u;
  zovOld.hairStyle = Hair::Spiky;
  add(zovOld);

  // The singer on the speaker: long magenta hair, a bow, sits on a box.
  CharacterLook duv = look("duv", Build::Slim, 330, 0xFFFAD8C0u, 0xFFB02860u, 0xFFE83E6Cu, 0xFF2A2030u,
                           0xFF2A2030u, 0xFFFFE060u, Hair::Long, {Extra::Speaker, Extra::Bow});
  duv.skirt = true;
  add(duv);
  CharacterLook duvXmas = variant(duv, "duv-christmas");
  duvXmas.top = 0xFF2E9A48u;
  // Assigning extras replaces the whole list. Speaker has to be repeated or this variant would
  // lose its box, while Bow drops out because it isn't listed.
  duvXmas.extras = {Extra::Speaker, Extra::Scarf};
  add(duvXmas);
  CharacterLook duvCar = variant(duv, "duv-car");
  duvCar.top = 0xFF7A4AD8u;
  duvCar.extras = {Extra::Speaker, Extra::Glasses};
  add(duvCar);
  add(pixelOf(duv, "duv-pixel", 52));
  // Keeps the base's skin, skirt, trousers, shoe and accent colours; only what is assigned below
  // differs.
  CharacterLook lunko = variant(duv, "baby-lunko");
  lunko.build = Build::Small;
  lunko.height = 250;
  lunko.hair = 0xFFF0A030u;
  lunko.hairStyle = Hair::Bun;
  lunko.top = 0xFF60C0F0u;
  lunko.extras = {Extra::Speaker};
  add(lunko);

  // Opponents, each with its own build and colours.
  add(look("tolp", Build::Tall, 420, 0xFFE8B890u, 0xFF1A1A1Au, 0xFF8A2030u, 0xFF1A1A24u, 0xFF101010u,
           0xFFD0B040u, Hair::Mohawk, {Extra::Glasses}));
  CharacterLook tibba = look("tibba", Build::Slim, 400, 0xFFF0C8A8u, 0xFFF06EB0u, 0xFF202020u, 0xFFD02050u,
                             0xFF202020u, 0xFFFF90D0u, Hair::Bob);
  tibba.skirt = true;
  add(tibba);
  CharacterLook tibbaCar = variant(tibba, "tibba-car");
  tibbaCar.top = 0xFFF06EB0u;
  tibbaCar.hair = 0xFF202020u;
  add(tibbaCar);
  CharacterLook hoskel = look("hoskels-christmas", Build::Tall, 410, 0, 0, 0, 0, 0, 0, Hair::Bald);
  // Offsets are fractions of this look's height, so -0.28 of 410 puts the first member 114.8
  // pixels left of the anchor. The zero colours above are never painted, since a group is drawn
  // through its members. The first member also supplies the head for paintHead.
  hoskel.members = {{"tolp-christmas", -0.28}, {"tibba-christmas", 0.3}};
  add(hoskel);
  // The base must already be in the map: operator[] would quietly insert a default look for a
  // missing name instead of failing.
  CharacterLook tolpXmas = variant(m["tolp"], "tolp-christmas");
  tolpXmas.top = 0xFFC02828u;
  tolpXmas.extras = {Extra::Scarf};
  add(tolpXmas);
  CharacterLook tibbaXmas = variant(tibba, "tibba-christmas");
  tibbaXmas.top = 0xFF2E8A48u;
  // With an accent other than white, the painter colours the beanie like the top, so this hat
  // comes out green.
  tibbaXmas.hairStyle = Hair::Beanie;
  add(tibbaXmas);
  add(look("grumlet", Build::Stout, 380, 0xFF90B060u, 0xFF405020u, 0xFF705030u, 0xFF403020u, 0xFF2A2018u,
           0xFFE0E060u, Hair::Horns, {Extra::Beard}));
  CharacterLook grumXmas = variant(m["grumlet"], "grumlet-christmas");
  grumXmas.top = 0xFFC03030u;
  // White also acts as a switch in the painter: the scarf turns green instead of near white.
  grumXmas.accent = 0xFFFFFFFFu;
  grumXmas.extras = {Extra::Beard, Extra::Scarf};
  add(grumXmas);
  CharacterLook fenwit = look("fenwit", Build::Small, 250, 0, 0, 0, 0, 0, 0, Hair::Bald);
  fenwit.members = {{"fenwit-a", -0.42}, {"fenwit-b", 0.42}};
  add(fenwit);
  add(look("fenwit-a", Build::Small, 250, 0xFFFFE0C8u, 0xFFFFF0F0u, 0xFFF0A040u, 0xFF404060u, 0xFF202020u,
           0xFFFFFFFFu, Hair::Curly));
  // The white accent makes the painter use red for the antenna's tip.
  add(look("fenwit-b", Build::Small, 250, 0xFFFFE0C8u, 0xFF6A3A20u, 0xFF40A0F0u, 0xFF404060u, 0xFF202020u,
           0xFFFFFFFFu, Hair::Spiky, {Extra::Antenna}));
  CharacterLook dremm = look("dremm", Build::Slim, 360, 0xFFC8A0E8u, 0xFF30E0B0u, 0xFF181830u, 0xFF181830u,
                             0xFF30E0B0u, 0xFFFF50A0u, Hair::Spiky, {Extra::Cape});
  dremm.facingLeft = true;
  add(dremm);
  CharacterLook ostrel = look("ostrel", Build::Slim, 56, 0xFFF0D0B0u, 0xFFE0A020u, 0xFF6040C0u, 0xFF303050u,
                              0xFF202020u, 0xFFFFFFFFu, Hair::Spiky);
  ostrel.pixel = true;
  add(ostrel);
  CharacterLook ostrelAngry = variant(ostrel, "ostrel-angry");
  ostrelAngry.top = 0xFFC02020u;
  // Eye colour isn't a parameter of look, so it is set on the copy.
  ostrelAngry.eyes = 0xFFFF2020u;
  add(ostrelAngry);
  CharacterLook pallix = look("pallix", Build::Tall, 70, 0xFF6A6A8Au, 0xFF181820u, 0xFF282838u, 0xFF181820u,
                              0xFF101010u, 0xFFFF3030u, Hair::Horns, {Extra::Cape});
  pallix.pixel = true;
  pallix.eyes = 0xFFFF3030u;
  add(pallix);
  add(look("pello", Build::Round, 370, 0xFFF4C8A0u, 0xFF2E8A3Au, 0xFFF0E6D0u, 0xFF5A8A3Au, 0xFF6A4A2Au,
           0xFFE8D040u, Hair::Curly, {Extra::Crown}));
  // Icon-only faces.
  add(look("korvash", Build::Stout, 380, 0xFFB0B8C8u, 0xFF202020u, 0xFF404858u, 0xFF202020u, 0xFF101010u,
           0xFF80E0FFu, Hair::Bald, {Extra::Glasses}));
  add(look("face", Build::Slim, 360, 0xFFE0E0E0u, 0xFFA0A0A0u, 0xFF808080u, 0xFF606060u, 0xFF404040u,
           0xFFFFFFFFu, Hair::Bald));
  return m;
}

}  // namespace

const CharacterLook& lookOf(const std::string& name) {
  // Built once, on first use, and never changed, so returned references stay valid until the
  // program's statics are destroyed. buildLooks must not call lookOf, as that would re-enter this
  // initialisation.
  static const std::map<std::string, CharacterLook> looks = buildLooks();
  auto it = looks.find(name);
  // An unknown name, including a misspelt group member, fails here rather than painting a default
  // figure.
  if (it == looks.end()) throw std::out_of_range("no look named " + name);
  return it->second;
}

}  // namespace assetpack
