// The typewriter text by name: dialogue scripts and layouts set its delays,
// prefix, cursor and callbacks and drive typing and erasing.
#include "brindlekit/addons/text/BkTypeText.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// The empty result handed back by the methods below, whose C++ counterparts return void; the
// one-line wrappers join call and result with the comma operator.
rt::Dynamic none() { return rt::Dynamic(); }

// Keeps "not given" apart from a number: start() and erase() leave their present delay alone on
// nullopt, while a given 0 makes them show or clear the text at once.
std::optional<double> optionalNumber(rt::Args a, size_t i) {
  return given(a, i) ? std::optional<double>(number(a, i)) : std::nullopt;
}
// A missing list keeps the present skip keys; an empty one replaces them and so turns skipping by
// key off.
std::optional<std::vector<int32_t>> optionalKeys(rt::Args a, size_t i) {
  return given(a, i) ? std::optional(rt::fromDynamic<std::vector<int32_t>>(a[i])) : std::nullopt;
}
// A missing callback becomes null, which makes start() or erase() drop the one set before.
std::function<void()> callbackArg(rt::Args a, size_t i) { return value<std::function<void()>>(a, i, nullptr); }

}  // namespace

// Binds the fields straight to the members, so a write by name runs no other code: a new _length
// shows at the next update(), and a new _finalText gets its wrapping spaces turned into breaks
// only when start() or insertBreakLines() runs.
void BkTypeText::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkTypeText>()) return;
  using T = BkTypeText;
  rt::ClassBuilder<T, BkText>("brindlekit.addons.text.BkTypeText")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The fallbacks for text size and embedded font, 8 and true, repeat the constructor's
        // defaults from the header and must be changed together with them.
        return rt::make<T>(number(a, 0), number(a, 1), number(a, 2), value<std::string>(a, 3, ""),
                           value<int32_t>(a, 4, 8), flag(a, 5, true));
      })
      .field<&T::delay>("delay")
      .field<&T::eraseDelay>("eraseDelay")
      .field<&T::showCursor>("showCursor")
      .field<&T::cursorCharacter>("cursorCharacter")
      .field<&T::cursorBlinkSpeed>("cursorBlinkSpeed")
      .field<&T::prefix>("prefix")
      .field<&T::autoErase>("autoErase")
      .field<&T::waitTime>("waitTime")
      .field<&T::paused>("paused")
      .field<&T::sounds>("sounds")
      .field<&T::useDefaultSound>("useDefaultSound")
      .field<&T::finishSounds>("finishSounds")
      .field<&T::skipKeys>("skipKeys")
      .field<&T::completeCallback>("completeCallback")
      .field<&T::eraseCallback>("eraseCallback")
      .field<&T::_finalText>("_finalText")
      .field<&T::_timer>("_timer")
      .field<&T::_waitTimer>("_waitTimer")
      .field<&T::_length>("_length")
      .field<&T::_typing>("_typing")
      .field<&T::_erasing>("_erasing")
      .field<&T::_waiting>("_waiting")
      .field<&T::_cursorTimer>("_cursorTimer")
      .field<&T::_typingVariation>("_typingVariation")
      .field<&T::_typeVarPercent>("_typeVarPercent")
      .field<&T::_sound>("_sound")
      .staticField<&T::helperString>("helperString")
      .method("start",
              [](T& t, rt::Args a) {
                // Positions follow start(): delay, forceRestart, autoErase, skip keys, callback.
                t.start(optionalNumber(a, 0), flag(a, 1), flag(a, 2), optionalKeys(a, 3), callbackArg(a, 4));
                return none();
              })
      .method("erase",
              [](T& t, rt::Args a) {
                // erase() has no autoErase argument, so the keys and the callback sit one place
                // earlier than for "start".
                t.erase(optionalNumber(a, 0), flag(a, 1), optionalKeys(a, 2), callbackArg(a, 3));
                return none();
              })
      .method("resetText", [](T& t, rt::Args a) { return t.resetText(value<std::string>(a, 0, "")), none(); })
      .method("setTypingVariation",
              [](T& t, rt::Args a) { return t.setTypingVariation(number(a, 0, 0.5), flag(a, 1, true)), none(); })
      .method("skip", [](T& t, rt::Args) { return t.skip(), none(); })
      .method("insertBreakLines", [](T& t, rt::Args) { return t.insertBreakLines(), none(); })
      .method("loadDefaultSound", [](T& t, rt::Args) { return t.loadDefaultSound(), none(); })
      .method("onComplete", [](T& t, rt::Args) { return t.onComplete(), none(); })
      .method("onErased", [](T& t, rt::Args) { return t.onErased(), none(); })
      .method("update", [](T& t, rt::Args a) { return t.update(number(a, 0)), none(); });
}

}  // namespace brindlekit
