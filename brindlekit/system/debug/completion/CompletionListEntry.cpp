/*
 * Shows one row of the list: a text over a background bitmap. The two backgrounds are made with
 * the first row and shared by later ones, so selecting a row swaps a reference and paints nothing.
 */
#include "brindlekit/system/debug/completion/CompletionListEntry.h"

#include "brindlekit/system/debug/DebuggerUtil.h"

namespace brindlekit {

rt::Ref<display::BitmapData> CompletionListEntry::normalBitmapData;
rt::Ref<display::BitmapData> CompletionListEntry::highlightBitmapData;

CompletionListEntry::CompletionListEntry() {
  initBitmapDatas();
  background = rt::make<display::Bitmap>();
  addChild(background);
  background->bitmapData = normalBitmapData;
  label = DebuggerUtil::createTextField();
  label->setX(GUTTER);
  addChild(label);
}

void CompletionListEntry::initBitmapDatas() {
  // The null checks let the constructor call this for each new row without making the bitmaps
  // again.
  if (!normalBitmapData) normalBitmapData = rt::make<display::BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
  if (!highlightBitmapData) highlightBitmapData = rt::make<display::BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

void CompletionListEntry::setItem(const std::string& text) {
  label->setText(text);
  // A long name is cut at the row's edge from then on.
  if (label->width() > WIDTH) {
    label->setWidth(WIDTH);
    label->setAutoSize(display::TextFieldAutoSize::None);
  }
}

bool CompletionListEntry::set_selected(bool value) {
  // The list deselects its rows on each update, and those already clear end here.
  if (value == selected) return value;
  background->bitmapData = value ? highlightBitmapData : normalBitmapData;
  selected = value;
  return value;
}

}  // namespace brindlekit
