// The container's layout pipeline: the structural passes, the widget pass
// and the post-load pass.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUILayoutError.h"
#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUIRegion.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"
#include "runtime/Reflect.h"
#include "brindlekit/addons/ui/U.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace brindlekit {

namespace {

// Nesting beyond this is refused: every level is a call on the stack, and a
// layout from a mod may nest without end.
constexpr int32_t kMaxNesting = 64;
// Missing widget ids kept for the end-of-load warning; a layout naming more
// than this many gets warnings for the first ones only.
constexpr size_t kMaxNotedReferences = 256;

bool isNamed(const pugi::xml_node& node, const char* name) { return std::string_view(node.name()) == name; }

// The element nodes of a subtree, the root included; walked without
// recursion (a file may nest as deep as it likes).
int64_t countElements(pugi::xml_node root) {
  // Goes down to the first child, else on to the next sibling, else up until a parent has one.
  // Text and comment nodes are walked but not counted: an element with two children, one of which
  // holds another element, gives 4.
  int64_t count = 0;
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element) ++count;
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    // Climbing stops at the root, so the root's own siblings are not counted.
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return count;
}

// A group works out its bounds after every member added, going over all its
// members each time; while a layout adds its widgets the container and its
// groups do it once, at the end.
class BoundsHold {
 public:
  BoundsHold() = default;
  // A copy would restore the same groups a second time, hence no copying.
  BoundsHold(const BoundsHold&) = delete;
  BoundsHold& operator=(const BoundsHold&) = delete;
  // Runs on an exception too, so a failed load does not leave groups with their automatic bounds
  // switched off.
  ~BoundsHold() {
    for (const auto& [group, wasAuto] : held_) {
      group->autoBounds = wasAuto;
      if (wasAuto) group->calcBounds();
    }
  }
  // Remembers the flag before clearing it and keeps the group alive until the end. Add a group
  // only once: a second entry would record false and, being restored last, leave the flag off.
  void add(BkUIGroup& group) {
    held_.emplace_back(rt::Ref<BkUIGroup>(rt::refOf(&group)), group.autoBounds);
    group.autoBounds = false;
  }

 private:
  std::vector<std::pair<rt::Ref<BkUIGroup>, bool>> held_;
};

// Names that legitimately reach the widget pass without making anything
// (the structural passes or the post-load pass read them).
bool readElsewhere(const std::string& type) {
  static const std::set<std::string> kNames = {"definition", "variable", "point_size", "screen_override", "cursor"};
  return kNames.count(type) != 0;
}

// "<button id="ok">" as errors name an element.
std::string describe(const pugi::xml_node& data) {
  // The id is preferred and name is used only without one; an element with neither is given by its
  // tag alone.
  std::string text = "<" + std::string(data.name());
  for (const char* att : {"id", "name"}) {
    if (pugi::xml_attribute a = data.attribute(att)) {
      text += std::string(" ") + att + "=\"" + a.value() + "\"";
      break;
    }
  }
  return text + ">";
}

}  // namespace

// Runs a load in fixed order: fresh indexes, the shared budget, a private copy of the document,
// the screen region, the structure, the widgets and at last the post-load pass. The structure has
// to be finished before the first widget, since widgets look up definitions, variables and groups
// by name.
void BkUI::load(pugi::xml_node data, const std::string& sourceName) {
  if (!sourceName.empty()) _sourceName = sourceName;
  _unknownElements.clear();
  _group_index = std::make_unique<std::map<std::string, rt::Ref<BkUIGroup>>>();
  _asset_index = std::make_unique<std::map<std::string, rt::Ref<BkSprite>>>();
  _tag_index = std::make_unique<std::map<std::string, std::vector<std::string>>>();
  _definition_index = std::make_unique<std::map<std::string, pugi::xml_node>>();
  // Unlike the other indexes this one survives a reload, so variables set earlier still apply.
  if (!_variable_index) _variable_index = std::make_unique<Variables>();
  _mode_index = std::make_unique<std::map<std::string, pugi::xml_node>>();
  // Without data the indexes are left empty and only the finish event is sent; the post-load pass
  // does not run.
  if (!data) {
    _onFinishLoad();
    return;
  }
  // A child container (a nested layout, a tab page) loads within its outer
  // container's load and counts against the same limits.
  const bool outermost = !(_superIndexUI && _superIndexUI->_budget);
  _budget = outermost ? std::make_shared<LoadBudget>() : _superIndexUI->_budget;
  // A destructor does this so that the budget is also let go when the load throws. The step count
  // is saved first, for loadSteps(). A child drops only its own pointer; the outer container goes
  // on with the shared budget.
  struct EndOfLoad {
    BkUI& ui;
    ~EndOfLoad() {
      ui._lastLoadSteps = ui._budget->steps;
      ui._budget = nullptr;
    }
  } endOfLoad{*this};
  // The load changes the document (injections, definitions taken out), so it
  // works on a copy the container owns.
  auto document = std::make_shared<pugi::xml_document>();
  data = document->append_copy(data);
  // A pugi node is only a handle into its document, so the document must be kept as long as _data
  // and other nodes point into it.
  _documents.push_back(document);
  // The outermost load counts the whole document once, nested layouts
  // included; injections add what they bring in.
  if (outermost) addElements(countElements(data), data);
  // Only the top container makes the region; children have an outer container to turn to.
  if (!_superIndexUI) makeScreenRegion(data);
  _data = data;
  loadStructure(data);
  {
    // The inner scope ends the hold before _postLoad(), so the bounds are up to date when
    // alignment and positions are worked out again.
    BoundsHold hold;
    hold.add(*this);
    for (const auto& [name, group] : *_group_index) hold.add(*group);
    for (const pugi::xml_node& element : elementsNamed(data, nullptr)) _loadSub(element);
  }
  _postLoad(data);
}

