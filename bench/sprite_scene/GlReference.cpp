// gl_reference <sprites = 2000> <measured frames = 300> <scale = 1> [picture.ppm]
//
// The sprite scene drawn by hand, for comparison with sprite_scene: the same
// 1280 x 720 window, the same sprites (same start positions, velocities,
// angles and tints, bouncing off the edges and turning one degree per step),
// the same 64 x 64 texture, all drawn in one glDrawElements call per frame
// with a GL 2.1 / GLSL 1.20 program, without vsync. After 30 warm-up frames
// it times the measured frames (the step, the buffer swap of the frame before,
// the vertex build and upload and the draw) and prints one line:
//   gl_reference n=<N> median_ms=<m> mean_ms=<a> step_ms=.. render_ms=.. swap_ms=.. cpu_ms=.. process_cpu_ms=..
// (FrameSplit: the medians of the frame's parts and of its CPU time, main thread and all threads).
// Given a picture path, it writes the last frame there (FramePicture.h) and
// names the GL renderer that drew it on the standard error.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "bench/sprite_scene/FramePicture.h"
#include "bench/sprite_scene/FrameSplit.h"
#include "host/FreedHeap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 30;
constexpr int kTextureSize = 64;
constexpr double kStepMS = 1000.0 / 60.0;
constexpr double kStepSeconds = 1.0 / 60.0;
constexpr double kFrameMS = 17.0;
// The engine's cap on time owed to steps at 60 frames a second (two frames'
// worth less a millisecond): with 17 ms frames it holds the scene to one
// step a frame, where an uncapped clock would take a second step now and then.
constexpr double kMostAccumulatedMS = 2000.0 / 60.0 - 1;

struct Sprite {
  double x, y, vx, vy, angle;
  uint32_t tint;  // 0xRRGGBB
};

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

const char* kVertexShader = R"(#version 120
uniform vec2 screen;
attribute vec2 position;
attribute vec2 uv;
attribute vec4 tint;
varying vec2 vUv;
varying vec4 vTint;
void main() {
  vUv = uv;
  vTint = tint;
  gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 120
uniform sampler2D texture;
varying vec2 vUv;
varying vec4 vTint;
void main() {
  gl_FragColor = texture2D(texture, vUv) * vTint;
}
)";

double argument(int argc, char** argv, int index, double fallback) {
  if (index >= argc) return fallback;
  char* end = nullptr;
  const double value = std::strtod(argv[index], &end);
  return end != argv[index] && value > 0 ? value : fallback;
}

uint32_t nextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// The scene's texture: a white border round a red/green gradient, as RGBA bytes.
std::vector<uint8_t> makeTexturePixels() {
  std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4);
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const bool border = x < 4 || y < 4 || x >= kTextureSize - 4 || y >= kTextureSize - 4;
      uint8_t* p = &pixels[(y * kTextureSize + x) * 4];
      p[0] = border ? 255 : uint8_t(x * 4);
      p[1] = border ? 255 : uint8_t(y * 4);
      p[2] = border ? 255 : 0xC0;
      p[3] = 255;
    }
  }
  return pixels;
}

// The same start values, drawn from the same sequence, as the scene's sprites.
std::vector<Sprite> makeSprites(int count) {
  std::vector<Sprite> sprites;
  sprites.reserve(static_cast<std::size_t>(count));
  uint32_t random = 12345;
  for (int i = 0; i < count; ++i) {
    Sprite s{};
    s.x = nextRandom(random) % (kWidth - kTextureSize);
    s.y = nextRandom(random) % (kHeight - kTextureSize);
    s.vx = double(nextRandom(random) % 400) - 200;
    s.vy = double(nextRandom(random) % 400) - 200;
    s.angle = nextRandom(random) % 360;
    s.tint = (nextRandom(random) | 0x404040u) & 0xFFFFFFu;
    sprites.push_back(s);
  }
  return sprites;
}

// One fixed step: move, then turn and bounce.
void step(std::vector<Sprite>& sprites, double elapsed) {
  const double right = kWidth - kTextureSize;
  const double bottom = kHeight - kTextureSize;
  for (Sprite& s : sprites) {
    s.x += s.vx * elapsed;
    s.y += s.vy * elapsed;
    s.angle += 1;
    if ((s.x < 0 && s.vx < 0) || (s.x > right && s.vx > 0)) s.vx = -s.vx;
    if ((s.y < 0 && s.vy < 0) || (s.y > bottom && s.vy > 0)) s.vy = -s.vy;
  }
}

