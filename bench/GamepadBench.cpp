// Four pads, every control of each moving, updated by the gamepad manager
// and then queried through all four button lists, the analog lists and the
// manager's questions over all pads, once per engine step; and the same
// four pads read through an action set of 32 actions bound to their buttons
// (any pad, one pad, the first pad in use), as the game's controls read
// them. Allocations per step are counted once the pads have made their
// button states.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/actions/BkActionSet.h"
#include "brindlekit/input/actions/BkInputDeviceID.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "host/GameInput.h"

namespace {

using namespace brindlekit;
using I = BkGamepadInputID;
using namespace BkInputStates;

constexpr int kPads = 4;
constexpr int kControls = 21;

// Moves every control: sticks and triggers sweep, buttons toggle in turns.
void moveControls(std::vector<rt::Ref<host::GameInputDevice>>& devices, int step) {
  for (int p = 0; p < kPads; ++p) {
    for (int c = 0; c < kControls; ++c) {
      const double value = c < 6 ? std::sin((step + p * 7 + c) * 0.3) : ((step + c + p) % 3 == 0 ? 1.0 : 0.0);
      devices[p]->setValue(c, value);
    }
  }
}

bool queryAll(const BkGamepad& pad) {
  bool any = false;
  for (int32_t id = I::A; id <= I::RIGHT_STICK_DIGITAL_LEFT; ++id) {
    any ^= pad.pressed->check(id) ^ pad.justPressed->check(id) ^ pad.released->check(id) ^
           pad.justReleased->check(id);
  }
  any ^= pad.analog->justMoved->get_LEFT_STICK() ^ pad.analog->justReleased->get_RIGHT_STICK();
  const double values = pad.analog->value->get_LEFT_STICK_X() + pad.analog->value->get_RIGHT_STICK_Y() +
                        pad.analog->value->get_LEFT_TRIGGER() + pad.motion->get_TILT_PITCH() + pad.pointer->get_X();
  return any ^ (values > 0);
}

void BM_FourPadsUpdatedAndQueriedPerStep(benchmark::State& state) {
  BkG::initStatics();
  auto input = rt::make<host::GameInput>();
  BkGamepadManager::_gameInput = input;
  auto manager = rt::make<BkGamepadManager>();
  std::vector<rt::Ref<host::GameInputDevice>> devices;
  const char* names[kPads] = {"Xbox 360 Controller", "Wireless Controller", "Pro Controller", "Beatwick Pad"};
  for (const char* name : names) {
    devices.push_back(rt::make<host::GameInputDevice>(name, kControls));
    input->addDevice(devices.back());
  }
  // Warm-up: every button state and stick direction is made once.
  for (int step = 0; step < 64; ++step) {
    moveControls(devices, step);
    manager->update();
  }
  int step = 64;
  uint64_t allocations = 0;
  bool sink = false;
  for (auto _ : state) {
    moveControls(devices, ++step);
    bench::AllocationScope scope;
    manager->update();
    for (int id = 0; id < kPads; ++id) sink ^= queryAll(*manager->getByID(id));
    sink ^= manager->anyPressed(I::A) ^ manager->anyJustPressed(I::ANY) ^ (manager->getFirstActiveGamepad() != nullptr);
    allocations += scope.allocations();
  }
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  manager->destroy();
  BkGamepadManager::_gameInput = host::GameInput::shared();
  BkG::shutdown();
}
BENCHMARK(BM_FourPadsUpdatedAndQueriedPerStep);

constexpr int kActions = 32;

void BM_FourPadsThroughAnActionSetPerStep(benchmark::State& state) {
  BkG::initStatics();
  // A game off stage: only its step count is used, as the stamp of an evaluation.
  auto game = rt::make<BkGame>(640, 480, nullptr, 1.0, 120, 60, true);
  auto input = rt::make<host::GameInput>();
  BkGamepadManager::_gameInput = input;
  BkG::gamepads = rt::make<BkGamepadManager>();
  std::vector<rt::Ref<host::GameInputDevice>> devices;
  const char* names[kPads] = {"Xbox 360 Controller", "PS4 Controller", "Logitech Dual Action",
                              "Nintendo Switch Pro Controller"};
  for (const char* name : names) {
    devices.push_back(rt::make<host::GameInputDevice>(name, kControls));
    input->addDevice(devices.back());
  }
  auto set = rt::make<BkActionSet>("controls");
  const BkInputState triggers[] = {PRESSED, JUST_PRESSED, RELEASED, JUST_RELEASED};
  const int32_t pads[] = {BkInputDeviceID::ALL, 0, 1, 2, 3, BkInputDeviceID::FIRST_ACTIVE};
  for (int i = 0; i < kActions; ++i) {
    auto action = rt::make<BkActionDigital>("action" + std::to_string(i));
    action->addGamepad(I::A + i % 15, triggers[i % 4], pads[i % 6]);
    action->addGamepad(I::LEFT_STICK_DIGITAL_UP + i % 8, triggers[(i + 1) % 4], pads[(i + 1) % 6]);
    set->add(action);
  }
  for (int step = 0; step < 64; ++step) {
    moveControls(devices, step);
    BkG::gamepads->update();
    ++game->steps;
    set->update();
  }
  int step = 64;
  uint64_t allocations = 0;
  int trueActions = 0;
  for (auto _ : state) {
    moveControls(devices, ++step);
    bench::AllocationScope scope;
    ++game->steps;
    BkG::gamepads->update();
    set->update();
    for (const auto& action : set->digitalActions) trueActions += action->triggered ? 1 : 0;
    allocations += scope.allocations();
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["true_actions_per_step"] =
      benchmark::Counter(static_cast<double>(trueActions) / state.iterations());
  set->destroy();
  BkG::gamepads->destroy();
  BkG::gamepads = nullptr;
  BkGamepadManager::_gameInput = host::GameInput::shared();
  game = nullptr;
  BkG::shutdown();
}
BENCHMARK(BM_FourPadsThroughAnActionSetPerStep);

}  // namespace