int64_t BkUI::loadSteps() const { return _budget ? _budget->steps : _lastLoadSteps; }

// Collects direct children only; a null name takes every element. The result is a list of its own,
// which lets callers move or remove the nodes while they go through it.
std::vector<pugi::xml_node> BkUI::elementsNamed(pugi::xml_node data, const char* name) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child : data.children()) {
    step();
    if (child.type() == pugi::node_element && (!name || isNamed(child, name))) found.push_back(child);
  }
  return found;
}

// Outside a load there is no budget and nothing is counted.
void BkUI::step(int64_t count) {
  if (_budget) _budget->steps += count;
}

// Adds to the budget shared by the whole load and names the given element if the limit is passed.
// Exactly MAX_LAYOUT_ELEMENTS is still allowed.
void BkUI::addElements(int64_t count, pugi::xml_node at) {
  step(count);
  if (!_budget) return;
  _budget->elements += count;
  if (_budget->elements > MAX_LAYOUT_ELEMENTS) {
    throw BkUILayoutError(_sourceName, describe(at),
                          "the layout has more than " + std::to_string(MAX_LAYOUT_ELEMENTS) +
                              " elements (injected and included ones counted)");
  }
}

void BkUI::chargePixels(double width, double height, double frames) {
  // Two frames of 100 x 50 cost 10000 pixels. The absolute values keep a negative size from
  // lowering the total.
  const double pixels = std::abs(width) * std::abs(height) * frames;
  const double total = pixels + (_budget ? _budget->pixels : 0);
  // Written as a negated <= so that a total that is not a number is caught as well; a plain >
  // would be false for it.
  if (!(total <= MAX_LAYOUT_PIXELS)) {
    throw rt::Error("the layout's pictures would take more than " +
                    std::to_string(static_cast<int64_t>(MAX_LAYOUT_PIXELS)) +
                    " pixels (this one " + std::to_string(static_cast<int64_t>(width)) + " x " +
                    std::to_string(static_cast<int64_t>(height)) + ")");
  }
  // Stored only after the check, so a refused picture does not use up any of the budget. Outside a
  // load each picture is measured against the limit alone.
  if (_budget) _budget->pixels = total;
}

void BkUI::makeScreenRegion(pugi::xml_node data) {
  auto region = rt::make<BkUIRegion>(0, 0, BkG::width, BkG::height);
  region->name = "screen";
  // Registered before the override is read, so the region exists under its name while the
  // override's position and size are worked out.
  addAsset(region, "screen");
  // This runs before the injections are resolved, so only an override written directly in the
  // layout itself is found.
  pugi::xml_node override = data.child("screen_override");
  if (!override || !_loadTest(override)) return;
  _loadPosition(override, *region);
  region->resize(_loadWidth(override, BkG::width), _loadHeight(override, BkG::height));
}

