// What making a texture's storage costs the frame that makes it, by size and
// by how it is made, in the hidden window's GL context (a display server is
// needed): the pictures a screen prepares ahead are uploaded over several
// frames, but the storage of each texture is one driver call.
//
// - BM_TextureStorage/<width>/<height>/<how>: one new texture of that size
//   per iteration, its storage made and finished (glFinish), then deleted.
//   how 0: glTexImage2D with no pixels; 1: glTexStorage2D; 2: glTexImage2D with no pixels, then one row sent, as the first
//   band of an upload touches it.
//   `cpuMs` is the main thread's CPU time a texture, `storageMs` the wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/GLBenchWindow.h"
#include "bench/ThreadClock.h"
#include "display/gl/GLHeaders.h"

namespace {

void BM_TextureStorage(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int how = static_cast<int>(state.range(2));
  rt::Ref<host::Application> app;
  {
    bench::SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(64, 64);
  }
  std::vector<uint32_t> row(static_cast<std::size_t>(width), 0xFF336699u);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpuStart = bench::threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    if (how == 1) {
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    if (how == 2) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    glFinish();
    cpu += bench::threadCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.PauseTiming();
    glDeleteTextures(1, &id);
    glFinish();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cpuMs"] = cpu * 1e3 / n;
  state.counters["storageMs"] = wall * 1e3 / n;
  state.counters["megaTexels"] = static_cast<double>(width) * height / 1e6;
  {
    bench::SystemAllocations systemAllocations;
    app = nullptr;
  }
}
BENCHMARK(BM_TextureStorage)
    ->ArgsProduct({{512, 1024, 2048}, {512, 1024, 2048}, {0, 1, 2}})
    ->Args({2400, 1300, 0})
    ->Args({2400, 1300, 1})
    ->Args({1911, 2326, 0})
    ->Args({1911, 2326, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
