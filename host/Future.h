/*
 * Keeps a result, or the error in its place, in a state that copies of the future share. completed
 * and failed build one already settled; on an unsettled one, onComplete and onError store their
 * listeners in the state's lists.
 */
#pragma once
// The result of work that finishes later (loading a library, a sound). Add
// listeners with onComplete / onError; a listener added after the result is in
// runs at once. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

template <class T>
class Promise;

template <class T>
class Future {
 public:
  struct State {
    bool settled = false;
    std::optional<T> value;
    std::optional<std::string> error;
    std::vector<std::function<void(const T&)>> onComplete;
    std::vector<std::function<void(const std::string&)>> onError;
  };

  explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}

  static Future completed(T value) {
    auto state = std::make_shared<State>();
    state->settled = true;
    state->value = std::move(value);
    return Future(state);
  }
  static Future failed(const std::string& message) {
    auto state = std::make_shared<State>();
    state->settled = true;
    state->error = message;
    return Future(state);
  }

  // True for success only: a failed future is settled but not complete.
  bool isComplete() const { return state_->value.has_value(); }
  bool isError() const { return state_->error.has_value(); }
  const std::optional<T>& value() const { return state_->value; }
  const std::optional<std::string>& error() const { return state_->error; }

  // With a value the listener runs before this returns, while unsettled it is queued, and after an
  // error it is dropped, since no value will come. Const because only the shared state changes.
  const Future& onComplete(std::function<void(const T&)> listener) const {
    if (state_->value) {
      listener(*state_->value);
    } else if (!state_->settled) {
      state_->onComplete.push_back(std::move(listener));
    }
    return *this;
  }

  const Future& onError(std::function<void(const std::string&)> listener) const {
    if (state_->error) {
      listener(*state_->error);
    } else if (!state_->settled) {
      state_->onError.push_back(std::move(listener));
    }
    return *this;
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace host
