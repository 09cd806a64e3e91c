#pragma once
// The UI container: a widget group that can be filled from an XML layout or
// in code, registers its widgets by name, and passes its widgets' events and
// requests to its owner. It carries the static event route every widget
// reports through: an event goes to the deepest open screen (the current
// state followed down its sub-states) and is handled only when that screen is
// a UI screen; otherwise it is dropped.
//
// A layout loads in three passes: the structural elements (injections,
// includes, definitions, type defaults, variables, modes, groups), then one
// widget per widget element in document order (merged with its definitions,
// tested by its conditions, made by its loader, registered and placed), then
// the post-load pass that places every widget again once all exist, sets the
// default mode, runs the failure checks and sends "finish_load".
//
// Layouts are data from users and mods: an element that cannot be loaded
// ends the load with a BkUILayoutError naming the file and the element; the
// widgets loaded before it stay.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/Rounding.h"
#include "brindlekit/addons/ui/interfaces/IEventGetter.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "runtime/AnonObject.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class Anchor;
class BkPoint;
class BkState;
class BkText;
class BkUIButton;
class BkUICheckBox;
class BkUIText;
class BorderDef;
class ButtonLabelStyle;
class FontDef;
class IBkUIState;
class IFireTongue;
class IResizable;

class BkUI : public BkUIGroup, public IEventGetter {
 public:
  using Variables = std::map<std::string, std::string>;
  using TextFallback = std::function<std::string(const std::string& flag, const std::string& context, bool safe)>;
  struct SizeLimits {
    double min_width = 0;
    double max_width = 0;
    double min_height = 0;
    double max_height = 0;
  };
  struct VarValue {
    std::string variable;
    std::string op;
    std::string value;
  };
  // Sizes a layout may give a widget; beyond them the element is refused
  // (a picture that large cannot be made).
  static constexpr double MAX_WIDGET_SIZE = 16384;
  // What one layout may ask for, its nested layouts, tab pages, injected and
  // included files counted: elements, and pixels of the pictures its widgets
  // make.
  // Past either the load stops with a BkUILayoutError naming the file and
  // the element.
  static constexpr int64_t MAX_LAYOUT_ELEMENTS = 100000;
  static constexpr double MAX_LAYOUT_PIXELS = 16777216;

  // The owner receives the container's events; the outer container is where
  // lookups continue. Neither is owned. With data the layout loads at once.
  explicit BkUI(pugi::xml_node data = {}, IEventGetter* owner = nullptr, BkUI* outer = nullptr,
                IFireTongue* tongue = nullptr, const std::string& liveFilePath = "",
                const Variables* variables = nullptr);
  ~BkUI() override;
  // Loads the data given to the constructor (a load reaches overridden
  // operations, so it runs once the object is complete).
  void construct() override;

