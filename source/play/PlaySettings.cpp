/*
 * Copies the saved settings into a plain struct and derives the note speed from them. The values
 * are a snapshot, so later changes to the save show only after another `read`.
 */
#include "source/play/PlaySettings.h"

#include <cmath>

#include "brindlekit/math/BkMath.h"
#include "source/settings/SaveValue.h"
#include "source/song/Song.h"

namespace beatwick {

PlaySettings PlaySettings::read() {
  PlaySettings s;
  s.downscroll = SaveValue::isTrue("downscroll");
  s.botplay = SaveValue::isTrue("botplay");
  s.cpuStrums = SaveValue::isTrue("cpuStrums");
  s.ghost = SaveValue::isTrue("ghost");
  s.accuracyDisplay = SaveValue::isTrue("accuracyDisplay");
  s.npsDisplay = SaveValue::isTrue("npsDisplay");
  s.resetButton = SaveValue::isTrue("resetButton");
  s.songPosition = SaveValue::isTrue("songPosition");
  s.scrollSpeed = SaveValue::number("scrollSpeed");
  s.accuracyMod = SaveValue::number("accuracyMod");
  s.offset = SaveValue::number("offset");
  return s;
}

double PlaySettings::noteSpeed(const Song* song) const {
  // A chosen 2.4 wins over the chart, while 1, 0, -2, NaN and infinity do not. Without a chart
  // those give 1.
  const bool chosen = scrollSpeed != 1 && scrollSpeed > 0 && std::isfinite(scrollSpeed);
  if (chosen || !song) return chosen ? scrollSpeed : 1;
  return song->speed;
}

double PlaySettings::roundedNoteSpeed(const Song* song) const {
  // For example, 1.876 becomes 1.88.
  return brindlekit::BkMath::roundDecimal(noteSpeed(song), 2);
}

}  // namespace beatwick
