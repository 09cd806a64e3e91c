/*
 * Builds the text label of a button and keeps it in step with the button's width. The constructor
 * only stores the text; construct() makes the label after the base class has run, because
 * initLabel() reads the offsets, alphas and status held there. set_text() edits an existing text
 * label or falls back to initLabel() when there is none. Every access goes through a cast of the
 * shared label, so a label that is not a BkText counts as absent.
 */
#include "brindlekit/ui/BkButton.h"

#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

BkButton::BkButton(double x, double y, std::optional<std::string> text, BkButtonEvent::Callback onClick)
    : BkTypedButton(x, y, std::move(onClick)), initialText_(std::move(text)) {}

void BkButton::construct() {
  BkTypedButton::construct();
  // The shift is relative to the offsets present after the base construct(), and must come before
  // initLabel(), which places the text by one of them. An offset of (0, 0) becomes (-1, 3).
  for (rt::Ref<BkPoint>& offset : labelOffsets) offset->set(offset->x() - 1, offset->y() + 3);
  initLabel(initialText_);
  initialText_.reset();
}

void BkButton::initLabel(const std::optional<std::string>& text) {
  if (!text) return;
  // The normal offset is used whatever the current status is.
  const BkPoint& offset = *labelOffsets[NORMAL];
  auto made = rt::make<BkText>(x + offset.x(), y + offset.y(), 80, *text);
  set_label(made);
  made->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
  // A status outside the alpha table gives an invisible label instead of an out-of-range read.
  made->set_alpha(status >= 0 && status < static_cast<int32_t>(labelAlphas.size())
                      ? labelAlphas[static_cast<size_t>(status)]
                      : 0);
  made->drawFrame(true);
}

std::optional<std::string> BkButton::get_text() const {
  if (BkText* text = textLabel()) return text->text;
  return std::nullopt;
}

// A null text leaves an existing label unchanged and creates none. The return value echoes the
// argument, so it can differ from what get_text() reports.
std::optional<std::string> BkButton::set_text(const std::optional<std::string>& text) {
  if (BkText* current = textLabel()) {
    if (text) current->set_text(*text);
  } else {
    initLabel(text);
  }
  return text;
}

void BkButton::resetHelpers() {
  BkTypedButton::resetHelpers();
  BkText* text = textLabel();
  if (!text) return;
  // The cast drops the fraction: a width of 80.9 gives a field of 80.
  const auto fieldWidth = static_cast<int32_t>(get_width());
  text->frameWidth = fieldWidth;
  text->set_fieldWidth(fieldWidth);
  text->set_size(text->get_size());
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

void BkButton::registerClass() {
  // Makes repeated calls harmless; the base class is registered before the builder names it as
  // parent.
  if (rt::ClassRegistry::instance().classOf<BkButton>() != nullptr) return;
  BkTypedButton::registerClass();
  rt::ClassBuilder<BkButton, BkTypedButton>("brindlekit.ui.BkButton")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A missing or non-numeric coordinate becomes 0.
        auto num = [&a](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        std::optional<std::string> text;
        if (a.size() > 2 && !a[2].isNull()) text = rt::fromDynamic<std::string>(a[2]);
        auto click = a.size() > 3 ? rt::fromDynamic<BkButtonEvent::Callback>(a[3]) : nullptr;
        return rt::make<BkButton>(num(0), num(1), text, click);
      })
      .method("initLabel", [](BkButton& b, rt::Args a) {
        b.initLabel(a.empty() || a[0].isNull() ? std::nullopt : std::optional<std::string>(a[0].toString()));
        return rt::Dynamic();
      })
      .staticField<&BkButton::NORMAL_VALUE>("NORMAL")
      .staticField<&BkButton::HIGHLIGHT_VALUE>("HIGHLIGHT")
      .staticField<&BkButton::PRESSED_VALUE>("PRESSED")
      .method("get_text",
              [](BkButton& b, rt::Args) {
                // Script callers get null when there is no text label, which keeps that case
                // distinct from an empty text.
                auto text = b.get_text();
                return text ? rt::Dynamic(*text) : rt::Dynamic();
              })
      .method("initLabel",
              [](BkButton& b, rt::Args a) {
                std::optional<std::string> text;
                if (!a.empty() && !a[0].isNull()) text = a[0].toString();
                b.initLabel(text);
                return rt::Dynamic();
              })
      .method("resetHelpers", [](BkButton& b, rt::Args) { b.resetHelpers(); return rt::Dynamic(); })
      .method("set_text", [](BkButton& b, rt::Args a) {
        std::optional<std::string> text;
        if (!a.empty() && !a[0].isNull()) text = rt::fromDynamic<std::string>(a[0]);
        b.set_text(text);
        return a.empty() ? rt::Dynamic() : a[0];
      });
}

}  // namespace brindlekit