  // ---- events and requests ----
  static void event(const std::string& name, rt::Object* sender, const rt::Dynamic& data,
                    const BkUIParams& params = nullptr);
  static rt::Dynamic request(const std::string& name, rt::Object* sender, const rt::Dynamic& data,
                             const BkUIParams& params = nullptr);
  // The deepest open screen, whatever its type; null before the first state.
  static BkState* deepestScreen();
  // The deepest open screen when it is a UI screen, else null.
  static IBkUIState* getLeafUIState();
  static void forceFocus(bool give, IBkUIWidget* widget);
  static IFireTongue* __getTongue();

  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                const BkUIParams& params = nullptr) override;
  rt::Dynamic getRequest(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                         const BkUIParams& params = nullptr) override;
  void callEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                 const BkUIParams& params = nullptr) {
    getEvent(name, sender, data, params);
  }

  // ---- lifetime ----
  rt::Ref<BkUI> createUI(pugi::xml_node data);
  void setSuperIndex(BkUI* outer) { _superIndexUI = outer; }
  void update(double elapsed) override;
  void destroy() override;
  void cleanup();

  // ---- focus, tongue, root ----
  bool get_isRoot() const;
  IBkUIWidget* set_focus(IBkUIWidget* widget);
  void onFocus(IBkUIWidget* widget);
  void onFocusLost(IBkUIWidget* widget);
  static void setWidgetSuppression(BkSprite* asset, IBkUIWidget* spared, bool suppress = true);
  // A widget leaving (removed, replaced or destroyed): every container whose
  // focus is the widget or anything inside it (a group at any depth) lets it
  // go, lifting the suppression a focused drop-down put on the others. The
  // focus is not owned, and a drop-down gives it to the screen's root
  // container, not to the one that holds the menu.
  static void releaseFocusEverywhere(BkSprite& leaving);
  // A widget being freed: no container may keep pointing at it. Nothing of
  // the widget is read (it is half gone).
  static void forgetFreedWidget(const IBkUIWidget* widget);
  IFireTongue* get_tongue() const { return _ptr_tongue; }
  IFireTongue* set_tongue(IFireTongue* tongue);

  // ---- loading ----
  // Fills the container from a layout's document element; the name tells
  // errors which file the layout came from.
  void load(pugi::xml_node data, const std::string& sourceName = "");
  // The work of the running load, or of the last one: one step for every
  // node a pass of the loader looked at. Grows with the layout's size only.
  int64_t loadSteps() const;
  void _loadSub(pugi::xml_node data, int32_t depth = 0);
  rt::Ref<BkSprite> _loadThing(const std::string& type, pugi::xml_node data);
  rt::Ref<BkSprite> loadThing(const std::string& type, pugi::xml_node data) { return _loadThing(type, data); }
  pugi::xml_node _loadThingGetInfo(pugi::xml_node data);
  void _loadGlobals(pugi::xml_node data, BkSprite& thing);
  rt::Ref<BkUI> _loadLayout(pugi::xml_node data);
  std::string _loadString(pugi::xml_node data, const char* attribute);
  void _addTags(const std::vector<std::string>& tags, const std::string& key);
  void _onFinishLoad();
  void _postLoad(pugi::xml_node data);
  void _postLoadThing(const std::string& type, pugi::xml_node data);

  // ---- definitions, variables, modes, conditions ----
  pugi::xml_node getDefinition(const std::string& key, bool recursive = true);
  // The element merged with a template (the element's attributes win); the
  // result is a copy kept in `into`, the inputs are never changed.
  static pugi::xml_node consolidateData(pugi::xml_node data, pugi::xml_node definition, pugi::xml_document& into,
                                        bool combine = false);
  pugi::xml_node consolidateData(pugi::xml_node data, pugi::xml_node definition, bool combine = false) {
    return consolidateData(data, definition, *_scratch, combine);
  }
  pugi::xml_node applyNodeConditionals(pugi::xml_node info);
  pugi::xml_node applyNodeChanges(pugi::xml_node data, const std::string& nodeName);
  bool _loadTest(pugi::xml_node data);
  bool _loadTestSub(pugi::xml_node data);
  void setVariable(const std::string& key, const std::string& value);
  std::optional<std::string> getVariable(const std::string& key, bool recursive = true) const;
  bool checkVariable(const std::string& key, const std::string& value, const std::string& type,
                     const std::string& op = "==", bool recursive = true) const;
  static std::optional<VarValue> parseVarValue(const std::string& text);
  void setMode(const std::string& modeId, const std::string& targetId = "");
  pugi::xml_node getMode(const std::string& key, bool recursive = true);
  const std::string& get_currMode() const { return _curr_mode; }
  const std::string& set_currMode(const std::string& mode);
  bool _checkFailure(pugi::xml_node data);

  // ---- registry ----
  bool addAsset(const rt::Ref<BkSprite>& asset, const std::string& key, const std::string& groupName = "",
                bool recursive = false);
  rt::Ref<BkSprite> getAsset(const std::string& key, bool recursive = true) const;
  BkText* getBkText(const std::string& key, bool recursive = true) const;
  bool hasAsset(const std::string& key, bool recursive = true) const;
  rt::Ref<BkUIGroup> getGroup(const std::string& key, bool recursive = true) const;
  rt::Ref<BkUIGroup> getAssetGroup(const std::optional<std::string>& key, BkSprite* thing = nullptr) const;
  std::vector<std::string> getAssetKeys() const;
  std::vector<rt::Ref<BkSprite>> getAllAssets() const;
  std::optional<std::vector<rt::Ref<BkSprite>>> getAssetsWithTag(const std::string& tag) const;
  rt::Ref<BkSprite> removeAsset(const std::string& key, bool destroy = true);
  rt::Ref<BkSprite> replaceAsset(const std::string& key, const rt::Ref<BkSprite>& replace, bool centerX = true,
                                 bool centerY = true, bool destroyOld = true);
  void replaceInGroup(BkSprite* old, const rt::Ref<BkSprite>& replace, bool splice = false);
  void sendToBack(const std::string& name, bool recursive = true);
  void sendToFront(const std::string& name, bool recursive = true);
  void _sendTo(BkSprite* thing, int32_t direction);
  void showThing(const std::string& id, bool visible = true, std::optional<bool> active = std::nullopt);
  void showAsset(const std::string& key, bool visible = false, std::optional<bool> active = std::nullopt);
  void showGroup(const std::string& key, bool visible = false, std::optional<bool> active = std::nullopt);
  bool toggleShow(const std::string& key);
  std::string getText(const std::string& flag, const std::string& context = "data", bool safe = true,
                      const std::string& code = "") const;
  static std::string formatFromCode(const std::string& text, const std::string& code);
  void addToCleanup(const std::string& key);
  void addToScaledAssets(const std::string& key);
  // The `param` children as a list sorted by their `sort`; null without any.
  BkUIParams getParams(pugi::xml_node data);

  // ---- positions, sizes, alignment, formulas ----
  double _loadX(pugi::xml_node data, double fallback = 0);
  double _loadY(pugi::xml_node data, double fallback = 0);
  double _loadWidth(pugi::xml_node data, double fallback = 10, const char* str = "width",
                    const std::string& defaultRound = "");
  double _loadHeight(pugi::xml_node data, double fallback = 10, const char* str = "height",
                     const std::string& defaultRound = "");
  double _getDataSize(const std::string& target, const std::optional<std::string>& str, double fallback = 0);
  double _getStretch(int32_t index, const std::string& target, const std::optional<std::string>& str);
  struct Operation {
    std::string left;
    char op;
    double number;
    bool point;
  };
  std::optional<Operation> _getOperation(const std::string& str);
  static double _doOperation(double a, char op, double b);
  double getAssetProperty(int32_t index, const std::string& target, const std::optional<std::string>& str);
  double _getAnchorPos(BkSprite* thing, const std::string& axis, const std::string& str);
  static Rounding getRound(pugi::xml_node data, const std::string& fallback = "");
  static double doRound(double value, Rounding round);
  void _loadPosition(pugi::xml_node data, BkSprite& thing);
  void _alignThing(pugi::xml_node data);
  void _doAlign(const std::vector<std::string>& ids, const std::string& axis, double spacing, bool resize,
                double lower, double upper, bool allowGrow = true, bool allowShrink = true);
  void _changeThing(pugi::xml_node data);
  void _changeParamsThing(pugi::xml_node data);
  std::optional<SizeLimits> calcMaxMinSize(pugi::xml_node data, std::optional<double> width = std::nullopt,
                                           std::optional<double> height = std::nullopt);
  static void _resizeThing(BkSprite& thing, const SizeLimits& limits);
  void _loadPointSize(pugi::xml_node root);
  double _loadScale(pugi::xml_node data, double fallback = 1, const char* str = "scale");
  double _loadScaleX(pugi::xml_node data, double fallback = 1);
  double _loadScaleY(pugi::xml_node data, double fallback = 1);
  static rt::Ref<BkPoint> _loadCompass(pugi::xml_node data, const char* str = "resize_point");
  static rt::Ref<BkPoint> getResizeRatio(pugi::xml_node data, int32_t defaultAxis = 1);
  int32_t screenWidth() const;
  double screenHeight() const;
  static int32_t thisWidth();
  static int32_t thisHeight();
  static BkSprite& _center(BkSprite& thing, bool x = true, bool y = true);
  static void _delta(BkSprite& thing, double dx = 0, double dy = 0);

  // ---- attribute readers shared by the widget loaders ----
  uint32_t _loadColor(pugi::xml_node data, const char* attribute = "color", uint32_t fallback = 0xFFFFFFFF);
  rt::Ref<BorderDef> _loadBorder(pugi::xml_node data);
  rt::Ref<FontDef> _loadFontDef(pugi::xml_node data);
  std::optional<std::string> _loadFontFace(pugi::xml_node data);
  // Font names, sizes and files through the open screen's localisation
  // provider (when there is one), then the path rules of U.
  static std::string font(const std::string& str, const std::string& style = "", const std::string& extension = ".ttf");
  static int32_t fontSize(const std::string& str, int32_t size);
  static std::string fontStr(const std::string& str, const std::string& style = "");
  rt::Ref<ButtonLabelStyle> getLabelStyleFromData(pugi::xml_node data);
  rt::Ref<ButtonLabelStyle> getLabelStyleFromDefinition(const std::string& key, bool recursive = true);

  // ---- widget loaders ----
  rt::Ref<BkSprite> _loadButton(pugi::xml_node data, bool setParams = true, bool isToggle = false,
                                const std::string& loadCode = "");
  BkText* formatButtonText(pugi::xml_node data, BkSprite& button);
  rt::Ref<BkSprite> _loadCheckBox(pugi::xml_node data);
  rt::Ref<BkSprite> _loadRadioGroup(pugi::xml_node data);
  rt::Ref<BkSprite> _loadInputText(pugi::xml_node data);
  // With setParams false the stepper's params stay unset.
  rt::Ref<BkSprite> _loadNumericStepper(pugi::xml_node data, bool setParams = true);
  rt::Ref<BkSprite> _loadTabMenu(pugi::xml_node data);
  rt::Ref<BkSprite> _loadSprite(pugi::xml_node data);
  // The element's image, scaled by the first of its rule children that fits
  // the game area's aspect ratio (a copy in the bitmap cache), else its plain
  // path; "" without an image, null when a rule's image is missing.
  std::optional<std::string> loadScaledSrc(pugi::xml_node data, const char* attribute = "src",
                                           const char* ruleName = "scale", int32_t framesX = 1, int32_t framesY = 1);
  // "smooth", or "antialias" when "smooth" is written empty.
  static bool loadSmooth(pugi::xml_node data, bool fallback);
  // Nine-slice margins moved to a scaled copy of the element's image.
  std::optional<std::vector<int32_t>> load9SliceSprite_scaleSub(pugi::xml_node data,
                                                                std::optional<std::vector<int32_t>> slice9,
                                                                const std::string& scaledKey,
                                                                const char* attribute = "src");
  // With the load code "tab_menu" a panel without a picture is flat chrome.
  rt::Ref<BkSprite> _load9SliceSprite(pugi::xml_node data, const std::string& loadCode = "");
  // A frame `thickness` pixels wide around a see-through inside; boxes of
  // one size, colour and thickness share their picture.
  rt::Ref<BkSprite> _loadBox(pugi::xml_node data);
  // The tile mode of the element's "tile" (BkUI9SliceSprite::TILE_*).
  int32_t _loadTileRule(pugi::xml_node data);
  // The "x,y,width,height" part of an image as a new picture; null without
  // the image or without exactly four numbers.
  rt::Ref<display::BitmapData> _loadBitmapRect(const std::string& source, const std::string& rect);
  rt::Ref<BkSprite> _loadText(pugi::xml_node data);
  rt::Ref<BkSprite> _loadRegion(pugi::xml_node data);
  rt::Ref<BkSprite> _loadDropDownMenu(pugi::xml_node data);
  rt::Ref<BkSprite> _loadBar(pugi::xml_node data);
  rt::Ref<BkSprite> _loadLine(pugi::xml_node data);
  rt::Ref<BkSprite> _loadTileTest(pugi::xml_node data);
  // The widget lists a `cursor` element names, for the keyboard cursor.
  void _loadCursor(pugi::xml_node data);

  // ---- tooltips ----
  // Registers the tooltip of the element's `tooltip` child (if any) with the
  // open UI screen's tooltip manager; a check box's goes to its label button.
  void _loadTooltip(BkSprite* thing, pugi::xml_node data);
  // The record of a `tooltip` element merged with "default:tooltip" and its
  // own "use_def": title, body, anchor and style, read by name.
  rt::Ref<rt::AnonObject> _loadTooltipData(pugi::xml_node tNode);
  void _loadTooltipText(pugi::xml_node tNode, const std::string& fieldName, rt::AnonObject& tooltip);
  void _loadTooltipStyle(pugi::xml_node tNode, rt::AnonObject& tooltip);
  rt::Ref<Anchor> _loadAnchor(pugi::xml_node data);

  // ---- fields ----
  bool do_safe_input_delay = true;
  double safe_input_delay_time = 0.01;
  bool failed = false;
  double failed_by = 0;
  std::string liveFilePath;
  // The focused widget; not owned. Set it through set_focus, which keeps
  // the containers that hold a focus listed for the widgets that leave.
  IBkUIWidget* focus = nullptr;
  TextFallback getTextFallback;
  std::unique_ptr<std::vector<std::vector<rt::Ref<BkSprite>>>> cursorLists;
  IFireTongue* _ptr_tongue = nullptr;
  pugi::xml_node _data;
  std::string _curr_mode;
  bool _postLoaded = false;
  double _pointX = 1.0;
  double _pointY = 1.0;
  std::unique_ptr<std::map<std::string, rt::Ref<BkUIGroup>>> _group_index;
  std::unique_ptr<std::map<std::string, rt::Ref<BkSprite>>> _asset_index;
  std::unique_ptr<std::map<std::string, std::vector<std::string>>> _tag_index;
  std::unique_ptr<std::map<std::string, pugi::xml_node>> _definition_index;
  std::unique_ptr<Variables> _variable_index;
  std::unique_ptr<std::map<std::string, pugi::xml_node>> _mode_index;
  IEventGetter* _ptr = nullptr;
  BkUI* _superIndexUI = nullptr;
  double _safe_input_delay_elapsed = 0;
  std::unique_ptr<std::vector<pugi::xml_node>> _failure_checks;
  std::unique_ptr<std::vector<std::string>> _assetsToCleanUp = std::make_unique<std::vector<std::string>>();
  std::unique_ptr<std::vector<std::string>> _scaledAssets = std::make_unique<std::vector<std::string>>();
  // Problems that did not stop the load (a reference to a widget that does
  // not exist once every widget is made), each naming file and element.
  std::vector<std::string> warnings;

 private:
  // The documents the container reads and the copies it makes: the layout,
  // what it took out of it (definitions, modes, failure checks) and merges.
  std::vector<std::shared_ptr<pugi::xml_document>> _documents;
  std::unique_ptr<pugi::xml_document> _store = std::make_unique<pugi::xml_document>();
  std::unique_ptr<pugi::xml_document> _scratch = std::make_unique<pugi::xml_document>();
  std::string _sourceName;
  pugi::xml_node _constructData;
  bool _forwardingPostLoad = false;

  static bool holds(BkSprite& asset, const BkSprite& widget);
  // The containers whose focus is set (usually one: the screen's root).
  static std::vector<BkUI*>& focusedContainers();
  void listFocus();
  void dropFocusQuietly();
  void liftSuppression();
  bool focusSuppresses_ = false;
  struct LoadBudget {
    int64_t steps = 0;
    int64_t elements = 0;
    double pixels = 0;
  };
  // Set while a load runs; shared with the child containers it loads.
  std::shared_ptr<LoadBudget> _budget;
  int64_t _lastLoadSteps = 0;
  std::set<std::string> _unknownElements;
  // The element children of a node (those of one name, or all with null),
  // each child looked at counted as a step.
  std::vector<pugi::xml_node> elementsNamed(pugi::xml_node data, const char* name);
  void step(int64_t count = 1);
  void addElements(int64_t count, pugi::xml_node at);
  // Books a picture of width x height x frames against the layout's pixel
  // budget; throws past it.
  void chargePixels(double width, double height, double frames = 1);
  void warn(const std::string& text);
  void loadStructure(pugi::xml_node data);
  void makeScreenRegion(pugi::xml_node data);
  void injectLayouts(pugi::xml_node data);
  void includeLayouts(pugi::xml_node data);
  void registerDefinitions(pugi::xml_node data);
  void registerVariablesAndModes(pugi::xml_node data);
  void makeGroups(pugi::xml_node data);
  void activateDefaultMode();
  void runFailureChecks();
  void applyModeStep(pugi::xml_node step);
  [[noreturn]] void rethrowWithContext(pugi::xml_node data) const;
  void warnMissingReference(const std::string& id);
  // A reference to a widget that does not exist: said at once in the
  // post-load pass (every widget exists then), else kept until its end, by
  // which a widget declared later has been made.
  void noteMissingReference(const std::string& id);
  void warnStillMissingReferences();
  double referenceOr(double fallback, const std::function<double()>& reference);
  bool _referenceMissing = false;
  std::set<std::string> _missingDuringLoad;
  static void nameWidget(BkSprite& widget, const std::string& name);
  void postLoadPlace(pugi::xml_node data, BkSprite& widget);
  // The label styles named by up_style ... down_toggle_style.
  void loadLabelStyles(pugi::xml_node data, BkUIButton& button);
  void loadButtonGraphics(pugi::xml_node data, BkSprite& button, int32_t width, int32_t height, bool isToggle,
                          double resizeRatio, const std::string& loadCode);
  double checkedSize(double value, pugi::xml_node data, const char* attribute) const;
  // Slice lines past the element's picture are refused, naming the line.
  void checkSlicesFitPicture(pugi::xml_node data, const std::optional<std::vector<int32_t>>& slices);
  // Books the picture the text will make at the widget's width and format.
  void chargeTextPicture(BkUIText& widget, const std::string& text, int32_t height);
  std::vector<std::string> modeNamesInOrder_;
  std::optional<std::string> defaultMode_;
};

}  // namespace brindlekit
