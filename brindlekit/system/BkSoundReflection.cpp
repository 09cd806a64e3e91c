// Sounds, sound groups and the sound front end reached by name (the Lua
// bridge and data-driven screens play sounds and change volumes this way).
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/BkSoundGroup.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/tweens/misc/NumTween.h"
#include "display/media/Sound.h"
#include "display/media/SoundChannel.h"
#include "display/media/SoundTransform.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace brindlekit {

namespace {

rt::Dynamic none() { return rt::Dynamic(); }
// A missing argument and a null one both give the fallback, so a caller by name may leave out
// trailing arguments or pass null to skip one. fadeIn called with (null, 0.5) gets duration 1,
// from 0.5 and to 1. The size test has to come first, since a[i] is read only when it exists.
double number(rt::Args a, size_t i, double fallback) {
  return i < a.size() && !a[i].isNull() ? rt::fromDynamic<double>(a[i]) : fallback;
}
// Same rule as number: an explicit false is kept, and only a missing or null argument takes the
// fallback.
bool flag(rt::Args a, size_t i, bool fallback) {
  return i < a.size() && !a[i].isNull() ? rt::fromDynamic<bool>(a[i]) : fallback;
}

// A sound asset given by name: an asset id or a platform sound object.
BkSoundAsset assetArg(rt::Args a, size_t i) {
  // nullptr picks the BkSoundAsset constructor that sets nothing, so the callee receives an asset
  // whose isNone() is true instead of a failed call.
  if (i >= a.size()) return nullptr;
  if (a[i].isString()) return BkSoundAsset(a[i].asString());
  // Should the cast give a null reference, the asset has no sound, factory or id, and so counts as
  // none just like a missing argument.
  if (a[i].isInstance()) return BkSoundAsset(rt::dynamicCast<display::Sound>(a[i].asInstance()));
  return nullptr;
}

// get_group returns a plain pointer because the sound does not own its group. It is wrapped in a
// counted reference here, so the value handed out keeps the group alive while it is held.
rt::Dynamic groupOf(rt::Object& o) { return rt::Dynamic(rt::refOf(static_cast<BkSound&>(o).get_group())); }
// Goes through set_group instead of storing the pointer, because the group's member list has to
// change together with the sound's own link.
void setGroupOf(rt::Object& o, const rt::Dynamic& value) {
  static_cast<BkSound&>(o).set_group(rt::fromDynamic<BkSoundGroup*>(value));
}

// Gives nullptr for a missing argument, a value that is not an object, or an object of another
// class. For set_group that means leaving the current group. The pointer is not owned: the
// argument list keeps the group alive during the call.
BkSoundGroup* groupArg(rt::Args a, size_t i) {
  if (i >= a.size() || !a[i].isInstance()) return nullptr;
  return dynamic_cast<BkSoundGroup*>(a[i].asInstance().get());
}

// The wrapped methods return a plain BkSound pointer for chaining. This turns the sound into a
// counted value, so calls by name can be chained the same way.
rt::Dynamic self(BkSound& s) { return rt::Dynamic(rt::Ref<BkSound>(&s)); }

rt::Dynamic optionalText(const std::optional<std::string>& text) { return text ? rt::Dynamic(*text) : rt::Dynamic(); }

// True once a ClassBuilder has entered T in the registry, which is what makes a repeated
// registration detectable.
template <class T>
bool registered() {
  return rt::ClassRegistry::instance().classOf<T>() != nullptr;
}

// Members bound as fields are read and written directly, while volume, time, pan and group are
// written through their setters so that the setter's work is not bypassed. An accessor given only
// a getter cannot be assigned by name. Methods with optional or mixed arguments use a lambda that
// unpacks them with the helpers above.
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
      .accessor("artist", [](rt::Object& o) { return optionalText(static_cast<S&>(o).artist); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Null clears the artist, which then reads back as null. Any other value is
                  // stored as its text, so a number is accepted too.
                  static_cast<S&>(o).artist = v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
                })
      .accessor("endTime",
                [](rt::Object& o) {
                  const auto& end = static_cast<S&>(o).endTime;
                  // Tests whether an end time is present, not whether it is non-zero: a stored 0
                  // reads back as 0, and only an unset one reads as null.
                  return end ? rt::Dynamic(*end) : none();
                },
                [](rt::Object& o, const rt::Dynamic& v) {
                  static_cast<S&>(o).endTime = rt::fromDynamic<std::optional<double>>(v);
                })
      .field<&S::fadeTween>("fadeTween")
      .accessor("name", [](rt::Object& o) { return optionalText(static_cast<S&>(o).name); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  static_cast<S&>(o).name = v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
                })
      .field<&S::onComplete>("onComplete")
      // Loaded, counted and aimed by load, play and proximity: read-only by name.
      .accessor("_sound", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).sound()); })
      .accessor("_time", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).get_time()); })
      .accessor("_length", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).get_length()); })
      .accessor("_target", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).proximityTarget()); })
      .accessor("_radius", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).proximityRadius()); })
      .method<&S::onFocus>("onFocus")
      .method<&S::onFocusLost>("onFocusLost")
      // The playback state: kept in step with the channel by play, pause,
      // resume and stop, so read-only by name.
      .accessor("_channel", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).channel()); })
      .accessor("_transform", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).transform()); })
      .accessor("_paused", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).isPaused()); })
      .accessor("_volume", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).get_volume()); })
      .accessor("_volumeAdjust", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).volumeAdjust()); })
      .accessor("_proximityPan", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).proximityPans()); })
      .accessor("_alreadyPaused", [](rt::Object& o) { return rt::Dynamic(static_cast<S&>(o).wasAlreadyPaused()); })
      .method<&S::set_volume>("set_volume")
      .method<&S::volumeTween>("volumeTween")
      .method("proximity", [](S& s, rt::Args a) {
        // The target is the third argument, hence the size test against 2. When it is absent or
        // not an object, proximity receives a null target.
        auto target = a.size() > 2 && a[2].isInstance() ? rt::dynamicCast<BkObject>(a[2].asInstance()) : nullptr;
        // The comma operator runs the call first, drops the pointer it returns and yields the
        // sound as the result. The other chaining methods below use the same form.
        return s.proximity(number(a, 0, 0), number(a, 1, 0), target, number(a, 3, 0), flag(a, 4, true)), self(s);
      })
      .method("get_group", [](S& s, rt::Args) { return rt::Dynamic(rt::refOf(s.get_group())); })
      .method("set_group", [](S& s, rt::Args a) { return rt::Dynamic(rt::refOf(s.set_group(groupArg(a, 0)))); })
      .method("loadEmbedded",
              [](S& s, rt::Args a) { return s.loadEmbedded(assetArg(a, 0), flag(a, 1, false), flag(a, 2, false)), self(s); })
      .method("loadStream",
              [](S& s, rt::Args a) {
                // Without a string address nothing is loaded and the sound keeps its state, but it
                // is still returned so that a chain of calls goes on.
                if (a.empty() || !a[0].isString()) return self(s);
                // The two callbacks keep their null defaults; by name, a completion handler is set
                // through the onComplete property.
                return s.loadStream(a[0].asString(), flag(a, 1, false), flag(a, 2, false)), self(s);
              })
      .method("play",
              [](S& s, rt::Args a) {
                // Kept as an optional because 0 could not stand for "no end given". The arguments
                // (true, 500) restart at 500 ms with no end passed, while (true, 500, 2000) also
                // pass an end of 2000 ms.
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
        // A missing coordinate becomes 0 and does not keep its current value: one argument of 5
        // moves the sound to (5, 0).
        s.setPosition(number(a, 0, 0), number(a, 1, 0));
        return none();
      });
}

