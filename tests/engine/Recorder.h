#pragma once
// A component that writes each hook it receives into a shared log, so a test
// can assert on the order of hooks across objects.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/World.h"

namespace engine_test {

using Log = std::vector<std::string>;

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
 public:
  explicit Recorder(Log& log) : log_(log) {}
  std::string label;  // defaults to the object's name
  bool recordFrames = true;
  int updates = 0, fixedUpdates = 0, starts = 0;

  void Awake() override { Write("Awake"); }
  void Start() override {
    ++starts;
    Write("Start");
  }
  void Update(float) override {
    ++updates;
    if (recordFrames) Write("Update");
  }
  void FixedUpdate(float) override {
    ++fixedUpdates;
    if (recordFrames) Write("FixedUpdate");
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override { Write("Trigger " + other.gameObject().name); }
  void OnDestroy() override { Write("OnDestroy"); }

 private:
  void Write(const std::string& hook) { log_.push_back((label.empty() ? gameObject().name : label) + " " + hook); }
  Log& log_;
};

// Runs n frames of dt seconds.
inline void Frames(engine::World& w, int n, float dt = 1.0f / 60) {
  for (int i = 0; i < n; ++i) w.Frame(dt);
}

}  // namespace engine_test
