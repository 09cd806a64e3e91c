// The options by name: layouts and scripts build categories of entries and
// press them, and the debugger looks into the customisation screen and the
// replay browser.
#include "source/options/OptionsReflection.h"

#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "source/options/GameplayCustomizeState.h"
#include "source/options/LoadReplayState.h"
#include "source/options/Option.h"
#include "source/options/OptionCategory.h"
#include "source/options/entries/OptionEntriesReflection.h"
#include "source/shell/ShellReflection.h"

namespace beatwick {

namespace {

using namespace brindlekit::reflection_args;

// The null result for methods that return nothing; the lambdas below run the call and then yield
// this through the comma operator.
rt::Dynamic none() { return rt::Dynamic(); }
// A missing argument reads as an empty string.
std::string textArg(rt::Args a, size_t i) { return value<std::string>(a, i, ""); }

// The methods are called through a reference to the base, so virtual ones reach the override of
// the actual entry. Where an entry has none, the call throws "stub!", just as it does from C++. No
// factory is given, as a bare Option could not fill its row text.
void registerOption() {
  using O = Option;
  rt::ClassBuilder<O>("Option")
      .field<&O::description>("description")
      .field<&O::display>("display")
      .field<&O::acceptValues>("acceptValues")
      .method("getDisplay", [](O& o, rt::Args) { return rt::Dynamic(o.getDisplay()); })
      .method("getAccept", [](O& o, rt::Args) { return rt::Dynamic(o.getAccept()); })
      .method("getDescription", [](O& o, rt::Args) { return rt::Dynamic(o.getDescription()); })
      .method("getValue", [](O& o, rt::Args) { return rt::Dynamic(o.getValue()); })
      .method("press", [](O& o, rt::Args) { return rt::Dynamic(o.press()); })
      .method("updateDisplay", [](O& o, rt::Args) { return rt::Dynamic(o.updateDisplay()); })
      .method("left", [](O& o, rt::Args) { return rt::Dynamic(o.left()); })
      .method("right", [](O& o, rt::Args) { return rt::Dynamic(o.right()); });
}

void registerCategory() {
  using C = OptionCategory;
  rt::ClassBuilder<C>("OptionCategory")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Both arguments may be left out: the result is then an empty category called "New
        // Category", the same name the field defaults to.
        return rt::make<C>(value<std::string>(a, 0, "New Category"), value<C::Options>(a, 1, {}));
      })
      .field<&C::_options>("_options")
      .field<&C::_name>("_name")
      .method("getName", [](C& c, rt::Args) { return rt::Dynamic(c.getName()); })
      .method("getOptions", [](C& c, rt::Args) { return rt::toDynamic(c.getOptions()); })
      .method("addOption", [](C& c, rt::Args a) { return c.addOption(object<Option>(a, 0)), none(); })
      .method("removeOption", [](C& c, rt::Args a) { return c.removeOption(object<Option>(a, 0)), none(); });
}

// Names MusicBeatState as the base class, which is why registerClasses has the shell's classes
// registered first. The factory ignores its arguments and makes the screen with its defaults.
void registerCustomizeState() {
  using G = GameplayCustomizeState;
  rt::ClassBuilder<G, MusicBeatState>("GameplayCustomizeState")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<G>(); })
      .field<&G::defaultX>("defaultX")
      .field<&G::defaultY>("defaultY")
      .field<&G::background>("background")
      .field<&G::curt>("curt")
      .field<&G::front>("front")
      .field<&G::sick>("sick")
      .field<&G::text>("text")
      .field<&G::blackBorder>("blackBorder")
      .field<&G::zov>("zov")
      .field<&G::tolp>("tolp")
      .field<&G::strumLine>("strumLine")
      .field<&G::strumLineNotes>("strumLineNotes")
      .field<&G::playerStrums>("playerStrums")
      .field<&G::camHUD>("camHUD")
      .method("generateStaticArrows",
              [](G& g, rt::Args a) { return g.generateStaticArrows(value<int32_t>(a, 0, 0)), none(); });
}