// The order matters: injections come first, because what they bring in may hold includes,
// definitions, variables, modes or groups for the later steps to find.
void BkUI::loadStructure(pugi::xml_node data) {
  modeNamesInOrder_.clear();
  defaultMode_.reset();
  for (pugi::xml_node mode : elementsNamed(data, "mode")) {
    // The first default mode wins, and this round comes before the injections, so the layout's own
    // choice goes before one from an injected file.
    if (U::xml_bool(mode, "is_default") && !defaultMode_) defaultMode_ = U::xml_name(mode);
  }
  injectLayouts(data);
  // Modes brought in by injections count for the default mode too.
  for (pugi::xml_node mode : elementsNamed(data, "mode")) {
    if (U::xml_bool(mode, "is_default") && !defaultMode_) defaultMode_ = U::xml_name(mode);
  }
  includeLayouts(data);
  if (data.child("point_size")) _loadPointSize(data);
  registerDefinitions(data);
  registerVariablesAndModes(data);
  makeGroups(data);
}

void BkUI::injectLayouts(pugi::xml_node data) {
  // One pass from front to back: an `inject` is replaced in place by the
  // elements of its file and the pass goes on with the first of them, so
  // injections inside injected files are met in turn. Each injected element
  // remembers the files it came through, so a file that injects itself
  // (directly or through others) is caught; files are read once per load.
  std::unordered_map<pugi::xml_node_struct*, std::vector<std::string>> chains;
  std::map<std::string, LoadedXml> files;
  // Only the top level of the layout is walked; the node to go on with is set inside the loop,
  // because the current one may be replaced.
  for (pugi::xml_node node = data.first_child(); node;) {
    step();
    if (node.type() != pugi::node_element || !isNamed(node, "inject")) {
      node = node.next_sibling();
      continue;
    }
    pugi::xml_node inject = node;
    const std::string name = U::xml_name(inject);
    // Empty for an element written in the layout itself. If the layout injects a, and a injects b,
    // b's elements carry the chain a, b; an inject of a among them is found in it and refused.
    const std::vector<std::string> chain = chains[inject.internal_object()];
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
      throw BkUILayoutError(_sourceName, describe(inject), "inject cycle: \"" + name + "\" injects itself");
    }
    // The entry is made even when the file is missing, so a second inject of that name does not
    // read it again.
    auto [file, isNew] = files.try_emplace(name);
    if (isNew) {
      try {
        file->second = U::xml(name, "xml", true);
      } catch (const std::exception& error) {
        throw BkUILayoutError(_sourceName, describe(inject), error.what());
      }
    }
    // Taken before the inject is removed, since its sibling cannot be asked for afterwards.
    node = inject.next_sibling();
    if (!file->second) {
      // A missing file is dropped, or the loop would meet it again forever.
      warn(_sourceName + ": " + describe(inject) + ": no layout \"" + name + "\" to inject");
      data.remove_child(inject);
      continue;
    }
    std::vector<std::string> inner = chain;
    inner.push_back(name);
    pugi::xml_node first;
    for (pugi::xml_node child : file->second.node.children()) {
      step();
      if (child.type() != pugi::node_element) continue;
      // Counted before the copy is made, so injections that multiply are stopped by the limit
      // before they take up the memory.
      addElements(countElements(child), inject);
      // Each copy goes in just before the inject, which keeps the file's order and leaves the
      // inject as a fixed mark until it is removed.
      pugi::xml_node placed = data.insert_copy_before(child, inject);
      if (!first) first = placed;
      chains[placed.internal_object()] = inner;
    }
    // Continues with the first element brought in, so that an inject among them is resolved too. A
    // file without elements leaves the sibling taken above.
    if (first) node = first;
    data.remove_child(inject);
  }
}

// Takes over only definitions, the point size and defaults; widgets in an included file are not
// made. Use an inject for those.
void BkUI::includeLayouts(pugi::xml_node data) {
  for (pugi::xml_node include : elementsNamed(data, "include")) {
    const std::string name = U::xml_name(include);
    LoadedXml loaded;
    try {
      loaded = U::xml(name);
    } catch (const std::exception& error) {
      throw BkUILayoutError(_sourceName, describe(include), error.what());
    }
    // An include without a file is passed over without an error.
    if (!loaded) continue;
    // What an include brings in is copied into the container: it counts.
    for (pugi::xml_node definition : elementsNamed(loaded.node, "definition")) {
      addElements(countElements(definition), include);
      (*_definition_index)["include:" + U::xml_name(definition)] = U::unparentXML(definition, *_store);
    }
    if (loaded.node.child("point_size")) _loadPointSize(loaded.node);
    // These share the "default:" names with the layout's own defaults, which registerDefinitions()
    // stores later and which therefore replace them.
    for (pugi::xml_node fallback : elementsNamed(loaded.node, "default")) {
      if (!_loadTest(fallback)) continue;
      addElements(countElements(fallback), include);
      (*_definition_index)["default:" + U::xml_name(fallback)] = U::unparentXML(fallback, *_store);
    }
  }
}

