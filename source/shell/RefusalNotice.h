#pragma once
// A timed line saying why something the player asked for did not happen (a
// song that cannot start, a chart the editor will not save) or what came of
// it: shown for a few seconds over the screen, which stays where it is. The
// menus show it at the bottom of the screen, the chart editor under its panel.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "brindlekit/BkG.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/text/BkTextBorderStyle.h"
#include "brindlekit/util/BkUnicodeUtil.h"
#include "source/shell/Paths.h"

namespace beatwick {

class RefusalNotice : public brindlekit::BkText {
 public:
  static constexpr double SHOWN_SECONDS = 5;
  // Longer reasons (in characters) are cut: the line stays within two rows.
  static constexpr size_t MAX_REASON_LENGTH = 160;

  // Where the line stands and how it reads.
  struct Look {
    double x = 0, y = 0, width = 0;
    int32_t size = 8;
    std::optional<std::string> font;       // none: the engine's own
    std::optional<std::string> alignment;  // none: from the left
    double seconds = SHOWN_SECONDS;
    size_t mostReasonCharacters = MAX_REASON_LENGTH;
  };
  // The menus' line: centred at the bottom of the screen.
  static Look atTheBottom() {
    using brindlekit::BkG;
    return Look{kBottomMargin,     BkG::height - 3 * kBottomTextSize - kBottomMargin,
                BkG::width - 2 * kBottomMargin, kBottomTextSize, Paths::font("vcr.ttf"), std::string("center"),
                SHOWN_SECONDS,     MAX_REASON_LENGTH};
  }

  explicit RefusalNotice(Look look = atTheBottom()) : BkText(look.x, look.y, look.width), look_(std::move(look)) {}

  void construct() override {
    BkText::construct();
    setFormat(look_.font, look_.size, 0xFFFFFFFFu, look_.alignment, brindlekit::BkTextBorderStyle::OUTLINE,
              0xFF000000u);
    scrollFactor->set(0, 0);
    set_visible(false);
  }

  // Shows "<what>: <reason>" from now on for the look's seconds.
  void show(const std::string& what, const std::string& reason) {
    show(what + ": " + shortened(reason, look_.mostReasonCharacters));
  }

  // The reason as shown: past `most` characters (MAX_REASON_LENGTH unless
  // the look says) it is cut, at a character's start (a name it quotes may
  // be any UTF-8), and ends in "...".
  static std::string shortened(const std::string& reason, size_t mostCharacters = MAX_REASON_LENGTH) {
    using brindlekit::BkUnicodeUtil;
    const auto most = static_cast<int32_t>(mostCharacters);
    if (BkUnicodeUtil::uLength(reason) <= most) return reason;
    return BkUnicodeUtil::uSub(reason, 0, most) + "...";
  }

  // Shows the line as it stands.
  void show(const std::string& line) {
    set_text(line);
    secondsLeft_ = look_.seconds;
    set_visible(true);
  }

  void update(double elapsed) override {
    BkText::update(elapsed);
    if (secondsLeft_ <= 0) return;
    secondsLeft_ -= elapsed;
    if (secondsLeft_ <= 0) set_visible(false);
  }

 private:
  static constexpr double kBottomMargin = 20;
  static constexpr int32_t kBottomTextSize = 20;

  Look look_;
  double secondsLeft_ = 0;
};

}  // namespace beatwick
