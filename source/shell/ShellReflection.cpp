// The shell by name. Scripts build asset paths through Paths, the debugger
// reads the library registration, and screens pass into play through the
// loading screen's statics. What the shell takes from play (the current
// chart and story week) is read by name, as the shell does not include play.
#include "source/shell/ShellReflection.h"

#include "brindlekit/addons/AddonsReflection.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "source/shell/LoadingState.h"
#include "source/shell/ManifestResources.h"
#include "source/shell/MusicBeatState.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

using namespace brindlekit::reflection_args;

// The null a script gets from a method that has no result. The lambdas below put it after a comma,
// so that a void call and its answer fit in one return statement.
rt::Dynamic none() { return rt::Dynamic(); }

// Paths and ManifestResources have no instances; these stand for their classes.
class PathsClass : public rt::Object {};
class ManifestResourcesClass : public rt::Object {};

// Stays optional where textArg falls back to a text, because Paths runs its own search order only
// when no library is given.
Paths::Library libraryArg(rt::Args a, size_t i) { return optionalText(a, i); }
std::string textArg(rt::Args a, size_t i) { return value<std::string>(a, i, ""); }
// An asset kind by its name ("TEXT", "IMAGE", "SOUND", "MUSIC"); TEXT when absent.
host::AssetType typeArg(rt::Args a, size_t i) {
  // Paths::file has the same default in C++. Paths::getPath has none there, so this line is what
  // lets a script leave the kind out.
  if (!given(a, i)) return host::AssetType::TEXT;
  std::optional<host::AssetType> type = host::AssetTypes::fromName(textArg(a, i));
  // An unknown name throws instead of falling back to TEXT, so a misspelt kind shows up at the
  // call and not as a wrong id later.
  if (!type) throw rt::Error("Not an asset type: " + a[i].toString());
  return *type;
}

// One wrapper for the Paths methods that turn a key and an optional library into an id. The method
// is a template argument, so each use, such as keyed<&Paths::txt>, is a plain function of its own
// that can be registered by address. Default arguments do not come along with a function pointer,
// which is why the library is passed even when absent. A method of another shape, such as font
// with its single argument, needs its own lambda.
template <std::string (*Build)(const std::string&, const Paths::Library&)>
rt::Dynamic keyed(rt::Args a) {
  return rt::Dynamic(Build(textArg(a, 0), libraryArg(a, 1)));
}

rt::Dynamic currentLevelValue() { return Paths::currentLevel ? rt::Dynamic(*Paths::currentLevel) : rt::Dynamic(); }
// A written level must be one folder name, as setCurrentLevel requires; it is
// stored as given.
void setCurrentLevelValue(rt::Dynamic value) {
  // Null is also what currentLevelValue gives for an unset level, so a script can save the level,
  // change it and write the saved value back.
  if (value.isNull()) {
    Paths::currentLevel.reset();
    return;
  }
  const std::string level = rt::fromDynamic<std::string>(value);
  // Has to come before the assignment: a refused name throws here and the previous level stays in
  // place.
  Paths::requireFolderName(level, "level name");
  Paths::currentLevel = level;
}
// The accessor needs a function, so this one wraps the constant. SOUND_EXT is registered with this
// getter and no setter.
std::string soundExtension() { return Paths::SOUND_EXT; }