void BkUI::registerDefinitions(pugi::xml_node data) {
  for (pugi::xml_node definition : elementsNamed(data, "definition")) {
    if (!_loadTest(definition)) continue;
    const std::string name = U::xml_name(definition);
    // The prefixes mark entries that came from includes or defaults, so a plain definition may not
    // use them and overwrite such an entry. The test finds them anywhere in the name, not only at
    // the front.
    if (name.find("default:") != std::string::npos || name.find("include:") != std::string::npos) continue;
    (*_definition_index)[name] = U::unparentXML(definition, *_store);
  }
  for (pugi::xml_node fallback : elementsNamed(data, "default")) {
    if (!_loadTest(fallback)) continue;
    (*_definition_index)["default:" + U::xml_name(fallback)] = U::unparentXML(fallback, *_store);
  }
}

void BkUI::registerVariablesAndModes(pugi::xml_node data) {
  for (pugi::xml_node variable : elementsNamed(data, "variable")) {
    if (!_loadTest(variable)) continue;
    const std::string name = U::xml_name(variable);
    // A variable without a name is ignored; a repeated name takes the last value.
    if (!name.empty()) (*_variable_index)[name] = U::xml_str(variable, "value");
  }
  for (pugi::xml_node mode : elementsNamed(data, "mode")) {
    if (!_loadTest(mode)) continue;
    const std::string name = U::xml_name(mode);
    pugi::xml_node applied = applyNodeConditionals(mode);
    // The same node coming back means there was nothing to change and the mode itself can be
    // stored. Otherwise the result is a different node, so a copy of it is stored and the original
    // is removed from the layout.
    if (applied == mode) {
      (*_mode_index)[name] = U::unparentXML(mode, *_store);
    } else {
      (*_mode_index)[name] = _store->append_copy(applied);
      data.remove_child(mode);
    }
  }
}

// Makes the groups before any widget, so an element may name a group that is declared further down
// in the file.
void BkUI::makeGroups(pugi::xml_node data) {
  for (pugi::xml_node element : elementsNamed(data, "group")) {
    if (!_loadTest(element)) continue;
    const std::string name = U::xml_name(element);
    const std::string custom = U::xml_str(element, "custom");
    rt::Ref<BkUIGroup> group;
    if (!custom.empty() && _ptr) {
      // Lets the handler supply its own kind of group. An answer that is not a BkUIGroup becomes
      // null in the cast, and a plain group is used instead.
      rt::Dynamic answer = _ptr->getRequest("ui_get_group:", rt::Dynamic(rt::refOf(this)), rt::Dynamic(custom));
      if (answer.isInstance()) group = rt::Ref<BkUIGroup>(dynamic_cast<BkUIGroup*>(answer.asInstance().get()));
    }
    if (!group) group = rt::make<BkUIGroup>();
    group->name = name;
    (*_group_index)[name] = group;
    add(group);
  }
}

// Makes one element's widget and finishes it: common attributes, index, tags, tooltip, group and
// position. A load_if makes no widget; it passes its children on if its test holds.
void BkUI::_loadSub(pugi::xml_node data, int32_t depth) {
  step();
  if (depth > kMaxNesting) {
    throw BkUILayoutError(_sourceName, describe(data), "load_if blocks nested more than " +
                                                           std::to_string(kMaxNesting) + " deep");
  }
  if (isNamed(data, "load_if")) {
    if (!_loadTest(data)) return;
    for (pugi::xml_node child : data.children()) {
      if (child.type() == pugi::node_element) _loadSub(child, depth + 1);
    }
    return;
  }
  try {
    const std::string name = U::xml_name(data);
    rt::Ref<BkUIGroup> target;
    // Looked up by the element's own attribute, before the widget is made; without the attribute
    // the widget goes straight into the container.
    if (data.attribute("group")) target = getGroup(U::xml_str(data, "group"));
    rt::Ref<BkSprite> thing = _loadThing(data.name(), data);
    // Nothing came back: the element was an instruction, failed its test or is unknown.
    if (!thing) return;
    _loadGlobals(data, *thing);
    if (!name.empty()) {
      (*_asset_index)[name] = thing;
      // Tags point to widgets by name, so they are read only for a widget that has one.
      nameWidget(*thing, name);
      const std::string tags = U::xml_str(data, "tags");
      if (!tags.empty()) _addTags(U::split(tags, ','), name);
    }
    _loadTooltip(thing.get(), data);
    if (target) {
      target->add(thing);
    } else {
      add(thing);
    }
    // Placed last, when the widget is already in the index and in its group.
    _loadPosition(data, *thing);
  } catch (const BkUILayoutError&) {
    // Such an error already names the element where it arose, perhaps inside a nested layout, and
    // wrapping it again would hide that. Other errors get the file and element added below.
    throw;
  } catch (const std::exception& error) {
    throw BkUILayoutError(_sourceName, describe(data), error.what());
  }
}

