// The layout arithmetic of a container: size expressions (numbers,
// percentages, point units, widget references with one operation, stretches
// between widgets), rounding, placing, alignment, changes and size limits.
#include <cmath>
#include <limits>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "brindlekit/addons/ui/interfaces/ILabeled.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// Turns the attribute text of a layout's XML into pixel values and applies them to widgets. Text
// goes from `_loadWidth` or `_loadHeight` to `_getDataSize`, which passes widget references on to
// `_getStretch` and `getAssetProperty`, and the result comes back through `doRound`. Placing,
// aligning, changing and limiting are built on that path and look widgets up by id with
// `getAsset`, so a widget must be registered before another refers to it. `_pointX` and `_pointY`
// scale "pt" values and are set by `_loadPointSize`, which therefore has to run before such values
// are read. In many places -1 means "not given" or "no widget".
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool isWidthTarget(const std::string& target) { return target == "w" || target == "width"; }
bool isHeightTarget(const std::string& target) { return target == "h" || target == "height"; }

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether "[\w]+\.[\w]+" matches anywhere: a point with word characters on
// both sides.
bool hasReference(std::string_view text) {
  // Starting at 1 and stopping one short of the end keeps both neighbours in range; written as `i
  // + 1 < size`, the test also holds for an empty text, where `size - 1` would wrap. Digits count
  // as word characters, so `_getDataSize` tries plain numbers before it asks this.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '.' && isWordChar(text[i - 1]) && isWordChar(text[i + 1])) return true;
  }
  return false;
}

// Whether the first "pt" in the text begins two characters before its end.
bool endsInPoints(std::string_view text) {
  const size_t at = text.find("pt");
  return at != std::string_view::npos && at + 2 == text.size();
}

