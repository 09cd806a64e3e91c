// How the UI cursor chooses the widget it moves to: one step in a direction
// (wrapping at the ends of a list and across lists, stepping over invisible
// widgets), jumps to a widget or to the widget under a point, and the search
// for the first visible widget.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "brindlekit/addons/ui/BkUICursor.h"

namespace brindlekit {

namespace {

struct Spot {
  int32_t x;
  int32_t y;
};

// Whole-pixel positions of the items of one of the two kinds of lists.
std::vector<Spot> spotsOf(const BkUICursor::Widgets* widgetList,
                          const std::vector<rt::Ref<CursorWidgetList>>* listList) {
  std::vector<Spot> spots;
  // A non-null widgetList wins and listList is then ignored; with both null the result is empty,
  // which verticalPick answers with -1.
  if (widgetList) {
    for (const auto& widget : *widgetList) {
      // Fractions are cut, so widgets at y 10.2 and 10.9 count as one row.
      spots.push_back({static_cast<int32_t>(widget->x), static_cast<int32_t>(widget->y)});
    }
  } else if (listList) {
    for (const auto& list : *listList) spots.push_back({list->x, list->y});
  }
  return spots;
}

// The other item whose vertical distance has the wanted sign and is the
// least (or, for a wrap, the greatest), then the horizontally nearest, then
// the first; -1 for none.
int32_t verticalPick(const std::vector<Spot>& spots, int32_t location, bool downwards, bool farthest) {
  if (location < 0 || location >= static_cast<int32_t>(spots.size())) return -1;
  const Spot here = spots[location];
  int32_t best = -1;
  int64_t bestDy = 0, bestDx = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(spots.size()); ++i) {
    if (i == location) continue;
    // Widened to 64 bits before subtracting, so the distance between far-apart int32_t positions
    // cannot overflow.
    const int64_t dy = static_cast<int64_t>(spots[i].y) - here.y;
    if (dy == 0 || (dy > 0) != downwards) continue;
    const int64_t ady = std::llabs(dy);
    const int64_t adx = std::llabs(static_cast<int64_t>(here.x) - spots[i].x);
    // Going down from (0, 10), items at (50, 30), (5, 30) and (0, 60) give vertical distances 20,
    // 20 and 50; the second wins on its smaller adx. The tests are strict, so a full tie keeps the
    // earlier item.
    const bool better = best == -1 || (farthest ? ady > bestDy : ady < bestDy) || (ady == bestDy && adx < bestDx);
    if (better) {
      best = i;
      bestDy = ady;
      bestDx = adx;
    }
  }
  return best;
}

}  // namespace

int32_t BkUICursor::_findNextY(int32_t direction, int32_t from, const Widgets* widgetList,
                               const std::vector<rt::Ref<CursorWidgetList>>* listList) const {
  return verticalPick(spotsOf(widgetList, listList), from, direction >= 0, false);
}

int32_t BkUICursor::_wrapY(int32_t direction, int32_t from, const Widgets* widgetList,
                           const std::vector<rt::Ref<CursorWidgetList>>* listList) const {
  // Searches the opposite way for the farthest item: stepping down off the bottom row lands on the
  // top one. With no item on that side either, from comes back and the cursor stays.
  const int32_t found = verticalPick(spotsOf(widgetList, listList), from, direction < 0, true);
  return found == -1 ? from : found;
}

// One addition or subtraction of length is enough only for steps no longer than the list. With
// length 3, from 2 by 1 gives 3, then 0; from 0 by -1 gives -1, then 2.
int32_t BkUICursor::_wrapX(int32_t x, int32_t from, int32_t length) {
  const int32_t next = from + x;
  if (next < 0) return next + length;
  if (next >= length) return next - length;
  return next;
}

