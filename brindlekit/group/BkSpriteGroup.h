#pragma once
// A sprite that holds a group of sprites and carries its own transform over
// to them. Members keep absolute positions: adding a sprite moves it by the
// group's position, moving the group moves every member by the same distance,
// turning it adds the same angle and fading it scales every member's alpha by
// the same factor. The group sprite has no graphic of its own: drawing,
// updating and the member operations go to the inner group.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"

namespace brindlekit {

class BkSpriteGroup : public BkSprite {
 public:
  template <class V>
  using Transform = void (*)(BkSprite&, V);

  explicit BkSpriteGroup(double x = 0, double y = 0, int32_t maxSize = 0);
  static void registerClass();
  void construct() override;
  void initVars() override;
  void destroy() override;
  void kill() override;
  void revive() override;
  void update(double elapsed) override;
  void draw() override;
  BkTypedGroupBase* innerGroup() override { return group.get(); }

  // --- members ---
  virtual rt::Ref<BkSprite> add(const rt::Ref<BkSprite>& sprite);
  // BkSpriteGroup::add of each, in order, in time linear in the members and
  // the sprites (a subclass's own add is not called).
  void addAll(const std::vector<rt::Ref<BkSprite>>& sprites);
  virtual rt::Ref<BkSprite> remove(const rt::Ref<BkSprite>& sprite, bool splice = false);
  rt::Ref<BkSprite> insert(int32_t position, const rt::Ref<BkSprite>& sprite);
  rt::Ref<BkSprite> replace(const rt::Ref<BkSprite>& oldSprite, const rt::Ref<BkSprite>& newSprite);
  rt::Ref<BkSprite> recycle(const BkTypedGroup<BkSprite>::Factory& factory = nullptr, bool force = false,
                            bool revive = true);
  void clear();
  void forEach(const BkTypedGroup<BkSprite>::Function& fn, bool recurse = false);
  void forEachAlive(const BkTypedGroup<BkSprite>::Function& fn, bool recurse = false);
  void forEachExists(const BkTypedGroup<BkSprite>::Function& fn, bool recurse = false);
  void forEachDead(const BkTypedGroup<BkSprite>::Function& fn, bool recurse = false);
  void sort(const BkTypedGroup<BkSprite>::Comparator& function, int32_t order = -1);
  int32_t get_length() const { return group ? group->length : 0; }
  int32_t get_maxSize() const { return group ? group->maxSize : 0; }
  int32_t set_maxSize(int32_t value) { return group ? group->set_maxSize(value) : value; }

  // Applies a transform to every non-null member (no flag tested).
  template <class V>
  void transformChildren(Transform<V> function, V value) {
    if (!group) return;
    for (size_t i = 0; _sprites && i < _sprites->size(); ++i) {
      rt::Ref<BkBasic> member = (*_sprites)[i];
      if (auto* sprite = static_cast<BkSprite*>(member.get())) function(*sprite, value);
    }
  }
  // Applies transform i with value i to every existing member.
  void multiTransformChildren(const std::vector<Transform<double>>& functions, const std::vector<double>& values);

  // --- the object's operations, carried over ---
  void reset(double x, double y) override;
  void setPosition(double x = 0, double y = 0) override;
  double get_width() const override;
  double get_height() const override;
  double set_width(double value) override { return value; }
  double set_height(double value) override { return value; }
  bool isOnScreen(BkCamera* camera = nullptr) override;
  bool pixelsOverlapPoint(const rt::Ref<BkPoint>& point, uint32_t mask = 0xFF, BkCamera* camera = nullptr) override;
  std::optional<std::vector<rt::Ref<BkPoint>>> replaceColor(uint32_t color, uint32_t newColor,
                                                             bool fetchPositions = false) override;
  rt::Ref<BkSprite> clone() override;

