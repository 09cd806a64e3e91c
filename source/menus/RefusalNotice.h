#pragma once
// A line at the bottom of a menu saying why the chosen song cannot start
// (its chart is missing, damaged, or names a folder it may not): shown for a
// few seconds over the menu, which stays where it is.
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/text/BkTextBorderStyle.h"
#include "source/shell/Paths.h"

namespace beatwick {

class RefusalNotice : public brindlekit::BkText {
 public:
  static constexpr double SHOWN_SECONDS = 5;
  // Longer reasons are cut: the line stays within two rows.
  static constexpr size_t MAX_REASON_LENGTH = 160;

  RefusalNotice()
      : BkText(kMargin, brindlekit::BkG::height - 3 * kSize - kMargin, brindlekit::BkG::width - 2 * kMargin) {}

  void construct() override {
    BkText::construct();
    setFormat(Paths::font("vcr.ttf"), kSize, 0xFFFFFFFFu, std::string("center"),
              brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000u);
    scrollFactor->set(0, 0);
    set_visible(false);
  }

  // Shows "<what>: <reason>" from now on for SHOWN_SECONDS.
  void show(const std::string& what, const std::string& reason) {
    const std::string shown = reason.size() > MAX_REASON_LENGTH ? reason.substr(0, MAX_REASON_LENGTH) + "..." : reason;
    set_text(what + ": " + shown);
    secondsLeft_ = SHOWN_SECONDS;
    set_visible(true);
  }

  void update(double elapsed) override {
    BkText::update(elapsed);
    if (secondsLeft_ <= 0) return;
    secondsLeft_ -= elapsed;
    if (secondsLeft_ <= 0) set_visible(false);
  }

 private:
  static constexpr double kMargin = 20;
  static constexpr int32_t kSize = 20;

  double secondsLeft_ = 0;
};

}  // namespace beatwick
