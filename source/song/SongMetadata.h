#pragma once
// One entry of the free-play list: the title as written, its week and the
// character whose health icon stands beside it.
#include <cstdint>
#include <optional>
#include <string>

namespace beatwick {

struct SongMetadata {
  std::string songName;
  int32_t week = 0;
  // None when the list line has no character field.
  std::optional<std::string> songCharacter;

  SongMetadata() = default;
  SongMetadata(std::string song, int32_t week, std::optional<std::string> songCharacter)
      : songName(std::move(song)), week(week), songCharacter(std::move(songCharacter)) {}
};

}  // namespace beatwick
