// Keyboard latency and per-step cost: a key event from the platform layer
// (a synthetic SDL event through the application, the stage host and the
// stage) must be seen as justPressed by the very next step, and advancing the
// keyboard and the sound front end by a step must not allocate.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "host/AudioBuffer.h"
#include "host/AudioDevice.h"
#include "tests/host/OggFixture.h"

namespace {

using namespace brindlekit;

SDL_Event keyEvent(bool down, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  return e;
}

// Steps until the keyboard reports the key as just pressed; 0 if it never does.
int stepsUntilJustPressed(BkKeyboard& keys, int limit) {
  for (int step = 1; step <= limit; ++step) {
    keys.update();
    if (keys.justPressed->get_SPACE()) return step;
  }
  return 0;
}

void BM_KeyEventToJustPressedStep(benchmark::State& state) {
  auto app = rt::make<host::Application>(host::ApplicationOptions{true, true, 1});
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  auto keys = rt::make<BkKeyboard>(stage.get());
  const SDL_Event down = keyEvent(true, SDLK_SPACE);
  const SDL_Event up = keyEvent(false, SDLK_SPACE);
  int worstSteps = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    app->handleEvent(down);
    const int steps = stepsUntilJustPressed(*keys, 4);
    worstSteps = std::max(worstSteps, steps == 0 ? 99 : steps);
    app->handleEvent(up);
    keys->update();
    keys->update();
    allocations += scope.allocations();
  }
  state.counters["steps_to_justPressed_max"] = worstSteps;
  state.counters["allocs_per_press"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_KeyEventToJustPressedStep);

// One step of the registry's input managers and of the sound front end, the
// hot keys included, with a held key, a dozen loaded sounds in the list and
// four of them playing (when an audio device, the null one included, opens).
void BM_InputAndSoundStep(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  BkG::initStatics();
  auto stage = rt::make<display::Stage>(1, 1);
  auto keys = BkG::inputs->add(rt::make<BkKeyboard>(stage.get()));
  BkG::sound = rt::make<SoundFrontEnd>();
  auto tone = display::Sound::fromAudioBuffer(
      host::AudioBuffer::fromOgg(hosttest::makeOggTone(30.0, 22050, 2, 440, "Tone"), "tone", false));
  for (int i = 0; i < 12; ++i) BkG::sound->load(tone, 1, true, nullptr, false, i < 4);
  int playing = 0;
  for (int i = 0; i < 12; ++i) playing += BkG::sound->list->at(i)->get_playing() ? 1 : 0;
  keys->updateKeyStates(BkKey::LEFT, true);
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    BkG::updateInputs();
    BkG::sound->update(1.0 / 60);
    allocations += scope.allocations();
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["sounds_playing"] = playing;
  BkG::sound->destroy(true);
  BkG::sound = nullptr;
  BkG::shutdown();
}
BENCHMARK(BM_InputAndSoundStep);

}  // namespace
