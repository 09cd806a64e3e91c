// The per-step cost of the input actions: an action manager with 64 digital
// actions of 4 inputs each (two keys, a mouse button and the wheel) in one
// active set, evaluated once per engine step with a quarter of the keys held.
// Evaluating must not allocate.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/actions/BkActionManager.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "display/Sprite.h"

namespace {

using namespace brindlekit;
using namespace BkInputStates;

constexpr int kActions = 64;
constexpr int kInputsPerAction = 4;

void BM_ActionManagerStep(benchmark::State& state) {
  BkG::initStatics();
  // A game off stage: only its step count is used, as the stamp of an evaluation.
  auto game = rt::make<BkGame>(640, 480, nullptr, 1.0, 120, 60, true);
  auto keys = BkG::keys = BkG::inputs->add(rt::make<BkKeyboard>());
  BkG::set_mouse(rt::make<BkMouse>(rt::make<display::Sprite>()));
  auto manager = BkG::inputs->add(rt::make<BkActionManager>());
  auto set = rt::make<BkActionSet>("controls");
  const BkInputState triggers[] = {PRESSED, JUST_PRESSED, RELEASED, JUST_RELEASED};
  int trueReads = 0;
  for (int i = 0; i < kActions; ++i) {
    auto action = rt::make<BkActionDigital>("action" + std::to_string(i), [&](BkActionDigital&) { ++trueReads; });
    action->addKey(BkKey::A + i % 26, triggers[i % 4]);
    action->addKey(BkKey::ZERO + i % 10, PRESSED);
    action->addMouse(-1 - i % 3, triggers[(i + 1) % 4]);  // left, middle, right
    action->addMouseWheel(i % 2 == 0, JUST_PRESSED);
    set->add(action);
  }
  manager->activateSet(manager->addSet(set), BkInputDevice::ALL, BkInputDeviceID::ALL);
  for (int key = BkKey::A; key < BkKey::A + 26; key += 4) keys->getKey(key)->press();

  int64_t evaluatedInputs = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    ++game->steps;
    manager->update();
    allocations += scope.allocations();
    evaluatedInputs += kActions * kInputsPerAction;
  }
  benchmark::DoNotOptimize(trueReads);
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["true_actions_per_step"] =
      benchmark::Counter(static_cast<double>(trueReads) / state.iterations());
  state.counters["inputs_per_second"] = benchmark::Counter(static_cast<double>(evaluatedInputs), benchmark::Counter::kIsRate);
  manager->destroy();
  game = nullptr;
  BkG::shutdown();
}
BENCHMARK(BM_ActionManagerStep);

}  // namespace
