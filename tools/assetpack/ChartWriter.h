#pragma once
// A song's chart at one difficulty (0 easy, 1 normal, 2 hard), as the game's
// chart JSON with every key written.
#include <string>

#include "tools/assetpack/Score.h"
#include "tools/assetpack/SongTable.h"

namespace assetpack {

std::string writeChart(const SongInfo& song, const Score& score, int difficulty);

// "-easy", "" or "-hard".
const char* difficultySuffix(int difficulty);

}  // namespace assetpack
