#pragma once
// List operations used by managers, groups and tilemaps. Lists are
// std::vector; operations that return a list return the very list given.
// Element equality is the element type's ==: numbers by value, text by
// content, object references by identity.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace brindlekit {

class BkArrayUtil {
 public:
  BkArrayUtil() = delete;

  // Shortens to newLength by dropping from the end; never lengthens, and a
  // negative length changes nothing.
  template <class T>
  static std::vector<T>& setLength(std::vector<T>& list, int32_t newLength) {
    if (newLength >= 0 && static_cast<size_t>(newLength) < list.size()) {
      list.resize(static_cast<size_t>(newLength));
    }
    return list;
  }

  static std::vector<int32_t> flatten2DArray(const std::vector<std::vector<int32_t>>& rows);

  // Removes the first equal element by moving the last one into its place.
  template <class T>
  static std::vector<T>& fastSplice(std::vector<T>& list, const T& element) {
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end()) swapAndPop(list, static_cast<size_t>(found - list.begin()));
    return list;
  }

  // index must lie inside the list.
  template <class T>
  static std::vector<T>& swapAndPop(std::vector<T>& list, size_t index) {
    if (index != list.size() - 1) list[index] = std::move(list.back());
    list.pop_back();
    return list;
  }

  // Empties the list itself from the end; with recursive, nested lists that
  // are shared (held through shared_ptr) are emptied too, so every holder sees
  // them empty. Null in, null out.
  template <class T>
  static std::vector<T>* clearArray(std::vector<T>* list, bool recursive = false) {
    if (!list) return nullptr;
    while (!list->empty()) {
      T removed = std::move(list->back());
      list->pop_back();
      if constexpr (isSharedList<T>::value) {
        if (recursive) clearArray(removed.get(), true);
      }
    }
    return list;
  }

  template <class T>
  static bool equals(const std::vector<T>* list1, const std::vector<T>* list2) {
    if (!list1 || !list2) return list1 == list2;
    return *list1 == *list2;
  }

  // The last element, or T{} (null) for a null or empty list.
  template <class T>
  static T last(const std::vector<T>* list) {
    return list && !list->empty() ? list->back() : T{};
  }

  // Appends, first creating the list when there is none.
  template <class T>
  static std::vector<T>& safePush(std::optional<std::vector<T>>& list, T element) {
    if (!list) list.emplace();
    list->push_back(std::move(element));
    return *list;
  }

  template <class T>
  static bool contains(const std::vector<T>& list, const T& element) {
    return std::find(list.begin(), list.end(), element) != list.end();
  }

 private:
  template <class T>
  struct isSharedList : std::false_type {};
  template <class U>
  struct isSharedList<std::shared_ptr<std::vector<U>>> : std::true_type {};
};

}  // namespace brindlekit