// Reading volume takes the field, but writing it runs set_volume, which updates every member's
// transform. A plain field binding would change the number and leave playing members at their old
// loudness.
void registerGroup() {
  using G = BkSoundGroup;
  rt::ClassBuilder<G>("brindlekit.system.BkSoundGroup")
      .constructor<double>()
      .property<&G::volume, &G::set_volume>("volume")
      .method("add",
              [](G& g, rt::Args a) {
                // Anything that is not an object is passed on as null, which add refuses. A false
                // result therefore means either no sound was given or it was a member already.
                auto sound = a.empty() || !a[0].isInstance() ? nullptr : rt::dynamicCast<BkSound>(a[0].asInstance());
                return rt::Dynamic(g.add(sound));
              })
      .method("remove",
              [](G& g, rt::Args a) {
                // As with add, null is refused, so false covers both a bad argument and a sound
                // outside this group.
                auto sound = a.empty() || !a[0].isInstance() ? nullptr : rt::dynamicCast<BkSound>(a[0].asInstance());
                return rt::Dynamic(g.remove(sound));
              })
      // The members: changed through add and remove, which keep each
      // sound's group in step.
      .accessor("sounds", [](rt::Object& o) { return rt::toDynamic(static_cast<G&>(o).sounds); })
      .method("pause", [](G& g, rt::Args) { g.pause(); return none(); })
      .method("resume", [](G& g, rt::Args) { g.resume(); return none(); });
}

// Optional arguments get their defaults here, and these must be kept in step with what callers by
// name expect, since the C++ defaults are not consulted when a value is passed explicitly.
void registerFrontEnd() {
  using F = SoundFrontEnd;
  rt::ClassBuilder<F>("brindlekit.system.frontEnds.SoundFrontEnd")
      .property<&F::volume, &F::set_volume>("volume")
      .field<&F::muted>("muted")
      .field<&F::soundTrayEnabled>("soundTrayEnabled")
      .field<&F::music>("music")
      .field<&F::defaultMusicGroup>("defaultMusicGroup")
      .field<&F::defaultSoundGroup>("defaultSoundGroup")
      .field<&F::volumeHandler>("volumeHandler")
      .field<&F::volumeUpKeys>("volumeUpKeys")
      .field<&F::volumeDownKeys>("volumeDownKeys")
      .field<&F::muteKeys>("muteKeys")
      .method<&F::set_volume>("set_volume")
      // Sounds are recycled from it, so the group itself is not replaced.
      .accessor("list", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).list); })
      .method<&F::showSoundTray>("showSoundTray")
      .method<&F::onFocus>("onFocus")
      .method<&F::onFocusLost>("onFocusLost")
      .method("cacheAll", [](F& f, rt::Args) { f.cacheAll(); return none(); })
      .method("stream", [](F& f, rt::Args a) {
        const std::string url = a.empty() || !a[0].isString() ? std::string() : a[0].asString();
        return rt::Dynamic(f.stream(url, number(a, 1, 1), flag(a, 2, false), groupArg(a, 3), flag(a, 4, true)));
      })
      .staticMethod("cache", [](rt::Args a) {
        return rt::Dynamic(F::cache(a.empty() || !a[0].isString() ? std::string() : a[0].asString()));
      })
      .method("playMusic",
              [](F& f, rt::Args a) {
                // The third argument falls back to true here, whereas stream, play and load fall
                // back to false.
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
                // The fifth argument falls back to false, unlike in play and stream, where it is
                // true.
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
  // The sound stands for all three classes, as they are registered together below. Registering one
  // of them elsewhere would break that assumption.
  if (registered<BkSound>()) return;
  // Must come before registerSound, which names BkBasic as the base class of the sound.
  BkBasic::registerClass();
  registerSound();
  registerGroup();
  registerFrontEnd();
}

}  // namespace brindlekit
