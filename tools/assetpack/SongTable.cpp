/*
 * Holds the pack's song list and the lookups on it. The first call of songTable builds the list
 * once, and findSong searches that same list, so the references and pointers handed out stay valid
 * until the program exits. Rows go through one helper that fills the common fields; a song that
 * needs more is changed as a local before it is pushed. Apart from the table, seedOf turns a text
 * into a number that stays the same between runs.
 */
#include "tools/assetpack/SongTable.h"

namespace assetpack {

namespace {

// The one folder name fills the audio folder, the chart folder and the chart stem; a song whose
// names differ overrides them afterwards. Many neighbouring arguments are strings, so the compiler
// won't notice two of them swapped. Fields not set here keep the defaults of SongInfo.
SongInfo song(std::string title, std::string folder, int week, std::string p1, std::string p2, std::string companion,
              double bpm, int minBeats, std::string icon, std::string stage = "stage", std::string style = "normal") {
  SongInfo s;
  s.title = std::move(title);
  s.audioFolder = folder;
  s.chartFolder = folder;
  s.stem = folder;
  s.week = week;
  s.player1 = std::move(p1);
  s.player2 = std::move(p2);
  s.duvVersion = std::move(companion);
  s.stage = std::move(stage);
  s.noteStyle = std::move(style);
  s.bpm = bpm;
  s.minBeats = minBeats;
  s.freeplayIcon = std::move(icon);
  return s;
}

std::vector<SongInfo> buildTable() {
  std::vector<SongInfo> t;
  t.push_back(song("Wobbet", "wobbet", 0, "zov", "duv", "duv", 100, 48, "duv"));
  t.push_back(song("Dimbaloo", "dimbaloo", 1, "zov", "tolp", "duv", 120, 136, "tolp"));
  t.push_back(song("Plinket", "plinket", 1, "zov", "tolp", "duv", 125, 120, "tolp"));
  t.push_back(song("Tolpbattle", "tolpbattle", 1, "zov", "tolp", "duv", 150, 96, "tolp"));
  t.push_back(song("Wizzock", "wizzock", 2, "zov", "fenwit", "duv", 130, 96, "fenwit"));
  t.push_back(song("Dunnel", "dunnel", 2, "zov", "fenwit", "duv", 140, 96, "fenwit"));
  t.push_back(song("Grumlet", "grumlet", 2, "zov", "grumlet", "duv", 160, 96, "grumlet"));
  t.push_back(song("Dremm", "dremm", 3, "zov", "dremm", "duv", 110, 96, "dremm"));
  SongInfo sorvel = song("Sorvel Nice", "sorvel-nice", 3, "zov", "dremm", "duv", 150, 256, "dremm");
  // The audio stays under "sorvel-nice", while the charts use "sorvel" for both folder and stem.
  sorvel.chartFolder = "sorvel";
  sorvel.stem = "sorvel";
  t.push_back(sorvel);
  SongInfo zorrack = song("Zorrack", "zorrack", 3, "zov", "dremm", "duv", 170, 192, "dremm");
  // Section 24 starts at step 24 * 16 = 384, which is beat 96: the tempo goes from 170 to 180
  // there.
  zorrack.changeSection = 24;
  zorrack.changeBpm = 180;
  t.push_back(zorrack);
  t.push_back(song("Tarnel-Wisket", "tarnel-wisket", 4, "zov-car", "tibba", "duv-car", 115, 96, "tibba"));
  t.push_back(song("Ploov", "ploov", 4, "zov-car", "tibba-car", "duv-car", 125, 96, "tibba-car"));
  t.push_back(song("Nalva", "nalva", 4, "zov-car", "tibba", "duv-car", 140, 208, "tibba"));
  SongInfo bishel = song("Bishel", "bishel", 5, "zov-christmas", "hoskels-christmas", "duv-christmas", 105, 176,
                         "hoskels-christmas");
  bishel.altAnimSections = true;
  t.push_back(bishel);
  t.push_back(song("Tillow", "tillow", 5, "zov-christmas", "hoskels-christmas", "duv-christmas", 130, 224,
                   "hoskels-christmas"));
  t.push_back(song("Vardle-Crask", "vardle-crask", 5, "zov-christmas", "grumlet-christmas", "duv-christmas", 150, 96,
                   "grumlet-christmas"));
  // The stage is spelled out, though it equals the default, because the style argument comes after
  // it.
  t.push_back(song("Ostrel", "ostrel", 6, "zov-pixel", "ostrel", "duv-pixel", 145, 96, "ostrel", "stage", "pixel"));
  t.push_back(song("Pimsey", "pimsey", 6, "zov-pixel", "ostrel-angry", "duv-pixel", 120, 96, "ostrel-angry", "stage",
                   "pixel"));
  t.push_back(song("Skivven", "skivven", 6, "zov-pixel", "pallix", "duv-pixel", 175, 96, "pallix", "stage", "pixel"));
  t.push_back(song("Dellow-Parrit", "dellow-parrit", 0, "zov", "pello", "baby-lunko", 125, 96, "pello", "brelling"));
  t.push_back(song("MurroWay", "murroway", 0, "zov", "pello", "baby-lunko", 135, 96, "pello", "brelling"));
  t.push_back(song("Jibbet-Lomber", "jibbet-lomber", 0, "zov", "pello", "baby-lunko", 160, 96, "pello", "brelling"));
  SongInfo test = song("Test", "test", 0, "zov", "tolp", "duv", 150, 64, "tolp");
  // The song stays in the table, so its charts and audio are still built.
  test.inFreeplay = false;
  t.push_back(test);
  return t;
}

}  // namespace

const std::vector<SongInfo>& songTable() {
  static const std::vector<SongInfo> table = buildTable();
  return table;
}

// Matches the title exactly, case and spaces included, and gives null when nothing fits.
const SongInfo* findSong(const std::string& title) {
  for (const SongInfo& s : songTable()) {
    if (s.title == title) return &s;
  }
  return nullptr;
}

// The bytes are read as unsigned so that values above 127 don't flip the upper bits of the hash.
// Overflow wraps modulo 2^32, and an empty text returns the starting value. Any change here
// changes what is generated from these seeds.
uint32_t seedOf(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace assetpack
