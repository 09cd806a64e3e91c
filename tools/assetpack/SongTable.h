#pragma once
// The songs of the pack: title, folders, singers, stage, tempo and the least
// number of beats the game's per-song beat rules reach.
#include <string>
#include <vector>

namespace assetpack {

struct SongInfo {
  std::string title;        // the chart's "song"
  std::string audioFolder;  // assets/songs/<audioFolder>/
  std::string chartFolder;  // assets/data/<chartFolder>/
  std::string stem;         // chart file stem
  int week = 0;
  std::string player1, player2, duvVersion, stage, noteStyle;
  double bpm = 120;
  int minBeats = 96;
  // A tempo change at the start of this section (0: none) to this tempo.
  int changeSection = 0;
  double changeBpm = 0;
  bool altAnimSections = false;
  bool inFreeplay = true;
  std::string freeplayIcon;
};

const std::vector<SongInfo>& songTable();
const SongInfo* findSong(const std::string& title);
// Stable seed of a text (FNV-1a), for everything derived from a name.
uint32_t seedOf(const std::string& text);

}  // namespace assetpack
