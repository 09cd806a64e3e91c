#pragma once
// A full-screen shader pass with uniforms, chainable to a further pass. The
// game runs no screen passes: every operation accepts its arguments and does
// nothing, and the registry that accepts passes never renders them.
#include <string>

#include "runtime/Object.h"

namespace display {
class Rectangle;
}  // namespace display

namespace brindlekit {

class PostProcess : public rt::Object {
 public:
  explicit PostProcess(const std::string& fragmentShader = "") { (void)fragmentShader; }
  static void registerClass();

  void enable(PostProcess* to = nullptr) { (void)to; }
  void capture() {}
  void rebuild() {}
  void update(double elapsed) { (void)elapsed; }
  void render(const display::Rectangle* rect) { (void)rect; }
  void setUniform(const std::string& uniform, double value) {
    (void)uniform;
    (void)value;
  }
  // The next pass of a chain; writing it has no effect.
  void set_to(PostProcess* to) { (void)to; }
};

}  // namespace brindlekit
