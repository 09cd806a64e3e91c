#pragma once
// The sprite-letter rows of the options, replay and pause menus: built one
// per text, and laid out around the selected row (which is opaque; the
// others are dimmed).
#include <string>
#include <vector>

#include "brindlekit/BkTypedGroup.h"
#include "source/menus/Alphabet.h"

namespace beatwick {

class MenuRows {
 public:
  MenuRows() = delete;

  static constexpr double DIMMED = 0.6;
  // 100 pixels apart, two rows drawn either side of the selected one: the
  // five rows fit between the top texts and the bottom line of a 720-pixel
  // screen (the game's own spacing puts the second row below half off it).
  static constexpr double ROW_SCALE = 100.0 / 120;
  static constexpr double ROWS_SHOWN_AROUND = 2;
  // The rows step 20 pixels right per row below the selection; a long label
  // ("CPU Strums stay static" two rows down) stops this far from the right
  // edge instead.
  static constexpr double RIGHT_MARGIN = 10;

  // Replaces the group's rows by one bold row per text (starting 70 pixels
  // apart, from where they glide to their places).
  static void fill(brindlekit::BkTypedGroup<Alphabet>& rows, const std::vector<std::string>& texts);
  static rt::Ref<Alphabet> row(int index, const std::string& text);
  // Each row's distance from the selected one, and its emphasis.
  static void select(brindlekit::BkTypedGroup<Alphabet>& rows, int selected);
};

}  // namespace beatwick
