// The container's registry of named widgets, groups and tags, drawing
// order, showing and hiding, texts and widget parameters.
#include <algorithm>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/text/BkText.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

// The member slot list of a group, for the direct edits that keep a widget's
// place (no add or remove, so no position offset is applied).
BkTypedGroupBase::Slots* slotsOf(BkUIGroup& group) {
  return group.group && group.group->members ? group.group->members.get() : nullptr;
}

// Matches by pointer, not by name, so a null thing would find the first empty slot. A group
// without a member list gives no result, which lets callers dereference slotsOf() once this has
// succeeded.
std::optional<size_t> slotOf(BkUIGroup& group, const BkSprite* thing) {
  BkTypedGroupBase::Slots* slots = slotsOf(group);
  if (!slots) return std::nullopt;
  for (size_t i = 0; i < slots->size(); ++i) {
    if ((*slots)[i].get() == thing) return i;
  }
  return std::nullopt;
}

// Leaving active unset keeps the sprite's current active flag, so a widget can be hidden while it
// goes on updating.
void setShown(BkSprite& thing, bool visible, std::optional<bool> active) {
  thing.set_visible(visible);
  if (active) thing.set_active(*active);
}

}  // namespace

// The duplicate check comes before anything is added for drawing, so a refused key leaves both the
// index and the display lists untouched. An unknown group name is not an error: the asset then
// goes straight into this container.
bool BkUI::addAsset(const rt::Ref<BkSprite>& asset, const std::string& key, const std::string& groupName,
                    bool recursive) {
  if (!_asset_index) _asset_index = std::make_unique<std::map<std::string, rt::Ref<BkSprite>>>();
  if (_asset_index->count(key)) return false;
  if (rt::Ref<BkUIGroup> group = getGroup(groupName, recursive)) {
    group->add(asset);
  } else {
    add(asset);
  }
  (*_asset_index)[key] = asset;
  return true;
}

// This container's own index is asked first, so a local key hides the same key in a parent. The
// recursive flag is passed on, which carries the search up the whole chain of parents.
rt::Ref<BkSprite> BkUI::getAsset(const std::string& key, bool recursive) const {
  if (_asset_index) {
    auto found = _asset_index->find(key);
    if (found != _asset_index->end()) return found->second;
  }
  if (recursive && _superIndexUI) return _superIndexUI->getAsset(key, recursive);
  return nullptr;
}

// Null means either that the key is unknown or that the asset under it is not a BkText.
BkText* BkUI::getBkText(const std::string& key, bool recursive) const {
  return dynamic_cast<BkText*>(getAsset(key, recursive).get());
}

bool BkUI::hasAsset(const std::string& key, bool recursive) const {
  if (_asset_index && _asset_index->count(key)) return true;
  return recursive && _superIndexUI && _superIndexUI->hasAsset(key, recursive);
}

rt::Ref<BkUIGroup> BkUI::getGroup(const std::string& key, bool recursive) const {
  if (_group_index) {
    auto found = _group_index->find(key);
    if (found != _group_index->end()) return found->second;
  }
  if (recursive && _superIndexUI) return _superIndexUI->getGroup(key, recursive);
  return nullptr;
}

// A given thing wins over the key. The key is resolved through the parents too, but only this
// container's groups are searched, so the result is null for a widget drawn directly in the
// container or held in a parent's group.
rt::Ref<BkUIGroup> BkUI::getAssetGroup(const std::optional<std::string>& key, BkSprite* thing) const {
  rt::Ref<BkSprite> found;
  if (!thing) {
    if (!key || key->empty()) return nullptr;
    found = getAsset(*key, true);
    thing = found.get();
    if (!thing) return nullptr;
  }
  if (!_group_index) return nullptr;
  for (const auto& [name, group] : *_group_index) {
    if (slotOf(*group, thing)) return group;
  }
  return nullptr;
}

std::vector<std::string> BkUI::getAssetKeys() const {
  std::vector<std::string> keys;
  if (_asset_index) {
    for (const auto& [key, asset] : *_asset_index) keys.push_back(key);
  }
  return keys;
}

std::vector<rt::Ref<BkSprite>> BkUI::getAllAssets() const {
  std::vector<rt::Ref<BkSprite>> assets;
  if (_asset_index) {
    for (const auto& [key, asset] : *_asset_index) assets.push_back(asset);
  }
  return assets;
}