// Registers each method with its arguments at the positions of the C++ parameters. Defaults are
// not taken over from Paths.h, so those that scripts rely on are given again through the argument
// helpers.
void registerPaths() {
  rt::ClassBuilder<PathsClass>("Paths")
      .staticAccessor<&soundExtension>("SOUND_EXT")
      .staticAccessor<&currentLevelValue, &setCurrentLevelValue>("currentLevel")
      .staticMethod("setCurrentLevel", [](rt::Args a) { return Paths::setCurrentLevel(textArg(a, 0)), none(); })
      .staticMethod("getPreloadPath", [](rt::Args a) { return rt::Dynamic(Paths::getPreloadPath(textArg(a, 0))); })
      .staticMethod("getLibraryPathForce",
                    [](rt::Args a) { return rt::Dynamic(Paths::getLibraryPathForce(textArg(a, 0), textArg(a, 1))); })
      .staticMethod("getLibraryPath",
                    [](rt::Args a) {
                      // The "preload" default is a second copy of the one in Paths.h, and the two
                      // have to be changed together.
                      return rt::Dynamic(Paths::getLibraryPath(textArg(a, 0), value<std::string>(a, 1, "preload")));
                    })
      .staticMethod("getPath",
                    [](rt::Args a) { return rt::Dynamic(Paths::getPath(textArg(a, 0), typeArg(a, 1), libraryArg(a, 2))); })
      .staticMethod("file",
                    [](rt::Args a) { return rt::Dynamic(Paths::file(textArg(a, 0), typeArg(a, 1), libraryArg(a, 2))); })
      .staticMethod("txt", &keyed<&Paths::txt>)
      .staticMethod("xml", &keyed<&Paths::xml>)
      .staticMethod("json", &keyed<&Paths::json>)
      .staticMethod("lua", &keyed<&Paths::lua>)
      .staticMethod("luaImage", &keyed<&Paths::luaImage>)
      .staticMethod("sound", &keyed<&Paths::sound>)
      .staticMethod("soundRandom",
                    [](rt::Args a) {
                      // The bounds fall back to 0 here, while C++ callers have to pass both.
                      return rt::Dynamic(Paths::soundRandom(textArg(a, 0), value<int32_t>(a, 1, 0),
                                                            value<int32_t>(a, 2, 0), libraryArg(a, 3)));
                    })
      .staticMethod("music", &keyed<&Paths::music>)
      .staticMethod("image", &keyed<&Paths::image>)
      .staticMethod("font", [](rt::Args a) { return rt::Dynamic(Paths::font(textArg(a, 0))); })
      .staticMethod("inst", [](rt::Args a) { return rt::Dynamic(Paths::inst(textArg(a, 0))); })
      .staticMethod("voices", [](rt::Args a) { return rt::Dynamic(Paths::voices(textArg(a, 0))); })
      .staticMethod("getSparrowAtlas",
                    [](rt::Args a) { return rt::Dynamic(Paths::getSparrowAtlas(textArg(a, 0), libraryArg(a, 1))); })
      .staticMethod("getPackerAtlas",
                    [](rt::Args a) { return rt::Dynamic(Paths::getPackerAtlas(textArg(a, 0), libraryArg(a, 1))); });
}

// An unset root path reads as null, which a script can tell from an empty text.
rt::Dynamic rootPathValue() {
  return ManifestResources::rootPath ? rt::Dynamic(*ManifestResources::rootPath) : rt::Dynamic();
}
void setRootPathValue(rt::Dynamic value) {
  // Null makes the root path absent again, not empty, so a value read through rootPathValue can be
  // written back unchanged.
  ManifestResources::rootPath =
      value.isNull() ? std::nullopt : std::optional<std::string>(rt::fromDynamic<std::string>(value));
}

void registerManifestResources() {
  using M = ManifestResources;
  rt::ClassBuilder<ManifestResourcesClass>("ManifestResources")
      .staticAccessor<&rootPathValue, &setRootPathValue>("rootPath")
      .staticField<&M::preloadLibraries>("preloadLibraries")
      .staticField<&M::preloadLibraryNames>("preloadLibraryNames")
      .staticMethod("init", [](rt::Args a) {
        // Tests the kind first, so asObject runs only on an object. Anything else, such as a
        // number or a text, reaches init as a null pointer, just like an absent argument.
        M::init(given(a, 0) && a[0].isObject() ? a[0].asObject() : nullptr);
        return none();
      });
}

// A static of the play screen, read by name; null when play is not registered.
rt::Dynamic playStatic(const char* name) {
  // Looked up at each call and not kept, so the shell can be registered before play is, and a
  // script sees the chart or week that is current at that moment.
  const rt::ClassInfo* play = rt::Type::resolveClass("PlayState");
  return play ? rt::Reflect::field(rt::Dynamic(play), name) : rt::Dynamic();
}
int32_t storyWeekArg(rt::Args a, size_t i) { return given(a, i) ? value<int32_t>(a, i, 0) : playStatic("storyWeek").toInt(); }
// An argument the script gives wins over the chart in play. There may be neither, so songPath
// tests the result before it reads from it.
rt::Ref<Song> songArg(rt::Args a, size_t i) {
  return rt::fromDynamic<rt::Ref<Song>>(given(a, i) ? a[i] : playStatic("SONG"));
}
// Shared by getSongPath and getVocalPath, which differ only in the function they pass. Without a
// song the answer is null and the function is not called.
rt::Dynamic songPath(rt::Args a, std::string (*path)(const Song&)) {
  rt::Ref<Song> song = songArg(a, 0);
  return song ? rt::Dynamic(path(*song)) : none();
}