// Four corners per sprite, turned and scaled about the sprite's centre.
void buildVertices(const std::vector<Sprite>& sprites, float scale, std::vector<Vertex>& out) {
  static const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const float half = kTextureSize * 0.5f;
  out.resize(sprites.size() * 4);
  Vertex* v = out.data();
  for (const Sprite& s : sprites) {
    const double radians = s.angle * M_PI / 180.0;
    const float c = static_cast<float>(std::cos(radians)) * scale;
    const float n = static_cast<float>(std::sin(radians)) * scale;
    const float cx = static_cast<float>(s.x) + half;
    const float cy = static_cast<float>(s.y) + half;
    const uint8_t r = uint8_t(s.tint >> 16), g = uint8_t(s.tint >> 8), b = uint8_t(s.tint);
    for (const auto& corner : corners) {
      const float lx = (corner[0] - 0.5f) * kTextureSize;
      const float ly = (corner[1] - 0.5f) * kTextureSize;
      *v++ = Vertex{cx + lx * c - ly * n, cy + lx * n + ly * c, corner[0], corner[1], r, g, b, 255};
    }
  }
}

GLuint compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "gl_reference: shader: %s\n", log);
  }
  return shader;
}

GLuint makeProgram() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glBindAttribLocation(program, 0, "position");
  glBindAttribLocation(program, 1, "uv");
  glBindAttribLocation(program, 2, "tint");
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "gl_reference: program: %s\n", log);
  }
  return program;
}

GLuint makeTexture() {
  const std::vector<uint8_t> pixels = makeTexturePixels();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return texture;
}

// Two triangles per sprite, indices fixed for the whole run.
GLuint makeIndexBuffer(int count) {
  std::vector<GLuint> indices;
  indices.reserve(static_cast<std::size_t>(count) * 6);
  for (GLuint i = 0; i < GLuint(count); ++i) {
    for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(i * 4 + k);
  }
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  return buffer;
}

void bindVertexLayout() {
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

// The framebuffer the engine's window asks for (32-bit colour with alpha, an
// accelerated visual, double-buffered) less the depth and stencil buffers the
// sprite scene turns off, so both programs swap the same pixels.
SDL_Window* openWindow(SDL_GLContext& context) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  SDL_Window* window = SDL_CreateWindow("gl_reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return nullptr;
  context = SDL_GL_CreateContext(window);
  if (!context) return nullptr;
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = static_cast<int>(argument(argc, argv, 1, 2000));
  const int measured = static_cast<int>(argument(argc, argv, 2, 300));
  const float scale = static_cast<float>(argument(argc, argv, 3, 1.0));
  const char* picture = argc > 4 ? argv[4] : nullptr;

  // The heap policy the engine's window sets, so that both programs run
  // with the same allocator settings.
  host::keepFreedHeapForReuse();
  SDL_GLContext context = nullptr;
  SDL_Window* window = openWindow(context);
  if (!window) {
    std::fprintf(stderr, "gl_reference: no window (is a display server running?): %s\n", SDL_GetError());
    return 1;
  }

  const GLuint program = makeProgram();
  const GLuint texture = makeTexture();
  const GLuint indexBuffer = makeIndexBuffer(count);
  GLuint vertexBuffer = 0;
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  bindVertexLayout();
  glUseProgram(program);
  glUniform2f(glGetUniformLocation(program, "screen"), float(kWidth), float(kHeight));
  glUniform1i(glGetUniformLocation(program, "texture"), 0);
  glViewport(0, 0, kWidth, kHeight);
  // Blended throughout, as a batch of sprites is drawn when nothing is known
  // about their texels; the engine leaves blending out where it knows the
  // result is opaque, which draws the same picture.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0, 0, 0, 1);

  std::vector<Sprite> sprites = makeSprites(count);
  std::vector<Vertex> vertices;
  sprite_scene::FrameSplit split(measured);
  // The same fixed-step clock as the scene: 17 ms per frame, 1/60 s per step.
  double accumulator = kStepMS;
  for (int frame = 0; frame < kWarmUpFrames + measured; ++frame) {
    split.start();
    accumulator = std::min(accumulator + kFrameMS, kMostAccumulatedMS);
    for (; accumulator >= kStepMS; accumulator -= kStepMS) step(sprites, kStepSeconds);
    split.stepped();
    if (frame > 0) SDL_GL_SwapWindow(window);
    split.swapped();
    buildVertices(sprites, scale, vertices);
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
    glFlush();
    split.rendered(frame >= kWarmUpFrames);
  }
  int status = 0;
  if (picture) {
    if (!sprite_scene::writeFramePicture(picture, kWidth, kHeight)) status = 1;
    std::fprintf(stderr, "gl_reference: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  }
  SDL_GL_SwapWindow(window);
  split.print("gl_reference", count);

  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