// Merges in the default for this tag, then the definition named by use_def, and applies the
// conditionals to the result. The load test comes last and so sees the merged attributes; an empty
// node means the element is not to be made.
pugi::xml_node BkUI::_loadThingGetInfo(pugi::xml_node data) {
  pugi::xml_node info = data;
  // What a definition holds (a layout's children) is made again for every
  // element that takes it, so each use counts against the load's limits.
  if (pugi::xml_node fallback = getDefinition("default:" + std::string(data.name()))) {
    // The definition's own root merges into an element that is already counted, hence the - 1: a
    // definition with three children counts 4 and adds 3.
    addElements(countElements(fallback) - 1, data);
    info = consolidateData(data, fallback, true);
  }
  // Read from the merged node, not from the element, so that the tag's default is taken into
  // account here.
  const std::string useDef = U::xml_str(info, "use_def", true);
  if (!useDef.empty()) {
    pugi::xml_node definition = getDefinition(useDef);
    if (definition) addElements(countElements(definition) - 1, data);
    info = consolidateData(info, definition);
  }
  info = applyNodeConditionals(info);
  return _loadTest(info) ? info : pugi::xml_node();
}

// Tries the built-in loaders, then the elements that act on existing widgets or are kept for
// later, and at last asks the handler. A null result is normal for anything that does not stand
// for a widget.
rt::Ref<BkSprite> BkUI::_loadThing(const std::string& type, pugi::xml_node data) {
  pugi::xml_node info = _loadThingGetInfo(data);
  if (!info) return nullptr;
  using Loader = rt::Ref<BkSprite> (*)(BkUI&, pugi::xml_node);
  // Several tags share a loader, so a new alias needs only a line here. The lambdas capture
  // nothing, which lets them be stored as plain function pointers.
  static const std::map<std::string, Loader> kLoaders = {
      {"button", [](BkUI& ui, pugi::xml_node n) { return ui._loadButton(n); }},
      {"button_toggle", [](BkUI& ui, pugi::xml_node n) { return ui._loadButton(n, true, true); }},
      {"bar", [](BkUI& ui, pugi::xml_node n) { return ui._loadBar(n); }},
      {"box", [](BkUI& ui, pugi::xml_node n) { return ui._loadBox(n); }},
      {"checkbox", [](BkUI& ui, pugi::xml_node n) { return ui._loadCheckBox(n); }},
      {"line", [](BkUI& ui, pugi::xml_node n) { return ui._loadLine(n); }},
      {"dropdown", [](BkUI& ui, pugi::xml_node n) { return ui._loadDropDownMenu(n); }},
      {"dropdown_menu", [](BkUI& ui, pugi::xml_node n) { return ui._loadDropDownMenu(n); }},
      {"pulldown", [](BkUI& ui, pugi::xml_node n) { return ui._loadDropDownMenu(n); }},
      {"pulldown_menu", [](BkUI& ui, pugi::xml_node n) { return ui._loadDropDownMenu(n); }},
      {"tile_test", [](BkUI& ui, pugi::xml_node n) { return ui._loadTileTest(n); }},
      {"input_text", [](BkUI& ui, pugi::xml_node n) { return ui._loadInputText(n); }},
      {"chrome", [](BkUI& ui, pugi::xml_node n) { return ui._load9SliceSprite(n); }},
      {"nine_slice", [](BkUI& ui, pugi::xml_node n) { return ui._load9SliceSprite(n); }},
      {"nine_slice_sprite", [](BkUI& ui, pugi::xml_node n) { return ui._load9SliceSprite(n); }},
      {"nineslice", [](BkUI& ui, pugi::xml_node n) { return ui._load9SliceSprite(n); }},
      {"nineslicesprite", [](BkUI& ui, pugi::xml_node n) { return ui._load9SliceSprite(n); }},
      {"num_stepper", [](BkUI& ui, pugi::xml_node n) { return ui._loadNumericStepper(n); }},
      {"numeric_stepper", [](BkUI& ui, pugi::xml_node n) { return ui._loadNumericStepper(n); }},
      {"numstepper", [](BkUI& ui, pugi::xml_node n) { return ui._loadNumericStepper(n); }},
      {"radio_group", [](BkUI& ui, pugi::xml_node n) { return ui._loadRadioGroup(n); }},
      {"region", [](BkUI& ui, pugi::xml_node n) { return ui._loadRegion(n); }},
      {"sprite", [](BkUI& ui, pugi::xml_node n) { return ui._loadSprite(n); }},
      {"tab_menu", [](BkUI& ui, pugi::xml_node n) { return ui._loadTabMenu(n); }},
      {"text", [](BkUI& ui, pugi::xml_node n) { return ui._loadText(n); }},
      {"layout", [](BkUI& ui, pugi::xml_node n) { return rt::Ref<BkSprite>(ui._loadLayout(n)); }},
      {"ui", [](BkUI& ui, pugi::xml_node n) { return rt::Ref<BkSprite>(ui._loadLayout(n)); }},
  };
  if (auto found = kLoaders.find(type); found != kLoaders.end()) return found->second(*this, info);
  // Acts on the widgets made so far. _postLoadThing() runs align and change again once all of them
  // exist, so these must bear being applied twice.
  if (type == "align") {
    _alignThing(info);
    return nullptr;
  }
  if (type == "change") {
    _changeThing(info);
    return nullptr;
  }
  if (type == "failure") {
    // Failure checks are only collected here; runFailureChecks() judges them when the layout is
    // complete.
    if (!_failure_checks) _failure_checks = std::make_unique<std::vector<pugi::xml_node>>();
    _failure_checks->push_back(U::unparentXML(info, *_store));
    return nullptr;
  }
  // Handled by loadStructure() or _loadSub(), so they end here without the warning for unknown
  // elements.
  static const std::set<std::string> kStructural = {"default", "group", "include", "inject", "load_if", "mode"};
  if (kStructural.count(type)) return nullptr;
  if (type == "position") {
    if (rt::Ref<BkSprite> target = getAsset(U::xml_name(info))) _loadPosition(info, *target);
    return nullptr;
  }
  rt::Ref<BkSprite> answered;
  if (_ptr) {
    // The handler gets the merged element as its data and the element as written as an extra
    // parameter, both as text.
    auto params = rt::make<rt::DynamicArray>();
    params->push(rt::Dynamic(U::printXml(data)));
    rt::Dynamic answer = _ptr->getRequest("ui_get:" + type, rt::Dynamic(rt::refOf(this)),
                                          rt::Dynamic(U::printXml(info)), params);
    // An answer that is not a sprite counts as no answer.
    if (answer.isInstance()) answered = rt::Ref<BkSprite>(dynamic_cast<BkSprite*>(answer.asInstance().get()));
  }
  // A name nobody makes anything of is most likely a typo: said once per
  // name, with the file, so that "<buton>" does not vanish in silence.
  if (!answered && !readElsewhere(type) && _unknownElements.insert(type).second) {
    warn(_sourceName + ": " + describe(data) + ": unknown element \"" + type + "\"; nothing was made of it");
  }
  return answered;
}

