/*
 * Filters, ranks and scrolls a list of names over a fixed set of rows. show() takes the
 * candidates; set_filter() keeps the matches and passes them to setItems(), which returns to the
 * top and redraws. Keys change the selected index and the range of visible indices, and
 * updateEntries() then writes that state to the rows and scroll bar. An empty result closes the
 * list, and closing clears the filter, which passes through setItems() again.
 */
#include "brindlekit/system/debug/completion/CompletionList.h"

#include <algorithm>
#include <cctype>

#include "display/Lib.h"
#include "display/events/KeyboardEvent.h"

namespace brindlekit {

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

CompletionList::CompletionList(int32_t rowCount) {
  display::Sprite::setVisible(false);
  const int32_t rows = std::max(rowCount, 1);
  upperVisibleIndex = rows - 1;
  // setY() subtracts this height, so the y given there is the bottom edge of the rows.
  actualHeight = rows * CompletionListEntry::HEIGHT;
  createPopupEntries(rows);
  createScrollBar();
  updateSelectedItem();
  listenForKeys();
}

// Keys are heard on the stage, which the list may reach only later.
void CompletionList::listenForKeys() {
  auto listen = [this](display::Stage& onStage) {
    // The handler holds its own share of the flag, so it can still read it once the list is gone.
    onStage.addEventListener(display::KeyboardEvent::KEY_DOWN, [this, alive = alive_](display::Event& event) {
      if (*alive) onKeyDown(static_cast<display::KeyboardEvent&>(event).keyCode);
    });
  };
  if (display::Stage* onStage = display::Lib::current ? display::Lib::current->stage() : nullptr) {
    listen(*onStage);
    return;
  }
  enterFrameListener_ = addEventListener(display::Event::ENTER_FRAME, [this, listen](display::Event&) {
    if (!stage()) return;
    removeEventListener(display::Event::ENTER_FRAME, enterFrameListener_);
    listen(*stage());
  });
}

void CompletionList::show(double x, const std::vector<std::string>& candidates) {
  display::Sprite::setVisible(true);
  setX(x);
  originalItems = candidates;
  // close() sets the filter to nullopt, so the empty text usually counts as a change here and
  // rebuilds the items.
  set_filter(std::string());
  updateEntries();
}

void CompletionList::close() {
  display::Sprite::setVisible(false);
  // Filtering an empty candidate list closes the list again: once is enough.
  if (closing_) return;
  closing_ = true;
  set_filter(std::nullopt);
  closing_ = false;
  if (closed) closed();
}

std::optional<std::string> CompletionList::set_filter(const std::optional<std::string>& value) {
  // An unchanged filter leaves selection and scroll position alone.
  if (value == filter) return value;
  setItems(filterItems(value));
  filter = value;
  return value;
}

void CompletionList::setItems(const std::vector<std::string>& list) {
  if (list.empty()) close();
  items = list;
  selectedIndex = 0;
  lowerVisibleIndex = 0;
  upperVisibleIndex = rowCount() - 1;
  updateEntries();
}

void CompletionList::updateEntries() {
  updateLabels();
  updateSelectedItem();
  scrollBar->updateHandle(lowerVisibleIndex, itemCount(), rowCount());
}

std::optional<std::string> CompletionList::itemAt(int32_t index) const {
  if (index < 0 || index >= itemCount()) return std::nullopt;
  return items[static_cast<size_t>(index)];
}

void CompletionList::updateLabels() {
  for (int32_t row = 0; row < rowCount(); ++row) {
    entries[static_cast<size_t>(row)]->setItem(itemAt(lowerVisibleIndex + row).value_or(""));
  }
}

void CompletionList::updateSelectedItem() {
  for (const auto& entry : entries) entry->set_selected(false);
  // The selected index counts items, not rows: item 7 with item 5 at the top is row 2.
  const int32_t row = selectedIndex - lowerVisibleIndex;
  if (row >= 0 && row < rowCount()) entries[static_cast<size_t>(row)]->set_selected(true);
  if (selectionChanged) selectionChanged(itemAt(selectedIndex));
}

// An empty list gives -1, since the upper limit is applied last; itemAt() answers nullopt for it.
int32_t CompletionList::bound(int32_t index) const { return std::min(std::max(index, 0), itemCount() - 1); }

void CompletionList::onKeyDown(uint32_t keyCode) {
  if (!visible()) return;
  switch (keyCode) {
    case KEY_ENTER:
      // Completion comes first, because close() goes back to the first item.
      if (completed) completed(itemAt(selectedIndex));
      close();
      break;
    case KEY_ESCAPE: close(); break;
    case KEY_UP:
      updateIndices(-1);
      updateEntries();
      break;
    case KEY_DOWN:
      updateIndices(1);
      updateEntries();
      break;
    default: updateEntries(); break;
  }
}

std::vector<std::string> CompletionList::filterItems(const std::optional<std::string>& wanted) const {
  const std::string text = wanted.value_or("");
  const std::string needle = lowered(text);
  std::vector<std::string> kept;
  for (const std::string& candidate : originalItems) {
    if (lowered(candidate).find(needle) != std::string::npos) kept.push_back(candidate);
  }
  // The match above ignores case, but the ranking gets the text as typed and compares case.
  sortItems(text, kept);
  return kept;
}

std::vector<std::string>& CompletionList::sortItems(const std::string& wanted, std::vector<std::string>& list) const {
  if (wanted.empty()) return list;
  // For "get" the order is getX, getName, _get, widget: a better score first, then the shorter
  // name; ties keep the candidates' order.
  std::stable_sort(list.begin(), list.end(), [&wanted](const std::string& a, const std::string& b) {
    const int32_t scoreA = startsWithExt(a, wanted), scoreB = startsWithExt(b, wanted);
    if (scoreA != scoreB) return scoreA > scoreB;
    return a.size() < b.size();
  });
  return list;
}

int32_t CompletionList::startsWithExt(const std::string& text, const std::string& start) {
  if (text.rfind(start, 0) == 0) return 2;
  // Leading underscores are skipped, so __id scores 1 for id.
  const size_t firstOther = text.find_first_not_of('_');
  const std::string bare = firstOther == std::string::npos ? std::string() : text.substr(firstOther);
  return bare.rfind(start, 0) == 0 ? 1 : 0;
}

void CompletionList::updateIndices(int32_t step) {
  selectedIndex = bound(selectedIndex + step);
  if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
  // With 4 rows over 10 items, moving down from item 3 selects 4 and shifts the range from 0-3 to
  // 1-4.
  lowerVisibleIndex = bound(lowerVisibleIndex + step);
  upperVisibleIndex = bound(upperVisibleIndex + step);
  // In an empty list both ends become -1, and their difference matches the count of 0.
  if (upperVisibleIndex - lowerVisibleIndex == itemCount()) return;
  if (lowerVisibleIndex == 0) {
    upperVisibleIndex = rowCount() - 1;
  } else if (upperVisibleIndex == itemCount() - 1) {
    lowerVisibleIndex = itemCount() - rowCount();
  }
}

void CompletionList::createPopupEntries(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    auto entry = rt::make<CompletionListEntry>();
    entry->setY(CompletionListEntry::HEIGHT * i);
    entries.push_back(entry);
    addChild(entry);
  }
}

void CompletionList::createScrollBar() {
  scrollBar = rt::make<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, actualHeight);
  addChild(scrollBar);
}

}  // namespace brindlekit
