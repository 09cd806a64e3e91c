#pragma once
// Null-safe release operations for a class's own destroy(). Each releases its
// argument when there is one and returns null, so that one assignment both
// releases a member and clears it:
//
//   _frame = BkDestroyUtil::destroy(_frame);
//   _point = BkDestroyUtil::put(_point);
#include <cstddef>
#include <vector>

#include "runtime/Object.h"

namespace brindlekit {

class BkDestroyUtil {
 public:
  BkDestroyUtil() = delete;

  template <class T>
  static rt::Ref<T> destroy(const rt::Ref<T>& object) {
    if (object) object->destroy();
    return nullptr;
  }

  template <class T>
  static T* destroy(T* object) {
    if (object) object->destroy();
    return nullptr;
  }

  // Destroys every non-null element, then empties the array (it stays an
  // array). The length is read again after each element, since an element's
  // destroy may shorten the very array it sits in.
  template <class T>
  static std::vector<rt::Ref<T>>* destroyArray(std::vector<rt::Ref<T>>* array) {
    if (!array) return nullptr;
    for (size_t i = 0; i < array->size(); ++i) {
      rt::Ref<T> element = (*array)[i];  // keeps it alive through its destroy
      if (element) element->destroy();
    }
    array->clear();
    return nullptr;
  }

  template <class T>
  static rt::Ref<T> put(const rt::Ref<T>& object) {
    if (object) object->put();
    return nullptr;
  }

  template <class T>
  static std::vector<rt::Ref<T>>* putArray(std::vector<rt::Ref<T>>* array) {
    if (!array) return nullptr;
    for (size_t i = 0; i < array->size(); ++i) {
      rt::Ref<T> element = (*array)[i];
      if (element) element->put();
    }
    array->clear();
    return nullptr;
  }

  // Releases a bitmap's pixels.
  template <class Bitmap>
  static rt::Ref<Bitmap> dispose(const rt::Ref<Bitmap>& bitmap) {
    if (bitmap) bitmap->dispose();
    return nullptr;
  }

  // Keeps a reusable bitmap of the right size: the bitmap itself when its size
  // matches, otherwise it is disposed and null asks the caller for a new one.
  template <class Bitmap>
  static rt::Ref<Bitmap> disposeIfNotEqual(const rt::Ref<Bitmap>& bitmap, double width,
                                           double height) {
    if (!bitmap) return nullptr;
    if (widthOf(*bitmap) == width && heightOf(*bitmap) == height) {
      return bitmap;
    }
    bitmap->dispose();
    return nullptr;
  }

  template <class Container, class Child>
  static std::nullptr_t removeChild(const rt::Ref<Container>& container,
                                    const rt::Ref<Child>& child) {
    if (container && child && container->contains(child)) container->removeChild(child);
    return nullptr;
  }

 private:
  // A size may be a plain field or an accessor, depending on the bitmap type.
  template <class Bitmap>
  static double widthOf(const Bitmap& bitmap) {
    if constexpr (requires { bitmap.width(); }) {
      return static_cast<double>(bitmap.width());
    } else {
      return static_cast<double>(bitmap.width);
    }
  }

  template <class Bitmap>
  static double heightOf(const Bitmap& bitmap) {
    if constexpr (requires { bitmap.height(); }) {
      return static_cast<double>(bitmap.height());
    } else {
      return static_cast<double>(bitmap.height);
    }
  }
};

}  // namespace brindlekit
