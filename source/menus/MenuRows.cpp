/*
 * Lays out a menu's text rows as Alphabet lines, with targetY holding each row's signed distance
 * from the selected one. fill() builds the rows and select() then renumbers and dims them.
 */
#include "source/menus/MenuRows.h"

#include "brindlekit/BkG.h"

namespace beatwick {

rt::Ref<Alphabet> MenuRows::row(int index, const std::string& text) {
  auto line = rt::make<Alphabet>(0, 30 + 70.0 * index, text, true, false);
  line->isMenuItem = true;
  line->targetY = index;
  line->menuRowScale = ROW_SCALE;
  line->menuShownFrom = -ROWS_SHOWN_AROUND;
  line->menuShownTo = ROWS_SHOWN_AROUND;
  line->menuRightEdge = brindlekit::BkG::width - RIGHT_MARGIN;
  return line;
}

void MenuRows::fill(brindlekit::BkTypedGroup<Alphabet>& rows, const std::vector<std::string>& texts) {
  rows.clear();
  for (size_t i = 0; i < texts.size(); ++i) rows.add(row(static_cast<int>(i), texts[i]));
}

void MenuRows::select(brindlekit::BkTypedGroup<Alphabet>& rows, int selected) {
  for (int i = 0; i < rows.length; ++i) {
    Alphabet* line = rows.at(i);
    if (!line) continue;
    // With row 2 selected, rows 0 to 4 get -2, -1, 0, 1, 2.
    line->targetY = i - selected;
    line->set_alpha(line->targetY == 0 ? 1 : DIMMED);
  }
}

}  // namespace beatwick
