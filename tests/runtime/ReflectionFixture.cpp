/*
 * Registers the fixture classes and the enum under the names the tests look up, where the order of
 * the builder calls decides the order in which members are listed and encoded.
 */
#include "ReflectionFixture.h"

#include "runtime/ClassRegistry.h"

namespace reflection_fixture {

int Sprite::created = 0;

void registerClasses() {
  rt::ClassBuilder<Basic>("fixture.Basic")
      .constructor<>()
      .field<&Basic::id>("id")
      .property<&Basic::visible, &Basic::set_visible>("visible")
      .field<&Basic::union_>("union")
      .field<&Basic::float_>("float")
      .method<&Basic::set_id>("set_id");
  // Basic is passed as the base so that its members and type checks reach Sprite. numFrames gets
  // no setter, which makes it read-only.
  rt::ClassBuilder<Sprite, Basic>("fixture.display.Sprite")
      .constructor<float, float, std::string>()
      .property<&Sprite::x, &Sprite::set_x>("x")
      .field<&Sprite::y>("y")
      .field<&Sprite::name>("name")
      .field<&Sprite::partner>("partner")
      .field<&Sprite::onRename>("onRename")
      .accessor<&Sprite::get_width, &Sprite::set_width>("width")
      .accessor<&Sprite::get_numFrames>("numFrames")
      .method<&Sprite::move>("move")
      .method<&Sprite::rename>("rename")
      .staticField<&Sprite::created>("created")
      .staticMethod<&Sprite::add>("add");
  // USER has no counterpart in the C++ enum; it takes one argument and builds a string.
  rt::ClassRegistry::instance()
      .addEnum("fixture.Style")
      .value("LOCKON", rt::Dynamic(static_cast<int>(Style::LOCKON)))
      .value("PLATFORMER", rt::Dynamic(static_cast<int>(Style::PLATFORMER)))
      .constructor("USER", 1, [](rt::Args args) { return rt::Dynamic("user:" + args[0].toString()); });
}

}  // namespace reflection_fixture