  // --- inert graphic operations: the group has no picture of its own ---
  BkSprite& loadGraphicFromSprite(BkSprite&) override { return *this; }
  BkSprite& loadGraphic(const BkGraphicAsset&, bool = false, int32_t = 0, int32_t = 0, bool = false,
                        BkGraphicKey = std::nullopt) override {
    return *this;
  }
  BkSprite& loadRotatedGraphic(const BkGraphicAsset&, int32_t = 16, int32_t = -1, bool = false, bool = false,
                               BkGraphicKey = std::nullopt) override {
    return *this;
  }
  BkSprite& makeGraphic(int32_t, int32_t, uint32_t = 0xFFFFFFFF, bool = false,
                        BkGraphicKey = std::nullopt) override {
    return *this;
  }
  void resetHelpers() override {}
  void stamp(BkSprite&, int32_t = 0, int32_t = 0) override {}
  void updateColorTransform() override {}
  void calcFrame(bool = false) override {}
  rt::Ref<display::BitmapData> get_pixels() const override { return nullptr; }
  const rt::Ref<display::BitmapData>& set_pixels(const rt::Ref<display::BitmapData>& pixels) override { return pixels; }
  rt::Ref<BkFrame> set_frame(const rt::Ref<BkFrame>& value) override;
  const rt::Ref<BkFramesCollection>& set_frames(const rt::Ref<BkFramesCollection>& value) override { return value; }

  // --- setters that carry the change over ---
  double set_x(double value) override;
  double set_y(double value) override;
  double set_angle(double value) override;
  double set_alpha(double value) override;
  int32_t set_facing(int32_t value) override;
  bool set_flipX(bool value) override;
  bool set_flipY(bool value) override;
  bool set_moves(bool value) override;
  bool set_immovable(bool value) override;
  bool set_solid(bool value) override;
  bool set_pixelPerfectRender(std::optional<bool> value) override;
  uint32_t set_color(uint32_t value) override;
  std::optional<display::BlendMode> set_blend(std::optional<display::BlendMode> value) override;
  const rt::Ref<BkRect>& set_clipRect(const rt::Ref<BkRect>& rect) override;
  bool set_visible(bool value) override;
  bool set_active(bool value) override;
  bool set_exists(bool value) override;
  bool set_alive(bool value) override;
  rt::Ref<BkCamera> set_camera(const rt::Ref<BkCamera>& camera) override;
  BkCameraListRef set_cameras(BkCameraListRef list) override;

  // --- the transform functions ---
  static void xTransform(BkSprite& s, double v);
  static void yTransform(BkSprite& s, double v);
  static void angleTransform(BkSprite& s, double v);
  static void alphaTransform(BkSprite& s, double v);
  static void directAlphaTransform(BkSprite& s, double v);
  static void facingTransform(BkSprite& s, int32_t v);
  static void flipXTransform(BkSprite& s, bool v);
  static void flipYTransform(BkSprite& s, bool v);
  static void movesTransform(BkSprite& s, bool v);
  static void pixelPerfectTransform(BkSprite& s, std::optional<bool> v);
  static void gColorTransform(BkSprite& s, uint32_t v);
  static void blendTransform(BkSprite& s, std::optional<display::BlendMode> v);
  static void immovableTransform(BkSprite& s, bool v);
  static void visibleTransform(BkSprite& s, bool v);
  static void activeTransform(BkSprite& s, bool v);
  static void solidTransform(BkSprite& s, bool v);
  static void aliveTransform(BkSprite& s, bool v);
  static void existsTransform(BkSprite& s, bool v);
  static void cameraTransform(BkSprite& s, rt::Ref<BkCamera> v);
  static void camerasTransform(BkSprite& s, BkCameraListRef v);
  static void offsetTransform(BkSprite& s, BkPoint* v);
  static void originTransform(BkSprite& s, BkPoint* v);
  static void scaleTransform(BkSprite& s, BkPoint* v);
  static void scrollFactorTransform(BkSprite& s, BkPoint* v);

  rt::Ref<BkTypedGroup<BkSprite>> group;
  bool directAlpha = false;

  // The group's clip rectangle as a member sees it: moved by the member's
  // offset from the group.
  struct ClipRectValue {
    BkRect* rect;
    double groupX;
    double groupY;
  };
  static void clipRectTransform(BkSprite& s, ClipRectValue v);

  bool _skipTransformChildren = false;
  // The group's member array (the same array as group.members).
  std::shared_ptr<BkTypedGroupBase::Slots> _sprites;

 private:
  void preAdd(BkSprite& sprite);

  int32_t maxSize_;
};

}  // namespace brindlekit
