#pragma once
// Options entry: the song-position bar during play.
#include "source/options/ToggleOption.h"

namespace beatwick {

class SongPositionOption : public ToggleOption {
 public:
  explicit SongPositionOption(std::string desc) : ToggleOption(std::move(desc), "songPosition") {}

 protected:
  std::string label(bool on) const override { return on ? "Song Position on" : "Song Position off"; }
};

}  // namespace beatwick
