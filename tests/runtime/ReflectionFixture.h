#pragma once
// Small classes registered for access by name, shaped like engine classes:
// a base with a plain field and a property, a subclass with a stored
// property, a computed one, methods, statics and a virtual hook called during
// construction.
#include <functional>
#include <string>

#include "runtime/ClassBuilder.h"

namespace reflection_fixture {

class Basic : public rt::Object {
 public:
  void construct() override {
    rt::Object::construct();
    initVars();
  }
  virtual void initVars() { initVarsRanIn = "Basic"; }

  bool set_visible(bool value) {
    ++visibleSetterCalls;
    visible = value;
    return value;
  }
  // Not registered as a setter: a write to the field "id" must not run it.
  int set_id(int value) {
    ++idSetterCalls;
    return id = value;
  }

  int id = 0;
  bool visible = true;
  int visibleSetterCalls = 0;
  int idSetterCalls = 0;
  std::string initVarsRanIn;
  // Names that are C++ keywords in the table.
  int union_ = 0;
  double float_ = 0;
};

class Sprite : public Basic {
 public:
  Sprite() = default;
  Sprite(float x, float y, std::string name) : x(x), y(y), name(std::move(name)) {}

  void initVars() override { initVarsRanIn = "Sprite"; }

  float set_x(float value) {
    ++xSetterCalls;
    return x = value;
  }
  float get_width() const { return frameWidth * scale; }
  float set_width(float value) {
    scale = frameWidth == 0 ? 0 : value / frameWidth;
    return value;
  }
  int get_numFrames() const { return 4; }
  float move(float dx, float dy) {
    set_x(x + dx);
    y += dy;
    return x;
  }
  void rename(const std::string& newName) {
    name = newName;
    if (onRename) onRename(newName);
  }

  static int created;
  static int add(int a, int b) { return a + b; }

  float x = 0;
  float y = 0;
  std::string name;
  float frameWidth = 10;
  float scale = 1;
  int xSetterCalls = 0;
  rt::Ref<Sprite> partner;
  std::function<void(std::string)> onRename;  // a replaceable callback field
};

// A subclass nobody registered, like a game class derived from an engine one.
class LocalSprite : public Sprite {};

enum class Style { LOCKON, PLATFORMER };

void registerClasses();

}  // namespace reflection_fixture
