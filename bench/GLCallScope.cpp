/*
 * Stands in for the GL upload, draw, clear and sync entry points so that a benchmark can measure
 * or drop the driver's work. Each wrapper looks up the system function once, then consults the
 * innermost GLCallScope of the calling thread. With no scope alive the call goes straight through;
 * a timing scope has the call's CPU time added by a TimedCall; under a skipping scope draws and
 * clears return early and the rest pass untimed.
 */
#include "bench/GLCallScope.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "bench/ThreadClock.h"
#include "display/gl/GLHeaders.h"

namespace bench {

namespace {

// One pointer per thread, so a scope neither times nor skips calls made on other threads.
thread_local GLCallScope* active = nullptr;

// The system GL library's own entry point of that name.
void* systemEntry(const char* name) {
  // RTLD_NEXT searches only the objects after this one in the search order. A default lookup could
  // return the wrapper defined below, which would then call itself without end.
  void* entry = dlsym(RTLD_NEXT, name);
  if (!entry) {
    std::fprintf(stderr, "GL entry point %s not found in the system GL library\n", name);
    std::abort();
  }
  return entry;
}

// Times one call into the scope alive on this thread, if it times calls.
class TimedCall {
 public:
  explicit TimedCall(GLCallScope::Kind kind) noexcept : kind_(kind), scope_(GLCallScope::current()) {
    // Dropping the pointer here lets one test cover both untimed cases, no scope and a skipping
    // scope.
    if (scope_ && !scope_->times()) scope_ = nullptr;
    if (scope_) start_ = threadCpuSeconds();
  }
  ~TimedCall() {
    if (scope_) scope_->add(kind_, threadCpuSeconds() - start_);
  }
  TimedCall(const TimedCall&) = delete;
  TimedCall& operator=(const TimedCall&) = delete;

 private:
  GLCallScope::Kind kind_;
  GLCallScope* scope_;
  double start_ = 0;
};

bool drawsSkipped() noexcept {
  const GLCallScope* scope = GLCallScope::current();
  return scope && scope->skipsDraws();
}

}  // namespace

// Scopes nest: outer_ takes the previous pointer before the body replaces it, and the destructor
// puts it back. They must therefore end in reverse order of creation, and while an inner one lives
// the outer receives no time.
GLCallScope::GLCallScope(Draws draws) noexcept : outer_(active), draws_(draws) { active = this; }
GLCallScope::~GLCallScope() { active = outer_; }

GLCallScope* GLCallScope::current() noexcept { return active; }

void GLCallScope::add(Kind kind, double seconds) noexcept {
  seconds_[kind == Kind::Upload ? 0 : 1] += seconds;
  ++timedCalls_;
}

}  // namespace bench

// The static is initialised on a wrapper's first call, and the wrappers place it ahead of the
// TimedCall, so the lookup is not counted as driver time.
#define BENCH_SYSTEM_GL(name) \
  static const auto system = reinterpret_cast<decltype(&name)>(bench::systemEntry(#name))

// Uploads: always passed on, timed when the scope times calls.
#define BENCH_UPLOAD_GL(ret, name, params, args)                     \
  extern "C" ret name params {                                       \
    BENCH_SYSTEM_GL(name);                                           \
    bench::TimedCall timed(bench::GLCallScope::Kind::Upload);        \
    return system args;                                              \
  }

// Draws and clears: left out when the scope skips draws, else timed.
#define BENCH_DRAW_GL(name, params, args)                            \
  extern "C" void name params {                                      \
    BENCH_SYSTEM_GL(name);                                           \
    if (bench::drawsSkipped()) return;                               \
    bench::TimedCall timed(bench::GLCallScope::Kind::Draw);          \
    system args;                                                     \
  }

BENCH_UPLOAD_GL(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                (target, size, data, usage))
BENCH_UPLOAD_GL(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
                (target, offset, size, data))
BENCH_UPLOAD_GL(void*, glMapBuffer, (GLenum target, GLenum access), (target, access))
BENCH_UPLOAD_GL(void*, glMapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access),
                (target, offset, length, access))
BENCH_UPLOAD_GL(void, glFlushMappedBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length),
                (target, offset, length))
BENCH_UPLOAD_GL(GLboolean, glUnmapBuffer, (GLenum target), (target))

BENCH_DRAW_GL(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
              (mode, count, type, indices))
BENCH_DRAW_GL(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
BENCH_DRAW_GL(glClear, (GLbitfield mask), (mask))
// Fences: the driver flushes the drawing queued so far; timed with the draws.
extern "C" GLsync glFenceSync(GLenum condition, GLbitfield flags) {
  // Passed on even when draws are skipped, because the caller needs a real sync object to wait on.
  BENCH_SYSTEM_GL(glFenceSync);
  bench::TimedCall timed(bench::GLCallScope::Kind::Draw);
  return system(condition, flags);
}
extern "C" GLenum glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
  BENCH_SYSTEM_GL(glClientWaitSync);
  bench::TimedCall timed(bench::GLCallScope::Kind::Draw);
  return system(sync, flags, timeout);
}
