// Sounds, sound groups and the sound front end reached by name (the Lua
// bridge and data-driven screens play sounds and change volumes this way).
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/BkSoundGroup.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
double number(rt::Args a, size_t i, double fallback) {
  return i < a.size() && a[i].isNumber() ? a[i].toFloat() : fallback;
}
bool flag(rt::Args a, size_t i, bool fallback) { return i < a.size() && a[i].isBool() ? a[i].asBool() : fallback; }

// A sound asset given by name: an asset id or a platform sound object.
BkSoundAsset assetArg(rt::Args a, size_t i) {
  if (i >= a.size()) return nullptr;
  if (a[i].isString()) return BkSoundAsset(a[i].asString());
  if (a[i].isInstance()) return BkSoundAsset(rt::dynamicCast<display::Sound>(a[i].asInstance()));
  return nullptr;
}

rt::Dynamic groupOf(rt::Object& o) { return rt::Dynamic(rt::refOf(static_cast<BkSound&>(o).get_group())); }
void setGroupOf(rt::Object& o, const rt::Dynamic& value) {
  static_cast<BkSound&>(o).set_group(rt::fromDynamic<BkSoundGroup*>(value));
}

BkSoundGroup* groupArg(rt::Args a, size_t i) {
  if (i >= a.size() || !a[i].isInstance()) return nullptr;
  return dynamic_cast<BkSoundGroup*>(a[i].asInstance().get());
}

rt::Dynamic self(BkSound& s) { return rt::Dynamic(rt::Ref<BkSound>(&s)); }

template <class T>
bool registered() {
  return rt::ClassRegistry::instance().classOf<T>() != nullptr;
}

void registerSound() {
  using S = BkSound;
  rt::ClassBuilder<S, BkBasic>("brindlekit.system.BkSound")
      .constructor<>()
      .field<&S::x>("x")
      .field<&S::y>("y")
      .field<&S::persist>("persist")
      .field<&S::autoDestroy>("autoDestroy")
      .field<&S::looped>("looped")
      .field<&S::loopTime>("loopTime")
      .field<&S::amplitude>("amplitude")
      .field<&S::amplitudeLeft>("amplitudeLeft")
      .field<&S::amplitudeRight>("amplitudeRight")
      .accessor<&S::get_volume, &S::set_volume>("volume")
      .accessor<&S::get_time, &S::set_time>("time")
      .accessor<&S::get_pan, &S::set_pan>("pan")
      .accessor<&S::get_playing>("playing")
      .accessor<&S::get_length>("length")
      .accessor("group", &groupOf, &setGroupOf)
      .method("get_group", [](S& s, rt::Args) { return rt::Dynamic(rt::refOf(s.get_group())); })
      .method("set_group", [](S& s, rt::Args a) { return rt::Dynamic(rt::refOf(s.set_group(groupArg(a, 0)))); })
      .method("loadEmbedded",
              [](S& s, rt::Args a) { return s.loadEmbedded(assetArg(a, 0), flag(a, 1, false), flag(a, 2, false)), self(s); })
      .method("loadStream",
              [](S& s, rt::Args a) {
                if (a.empty() || !a[0].isString()) return self(s);
                return s.loadStream(a[0].asString(), flag(a, 1, false), flag(a, 2, false)), self(s);
              })
      .method("play",
              [](S& s, rt::Args a) {
                std::optional<double> end;
                if (a.size() > 2 && a[2].isNumber()) end = a[2].toFloat();
                return s.play(flag(a, 0, false), number(a, 1, 0), end), self(s);
              })
      .method("pause", [](S& s, rt::Args) { return s.pause(), self(s); })
      .method("resume", [](S& s, rt::Args) { return s.resume(), self(s); })
      .method("stop", [](S& s, rt::Args) { return s.stop(), self(s); })
      .method("fadeIn",
              [](S& s, rt::Args a) { return s.fadeIn(number(a, 0, 1), number(a, 1, 0), number(a, 2, 1)), self(s); })
      .method("fadeOut", [](S& s, rt::Args a) { return s.fadeOut(number(a, 0, 1), number(a, 1, 0)), self(s); })
      .method("getActualVolume", [](S& s, rt::Args) { return rt::Dynamic(s.getActualVolume()); })
      .method("setPosition", [](S& s, rt::Args a) {
        s.setPosition(number(a, 0, 0), number(a, 1, 0));
        return none();
      });
}

void registerGroup() {
  using G = BkSoundGroup;
  rt::ClassBuilder<G>("brindlekit.system.BkSoundGroup")
      .constructor<double>()
      .property<&G::volume, &G::set_volume>("volume")
      .method("add",
              [](G& g, rt::Args a) {
                auto sound = a.empty() || !a[0].isInstance() ? nullptr : rt::dynamicCast<BkSound>(a[0].asInstance());
                return rt::Dynamic(g.add(sound));
              })
      .method("remove",
              [](G& g, rt::Args a) {
                auto sound = a.empty() || !a[0].isInstance() ? nullptr : rt::dynamicCast<BkSound>(a[0].asInstance());
                return rt::Dynamic(g.remove(sound));
              })
      .method("pause", [](G& g, rt::Args) { g.pause(); return none(); })
      .method("resume", [](G& g, rt::Args) { g.resume(); return none(); });
}

void registerFrontEnd() {
  using F = SoundFrontEnd;
  rt::ClassBuilder<F>("brindlekit.system.frontEnds.SoundFrontEnd")
      .property<&F::volume, &F::set_volume>("volume")
      .field<&F::muted>("muted")
      .field<&F::soundTrayEnabled>("soundTrayEnabled")
      .field<&F::music>("music")
      .field<&F::defaultMusicGroup>("defaultMusicGroup")
      .field<&F::defaultSoundGroup>("defaultSoundGroup")
      .method("playMusic",
              [](F& f, rt::Args a) {
                f.playMusic(assetArg(a, 0), number(a, 1, 1), flag(a, 2, true), groupArg(a, 3));
                return none();
              })
      .method("play",
              [](F& f, rt::Args a) {
                return rt::Dynamic(f.play(assetArg(a, 0), number(a, 1, 1), flag(a, 2, false), groupArg(a, 3),
                                          flag(a, 4, true)));
              })
      .method("load",
              [](F& f, rt::Args a) {
                return rt::Dynamic(f.load(assetArg(a, 0), number(a, 1, 1), flag(a, 2, false), groupArg(a, 3),
                                          flag(a, 4, false), flag(a, 5, false)));
              })
      .method("pause", [](F& f, rt::Args) { f.pause(); return none(); })
      .method("resume", [](F& f, rt::Args) { f.resume(); return none(); })
      .method("toggleMuted", [](F& f, rt::Args) { f.toggleMuted(); return none(); })
      .method("changeVolume", [](F& f, rt::Args a) { f.changeVolume(number(a, 0, 0)); return none(); })
      .method("destroy", [](F& f, rt::Args a) { f.destroy(flag(a, 0, false)); return none(); });
}

}  // namespace

void BkSound::registerClasses() {
  if (registered<BkSound>()) return;
  BkBasic::registerClass();
  registerSound();
  registerGroup();
  registerFrontEnd();
}

}  // namespace brindlekit
