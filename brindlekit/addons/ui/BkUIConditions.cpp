// Definitions and their merging, conditions, variables, modes and the
// failure checks of a container.
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

namespace {

// The element children of a node by name: how many, and the first. One
// pass, so a merge stays linear in the number of children.
struct ChildrenByName {
  // A default Entry, count 0 with a null node, is also what at() hands out for a name that does
  // not occur, so testing the count is enough.
  struct Entry {
    int count = 0;
    pugi::xml_node first;
  };
  explicit ChildrenByName(const pugi::xml_node& data) {
    for (pugi::xml_node child : data.children()) {
      if (child.type() != pugi::node_element) continue;
      // The keys are views of names held by the document, not copies, so the table must not
      // outlive the nodes.
      Entry& entry = entries[child.name()];
      if (entry.count++ == 0) entry.first = child;
    }
  }
  Entry at(const char* name) const {
    auto found = entries.find(name);
    return found == entries.end() ? Entry() : found->second;
  }
  std::unordered_map<std::string_view, Entry> entries;
};

// Text and comments do not count. _loadTest uses this to tell a bare load_if, which is a
// condition, from one that wraps elements.
bool hasElementChildren(const pugi::xml_node& data) {
  for (pugi::xml_node child : data.children()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

// The attributes of `from` written over those of `to` (added when absent).
// The target's attributes are looked up in a table, not one by one: an
// element may carry any number of them.
void copyAttributes(const pugi::xml_node& from, pugi::xml_node to) {
  std::unordered_map<std::string_view, pugi::xml_attribute> existing;
  for (pugi::xml_attribute attribute : to.attributes()) existing.emplace(attribute.name(), attribute);
  for (pugi::xml_attribute attribute : from.attributes()) {
    auto found = existing.find(attribute.name());
    pugi::xml_attribute target = found != existing.end() ? found->second : to.append_attribute(attribute.name());
    // The added attribute is entered under the target's own copy of the name, so a repeat of it in
    // the source overwrites the value instead of appending a second attribute.
    if (found == existing.end()) existing.emplace(target.name(), target);
    target.set_value(attribute.value());
  }
}

}  // namespace

// Looks in this container, then outwards when recursive, and then once more with "include:" before
// the key. The outer containers finish both rounds before the local prefixed key is tried, so for
// "btn" an outer "include:btn" wins over a local one. The test for the prefix ends the recursion.
pugi::xml_node BkUI::getDefinition(const std::string& key, bool recursive) {
  if (_definition_index) {
    auto found = _definition_index->find(key);
    if (found != _definition_index->end()) return found->second;
  }
  if (recursive && _superIndexUI) {
    if (pugi::xml_node outer = _superIndexUI->getDefinition(key, recursive)) return outer;
  }
  if (key.find("include:") == std::string::npos) return getDefinition("include:" + key, recursive);
  return {};
}

// The element's attributes win over the definition's. A merged result is a copy owned by `into`,
// which must outlive it; when one side is missing the other is returned as it is, so editing that
// result edits the source.
pugi::xml_node BkUI::consolidateData(pugi::xml_node data, pugi::xml_node definition, pugi::xml_document& into,
                                     bool combine) {
  if (!data) return definition;
  if (!definition) return data;
  pugi::xml_node result = into.append_copy(definition);
  copyAttributes(data, result);
  result.set_name(data.name());
  // The copy still carries the definition's own name, which must not pass to the element, so it is
  // replaced, by empty text when the element has neither name nor id.
  pugi::xml_attribute name = result.attribute("name");
  if (!name) name = result.append_attribute("name");
  name.set_value(data.attribute("name") || data.attribute("id") ? U::xml_name(data).c_str() : "");
  // A child that is the only one of its name on both sides is merged into
  // the template's; counted before any child is added (an added child is
  // the element's only one of that name, so it cannot change a count that
  // matters).
  const std::optional<ChildrenByName> own = combine ? std::optional<ChildrenByName>(data) : std::nullopt;
  const std::optional<ChildrenByName> template_ = combine ? std::optional<ChildrenByName>(result) : std::nullopt;
  for (pugi::xml_node child : data.children()) {
    if (child.type() != pugi::node_element) continue;
    if (combine && own->at(child.name()).count == 1) {
      if (ChildrenByName::Entry match = template_->at(child.name()); match.count == 1) {
        copyAttributes(child, match.first);
        continue;
      }
    }
    // Prepending puts the element's children before the template's and reverses their own order: a
    // then b, added to a template holding t, gives b, a, t.
    result.prepend_copy(child);
  }
  return result;
}

// Changes go to a copy in _scratch, so the layout's node stays as it was and can be evaluated
// again under another locale or size. The passes write over one another: window beats vuskdef, and
// vuskdef beats locale.
pugi::xml_node BkUI::applyNodeConditionals(pugi::xml_node info) {
  if (!info.child("locale") && !info.child("vuskdef") && !info.child("window")) return info;
  pugi::xml_node copy = _scratch->append_copy(info);
  if (copy.child("locale")) copy = applyNodeChanges(copy, "locale");
  if (copy.child("vuskdef")) copy = applyNodeChanges(copy, "vuskdef");
  if (copy.child("window")) copy = applyNodeChanges(copy, "window");
  return copy;
}

// Writes straight into `data`, so the caller passes a copy. A window child needs the exact size:
// at 800 by 600 its name has to be "800,600".
pugi::xml_node BkUI::applyNodeChanges(pugi::xml_node data, const std::string& nodeName) {
  std::string value;
  if (nodeName == "locale") {
    if (!_ptr_tongue) return data;
    value = U::toLower(_ptr_tongue->locale());
  } else if (nodeName == "window") {
    value = std::to_string(BkG::width) + "," + std::to_string(BkG::height);
  }
  for (pugi::xml_node child : data.children(nodeName.c_str())) {
    const std::string name = U::xml_name(child);
    // A vuskdef child without a name applies unconditionally. When several children match, the
    // later one's attributes win.
    const bool matches = nodeName == "vuskdef" ? (name.empty() || U::checkVuskdef(name)) : name == value;
    if (!matches) continue;
    for (pugi::xml_node change : child.children("change")) copyAttributes(change, data);
  }
  return data;
}

// All conditions must hold: the node's own when it is a load_if, and those of its direct load_if
// children with no elements inside. A load_if that wraps elements does not count against this
// node.
bool BkUI::_loadTest(pugi::xml_node data) {
  if (std::string_view(data.name()) == "load_if" && !_loadTestSub(data)) return false;
  for (pugi::xml_node test : data.children("load_if")) {
    if (!hasElementChildren(test) && !_loadTestSub(test)) return false;
  }
  return true;
}

// Tests the criteria that are present and stops at the first that disagrees with `is`. With
// is="false" they must therefore all miss; a single match fails the test.
bool BkUI::_loadTestSub(pugi::xml_node data) {
  const bool is = U::xml_bool(data, "is", true);
  const double ratio = U::xml_f(data, "aspect_ratio", -1);
  if (ratio != -1) {
    const double screen = static_cast<double>(BkG::width) / BkG::height;
    const double diff = std::fabs(screen - ratio);
    bool match = true;
    if (data.attribute("tolerance")) {
      match = !(U::xml_f(data, "tolerance", 0.1) < diff);
    } else if (data.attribute("tolerance_plus") || data.attribute("tolerance_minus")) {
      // Plus limits a screen wider than the wanted ratio, minus a narrower one, and a side left at
      // -1 has no limit. For ratio 1.5 with plus 0.1, a 1280 by 720 screen is off by about 0.28
      // and does not match.
      const double plus = U::xml_f(data, "tolerance_plus", -1);
      const double minus = U::xml_f(data, "tolerance_minus", -1);
      if (ratio < screen && plus != -1 && diff > plus) match = false;
      if (ratio > screen && minus != -1 && diff > minus) match = false;
    }
    if (match != is) return false;
  }
  // The tolerance is inclusive and per axis, zero when absent. Wanting 1280 by 720 with 10 by 10
  // allowed, a width of 1270 matches and 1269 does not.
  if (rt::Ref<BkPoint> resolution = U::xml_pt(data, "resolution")) {
    rt::Ref<BkPoint> tolerance = U::xml_pt(data, "tolerance");
    const double tx = tolerance ? tolerance->x() : 0;
    const double ty = tolerance ? tolerance->y() : 0;
    const bool match = !(std::fabs(resolution->x() - BkG::width) > tx || std::fabs(resolution->y() - BkG::height) > ty);
    if (match != is) return false;
  }
  const std::string vuskdef = U::xml_str(data, "vuskdef", true);
  if (!vuskdef.empty()) {
    const bool match = U::checkVuskdef(vuskdef) == U::xml_bool(data, "value", true);
    if (match != is) return false;
  }
  const std::string variable = U::xml_str(data, "variable");
  if (variable.empty()) return true;
  std::optional<VarValue> parts = parseVarValue(variable);
  const bool match =
      !parts || checkVariable(parts->variable, parts->value, U::xml_str(data, "type", true, "string"), parts->op);
  return match == is;
}

// Writes to this container alone. As getVariable looks here first, the value hides one of the same
// key further out without changing it.
void BkUI::setVariable(const std::string& key, const std::string& value) {
  if (!_variable_index) _variable_index = std::make_unique<Variables>();
  (*_variable_index)[key] = value;
}

std::optional<std::string> BkUI::getVariable(const std::string& key, bool recursive) const {
  if (_variable_index) {
    auto found = _variable_index->find(key);
    if (found != _variable_index->end()) return found->second;
  }
  if (recursive && _superIndexUI) return _superIndexUI->getVariable(key, recursive);
  return std::nullopt;
}

bool BkUI::checkVariable(const std::string& key, const std::string& value, const std::string& type,
                         const std::string& op, bool recursive) const {
  // An unset variable is compared as empty text, so it cannot be told from one set to "".
  return U::compareStringVars(getVariable(key, recursive).value_or(""), value, type, op);
}

// Longer operators are tried first, or "score>=10" would be split at "=" into "score>" and "10".
// An operator found twice is passed over for the next, so "a==b==c" gives nothing. Spaces are not
// trimmed and stay in the name and the value.
std::optional<BkUI::VarValue> BkUI::parseVarValue(const std::string& text) {
  for (const char* op : {"!==", "==", "!=", "<=", ">=", "=", "<", ">"}) {
    const std::string_view opText(op);
    const size_t at = text.find(opText);
    if (at == std::string::npos) continue;
    if (text.find(opText, at + opText.size()) != std::string::npos) continue;
    return VarValue{text.substr(0, at), std::string(opText), text.substr(at + opText.size())};
  }
  return std::nullopt;
}

pugi::xml_node BkUI::getMode(const std::string& key, bool recursive) {
  if (_mode_index) {
    auto found = _mode_index->find(key);
    if (found != _mode_index->end()) return found->second;
  }
  if (recursive && _superIndexUI) return _superIndexUI->getMode(key, recursive);
  return {};
}

const std::string& BkUI::set_currMode(const std::string& mode) {
  setMode(mode);
  return _curr_mode;
}

// Asking for the current mode does nothing, so its steps do not run again. The mode is recorded
// even when it is not defined. With a target named, that container looks up and runs the steps,
// and this one runs none.
void BkUI::setMode(const std::string& modeId, const std::string& targetId) {
  if (modeId == _curr_mode) return;
  pugi::xml_node mode = getMode(modeId);
  _curr_mode = modeId;
  if (!targetId.empty()) {
    if (auto* target = dynamic_cast<BkUI*>(getAsset(targetId).get())) target->setMode(modeId);
    return;
  }
  if (!mode) return;
  for (pugi::xml_node step : mode.children()) {
    if (step.type() == pugi::node_element) applyModeStep(step);
  }
}

void BkUI::applyModeStep(pugi::xml_node step) {
  // The conditionals come first, so the load test and the step itself see the attributes they
  // changed.
  pugi::xml_node node = applyNodeConditionals(step);
  std::optional<bool> active;
  if (!U::xml_str(node, "active").empty()) active = U::xml_bool(node, "active");
  if (!_loadTest(node)) return;
  const std::string_view kind = node.name();
  if (kind == "align") {
    _alignThing(node);
  } else if (kind == "change") {
    _changeThing(node);
  } else if (kind == "hide") {
    showThing(U::xml_name(node), false, active);
  } else if (kind == "show") {
    showThing(U::xml_name(node), true, active);
  } else if (kind == "position") {
    if (rt::Ref<BkSprite> asset = getAsset(U::xml_name(node))) _loadPosition(node, *asset);
  }
}

// True means the check has tripped, and failed_by then holds the distance from the limit; on false
// it keeps its old value. A missing asset, a value that is no number and an unknown comparison
// count as not tripped. For width ">" "50%" on a screen 800 wide the limit is 400, and a width of
// 450 gives 50.
bool BkUI::_checkFailure(pugi::xml_node data) {
  const std::string target = U::xml_str(data, "target", true);
  const std::string property = U::xml_str(data, "property", true);
  const std::string compare = U::xml_str(data, "compare", true);
  const std::string value = U::xml_str(data, "value", true);
  rt::Ref<BkSprite> thing = getAsset(target);
  if (!thing) return false;
  const bool isWidth = property == "w" || property == "width";
  const bool isHeight = property == "h" || property == "height";
  const double size = isWidth ? thing->get_width() : isHeight ? thing->get_height() : 0;
  double limit = 0;
  const double fraction = U::perc_to_float(value);
  if (!std::isnan(fraction)) {
    limit = isHeight ? screenHeight() * fraction : isWidth ? screenWidth() * fraction : 0;
  } else if (!U::isStrNum(value)) {
    return false;
  } else {
    limit = U::parseFloat(value);
  }
  if (compare == "<" || compare == "<=") {
    if (compare == "<" ? !(size < limit) : !(size <= limit)) return false;
    failed_by = limit - size;
    return true;
  }
  if (compare == "=" || compare == "==") {
    if (size != limit) return false;
    failed_by = std::fabs(size - limit);
    return true;
  }
  if (compare == ">" || compare == ">=") {
    if (compare == ">" ? !(size > limit) : !(size >= limit)) return false;
    failed_by = size - limit;
    return true;
  }
  return false;
}

}  // namespace brindlekit
