/*
 * Corrects a chart in place or refuses it by throwing. The refusals run first, so a refused chart
 * is left unchanged. The tempo, speed and note steps then add what they changed to one shared
 * list, which becomes a single trace line.
 */
#include "source/song/ChartCheck.h"

#include <algorithm>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/shell/Paths.h"
#include "source/song/Song.h"

namespace beatwick {

namespace {

// JSON holds no infinities nor NaN, so a number read from a chart is finite.
bool isPositive(double value) { return value > 0; }

std::string numberText(double value) { return rt::Dynamic(value).toString(); }

// A count of 0 adds nothing, so a chart that needed no correction leaves the list empty and apply
// prints no line.
void note(std::vector<std::string>& changes, size_t count, const std::string& what) {
  if (count > 0) changes.push_back(std::to_string(count) + " " + what);
}

}  // namespace

void ChartCheck::checkSongName(const Song& chart) {
  // Play makes the song's asset and folder names from it: it must stay one
  // folder name below the song folders. An absent name is the empty folder.
  if (chart.song.empty()) return;
  try {
    Paths::requireFolderName(Song::folderKey(chart.song), "song name");
  } catch (const rt::Error&) {
    // A NUL is spelt out, since a raw one would end the message early wherever it is read as a C
    // string.
    throw rt::Error("the chart's song name \"" + rt::StringTools::replace(chart.song, std::string(1, '\0'), "\\0") +
                    "\" cannot name a song folder");
  }
}

void ChartCheck::requirePlayable(const Song& chart) {
  if (chart.song.empty()) throw rt::Error("the song has no name");
  checkSongName(chart);
}

void ChartCheck::apply(Song& chart) {
  checkSongName(chart);
  // Must come before the tempos are bounded, as boundedTempo would turn 0 into 1 and the chart
  // would no longer be refused.
  if (!isPositive(chart.bpm)) {
    throw rt::Error("the chart's tempo must be above 0 (it is " + numberText(chart.bpm) + ")");
  }
  std::vector<std::string> changes;
  checkTempos(chart, changes);
  if (!isPositive(chart.speed)) {
    changes.push_back("speed " + numberText(chart.speed) + " set to 1");
    chart.speed = 1;
  }
  checkNotes(chart, changes);
  if (changes.empty()) return;
  std::string line = "Chart " + chart.song + " corrected: ";
  for (size_t i = 0; i < changes.size(); ++i) line += (i ? "; " : "") + changes[i];
  RT_TRACE(line);
}

double ChartCheck::boundedTempo(double bpm) { return std::clamp(bpm, MIN_BPM, MAX_BPM); }

void ChartCheck::checkTempos(Song& chart, std::vector<std::string>& changes) {
  const std::string range = numberText(MIN_BPM) + " to " + numberText(MAX_BPM) + " bpm";
  if (boundedTempo(chart.bpm) != chart.bpm) {
    changes.push_back("tempo " + numberText(chart.bpm) + " set to " + numberText(boundedTempo(chart.bpm)) +
                      " (tempos run from " + range + ")");
    chart.bpm = boundedTempo(chart.bpm);
  }
  size_t outOfRange = 0;
  for (Section& section : chart.notes) {
    // A section tempo of 0 or below is left alone for checkNotes, which turns its change off.
    // Bounded first, -3 would become 1 and pass as a real tempo, while 6000 rightly becomes 5000.
    if (!section.bpm || !isPositive(*section.bpm) || boundedTempo(*section.bpm) == *section.bpm) continue;
    section.bpm = boundedTempo(*section.bpm);
    ++outOfRange;
  }
  note(changes, outOfRange, "section tempos brought within " + range);
}

void ChartCheck::checkNotes(Song& chart, std::vector<std::string>& changes) {
  size_t outsideLanes = 0, negativeHolds = 0, badTempoChanges = 0;
  int64_t overCap = 0, kept = 0;
  for (Section& section : chart.notes) {
    if (section.changeBPM && !(section.bpm && isPositive(*section.bpm))) {
      section.changeBPM = false;
      ++badTempoChanges;
    }
    auto& notes = section.sectionNotes;
    const auto outside = [](const SectionNote& entry) { return entry.noteData < 0 || entry.noteData >= kLanes; };
    // Runs before the cap, so notes outside the lanes use up none of its room. The order of the
    // others is kept.
    const auto inLanes = std::remove_if(notes.begin(), notes.end(), outside);
    outsideLanes += static_cast<size_t>(notes.end() - inLanes);
    notes.erase(inLanes, notes.end());
    // What the cap leaves for this section. With 59,990 notes kept and 25 here, room is 10: the
    // first 10 stay, 15 are dropped, and later sections get 0.
    const int64_t room = std::max<int64_t>(0, MAX_NOTES - kept);
    if (static_cast<int64_t>(notes.size()) > room) {
      overCap += static_cast<int64_t>(notes.size()) - room;
      notes.erase(notes.begin() + room, notes.end());
      // Erasing keeps the capacity, so this asks for the memory of the dropped notes back.
      notes.shrink_to_fit();
    }
    kept += static_cast<int64_t>(notes.size());
    for (SectionNote& entry : notes) {
      if (entry.sustainLength >= 0) continue;
      entry.sustainLength = 0;
      ++negativeHolds;
    }
  }
  note(changes, outsideLanes, "notes outside lanes 0 to 7 dropped");
  if (overCap > 0) {
    changes.push_back(std::to_string(overCap) + " notes past the song's cap of " + std::to_string(MAX_NOTES) +
                      " notes dropped");
  }
  note(changes, negativeHolds, "negative holds set to 0");
  note(changes, badTempoChanges, "tempo changes without a positive tempo turned off");
}

}  // namespace beatwick
