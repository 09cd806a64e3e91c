// The log styles by name: made with their nine values (left-out ones take
// the defaults), every field read and written, the presets read and replaced.
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/system/debug/log/LogStyle.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// An absent sound reads as null and not as an empty string, so a caller can tell the two apart.
rt::Dynamic errorSoundOf(rt::Object& o) {
  const auto& sound = static_cast<LogStyle&>(o).errorSound;
  return sound ? rt::Dynamic(*sound) : rt::Dynamic();
}
void setErrorSoundOf(rt::Object& o, const rt::Dynamic& v) {
  // Null clears the sound; any other value is converted to a string and stored.
  static_cast<LogStyle&>(o).errorSound = v.isNull() ? std::nullopt : std::optional(rt::fromDynamic<std::string>(v));
}

// Argument positions follow the constructor: 0 to 2 are prefix, colour and size, 3 to 5 the
// emphasis flags, 6 the sound, 7 the console and 8 the callback. The fallback values are written
// out again here, so a changed default in the constructor has to be changed here as well.
rt::Ref<rt::Object> makeStyle(rt::Args a) {
  return rt::make<LogStyle>(value<std::string>(a, 0, ""), value<std::string>(a, 1, "FFFFFF"), value<int32_t>(a, 2, 12),
                            flag(a, 3), flag(a, 4), flag(a, 5), optionalText(a, 6), flag(a, 7),
                            value<std::function<void()>>(a, 8, nullptr));
}

}  // namespace

void LogStyle::registerClass() {
  // A class already in the registry ends the call here, which is what makes a repeat harmless.
  if (rt::ClassRegistry::instance().classOf<LogStyle>()) return;
  using L = LogStyle;
  rt::ClassBuilder<L>("brindlekit.system.debug.log.LogStyle")
      .factory(&makeStyle)
      .field<&L::prefix>("prefix")
      .field<&L::color>("color")
      .field<&L::size>("size")
      .field<&L::bold>("bold")
      .field<&L::italic>("italic")
      .field<&L::underlined>("underlined")
      .accessor("errorSound", &errorSoundOf, &setErrorSoundOf)
      .field<&L::openConsole>("openConsole")
      .field<&L::callbackFunction>("callbackFunction")
      .staticField<&L::NORMAL>("NORMAL")
      .staticField<&L::WARNING>("WARNING")
      .staticField<&L::ERROR>("ERROR")
      .staticField<&L::NOTICE>("NOTICE")
      .staticField<&L::CONSOLE>("CONSOLE");
}

}  // namespace brindlekit