void BkUI::_loadGlobals(pugi::xml_node data, BkSprite& thing) {
  // _loadSub() passes the element as written, not the merged one, so these four values are not
  // taken from a definition or default. Missing attributes give a visible, active and opaque
  // widget with ID 0.
  thing.set_visible(U::xml_bool(data, "visible", true));
  thing.set_active(U::xml_bool(data, "active", true));
  thing.ID = U::xml_i(data, "num_id", 0);
  thing.set_alpha(U::xml_f(data, "alpha", 1.0));
}

rt::Ref<BkUI> BkUI::_loadLayout(pugi::xml_node data) {
  int32_t depth = 0;
  // Counts the containers around this one. With 64 of them a further layout is refused, before the
  // child is made.
  for (const BkUI* outer = _superIndexUI; outer; outer = outer->_superIndexUI) ++depth;
  if (depth >= kMaxNesting) throw rt::Error("layouts nested more than " + std::to_string(kMaxNesting) + " deep");
  const std::string name = U::xml_str(data, "name", true);
  // Worked out in this container before the child exists, then set on the child.
  const double x = _loadWidth(data, 0, "x");
  const double y = _loadHeight(data, 0, "y");
  rt::Ref<BkUI> child = createUI(data);
  child->set_x(x);
  child->set_y(y);
  child->name = name;
  return child;
}