// A future by name: a record whose onComplete and onError take a listener.
rt::Dynamic futureRecord(const host::Future<rt::Ref<host::AssetLibrary>>& future) {
  // Both closures capture the future by value. The one passed in may be a temporary, as it is for
  // initSongsManifest, while a script can keep the record and add listeners later.
  auto record = rt::make<rt::AnonObject>();
  record->set("onComplete", rt::Dynamic(rt::Function::closure([future](rt::Args a) {
                auto listener = value<std::function<void(rt::Dynamic)>>(a, 0, nullptr);
                // The listener is captured by value as well, since the future may complete after
                // this call has returned. The library is wrapped in a Dynamic because the listener
                // takes one.
                if (listener) future.onComplete([listener](const rt::Ref<host::AssetLibrary>& l) { listener(rt::Dynamic(l)); });
                return none();
              })));
  record->set("onError", rt::Dynamic(rt::Function::closure([future](rt::Args a) {
                auto listener = value<std::function<void(std::string)>>(a, 0, nullptr);
                // A failure hands over its message as text, where onComplete hands over the
                // library itself.
                if (listener) future.onError([listener](const std::string& message) { listener(message); });
                return none();
              })));
  return rt::Dynamic(record);
}

void registerLoadingState() {
  using L = LoadingState;
  rt::ClassBuilder<L, MusicBeatState>("LoadingState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Only the last two arguments fall back on play's SONG and storyWeek. They are read when
        // the screen is created, so a later change of those statics does not replace what was
        // passed here.
        return rt::make<L>(object<brindlekit::BkState>(a, 0), flag(a, 1), songArg(a, 2), storyWeekArg(a, 3));
      })
      .field<&L::target>("target")
      .field<&L::stopMusic>("stopMusic")
      .field<&L::callbacks>("callbacks")
      .field<&L::logo>("logo")
      .field<&L::duvDance>("duvDance")
      .field<&L::danceLeft>("danceLeft")
      .method("checkLoadSong", [](L& l, rt::Args a) { return l.checkLoadSong(textArg(a, 0)), none(); })
      .method("checkLibrary", [](L& l, rt::Args a) { return l.checkLibrary(textArg(a, 0)), none(); })
      .method("onLoad", [](L& l, rt::Args) { return l.onLoad(), none(); })
      .staticMethod("loadAndSwitchState",
                    [](rt::Args a) {
                      // The week is argument 2 here but argument 3 in the factory, because this
                      // call takes no song.
                      L::loadAndSwitchState(object<brindlekit::BkState>(a, 0), flag(a, 1), storyWeekArg(a, 2));
                      return none();
                    })
      .staticMethod("getNextState",
                    [](rt::Args a) {
                      return rt::Dynamic(L::getNextState(object<brindlekit::BkState>(a, 0), flag(a, 1), storyWeekArg(a, 2)));
                    })
      .staticMethod("getSongPath", [](rt::Args a) { return songPath(a, &L::getSongPath); })
      .staticMethod("getVocalPath", [](rt::Args a) { return songPath(a, &L::getVocalPath); })
      .staticMethod("initSongsManifest", [](rt::Args) { return futureRecord(L::initSongsManifest()); });
}


// Binds the step and beat counters to the members themselves, while controls goes through its
// getter alone.
void registerMusicBeatState() {
  using M = MusicBeatState;
  rt::ClassBuilder<M, brindlekit::BkUIState>("MusicBeatState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<M>(object<brindlekit::TransitionData>(a, 0), object<brindlekit::TransitionData>(a, 1));
      })
      .staticField<&M::currentColor>("currentColor")
      .field<&M::lastBeat>("lastBeat")
      .field<&M::lastStep>("lastStep")
      .field<&M::curStep>("curStep")
      .field<&M::curBeat>("curBeat")
      .accessor<&M::get_controls>("controls")
      .method("updateCurStep", [](M& m, rt::Args) { return m.updateCurStep(), none(); })
      .method("updateBeat", [](M& m, rt::Args) { return m.updateBeat(), none(); })
      .method("stepHit", [](M& m, rt::Args) { return m.stepHit(), none(); })
      .method("beatHit", [](M& m, rt::Args) { return m.beatHit(), none(); });
}

}  // namespace

void ShellReflection::registerClasses() {
  // Paths stands for the whole set: once its name resolves, a further call leaves before it
  // defines a class twice.
  if (rt::Type::resolveClass("Paths")) return;
  // The order follows the parents named above: MusicBeatState is registered over BkUIState, which
  // belongs to the add-ons, and LoadingState over MusicBeatState. Paths and ManifestResources name
  // no parent.
  brindlekit::AddonsReflection::registerClasses();
  registerMusicBeatState();
  registerPaths();
  registerManifestResources();
  registerLoadingState();
}

}  // namespace beatwick
