#pragma once
// The pop-up that offers names while a console line is typed: a fixed
// number of rows over the candidates that contain the typed filter, best
// matches first. The arrow keys move the selection, Enter completes, Escape
// closes; the owner hears of each through its callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/system/debug/completion/CompletionListEntry.h"
#include "brindlekit/system/debug/completion/CompletionListScrollBar.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/EventDispatcher.h"

namespace brindlekit {

class CompletionList : public display::Sprite {
 public:
  static constexpr uint32_t KEY_ENTER = 13;
  static constexpr uint32_t KEY_ESCAPE = 27;
  static constexpr uint32_t KEY_UP = 38;
  static constexpr uint32_t KEY_DOWN = 40;

  explicit CompletionList(int32_t rowCount);
  ~CompletionList() override { *alive_ = false; }

  std::function<void(const std::optional<std::string>&)> completed;
  std::function<void(const std::optional<std::string>&)> selectionChanged;
  std::function<void()> closed;
  std::optional<std::string> filter;
  std::vector<std::string> items;
  std::vector<rt::Ref<CompletionListEntry>> entries;
  std::vector<std::string> originalItems;
  int32_t selectedIndex = 0;
  int32_t lowerVisibleIndex = 0;
  int32_t upperVisibleIndex = 0;
  rt::Ref<CompletionListScrollBar> scrollBar;
  int32_t actualHeight = 0;

  void show(double x, const std::vector<std::string>& candidates);
  void setY(double y) { display::Sprite::setY(y - actualHeight); }
  void close();
  std::optional<std::string> set_filter(const std::optional<std::string>& value);
  void setItems(const std::vector<std::string>& list);
  void updateEntries();
  void updateLabels();
  void updateSelectedItem();
  int32_t bound(int32_t index) const;
  void onKeyDown(uint32_t keyCode);
  std::vector<std::string> filterItems(const std::optional<std::string>& filter) const;
  std::vector<std::string>& sortItems(const std::string& filter, std::vector<std::string>& list) const;
  static int32_t startsWithExt(const std::string& text, const std::string& start);
  void updateIndices(int32_t step);
  void createPopupEntries(int32_t count);
  void createScrollBar();

 private:
  int32_t rowCount() const { return static_cast<int32_t>(entries.size()); }
  int32_t itemCount() const { return static_cast<int32_t>(items.size()); }
  std::optional<std::string> itemAt(int32_t index) const;
  void listenForKeys();

  bool closing_ = false;
  display::ListenerId enterFrameListener_ = 0;
  // The stage's key listener stays with the stage; it acts only while the
  // list lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brindlekit
