// The container's tooltip readers: a widget element's `tooltip` child
// becomes a by-name record (title, body, anchor, style) registered with the
// open screen's tooltip manager. Null and -1 in a style mean "not given":
// the tooltip fills them from the screen's default style.
#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"

namespace brindlekit {

namespace {

using rt::Dynamic;

// The style fields in the order a new record lists them, with their "not
// given" values.
rt::Ref<rt::AnonObject> emptyStyle() {
  // Each call builds a fresh record, because the loaders write into it and two tooltips must not
  // share one.
  auto style = rt::make<rt::AnonObject>();
  for (const char* name : {"titleFormat", "bodyFormat", "titleBorder", "bodyBorder", "titleOffset", "bodyOffset"}) {
    style->set(name, Dynamic());
  }
  style->set("titleWidth", Dynamic(-1));
  style->set("bodyWidth", Dynamic(-1));
  style->set("background", Dynamic());
  style->set("borderSize", Dynamic(-1));
  style->set("borderColor", Dynamic());
  style->set("arrow", Dynamic());
  style->set("autoSizeVertical", Dynamic());
  style->set("autoSizeHorizontal", Dynamic());
  for (const char* name : {"leftPadding", "rightPadding", "topPadding", "bottomPadding"}) style->set(name, Dynamic(-1));
  return style;
}

Dynamic colourOrNull(const std::optional<uint32_t>& colour) { return colour ? Dynamic(*colour) : Dynamic(); }

// The result is a plain pointer into the open screen, which keeps ownership; it is null when the
// leaf screen is neither a state nor a substate of the toolkit.
BkUITooltipManager* screenTooltips() {
  IBkUIState* screen = BkUI::getLeafUIState();
  if (auto* state = dynamic_cast<BkUIState*>(screen)) return state->tooltips.get();
  if (auto* subState = dynamic_cast<BkUISubState*>(screen)) return subState->tooltips.get();
  return nullptr;
}

}  // namespace

void BkUI::_loadTooltip(BkSprite* thing, pugi::xml_node data) {
  pugi::xml_node node = data.child("tooltip");
  if (!thing || !node) return;
  rt::Ref<rt::AnonObject> tooltip = _loadTooltipData(node);
  // Without a UI screen there is no manager to register with.
  BkUITooltipManager* manager = screenTooltips();
  if (!manager) return;
  BkObject* target = thing;
  // A check box is registered through its inner button, so the manager's later lookups for this
  // tooltip must be given that button and not the box.
  if (auto* check = dynamic_cast<BkUICheckBox*>(thing); check && check->button) target = check->button.get();
  manager->add(target, tooltip);
}

rt::Ref<rt::AnonObject> BkUI::_loadTooltipData(pugi::xml_node tNode) {
  auto tooltip = rt::make<rt::AnonObject>();
  tooltip->set("title", Dynamic(std::string()));
  tooltip->set("body", Dynamic(std::string()));
  tooltip->set("anchor", Dynamic());
  tooltip->set("style", Dynamic(emptyStyle()));
  // The screen-wide definition is merged first and the element's own use_def after it, so use_def
  // is read from the already merged node.
  if (pugi::xml_node defaults = getDefinition("default:tooltip")) tNode = consolidateData(tNode, defaults, true);
  const std::string useDef = U::xml_str(tNode, "use_def", true);
  if (!useDef.empty()) {
    if (pugi::xml_node definition = getDefinition(useDef)) tNode = consolidateData(tNode, definition, true);
  }
  // A text attribute on the tooltip element itself is a short form of the title. The title child
  // is read afterwards, so where both exist the child's non-empty text and its style fields
  // replace the first ones.
  if (tNode.attribute("text")) _loadTooltipText(tNode, "text", *tooltip);
  if (pugi::xml_node title = tNode.child("title")) _loadTooltipText(title, "text", *tooltip);
  if (pugi::xml_node body = tNode.child("body")) _loadTooltipText(body, "text", *tooltip);
  tooltip->set("anchor", Dynamic(_loadAnchor(tNode)));
  _loadTooltipStyle(tNode, *tooltip);
  return tooltip;
}

void BkUI::_loadTooltipText(pugi::xml_node tNode, const std::string& fieldName, rt::AnonObject& tooltip) {
  // Name, text and offset are taken before the definition is merged in, so they come from the
  // element as passed; border, font, colour and width below come from the merged node.
  const std::string kind = tNode.name();
  const std::string text = _loadString(tNode, fieldName.c_str());
  rt::Ref<BkPoint> offset = BkPoint::get(_loadX(tNode, 0), _loadY(tNode, 0));
  const std::string useDef = U::xml_str(tNode, "use_def", true);
  if (!useDef.empty()) {
    if (pugi::xml_node definition = getDefinition(useDef)) tNode = consolidateData(tNode, definition);
  }
  rt::Ref<BorderDef> border = _loadBorder(tNode);
  rt::Ref<FontDef> format = _loadFontDef(tNode);
  format->format->color = _loadColor(tNode, "color", 0xFF000000u);
  const int32_t width = U::trunc32(_loadWidth(tNode, -1));
  const bool isBody = kind == "body";
  // Any other element name leaves the record untouched. The tooltip element counts as a title
  // here.
  if (!isBody && kind != "title" && kind != "tooltip") return;
  // Empty text does not overwrite a text set earlier, while the style fields below are replaced in
  // either case.
  if (!text.empty()) tooltip.set(isBody ? "body" : "title", Dynamic(text));
  // This is the record's own style object and not a copy, so the set calls below need no writing
  // back. The style field must therefore already hold a record, as _loadTooltipData ensures.
  rt::Ref<rt::AnonObject> style = rt::fromDynamic<rt::Ref<rt::AnonObject>>(tooltip.get("style"));
  style->set(isBody ? "bodyOffset" : "titleOffset", Dynamic(offset));
  style->set(isBody ? "bodyFormat" : "titleFormat", Dynamic(format));
  style->set(isBody ? "bodyWidth" : "titleWidth", Dynamic(width));
  style->set(isBody ? "bodyBorder" : "titleBorder", Dynamic(border));
}

void BkUI::_loadTooltipStyle(pugi::xml_node tNode, rt::AnonObject& tooltip) {
  rt::Ref<rt::AnonObject> style = rt::fromDynamic<rt::Ref<rt::AnonObject>>(tooltip.get("style"));
  style->set("background", colourOrNull(U::xml_color(tNode, "background")));
  style->set("borderSize", Dynamic(U::xml_i(tNode, "border", -1)));
  style->set("borderColor", colourOrNull(U::xml_color(tNode, "border_color")));
  // An attribute that is present but empty is stored as an empty string, without a path lookup,
  // and so stays distinct from a missing one, which is stored as null.
  if (pugi::xml_attribute arrow = tNode.attribute("arrow")) {
    const std::string value = arrow.value();
    style->set("arrow", Dynamic(value.empty() ? value : U::gfx(value)));
  } else {
    style->set("arrow", Dynamic());
  }
  // A missing switch is stored as true and not as null, so the style always carries a definite
  // value after this.
  style->set("autoSizeHorizontal", Dynamic(U::xml_bool(tNode, "auto_size_horizontal", true)));
  style->set("autoSizeVertical", Dynamic(U::xml_bool(tNode, "auto_size_vertical", true)));
  // Here -1 stands for "no pad_all". With pad_all of 4 all four paddings become 4 and pad_left and
  // the others are not read.
  const int32_t all = U::trunc32(_loadHeight(tNode, -1, "pad_all"));
  if (all != -1) {
    for (const char* name : {"leftPadding", "rightPadding", "topPadding", "bottomPadding"}) style->set(name, Dynamic(all));
    return;
  }
  // Without pad_all, a side that is not given becomes 0, which replaces the -1 set by emptyStyle
  // and so counts as a given value.
  style->set("leftPadding", Dynamic(U::trunc32(_loadWidth(tNode, 0, "pad_left"))));
  style->set("rightPadding", Dynamic(U::trunc32(_loadWidth(tNode, 0, "pad_right"))));
  style->set("topPadding", Dynamic(U::trunc32(_loadHeight(tNode, 0, "pad_top"))));
  style->set("bottomPadding", Dynamic(U::trunc32(_loadHeight(tNode, 0, "pad_bottom"))));
}

// The offset is read from the element itself and the sides from its anchor child. Without that
// child the result is null even if x or y is set, and the manager then uses its default anchor.
rt::Ref<Anchor> BkUI::_loadAnchor(pugi::xml_node data) {
  const double x = _loadX(data, 0);
  const double y = _loadY(data, 0);
  pugi::xml_node anchor = data.child("anchor");
  if (!anchor) return nullptr;
  return rt::make<Anchor>(x, y, U::xml_str(anchor, "x", true, "right"), U::xml_str(anchor, "y", true, "top"),
                          U::xml_str(anchor, "x-flush", true, "left"), U::xml_str(anchor, "y-flush", true, "top"));
}

}  // namespace brindlekit