void BkUICursor::_doInput(int32_t x, int32_t y, int32_t depth) {
  if (ignoreNextInput) {
    ignoreNextInput = false;
    return;
  }
  const int32_t listCount = static_cast<int32_t>(_lists.size());
  if (y == 0) {
    const int32_t next = location + x;
    if (next >= 0 && next < widgetCount()) {
      location = next;
      _updateCursor();
    } else if (!wrap) {
      // stays
    } else if (listCount == 1) {
      set_location(_wrapX(x, location, widgetCount()));
    } else {
      // Past either end of a list the cursor changes lists. A backward step then needs the last
      // widget, set after set_listIndex because widgetCount() must count the new list.
      set_listIndex(_wrapX(x, listIndex, listCount));
      if (x == -1) {
        location = widgetCount() - 1;
        _updateCursor();
      }
    }
  } else {
    const int32_t below = _findNextY(y, location, &widgets(), nullptr);
    if (below != -1) {
      location = below;
      _updateCursor();
    } else if (!wrap) {
      // A blocked vertical step reports a null widget, while a blocked horizontal one falls
      // through and reports the current widget.
      report(JUMP_EVENT, nullptr);
      return;
    } else if (listCount == 1) {
      set_location(_wrapY(y, location, &widgets(), nullptr));
    } else {
      int32_t list = _findNextY(y, listIndex, nullptr, &_lists);
      if (list == -1) list = _wrapY(y, listIndex, nullptr, &_lists);
      set_listIndex(list);
      if (y == -1) {
        location = widgetCount() - 1;
        _updateCursor();
      }
    }
  }
  IBkUIWidget* current = getCurrentWidget();
  // Repeats the same step from the new place. The depth limit ends the recursion when no widget is
  // visible, and returning leaves the report to the innermost call, so this function does not
  // report twice for one input.
  if (current && !current->widgetSprite().visible && depth < widgetCount()) {
    _doInput(x, y, depth + 1);
    return;
  }
  report(JUMP_EVENT, current);
}

bool BkUICursor::jumpTo(IBkUIWidget* widget) {
  if (!widget) return false;
  for (int32_t l = 0; l < static_cast<int32_t>(_lists.size()); ++l) {
    const Widgets& list = _lists[l]->widgets;
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i) {
      if (list[i].get() != &widget->widgetSprite()) continue;
      set_listIndex(l);
      set_location(i);
      return true;
    }
  }
  return false;
}

bool BkUICursor::jumpToXY(double px, double py) {
  int32_t bestList = -1, bestIndex = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int32_t l = 0; l < static_cast<int32_t>(_lists.size()); ++l) {
    const Widgets& list = _lists[l]->widgets;
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i) {
      const BkSprite& w = *list[i];
      const double width = w.get_width();
      const double height = w.get_height();
      if (!w.visible || px < w.x || px > w.x + width || py < w.y || py > w.y + height) continue;
      const double dx = w.x + width * 0.5 - px;
      const double dy = w.y + height * 0.5 - py;
      const double distance = dx * dx + dy * dy;
      // Where visible widgets overlap, the nearest centre wins and a tie keeps the earlier one;
      // squared distances give the same order without a root.
      if (distance < bestDistance) {
        bestDistance = distance;
        bestList = l;
        bestIndex = i;
      }
    }
  }
  if (bestList == -1) return false;
  set_listIndex(bestList);
  set_location(bestIndex);
  return true;
}

void BkUICursor::findVisibleLocation(int32_t start, bool forwards, bool wrapAround) {
  set_location(start);
  if (location == -1) return;
  bool looped = false;
  // Of four invisible widgets, starting forwards at 2 with wrapAround visits 2, 3, 0, 1, 2, 3 and
  // ends at -1; without it, 2, 3 and -1. looped allows a single wrap, or the loop would not end.
  for (;;) {
    if (IBkUIWidget* widget = getCurrentWidget(); widget && widget->widgetSprite().visible) return;
    const int32_t last = widgetCount() - 1;
    if (forwards) {
      if (location != last) {
        location = std::min(location + 1, last);
        _updateCursor();
      } else if (wrapAround && !looped) {
        looped = true;
        location = 0;
        _updateCursor();
      } else {
        location = -1;
        _updateCursor();
        return;
      }
    } else if (location != 0) {
      // A location past the end is first pulled back: 7 with 4 widgets becomes 3.
      location = std::min(location, widgetCount()) - 1;
      _updateCursor();
    } else if (!wrapAround) {
      set_location(-1);
      return;
    } else if (!looped) {
      looped = true;
      location = last;
      _updateCursor();
    } else {
      location = -1;
      _updateCursor();
      return;
    }
  }
}

}  // namespace brindlekit
