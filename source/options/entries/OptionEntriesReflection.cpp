// The options entries by name. Their operations are the entry base's, which
// reach each entry's own overrides.
#include "source/options/entries/OptionEntriesReflection.h"

#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "source/options/entries/AccuracyDOption.h"
#include "source/options/entries/AccuracyOption.h"
#include "source/options/entries/BotPlay.h"
#include "source/options/entries/CpuStrums.h"
#include "source/options/entries/CustomizeGameplay.h"
#include "source/options/entries/DFJKOption.h"
#include "source/options/entries/DistractionsAndEffectsOption.h"
#include "source/options/entries/DownscrollOption.h"
#include "source/options/entries/FPSCapOption.h"
#include "source/options/entries/FPSOption.h"
#include "source/options/entries/FlashingLightsOption.h"
#include "source/options/entries/GhostTapOption.h"
#include "source/options/entries/Judgement.h"
#include "source/options/entries/NPSDisplayOption.h"
#include "source/options/entries/OffsetMenu.h"
#include "source/options/entries/RainbowFPSOption.h"
#include "source/options/entries/ReplayOption.h"
#include "source/options/entries/ResetButtonOption.h"
#include "source/options/entries/ScrollSpeedOption.h"
#include "source/options/entries/SongPositionOption.h"
#include "source/options/entries/WatermarkOption.h"

namespace beatwick {

namespace {

using namespace brindlekit::reflection_args;

// An entry made by name with its description as its only argument.
template <class E>
void registerEntry(const char* name) {
  // Option is named as the parent even for entries that derive from it through ToggleOption, so
  // that middle class does not appear in the registered chain. The empty string is the fallback
  // description for a call without one.
  rt::ClassBuilder<E, Option>(name).factory(
      [](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<E>(value<std::string>(a, 0, "")); });
}

}  // namespace

// A new entry needs its own line here to be reachable by name. The string is the lookup key, so
// changing one breaks whatever asks for the old name, even though the C++ class is unchanged.
void OptionEntriesReflection::registerClasses() {
  // One class stands for the whole list: all entries are registered together in this method, so
  // finding AccuracyOption means the rest were done too. Registering AccuracyOption anywhere else
  // first would make this return early and leave the others out.
  if (rt::ClassRegistry::instance().classOf<AccuracyOption>()) return;
  registerEntry<AccuracyDOption>("AccuracyDOption");
  registerEntry<AccuracyOption>("AccuracyOption");
  registerEntry<BotPlay>("BotPlay");
  registerEntry<CpuStrums>("CpuStrums");
  registerEntry<CustomizeGameplay>("CustomizeGameplay");
  registerEntry<DistractionsAndEffectsOption>("DistractionsAndEffectsOption");
  registerEntry<DownscrollOption>("DownscrollOption");
  registerEntry<FPSCapOption>("FPSCapOption");
  registerEntry<FPSOption>("FPSOption");
  registerEntry<FlashingLightsOption>("FlashingLightsOption");
  registerEntry<GhostTapOption>("GhostTapOption");
  registerEntry<Judgement>("Judgement");
  registerEntry<NPSDisplayOption>("NPSDisplayOption");
  // Registration does not depend on the menu: this entry can be made by name although no category
  // lists it.
  registerEntry<OffsetMenu>("OffsetMenu");
  registerEntry<RainbowFPSOption>("RainbowFPSOption");
  registerEntry<ReplayOption>("ReplayOption");
  registerEntry<ResetButtonOption>("ResetButtonOption");
  registerEntry<ScrollSpeedOption>("ScrollSpeedOption");
  registerEntry<SongPositionOption>("SongPositionOption");
  registerEntry<WatermarkOption>("WatermarkOption");
  // This entry is built from a Controls object instead of a description, so the template above
  // does not fit it. Its controls field is also exposed by name.
  rt::ClassBuilder<DFJKOption, Option>("DFJKOption")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<DFJKOption>(object<Controls>(a, 0)); })
      .field<&DFJKOption::controls>("controls");
}

}  // namespace beatwick
