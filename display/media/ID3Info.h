#pragma once
// The tags of a sound that the game shows: its title and artist.
#include <string>

namespace display {

struct ID3Info {
  std::string songName;
  std::string artist;
};

}  // namespace display
