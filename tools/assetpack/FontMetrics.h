#pragma once
// Rewrites the vertical metrics of a TrueType or OpenType font file, so a
// font taken from the system lays out lines of the height the game's screens
// were placed for. The glyphs are not touched.
#include <string>

namespace assetpack {

// `ascent` and `descent` are fractions of the em (descent positive, below
// the baseline); the line gap becomes 0. Throws std::runtime_error when the
// file has no "head" or "hhea" table.
std::string withLineMetrics(const std::string& font, double ascent, double descent);

}  // namespace assetpack
