#pragma once
// The producing side of a Future: complete it once with a value or fail it
// once with a message; later calls are ignored. Call on the main thread
// (workers post their results through the application's EventQueue first).
#include "host/Future.h"

namespace host {

template <class T>
class Promise {
 public:
  Promise() : state_(std::make_shared<typename Future<T>::State>()) {}

  Future<T> future() const { return Future<T>(state_); }

  void complete(T value) {
    if (state_->settled) return;
    state_->settled = true;
    state_->value = std::move(value);
    auto listeners = std::move(state_->onComplete);
    state_->onError.clear();
    for (auto& f : listeners) f(*state_->value);
  }

  void fail(const std::string& message) {
    if (state_->settled) return;
    state_->settled = true;
    state_->error = message;
    auto listeners = std::move(state_->onError);
    state_->onComplete.clear();
    for (auto& f : listeners) f(message);
  }

 private:
  std::shared_ptr<typename Future<T>::State> state_;
};

}  // namespace host