std::string BkUI::_loadString(pugi::xml_node data, const char* attribute) {
  return getText(U::xml_str(data, attribute), U::xml_str(data, "context", true, "ui"), true,
                 U::xml_str(data, "code", true));
}

void BkUI::_addTags(const std::vector<std::string>& tags, const std::string& key) {
  for (const std::string& tag : tags) {
    std::vector<std::string>& ids = (*_tag_index)[tag];
    // An id is listed once per tag, in the order in which the widgets were loaded.
    if (std::find(ids.begin(), ids.end(), key) == ids.end()) ids.push_back(key);
  }
}

void BkUI::_onFinishLoad() {
  if (_ptr) _ptr->getEvent("finish_load", rt::Dynamic(rt::refOf(this)), rt::Dynamic(), nullptr);
}

void BkUI::_postLoad(pugi::xml_node data) {
  // Set before the pass begins: from here on a reference that is not found is warned about at
  // once, because no more widgets are to come from the layout.
  _postLoaded = true;
  for (pugi::xml_node child : elementsNamed(data, nullptr)) {
    try {
      _postLoadThing(U::toLower(child.name()), child);
    } catch (const BkUILayoutError&) {
      throw;
    } catch (const std::exception& error) {
      throw BkUILayoutError(_sourceName, describe(child), error.what());
    }
  }
  // Missing references are checked again, then the default mode is applied, and the failure checks
  // follow so that they judge the layout as that mode leaves it. The finish event goes last, when
  // `failed` has its value.
  warnStillMissingReferences();
  activateDefaultMode();
  runFailureChecks();
  _onFinishLoad();
}

void BkUI::activateDefaultMode() {
  if (defaultMode_) setMode(*defaultMode_);
}

void BkUI::runFailureChecks() {
  if (!_failure_checks) return;
  for (const pugi::xml_node& check : *_failure_checks) {
    if (_checkFailure(check)) {
      failed = true;
      // One failure is enough. The checks are dropped afterwards, so a later load starts without
      // them.
      break;
    }
  }
  _failure_checks = nullptr;
}

// Goes over an element a second time, now that every widget exists, so sizes, alignments and
// positions that refer to widgets further down in the file can be resolved.
void BkUI::_postLoadThing(const std::string& type, pugi::xml_node data) {
  if (type == "load_if") {
    if (!_loadTest(data)) return;
    for (pugi::xml_node child : elementsNamed(data, nullptr)) _postLoadThing(U::toLower(child.name()), child);
    return;
  }
  if (!_loadTest(data)) return;
  const std::string id = U::xml_name(data);
  rt::Ref<BkSprite> thing;
  rt::Ref<BkUIGroup> group;
  if (type == "group") {
    // Groups have an index of their own, so the tag decides where the id is looked up.
    group = getGroup(id);
  } else {
    thing = getAsset(id);
  }
  if (type == "align") _alignThing(data);
  if (type == "change") _changeThing(data);
  if (type == "position") {
    if (thing) _loadPosition(data, *thing);
    // The id names the widget to move, not one made by this element, so the resizing and
    // reordering below must not run for it.
    return;
  }
  if (type == "cursor") _loadCursor(data);
  if (!thing && !group) return;
  if (thing) postLoadPlace(data, *thing);
  const std::string sendTo = U::xml_str(data, "send_to", true);
  BkSprite* moved = thing ? thing.get() : group.get();
  if (sendTo == "back" || sendTo == "bottom") _sendTo(moved, -1);
  if (sendTo == "front" || sendTo == "top") _sendTo(moved, 1);
  // A nested container that has not had its own post-load pass yet is told to do it now.
  if (auto* child = dynamic_cast<BkUI*>(thing.get()); child && !child->_postLoaded) {
    child->getEvent("post_load", rt::Dynamic(rt::refOf(this)), rt::Dynamic(), nullptr);
  }
}

