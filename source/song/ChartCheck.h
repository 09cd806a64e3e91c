#pragma once
// Checks a chart's numbers once it is read, before anything plays it.
//
// A chart is hand-written or edited data: a tempo of 0 would put every note
// at the same instant, a speed of 0 would never move notes, a lane of 9 has
// no receptor and a negative hold has no end. A tempo that is not positive is
// refused (the song cannot be timed without one); the rest is made playable
// and reported on one line per chart. What a chart costs is bounded here as
// well: tempos are brought into the range the chart editor offers (a tempo of
// millions of bpm passes thousands of beats a frame), and notes past the
// song's note cap are dropped (each note is a sprite in play).
#include <cstdint>
#include <string>
#include <vector>

namespace beatwick {

class Song;

class ChartCheck {
 public:
  static constexpr int kLanes = 8;
  // The tempos the chart editor offers, in bpm.
  static constexpr double MIN_BPM = 1;
  static constexpr double MAX_BPM = 5000;
  // Notes of a song (hold pieces not counted; play bounds those apart):
  // fifty notes a second for a twenty-minute song.
  static constexpr int64_t MAX_NOTES = 60'000;

  // Throws rt::Error when the chart's song name could not name one song
  // folder (a "/", "..", a NUL) or its tempo is not a positive number. Drops
  // notes outside lanes 0 to 7 and, in chart order, those past MAX_NOTES,
  // sets negative holds to 0, a speed that is not positive to 1, brings
  // tempos into MIN_BPM to MAX_BPM and turns off tempo changes to a tempo that is not positive.
  static void apply(Song& chart);

  // Throws rt::Error when the chart's song name could not name one song
  // folder; for charts that reach play without being read (the editor's).
  static void checkSongName(const Song& chart);

  // Throws rt::Error unless the chart can start play: it needs a song name
  // (its tracks' folder) that names one folder. Reading a chart accepts an
  // absent name so the editor can still open it and give it one.
  static void requirePlayable(const Song& chart);

  // The tempo within MIN_BPM to MAX_BPM.
  static double boundedTempo(double bpm);

 private:
  static void checkTempos(Song& chart, std::vector<std::string>& changes);
  static void checkNotes(Song& chart, std::vector<std::string>& changes);
};

}  // namespace beatwick