// Keeps an absent attribute (no value) apart from one that is present but empty, so a default set
// with `value_or` replaces only the absent one.
std::optional<std::string> attributeOf(const pugi::xml_node& data, const char* name) {
  pugi::xml_attribute attribute = data.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

// A default written as text the way a number prints ("10", "-1", "0.5").
std::string numberText(double value) {
  // Infinity is spelled out because printf would write "inf". Below, 15 significant digits hide
  // binary noise (0.1 stays "0.1"), and the longest such text, with sign, point and exponent, fits
  // the 32 bytes.
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

// Tries the formats in a fixed order and the first that fits wins: number, percentage, "stretch:",
// "asset:", reference with a point, "pt" units. The target names the axis a relative value is
// measured on. Absent text, or text that fits no format, gives the fallback.
double BkUI::_getDataSize(const std::string& target, const std::optional<std::string>& text, double fallback) {
  if (!text) return fallback;
  const std::string& str = *text;
  if (U::isStrNum(str)) return U::parseFloat(str);
  const double fraction = U::perc_to_float(str);
  if (!std::isnan(fraction)) {
    // A percentage is taken of the whole screen, not of a parent widget: a fraction of 0.5 for "w"
    // on an 800 wide screen gives 400. Scale targets keep the bare fraction, and a target with no
    // axis has nothing to measure against.
    if (isHeightTarget(target)) return fraction * screenHeight();
    if (target == "scale" || target == "scale_x" || target == "scale_y") return fraction;
    if (isWidthTarget(target)) return fraction * screenWidth();
    return fallback;
  }
  if (str.rfind("stretch:", 0) == 0) {
    std::string rest = str;
    for (size_t at = rest.find("stretch:"); at != std::string::npos; at = rest.find("stretch:")) rest.erase(at, 8);
    std::vector<std::string> pieces = U::split(rest, ',');
    // Index 0 asks for the far edge of the first widget and index 1 for the near edge of the
    // second, so the result is the gap between them. With the first at x 10 and 50 wide, and the
    // second at x 200, the width is 200 - 60 = 140. A -1 from either side gives the fallback.
    const double s1 = _getStretch(0, target, pieces[0]);
    const double s2 = _getStretch(1, target, pieces.size() > 1 ? std::optional(pieces[1]) : std::nullopt);
    return s1 == -1 || s2 == -1 ? fallback : s2 - s1;
  }
  if (str.rfind("asset:", 0) == 0) {
    std::string rest = str;
    for (size_t at = rest.find("asset:"); at != std::string::npos; at = rest.find("asset:")) rest.erase(at, 6);
    // Index 1 makes a bare widget id stand for its near edge, x or y by the target; an id with a
    // property gives that property.
    return referenceOr(fallback, [&] { return _getStretch(1, target, rest); });
  }
  if (hasReference(str)) return referenceOr(fallback, [&] { return _getStretch(1, target, str); });
  // Here the unit is cut off and the rest must be a number: "10pt" for a width gives 20 when
  // `_pointX` is 2. A bare "pt" leaves nothing to parse and gives the fallback.
  const std::string points = endsInPoints(str) ? str.substr(0, str.size() - 2) : "";
  if (points.empty() || !U::isStrNum(points)) return fallback;
  const double value = U::parseFloat(points);
  if (isHeightTarget(target)) return value * _pointY;
  if (isWidthTarget(target)) return value * _pointX;
  return fallback;
}

// Reports a missing widget through the `_referenceMissing` flag rather than by the value, so a
// widget that really lies at x -1 still yields -1. The flag is cleared for this evaluation and the
// earlier state put back afterwards, which keeps one evaluation from answering for another. A
// missing widget in the right operand sets it too.
double BkUI::referenceOr(double fallback, const std::function<double()>& reference) {
  // A widget the value names that does not exist gives the element's
  // default, not the -1 that stands for "no widget".
  const bool outer = _referenceMissing;
  _referenceMissing = false;
  const double value = reference();
  const bool missing = _referenceMissing;
  _referenceMissing = outer;
  return missing ? fallback : value;
}

// Splits the text at its first operator, so one operation is supported and everything after it is
// the right operand. No operator, or one with nothing after it, gives no operation.
std::optional<BkUI::Operation> BkUI::_getOperation(const std::string& str) {
  const size_t at = str.find_first_of("+-*/^");
  if (at == std::string::npos || at + 1 == str.size()) return std::nullopt;
  Operation operation{str.substr(0, at), str[at], 0, false};
  const std::string right = str.substr(at + 1);
  std::string numberPart = right;
  // Only the flag is set here, since this method does not know the axis; `_getStretch` multiplies
  // the number by the matching point size.
  if (endsInPoints(right)) {
    for (size_t p = numberPart.find("pt"); p != std::string::npos; p = numberPart.find("pt")) numberPart.erase(p, 2);
    operation.point = true;
  }
  double number = U::parseFloat(numberPart);
  // An operand that is no number is looked up as a widget property, as in "a.right+b.width". The
  // empty target means no axis is known, so it should name a property that doesn't depend on one.
  if (std::isnan(number)) number = getAssetProperty(1, "", right);
  if (number == 0 && right != "0") return std::nullopt;
  operation.number = number;
  return operation;
}

// `_getStretch` refuses a zero divisor before it calls this, so the division needs no check of its
// own.
double BkUI::_doOperation(double a, char op, double b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return a / b;
    case '^':
      return std::pow(a, b);
    default:
      return a;
  }
}

// Evaluates a reference with at most one operation. For a panel at x 20 and 100 wide,
// "panel.right+10" splits into "panel.right" and 10, the left side gives 120 and the result is
// 130. The index matters only when the widget is named without a property.
double BkUI::_getStretch(int32_t index, const std::string& target, const std::optional<std::string>& text) {
  std::optional<std::string> str = text;
  std::optional<Operation> operation;
  if (str) operation = _getOperation(*str);
  if (operation) {
    str = operation->left;
    // Anything that is not a width is scaled by the vertical point size, including a target with
    // no axis.
    if (operation->point) operation->number *= isWidthTarget(target) ? _pointX : _pointY;
  }
  const double value = getAssetProperty(index, target, str);
  // Returned before the operation is applied: otherwise "+10" would turn the marker for a missing
  // widget into a believable 9.
  if (value == -1) return -1;
  if (!operation) return value;
  if (operation->op == '/' && operation->number == 0) {
    // A layout value divided by zero has no size; the element is refused
    // rather than given an infinite or undefined one.
    throw rt::Error("division by zero in \"" + text.value_or("") + "\"");
  }
  return _doOperation(value, operation->op, operation->number);
}

// Resolves "id", "id.property", a screen edge or a number to one value. Absent text is treated as
// empty, and an empty property means that none was written.
double BkUI::getAssetProperty(int32_t index, const std::string& target, const std::optional<std::string>& text) {
  std::string str = text.value_or("");
  std::optional<std::string> property = "";
  if (str.find('.') != std::string::npos) {
    std::vector<std::string> pieces = U::split(str, '.');
    str = pieces[0];
    property = pieces.size() > 1 ? std::optional(pieces[1]) : std::nullopt;
  }
  // Widgets come before the built-in words, so a widget whose id is "right" or "top" hides the
  // screen edge of that name.
  rt::Ref<BkSprite> thing = getAsset(str);
  if (!thing) {
    if (str == "bottom" || str == "down") return screenHeight();
    if (str == "right") return screenWidth();
    if (str == "left" || str == "top" || str == "up") return 0;
    if (U::isStrNum(str)) return U::parseFloat(str);
    // Both signals are needed: `referenceOr` reads the flag, while stretches compare the value
    // with -1. Empty text is not noted, as there is no name to report.
    _referenceMissing = true;
    if (!str.empty()) noteMissingReference(str);
    return -1;
  }
  const double x = thing->x;
  const double y = thing->y;
  const double width = thing->get_width();
  const double height = thing->get_height();
  const bool horizontal = isWidthTarget(target);
  const bool vertical = isHeightTarget(target);
  if (!property) return 0;
  const std::string& p = *property;
  if (p.empty()) {
    // Without a property the index picks the edge: 0 is the far one, 1 the near one. For x 10 and
    // width 50 that is 60 or 10.
    if (horizontal) return index == 0 ? x + width : index == 1 ? x : 0;
    if (vertical) return index == 0 ? y + height : index == 1 ? y : 0;
    return 0;
  }
  if (p == "left" || p == "x") return x;
  if (p == "right") return x + width;
  if (p == "top" || p == "up" || p == "y") return y;
  if (p == "bottom" || p == "down") return y + height;
  if (p == "width") return width;
  if (p == "height") return height;
  if (p == "halfwidth") return width * 0.5;
  if (p == "halfheight") return height * 0.5;
  // This name takes its axis from the target: for x 20 and width 100 a "w" target gives 70.
  // Without an axis it gives 0.
  if (p == "center") return horizontal ? x + width * 0.5 : vertical ? y + height * 0.5 : 0;
  if (p == "centerx") return horizontal || vertical ? 0 : x + width * 0.5;
  if (p == "centery") return horizontal || vertical ? 0 : y + height * 0.5;
  return 0;
}

// Gives the anchor point on the screen alone; the widget's own size comes off later, by the flush
// settings in `_loadPosition`. Unknown text gives 0, the same as left or top.
double BkUI::_getAnchorPos(BkSprite*, const std::string& axis, const std::string& str) {
  if (str.empty() || str == "left" || str == "top" || str == "up") return 0;
  if (str == "right") return screenWidth();
  if (str == "bottom" || str == "down") return screenHeight();
  if (str == "center") return axis == "x" ? screenWidth() * 0.5 : axis == "y" ? screenHeight() * 0.5 : 0;
  const double fraction = U::perc_to_float(str);
  if (!std::isnan(fraction)) return axis == "x" ? screenWidth() * fraction : axis == "y" ? screenHeight() * fraction : 0;
  if (hasReference(str)) return _getStretch(1, axis == "x" ? "w" : axis == "y" ? "h" : "", str);
  return 0;
}

// The fallback applies when the attribute is absent. A word not listed here, such as the "none"
// passed by the scale loaders, means no rounding.
Rounding BkUI::getRound(pugi::xml_node data, const std::string& fallback) {
  const std::string text = U::xml_str(data, "round", true, fallback);
  if (text == "-1" || text == "down" || text == "floor") return Rounding::Floor;
  if (text == "1" || text == "ceil" || text == "ceiling" || text == "up") return Rounding::Ceil;
  if (text == "0" || text == "round" || text == "true") return Rounding::Round;
  return Rounding::None;
}

double BkUI::doRound(double value, Rounding round) {
  switch (round) {
    case Rounding::Floor:
      return U::trunc32(std::floor(value));
    case Rounding::Ceil:
      return U::trunc32(std::ceil(value));
    case Rounding::Round:
      // Halves always go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2, where
      // `std::round` would give -3.
      return U::trunc32(std::floor(value + 0.5));
    case Rounding::None:
      break;
  }
  // Left untouched, so fractions survive, and so does the infinity that `calcMaxMinSize` uses as
  // "no limit".
  return value;
}

// The fallback is turned into text and takes the same path as a written value, rounding included.
// The text is put in lower case first, so widget ids inside it are looked up in lower case.
double BkUI::_loadWidth(pugi::xml_node data, double fallback, const char* str, const std::string& defaultRound) {
  const std::string text = U::toLower(attributeOf(data, str).value_or(numberText(fallback)));
  return doRound(_getDataSize("w", text, fallback), getRound(data, defaultRound));
}

double BkUI::_loadHeight(pugi::xml_node data, double fallback, const char* str, const std::string& defaultRound) {
  const std::string text = U::toLower(attributeOf(data, str).value_or(numberText(fallback)));
  return doRound(_getDataSize("h", text, fallback), getRound(data, defaultRound));
}

double BkUI::_loadX(pugi::xml_node data, double fallback) { return _loadWidth(data, fallback, "x", ""); }

double BkUI::_loadY(pugi::xml_node data, double fallback) { return _loadHeight(data, fallback, "y", ""); }

// Asks for no rounding by default, because a scale of 0.5 would become 0 or 1; a "round" attribute
// still overrides that.
double BkUI::_loadScale(pugi::xml_node data, double fallback, const char* str) {
  return _loadHeight(data, fallback, str, "none");
}

double BkUI::_loadScaleX(pugi::xml_node data, double fallback) { return _loadWidth(data, fallback, "scale_x", "none"); }

double BkUI::_loadScaleY(pugi::xml_node data, double fallback) {
  return _loadHeight(data, fallback, "scale_y", "none");
}

// Places in layers: anchor, centring on the screen, centring on a widget, and last x and y as an
// offset. A later layer replaces an earlier one on the same axis. The widget needs its final size
// first, as flush and centring use it. With anchor "right" on an 800 wide screen, flush "right",
// width 100 and x -10, it lands at 800 - 100 - 10 = 690. With no anchor or centring, x and y shift
// it from where it stands, so a second call shifts it again.
void BkUI::_loadPosition(pugi::xml_node data, BkSprite& thing) {
  double x = _loadX(data, 0);
  double y = _loadY(data, 0);
  const bool centerX = U::xml_bool(data, "center_x");
  const bool centerY = U::xml_bool(data, "center_y");
  const std::string centerOn = U::xml_str(data, "center_on");
  const std::string centerOnX = U::xml_str(data, "center_on_x");
  const std::string centerOnY = U::xml_str(data, "center_on_y");
  std::string anchorX;
  std::string anchorY;
  double ax = 0;
  double ay = 0;
  if (pugi::xml_node anchor = data.child("anchor")) {
    anchorX = U::xml_str(anchor, "x");
    anchorY = U::xml_str(anchor, "y");
    const Rounding round = getRound(anchor);
    ax = doRound(_getAnchorPos(&thing, "x", anchorX), round);
    ay = doRound(_getAnchorPos(&thing, "y", anchorY), round);
    if (!anchorX.empty() || !anchorY.empty()) {
      const std::string flushX = U::xml_str(anchor, "x-flush", true);
      const std::string flushY = U::xml_str(anchor, "y-flush", true);
      if (flushX == "center") ax -= thing.get_width() * 0.5;
      if (flushX == "right") ax -= thing.get_width();
      if (flushY == "center") ay -= thing.get_height() * 0.5;
      if (flushY == "bottom" || flushY == "down") ay -= thing.get_height();
      // An axis without an anchor keeps its position, so anchoring only x leaves y alone.
      if (!anchorX.empty()) thing.set_x(ax);
      if (!anchorY.empty()) thing.set_y(ay);
    }
  }
  if (centerX || centerY) _center(thing, centerX, centerY);
  auto centerOnWidget = [&](const std::string& id, bool onX, bool onY) {
    rt::Ref<BkSprite> other = id.empty() ? nullptr : getAsset(id);
    if (!other) return;
    if (onX) thing.set_x(other->x + (other->get_width() - thing.get_width()) * 0.5);
    if (onY) thing.set_y(other->y + (other->get_height() - thing.get_height()) * 0.5);
  };
  // "center_on" covers both axes and takes priority over the two single-axis attributes. An
  // unknown id leaves the widget where it is.
  if (!centerOn.empty()) {
    centerOnWidget(centerOn, true, true);
  } else {
    centerOnWidget(centerOnX, true, false);
    centerOnWidget(centerOnY, false, true);
  }
  // Must stay last: the steps above set absolute positions and would wipe out the offset.
  _delta(thing, x, y);
}

// Lays out each <objects> node as a row or column of its own within the same bounds. A missing
// <objects> node or a wrong axis throws.
void BkUI::_alignThing(pugi::xml_node data) {
  if (!data.child("objects")) throw rt::Error("BkUI._alignThing(): <objects> node not found!");
  for (pugi::xml_node objects : data.children("objects")) {
    std::vector<std::string> ids = U::split(U::xml_str(objects, "value", true), ',');
    const std::string axis = U::xml_str(data, "axis", true);
    if (axis != "horizontal" && axis != "vertical") {
      throw rt::Error("BkUI._alignThing(): axis must be \"horizontal\" or \"vertical\"!");
    }
    const bool horizontal = axis == "horizontal";
    const std::string target = horizontal ? "w" : "h";
    const double spacing = _getDataSize(target, U::xml_str(data, "spacing", true), -1);
    const bool resize = U::xml_bool(data, "resize");
    const bool grow = U::xml_bool(data, "grow", true);
    const bool shrink = U::xml_bool(data, "shrink", true);
    double lower = -1;
    double upper = -1;
    if (pugi::xml_node bounds = data.child("bounds")) {
      lower = _getDataSize(target, attributeOf(bounds, horizontal ? "left" : "top"), -1);
      upper = _getDataSize(target, attributeOf(bounds, horizontal ? "right" : "bottom"), -1);
    }
    // Widgets are spread only when both bounds are given and in order; -1 marks a bound that is
    // not set.
    if (lower != -1 && upper != -1 && lower < upper) _doAlign(ids, axis, spacing, resize, lower, upper, grow, shrink);
    if (!data.child("anchor") && !data.attribute("x") && !data.attribute("y")) continue;
    for (const std::string& id : ids) {
      // Runs after the spreading, so a plain x or y moves the whole aligned row from its new
      // place.
      if (rt::Ref<BkSprite> widget = getAsset(id)) _loadPosition(data, *widget);
    }
  }
}

// Spreads the widgets from the lower bound, solving either for size or for gap. Over a range of
// 300 with three widgets, resizing with spacing 10 gives (300 - 20) / 3, cut to 93, and starts at
// 0, 103 and 206. Without resizing, three widgets of 50 get gaps of (300 - 150) / 2 = 75 and
// starts at 0, 125 and 250. Here the spacing passed in is ignored, and widgets too big for the
// range get a negative gap and overlap.
void BkUI::_doAlign(const std::vector<std::string>& ids, const std::string& axis, double spacing, bool resize,
                    double lower, double upper, bool allowGrow, bool allowShrink) {
  const double range = upper - lower;
  const double n = static_cast<double>(ids.size());
  const double gaps = n - 1;
  const bool vertical = axis == "vertical";
  auto sizeOf = [vertical](BkSprite& widget) { return vertical ? widget.get_height() : widget.get_width(); };
  double total = 0;
  for (const std::string& id : ids) {
    if (rt::Ref<BkSprite> widget = getAsset(id)) total += sizeOf(*widget);
  }
  double objSize = 0;
  if (resize) {
    objSize = (range - gaps * spacing) / n;
  } else {
    spacing = (range - total) / gaps;
  }
  // Whole pixels only; the fraction dropped can leave a few pixels unused at the far end.
  objSize = U::trunc32(objSize);
  spacing = U::trunc32(spacing);
  double pos = lower;
  for (const std::string& id : ids) {
    rt::Ref<BkSprite> widget = getAsset(id);
    if (!widget) continue;
    const double start = pos;
    double size = sizeOf(*widget);
    if (resize) {
      // The slot is this size even if the widget cannot resize or may not grow or shrink, so the
      // starts stay evenly spaced.
      size = objSize;
      if (auto* resizable = dynamic_cast<IResizable*>(widget.get())) {
        const double current = sizeOf(*widget);
        const bool allowed = objSize > current ? allowGrow : objSize < current ? allowShrink : true;
        if (allowed) {
          checkedSize(objSize, pugi::xml_node(), vertical ? "height" : "width");
          if (vertical) {
            resizable->resize(widget->get_width(), objSize);
          } else {
            resizable->resize(objSize, widget->get_height());
          }
        }
      }
    }
    pos = start + size + spacing;
    if (vertical) {
      widget->set_y(start);
    } else {
      widget->set_x(start);
    }
  }
}

// Applies only the attributes that are present, to a widget that already exists; an unknown name
// changes nothing. Text and labels are set during the loop, sizes are collected for later.
void BkUI::_changeThing(pugi::xml_node data) {
  rt::Ref<BkSprite> thing = getAsset(U::xml_name(data));
  if (!thing) return;
  double newWidth = -1;
  double newHeight = -1;
  const std::string context = U::xml_str(data, "context", true, "ui");
  const std::string code = U::xml_str(data, "code", true);
  for (pugi::xml_attribute attribute : data.attributes()) {
    const std::string_view name = attribute.name();
    if (name == "width") {
      newWidth = _loadWidth(data);
    } else if (name == "height") {
      newHeight = _loadHeight(data);
    } else if (name == "text") {
      if (auto* text = dynamic_cast<BkUIText*>(thing.get())) {
        text->set_text(getText(attribute.value(), context, true, code));
      }
    } else if (name == "label") {
      const std::string label = getText(attribute.value(), context, true, code);
      if (auto* labeled = dynamic_cast<ILabeled*>(thing.get())) {
        if (rt::Ref<BkUIText> shown = labeled->getLabel()) shown->set_text(label);
      }
    }
  }
  auto* resizable = dynamic_cast<IResizable*>(thing.get());
  // One resize after the loop handles both dimensions together, whatever the attribute order, with
  // the current size filling in the one not given.
  if (resizable && (newWidth != -1 || newHeight != -1)) {
    if (newWidth == -1) newWidth = thing->get_width();
    if (newHeight == -1) newHeight = thing->get_height();
    resizable->resize(checkedSize(newWidth, data, "width"), checkedSize(newHeight, data, "height"));
  }
  // Without a <param> child the widget keeps the parameters it has; `_changeParamsThing` replaces
  // them regardless.
  if (data.child("param")) {
    if (auto* withParams = dynamic_cast<IHasParams*>(thing.get())) withParams->set_params(getParams(data));
  }
}

void BkUI::_changeParamsThing(pugi::xml_node data) {
  rt::Ref<BkSprite> thing = getAsset(U::xml_name(data));
  // The cast of a null pointer gives null, so a missing widget is skipped here as well.
  if (auto* withParams = dynamic_cast<IHasParams*>(thing.get())) withParams->set_params(getParams(data));
}

// Uses one kind of limit, in the order exact, minimum, maximum; with none of them there is no
// result. When a kind is repeated, the last exact size counts, the largest minimum and the
// smallest maximum.
std::optional<BkUI::SizeLimits> BkUI::calcMaxMinSize(pugi::xml_node data, std::optional<double> width,
                                                     std::optional<double> height) {
  auto readSize = [this](pugi::xml_node child, const char* att, const std::string& target, double fallback) {
    return doRound(_getDataSize(target, attributeOf(child, att).value_or(""), fallback), getRound(child));
  };
  SizeLimits limits;
  if (data.child("exact_size")) {
    for (pugi::xml_node child : data.children("exact_size")) {
      limits.min_width = limits.max_width = readSize(child, "width", "w", 0);
      limits.min_height = limits.max_height = readSize(child, "height", "h", 0);
    }
  } else if (data.child("min_size")) {
    limits.max_width = limits.max_height = kInfinity;
    for (pugi::xml_node child : data.children("min_size")) {
      limits.min_width = std::max(limits.min_width, readSize(child, "width", "w", 0));
      limits.min_height = std::max(limits.min_height, readSize(child, "height", "h", 0));
    }
  } else if (data.child("max_size")) {
    limits.max_width = limits.max_height = kInfinity;
    for (pugi::xml_node child : data.children("max_size")) {
      limits.max_width = std::min(limits.max_width, readSize(child, "width", "w", kInfinity));
      limits.max_height = std::min(limits.max_height, readSize(child, "height", "h", kInfinity));
    }
  } else {
    return std::nullopt;
  }
  // A given width narrows the limits towards itself: with a minimum of 50, no maximum and a width
  // of 80, both limits become 80.
  if (width) {
    if (*width > limits.min_width) limits.min_width = *width;
    if (limits.max_width > *width) limits.max_width = *width;
  }
  if (height) {
    if (*height > limits.min_height) limits.min_height = *height;
    if (limits.max_height > *height) limits.max_height = *height;
  }
  // A maximum of zero or less counts as no limit, since clamping to it would leave the widget
  // without a size.
  if (limits.max_width <= 0) limits.max_width = kInfinity;
  if (limits.max_height <= 0) limits.max_height = kInfinity;
  return limits;
}

// Clamps each dimension to its limits, testing the minimum first. A widget already within them, or
// one that cannot resize, is left alone.
void BkUI::_resizeThing(BkSprite& thing, const SizeLimits& limits) {
  double w = thing.get_width();
  double h = thing.get_height();
  if (w < limits.min_width) {
    w = limits.min_width;
  } else if (w > limits.max_width) {
    w = limits.max_width;
  }
  if (h < limits.min_height) {
    h = limits.min_height;
  } else if (h > limits.max_height) {
    h = limits.max_height;
  }
  if (w == thing.get_width() && h == thing.get_height()) return;
  auto* resizable = dynamic_cast<IResizable*>(&thing);
  if (!resizable) return;
  // NaN has to be tested by name because it fails every comparison, the clamps above included. An
  // infinite size is caught by the maximum.
  if (w > MAX_WIDGET_SIZE || h > MAX_WIDGET_SIZE || std::isnan(w) || std::isnan(h)) {
    throw rt::Error("size " + numberText(w) + " x " + numberText(h) + " is too large");
  }
  resizable->resize(w, h);
}

// Each axis can be given alone: x of 2 and no y sets `_pointX` and keeps `_pointY`. Only when both
// are below 1 is "value" read for the two together. A missing node reads as all defaults of -1,
// which changes nothing.
void BkUI::_loadPointSize(pugi::xml_node root) {
  pugi::xml_node node = root.child("point_size");
  double px = _loadWidth(node, -1, "x");
  double py = _loadHeight(node, -1, "y");
  if (px < 1 && py < 1) px = py = _loadHeight(node, -1, "value");
  if (px > 0) _pointX = px;
  if (py > 0) _pointY = py;
}

// Returns a position as fractions of width and height from the top left corner: "e" is (1, 0.5)
// and "s" is (0.5, 1). Unknown text stays at (0, 0), the same as the default "nw".
rt::Ref<BkPoint> BkUI::_loadCompass(pugi::xml_node data, const char* str) {
  const std::string text = U::xml_str(data, str, true, "nw");
  double x = 0;
  double y = 0;
  if (text == "n" || text == "u") {
    x = 0.5;
  } else if (text == "ne" || text == "ur") {
    x = 1;
  } else if (text == "w") {
    y = 0.5;
  } else if (text == "c" || text == "center" || text == "m" || text == "mid") {
    x = y = 0.5;
  } else if (text == "e" || text == "r") {
    x = 1;
    y = 0.5;
  } else if (text == "sw" || text == "ll") {
    y = 1;
  } else if (text == "s") {
    x = 0.5;
    y = 1;
  } else if (text == "se" || text == "lr") {
    x = y = 1;
  }
  return BkPoint::get(x, y);
}

// Packs two facts into one point: x holds the ratio and y the axis, 0 for "resize_ratio_x" and 1
// for "resize_ratio_y". The x attribute wins if both are present; the general one takes the
// caller's axis, with -1 when no ratio is given.
rt::Ref<BkPoint> BkUI::getResizeRatio(pugi::xml_node data, int32_t defaultAxis) {
  const std::string ratioX = U::xml_str(data, "resize_ratio_x", true);
  if (!ratioX.empty()) return rt::make<BkPoint>(U::parseFloat(ratioX), 0);
  const std::string ratioY = U::xml_str(data, "resize_ratio_y", true);
  if (!ratioY.empty()) return rt::make<BkPoint>(U::parseFloat(ratioY), 1);
  return rt::make<BkPoint>(U::xml_f(data, "resize_ratio", -1), defaultAxis);
}

// A widget registered as "screen" stands in for the game's size, so percentages and edges follow
// it.
int32_t BkUI::screenWidth() const {
  if (rt::Ref<BkSprite> screen = getAsset("screen")) return U::trunc32(screen->get_width());
  return BkG::width;
}

double BkUI::screenHeight() const {
  if (rt::Ref<BkSprite> screen = getAsset("screen")) return U::trunc32(screen->get_height());
  return BkG::height;
}

int32_t BkUI::thisWidth() { return BkG::width; }

int32_t BkUI::thisHeight() { return BkG::height; }

// Centres on the game's own size, not on a "screen" widget: 100 wide in a game of 800 gives x 350.
BkSprite& BkUI::_center(BkSprite& thing, bool x, bool y) {
  if (x) thing.set_x((BkG::width - thing.get_width()) * 0.5);
  if (y) thing.set_y((BkG::height - thing.get_height()) * 0.5);
  return thing;
}

void BkUI::_delta(BkSprite& thing, double dx, double dy) {
  thing.set_x(thing.x + dx);
  thing.set_y(thing.y + dy);
}

// Throws before a bad number reaches a resize. Infinity fails the range test and NaN its own;
// negative values within the range pass through.
double BkUI::checkedSize(double value, pugi::xml_node, const char* attribute) const {
  if (std::isnan(value) || value > MAX_WIDGET_SIZE || value < -MAX_WIDGET_SIZE) {
    throw rt::Error(std::string(attribute) + " " + numberText(value) + " is not a usable size");
  }
  return value;
}

}  // namespace brindlekit