// Works out size and position again from the element's attributes. Only widgets that can be
// resized get a new size, and only if calcMaxMinSize() gives limits.
void BkUI::postLoadPlace(pugi::xml_node data, BkSprite& widget) {
  if (dynamic_cast<IResizable*>(&widget)) {
    const std::optional<std::string> widthText =
        data.attribute("width") ? std::optional<std::string>(data.attribute("width").value()) : std::nullopt;
    const std::optional<std::string> heightText =
        data.attribute("height") ? std::optional<std::string>(data.attribute("height").value()) : std::nullopt;
    const double ww = _getDataSize("w", widthText, 0);
    const double hh = _getDataSize("h", heightText, 0);
    // A size of 0 stands for none given, and one equal to the present size needs no work.
    const bool widthCounts = ww != 0 && ww != widget.get_width();
    const bool heightCounts = hh != 0 && hh != widget.get_height();
    if (std::optional<SizeLimits> limits = calcMaxMinSize(data)) {
      if (widthCounts) {
        // Clamps the wanted size and sets both limits to it, which leaves a single possible width:
        // 300 with limits of 50 to 200 gives 200 and 200.
        const double w = std::min(std::max(ww, limits->min_width), limits->max_width);
        limits->min_width = limits->max_width = w;
      }
      if (heightCounts) {
        const double h = std::min(std::max(hh, limits->min_height), limits->max_height);
        limits->min_height = limits->max_height = h;
      }
      _resizeThing(widget, *limits);
    }
  }
  // Clears the position from the widget pass to 0, so that _loadPosition() starts from the origin
  // and not from the earlier result.
  widget.set_x(widget.x - widget.x);
  widget.set_y(widget.y - widget.y);
  _loadPosition(data, widget);
}

void BkUI::_loadCursor(pugi::xml_node data) {
  if (!data.child("list")) return;
  if (!cursorLists) cursorLists = std::make_unique<std::vector<std::vector<rt::Ref<BkSprite>>>>();
  for (pugi::xml_node list : data.children("list")) {
    std::vector<rt::Ref<BkSprite>> widgets;
    for (const std::string& id : U::split(U::xml_str(list, "ids"), ',')) {
      // Ids without a widget are left out, but the list is still added, even if it ends up empty,
      // so the lists keep their places.
      if (rt::Ref<BkSprite> widget = getAsset(id)) widgets.push_back(widget);
    }
    cursorLists->push_back(std::move(widgets));
  }
}

// Each of these classes is cast to in turn to reach its name field. Where a widget could match two
// of them, the first match decides.
void BkUI::nameWidget(BkSprite& widget, const std::string& name) {
  if (auto* group = dynamic_cast<BkUIGroup*>(&widget)) {
    group->name = name;
  } else if (auto* button = dynamic_cast<BkUITypedButton*>(&widget)) {
    button->name = name;
  } else if (auto* text = dynamic_cast<BkUIText*>(&widget)) {
    text->name = name;
  } else if (auto* sprite = dynamic_cast<BkUISprite*>(&widget)) {
    sprite->name = name;
  } else if (auto* input = dynamic_cast<BkUIInputText*>(&widget)) {
    input->name = name;
  } else if (auto* region = dynamic_cast<BkUIRegion*>(&widget)) {
    region->name = name;
  } else if (auto* bar = dynamic_cast<BkUIBar*>(&widget)) {
    bar->name = name;
  } else {
    // Widgets outside this list still carry a `name` field reachable by name.
    try {
      // A widget that refuses the field simply stays without a name; _loadSub() has already put it
      // in the index, so it can still be found.
      rt::Reflect::setField(rt::Dynamic(rt::refOf(&widget)), "name", rt::Dynamic(name));
    } catch (const std::exception&) {
    }
  }
}

// While widgets are still being made, a missing id may just belong to one further down in the
// file, so it is noted and not reported yet.
void BkUI::noteMissingReference(const std::string& id) {
  if (_postLoaded) {
    warnMissingReference(id);
  } else if (_missingDuringLoad.size() < kMaxNotedReferences) {
    _missingDuringLoad.insert(id);
  }
}

void BkUI::warnStillMissingReferences() {
  for (const std::string& id : _missingDuringLoad) {
    // Looks each noted id up again and reports only those that still have no widget.
    if (!getAsset(id)) warnMissingReference(id);
  }
  _missingDuringLoad.clear();
}

void BkUI::warnMissingReference(const std::string& id) {
  std::string text = _sourceName + ": no widget \"" + id + "\" to refer to";
  // The same reference may be met in several passes, so a text that is already in the list is not
  // repeated.
  if (std::find(warnings.begin(), warnings.end(), text) == warnings.end()) warn(text);
}

// Writes the warning to the trace and also keeps it in `warnings`, where a program can read it
// after the load.
void BkUI::warn(const std::string& text) {
  RT_TRACE("UI layout warning: " + text);
  warnings.push_back(text);
}

}  // namespace brindlekit