// No value means the tag is unknown or has no ids. Ids that no longer resolve to an asset are
// skipped, so a returned list can still be empty.
std::optional<std::vector<rt::Ref<BkSprite>>> BkUI::getAssetsWithTag(const std::string& tag) const {
  if (!_tag_index) return std::nullopt;
  auto found = _tag_index->find(tag);
  if (found == _tag_index->end() || found->second.empty()) return std::nullopt;
  std::vector<rt::Ref<BkSprite>> assets;
  for (const std::string& id : found->second) {
    if (rt::Ref<BkSprite> asset = getAsset(id, true)) assets.push_back(asset);
  }
  return assets;
}

// Only this container's own assets can be removed. The local reference keeps the sprite alive
// after its slot and index entry are gone, so it can be destroyed or handed back. Null is returned
// both for an unknown key and after destruction.
rt::Ref<BkSprite> BkUI::removeAsset(const std::string& key, bool destroy) {
  rt::Ref<BkSprite> asset = getAsset(key, false);
  if (!asset) return nullptr;
  releaseFocusEverywhere(*asset);
  replaceInGroup(asset.get(), nullptr, true);
  _asset_index->erase(key);
  if (!destroy) return asset;
  asset->destroy();
  return nullptr;
}

rt::Ref<BkSprite> BkUI::replaceAsset(const std::string& key, const rt::Ref<BkSprite>& replace, bool centerX,
                                     bool centerY, bool destroyOld) {
  rt::Ref<BkSprite> old = getAsset(key, false);
  if (!old || !replace) return nullptr;
  releaseFocusEverywhere(*old);
  // Centring splits the size difference evenly: an old widget at x 100 and 80 wide, replaced by
  // one 50 wide, puts the new one at 100 + 30 * 0.5 = 115. Without centring the old corner is
  // reused.
  replace->set_x(centerX ? old->x + (old->get_width() - replace->get_width()) * 0.5 : old->x);
  replace->set_y(centerY ? old->y + (old->get_height() - replace->get_height()) * 0.5 : old->y);
  replaceInGroup(old.get(), replace);
  _asset_index->erase(key);
  (*_asset_index)[key] = replace;
  if (!destroyOld) return old;
  old->destroy();
  return nullptr;
}

// Groups are searched before the container itself, and the search stops at the first hit, so at
// most one slot changes. Writing into the same slot keeps the drawing order.
void BkUI::replaceInGroup(BkSprite* old, const rt::Ref<BkSprite>& replace, bool splice) {
  auto replaceIn = [&](BkUIGroup& group) {
    std::optional<size_t> at = slotOf(group, old);
    if (!at) return false;
    BkTypedGroupBase::Slots& slots = *slotsOf(group);
    slots[*at] = replace;
    // A null replacement without splice leaves an empty slot behind. Only the splice changes the
    // number of slots, so only here must the group's length be brought back in line.
    if (!replace && splice) {
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(*at));
      group.group->length = static_cast<int32_t>(slots.size());
    }
    return true;
  };
  if (_group_index) {
    for (const auto& [name, group] : *_group_index) {
      if (replaceIn(*group)) return;
    }
  }
  replaceIn(*this);
}

// The move stays within the one list that holds the thing: a grouped widget passes its group
// mates, not widgets outside the group. With slots a, b, c, sending b to the front gives a, c, b,
// and sending it to the back gives b, a, c. Any direction other than -1 or 1 does nothing.
void BkUI::_sendTo(BkSprite* thing, int32_t direction) {
  BkUIGroup* group = getAssetGroup(std::nullopt, thing).get();
  if (!group && slotOf(*this, thing)) group = this;
  if (!group || (direction != -1 && direction != 1)) return;
  BkTypedGroupBase::Slots& slots = *slotsOf(*group);
  const size_t at = *slotOf(*group, thing);
  // This reference keeps the member alive between the erase and the insert.
  rt::Ref<BkBasic> moved = slots[at];
  slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(at));
  if (direction == -1) {
    slots.insert(slots.begin(), moved);
  } else {
    slots.push_back(moved);
  }
}

void BkUI::sendToBack(const std::string& name, bool recursive) {
  if (rt::Ref<BkSprite> thing = getAsset(name, recursive)) _sendTo(thing.get(), -1);
}

void BkUI::sendToFront(const std::string& name, bool recursive) {
  if (rt::Ref<BkSprite> thing = getAsset(name, recursive)) _sendTo(thing.get(), 1);
}

