/*
 * Turns application callbacks into short text entries kept in arrival order, stores update deltas
 * and key events whole beside them, and can refuse an exit when asked to.
 */
#pragma once
// A listener that writes every event it gets into a log, for order checks.
#include <string>
#include <vector>

#include "host/ApplicationListener.h"

namespace hosttest {

class RecordingListener : public host::ApplicationListener {
 public:
  explicit RecordingListener(std::string name = "") : name_(std::move(name)) {}

  std::vector<std::string> log;
  // The log says only "update", so a delta can be checked only here.
  std::vector<int> updateDeltas;
  std::vector<host::KeyboardEvent> keys;

  void onUpdate(int deltaMs) override {
    updateDeltas.push_back(deltaMs);
    add("update");
  }
  void onRender() override { add("render"); }
  void onKeyDown(const host::KeyboardEvent& e) override {
    keys.push_back(e);
    add("keyDown");
  }
  void onKeyUp(const host::KeyboardEvent& e) override {
    keys.push_back(e);
    add("keyUp");
  }
  void onTextInput(const host::TextInputEvent& e) override { add("text:" + e.text); }
  void onFocusIn() override { add("focusIn"); }
  void onFocusOut() override { add("focusOut"); }
  void onResize(int w, int h) override { add("resize:" + std::to_string(w) + "x" + std::to_string(h)); }
  void onFullscreen(bool on) override { add(on ? "fullscreen:on" : "fullscreen:off"); }
  // The exit is logged before it is refused, so the entry appears whatever cancelExit says.
  void onExit(host::ExitEvent& e) override {
    add("exit:" + std::to_string(e.code));
    if (cancelExit) e.preventDefault();
  }

  bool cancelExit = false;

  // Compares whole entries, name prefix included: with the name "a", count("render") is 0 and
  // count("a.render") finds them.
  int count(const std::string& entry) const {
    int n = 0;
    for (const std::string& s : log) n += (s == entry) ? 1 : 0;
    return n;
  }

 private:
  void add(const std::string& entry) { log.push_back(name_.empty() ? entry : name_ + "." + entry); }
  std::string name_;
};

}  // namespace hosttest
