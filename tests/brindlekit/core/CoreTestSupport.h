#pragma once
// Shared fixture for the engine-core tests: a fresh registry per test.
#include <gtest/gtest.h>

#include <filesystem>

#include "brindlekit/BkBasic.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "host/LocalStore.h"
#include "runtime/Function.h"

namespace brindlekit::test {

class CoreTest : public ::testing::Test {
 protected:
  // The registry binds the engine's save: keep it away from the user's store.
  void SetUp() override {
    host::LocalStore::setRoot((std::filesystem::temp_directory_path() / "beatwick-core-tests").string());
    BkG::initStatics();
  }
  // The pools are process-wide: leave them empty for whatever runs next.
  void TearDown() override {
    BkG::shutdown();
    BkPoint::get_pool().clear();
    BkRect::get_pool().clear();
    host::LocalStore::setRoot("");
  }
};

// A signal listener from a lambda taking the dispatched values.
inline rt::Ref<rt::Function> listener(std::function<void(rt::Args)> body) {
  return rt::Function::closure([body = std::move(body)](rt::Args args) {
    body(args);
    return rt::Dynamic();
  });
}

// The object carried by a signal value.
template <class T = BkBasic>
T* carried(const rt::Dynamic& value) {
  return dynamic_cast<T*>(value.asInstance().get());
}

// A basic object that records what happened to it, in order.
class Probe : public BkBasic {
 public:
  explicit Probe(std::vector<std::string>* log = nullptr, std::string name = "") : log_(log), name_(std::move(name)) {}
  int updates = 0;
  int draws = 0;
  int destroys = 0;
  void update(double) override {
    ++updates;
    note("update");
  }
  void draw() override {
    ++draws;
    note("draw");
  }
  void destroy() override {
    ++destroys;
    note("destroy");
    BkBasic::destroy();
  }

 private:
  void note(const char* what) {
    if (log_) log_->push_back(name_ + "." + what);
  }
  std::vector<std::string>* log_;
  std::string name_;
};

}  // namespace brindlekit::test