// The built-in song table as records with songName, week and songCharacter.
rt::Dynamic songsOf(rt::Object& o) {
  // Builds new records on every read, so adding to or editing the result does not change the
  // browser's table; a script has to assign the list back, which runs setSongsOf. The cast relies
  // on this accessor being registered on LoadReplayState alone.
  std::vector<rt::Dynamic> records;
  for (const SongMetadata& song : static_cast<LoadReplayState&>(o).songs) {
    auto record = rt::make<rt::AnonObject>();
    record->set("songName", rt::Dynamic(song.songName));
    record->set("week", rt::Dynamic(song.week));
    // A song without a character gets a null field, which setSongsOf turns back into an empty
    // optional, so a list read and written back keeps the difference between no character and an
    // empty name.
    record->set("songCharacter", song.songCharacter ? rt::Dynamic(*song.songCharacter) : rt::Dynamic());
    records.push_back(rt::Dynamic(record));
  }
  return rt::toDynamic(records);
}
void setSongsOf(rt::Object& o, const rt::Dynamic& v) {
  auto& songs = static_cast<LoadReplayState&>(o).songs;
  // Assigning replaces the whole table instead of adding to it; an empty list leaves no songs.
  songs.clear();
  for (const rt::Dynamic& record : rt::fromDynamic<std::vector<rt::Dynamic>>(v)) {
    const rt::Dynamic character = rt::Reflect::field(record, "songCharacter");
    songs.emplace_back(rt::fromDynamic<std::string>(rt::Reflect::field(record, "songName")),
                       rt::Reflect::field(record, "week").toInt(),
                       character.isNull() ? std::nullopt : std::optional(rt::fromDynamic<std::string>(character)));
  }
}

// Most fields are bound directly, but songs goes through a pair of functions because its elements
// are plain SongMetadata values that scripts see as records.
void registerReplayBrowser() {
  using R = LoadReplayState;
  rt::ClassBuilder<R, MusicBeatState>("LoadReplayState")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<R>(); })
      .field<&R::selector>("selector")
      .field<&R::curSelected>("curSelected")
      .accessor("songs", &songsOf, &setSongsOf)
      .field<&R::controlsStrings>("controlsStrings")
      .field<&R::actualNames>("actualNames")
      .field<&R::grpControls>("grpControls")
      .field<&R::versionShit>("versionShit")
      .field<&R::poggerDetails>("poggerDetails")
      .field<&R::isSettingControl>("isSettingControl")
      .method("addSong",
              [](R& r, rt::Args a) {
                // Missing arguments become an empty name, week 0 and an empty character string,
                // not an absent character.
                r.addSong(textArg(a, 0), value<int32_t>(a, 1, 0), textArg(a, 2));
                return none();
              })
      .method("addWeek",
              [](R& r, rt::Args a) {
                // Takes the songs first, then the week number, then the characters; either list is
                // empty when left out.
                r.addWeek(value<std::vector<std::string>>(a, 0, {}), value<int32_t>(a, 1, 0),
                          value<std::vector<std::string>>(a, 2, {}));
                return none();
              })
      .method("changeSelection", [](R& r, rt::Args a) { return r.changeSelection(value<int32_t>(a, 0, 0)), none(); })
      .method("getWeekNumbFromSong",
              [](R& r, rt::Args a) { return rt::Dynamic(r.getWeekNumbFromSong(textArg(a, 0))); });
}

}  // namespace

void OptionsReflection::registerClasses() {
  // Option's own registration serves as the marker that this has run, so a second call returns
  // before registering anything twice.
  if (rt::ClassRegistry::instance().classOf<Option>()) return;
  ShellReflection::registerClasses();
  registerOption();
  // Runs after registerOption because the entries derive from Option and need their base class
  // registered first.
  OptionEntriesReflection::registerClasses();
  registerCategory();
  registerCustomizeState();
  registerReplayBrowser();
}

}  // namespace beatwick