void BkUI::showThing(const std::string& id, bool visible, std::optional<bool> active) {
  // An asset takes precedence over a group of the same name, and both are looked up through the
  // parents.
  auto showOne = [&](const std::string& key) {
    if (rt::Ref<BkSprite> asset = getAsset(key, true)) {
      setShown(*asset, visible, active);
    } else if (rt::Ref<BkUIGroup> group = getGroup(key, true)) {
      setShown(*group, visible, active);
    }
  };
  // The comma test comes first, so a "*" inside a list is looked up as an ordinary name and does
  // not select everything.
  if (id.find(',') != std::string::npos) {
    for (const std::string& piece : U::split(id, ',')) showOne(piece);
  } else if (id == "*") {
    for (const std::string& key : getAssetKeys()) {
      // Without this guard an asset registered under "*" would make the call recurse forever. The
      // keys are those of this container's assets, so groups are not switched themselves.
      if (key != "*") showThing(key, visible, active);
    }
  } else {
    showOne(id);
  }
}

// Unlike showThing, an omitted active follows visible here, so hiding an asset also deactivates
// it.
void BkUI::showAsset(const std::string& key, bool visible, std::optional<bool> active) {
  if (rt::Ref<BkSprite> asset = getAsset(key, false)) setShown(*asset, visible, active.value_or(visible));
}

void BkUI::showGroup(const std::string& key, bool visible, std::optional<bool> active) {
  if (rt::Ref<BkUIGroup> group = getGroup(key, false)) setShown(*group, visible, active.value_or(visible));
}

// Returns the new visibility; false can also mean that neither an asset nor a group has this key.
// The active flag is left alone.
bool BkUI::toggleShow(const std::string& key) {
  BkSprite* thing = getAsset(key, false).get();
  if (!thing) thing = getGroup(key, false).get();
  if (!thing) return false;
  thing->set_visible(!thing->visible);
  return thing->visible;
}

// The translator is preferred to the fallback function. With neither set, the flag itself is
// returned and the case code is not applied.
std::string BkUI::getText(const std::string& flag, const std::string& context, bool safe,
                          const std::string& code) const {
  if (_ptr_tongue) return formatFromCode(_ptr_tongue->get(flag, context, safe), code);
  if (getTextFallback) return formatFromCode(getTextFallback(flag, context, safe), code);
  return flag;
}

std::string BkUI::formatFromCode(const std::string& text, const std::string& code) {
  return code.empty() ? text : U::strCase(text, code);
}

// Ignored while the list does not exist; a key already listed is not added twice.
void BkUI::addToCleanup(const std::string& key) {
  if (!_assetsToCleanUp) return;
  if (std::find(_assetsToCleanUp->begin(), _assetsToCleanUp->end(), key) == _assetsToCleanUp->end()) {
    _assetsToCleanUp->push_back(key);
  }
}

void BkUI::addToScaledAssets(const std::string& key) {
  if (!_scaledAssets) return;
  if (std::find(_scaledAssets->begin(), _scaledAssets->end(), key) == _scaledAssets->end()) {
    _scaledAssets->push_back(key);
  }
}

// Without any param child the result is null, but if every param lacks its type or value the
// result is an empty array.
BkUIParams BkUI::getParams(pugi::xml_node data) {
  if (!data.child("param")) return nullptr;
  struct Entry {
    int32_t sort;
    rt::Dynamic value;
  };
  std::vector<Entry> entries;
  for (pugi::xml_node param : data.children("param")) {
    if (!param.attribute("type") || !param.attribute("value")) continue;
    const std::string type = U::xml_str(param, "type", true);
    const std::string text = U::xml_str(param, "value");
    // The text itself is the value for any type not handled below.
    rt::Dynamic value(text);
    if (type == "int") {
      // Text that does not parse as an integer becomes an empty value rather than being dropped,
      // so later parameters keep their positions.
      std::optional<int32_t> number = rt::Std::parseInt(text);
      value = number ? rt::Dynamic(*number) : rt::Dynamic();
    } else if (type == "float") {
      value = rt::Dynamic(U::parseFloat(text));
    } else if (type == "bool" || type == "boolean") {
      value = rt::Dynamic(U::boolify(text));
    } else if (type == "color" || type == "hex") {
      value = rt::Dynamic(static_cast<int32_t>(U::parseHex(text)));
    }
    entries.push_back({U::xml_i(param, "sort", -1), value});
  }
  // A param without a sort gets -1 and so comes before 0 and up; the stable sort keeps document
  // order among equals. Sorts of 2, none and 1 come out as none, 1, 2.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sort < b.sort; });
  auto params = rt::make<rt::DynamicArray>();
  for (const Entry& entry : entries) params->push(entry.value);
  return params;
}

}  // namespace brindlekit
