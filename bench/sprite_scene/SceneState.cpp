#include "bench/sprite_scene/SceneState.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "display/BitmapData.h"

namespace sprite_scene {

using namespace brindlekit;

namespace {

constexpr int32_t kTextureSize = 64;

// A texture with some structure, so that turning and tinting show.
rt::Ref<display::BitmapData> makeTexture() {
  auto bitmap = rt::make<display::BitmapData>(kTextureSize, kTextureSize, true, 0u);
  for (int32_t y = 0; y < kTextureSize; ++y) {
    for (int32_t x = 0; x < kTextureSize; ++x) {
      const bool border = x < 4 || y < 4 || x >= kTextureSize - 4 || y >= kTextureSize - 4;
      bitmap->setPixel32(x, y, border ? 0xFFFFFFFFu : 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0xC0u);
    }
  }
  return bitmap;
}

// A fixed sequence, so every run draws the same scene.
uint32_t nextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

}  // namespace

void SceneState::create() {
  BkState::create();
  // Only the sprites: the game hides the cursor while it plays, and the
  // hand-written reference draws none.
  if (BkG::mouse) BkG::mouse->set_visible(false);
  texture_ = BkGraphic::fromBitmapData(makeTexture(), true, std::nullopt, false);
  uint32_t random = 12345;
  for (int32_t i = 0; i < count_; ++i) {
    // Drawn one statement at a time: the order in which a call's arguments
    // are worked out is unspecified, and the reference draws them in this order.
    const uint32_t x = nextRandom(random) % (BkG::width - kTextureSize);
    const uint32_t y = nextRandom(random) % (BkG::height - kTextureSize);
    const double vx = double(nextRandom(random) % 400) - 200;
    const double vy = double(nextRandom(random) % 400) - 200;
    const uint32_t angle = nextRandom(random) % 360;
    const uint32_t tint = nextRandom(random) | 0x404040u;
    auto sprite = rt::make<BkSprite>(x, y, texture_);
    sprite->scale->set(scale_, scale_);
    sprite->velocity->set(vx, vy);
    sprite->set_angle(angle);
    sprite->set_color(tint);
    sprites_.push_back(sprite.get());
    add(sprite);
  }
}

void SceneState::update(double elapsed) {
  BkState::update(elapsed);
  turnAndBounce(sprites_, BkG::width - kTextureSize, BkG::height - kTextureSize);
}

void SceneState::turnAndBounce(const std::vector<BkSprite*>& sprites, double right, double bottom) {
  for (BkSprite* sprite : sprites) {
    sprite->set_angle(sprite->angle + 1);
    if ((sprite->x < 0 && sprite->velocity->x() < 0) || (sprite->x > right && sprite->velocity->x() > 0)) {
      sprite->velocity->set_x(-sprite->velocity->x());
    }
    if ((sprite->y < 0 && sprite->velocity->y() < 0) || (sprite->y > bottom && sprite->velocity->y() > 0)) {
      sprite->velocity->set_y(-sprite->velocity->y());
    }
  }
}

void SceneState::destroy() {
  sprites_.clear();
  BkState::destroy();
  if (texture_) texture_->destroy();
  texture_ = nullptr;
}

}  // namespace sprite_scene
