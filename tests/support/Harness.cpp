/*
 * Drives an engine world by hand, one frame at a time, with the headless platform supplying the
 * frame times and taking the finished draw list. Click and Key only queue input, and the single
 * frame they run afterwards handles it. Load, Click and Text report a bad target or scene as a
 * test failure and then return, so the test body goes on running unless it checks the result.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/Audio.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"

namespace test_support {

namespace {
platform_headless::HeadlessOptions QuietHeadless(int fps) {
  platform_headless::HeadlessOptions o;
  o.fps = fps;
  o.handleSignals = false;
  return o;
}
}  // namespace

Harness::Harness(int fps) : platform_(QuietHeadless(fps)), world_(VENTALOFT_BUILD_DIR "/assets") {
  engine::World::SetCurrent(&world_);
  // The recording backend has to be in place before a scene loads, or sounds started by the
  // loading would go unrecorded.
  world_.audio().SetBackend(platform_.audio());
  content::RegisterAll(world_);
}

Harness::~Harness() {
  // The world's objects go first; their OnDestroy may still stop sounds.
  world_.audio().SetBackend(nullptr);
}

void Harness::Load(const std::string& scene) {
  if (!world_.HasScene(scene)) {
    ADD_FAILURE() << "unknown scene: " << scene;
    return;
  }
  world_.LoadSceneNow(scene);
  // No frame has passed yet; this only makes drawn() show the new scene instead of the previous
  // one.
  world_.BuildDrawList(drawn_);
}

void Harness::OneFrame() {
  world_.Frame(platform_.NextFrameTime());
  world_.BuildDrawList(drawn_);
  platform_.Present(drawn_);
}

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) OneFrame();
}

void Harness::Wait(float seconds) {
  double until = world_.time() + seconds;
  // The margin absorbs rounding in the summed frame times. At 60 fps Wait(0.5) should take 30
  // frames; a sum that falls a hair short of 0.5 would otherwise cost a 31st.
  do OneFrame();
  while (world_.time() + 1e-6 < until);
}

bool Harness::Click(const std::string& target) {
  engine::GameObject* o = Find(target);
  float x = 0, y = 0;
  if (!o || !engine::CanvasCentre(world_, *o, x, y)) {
    ADD_FAILURE() << "cannot click " << target << (o ? ": no camera shows it" : ": not found");
    return false;
  }
  // Down and up are queued together so that one frame handles the whole click.
  world_.input().PushPointer({engine::PointerEvent::Type::Down, {x, y}});
  world_.input().PushPointer({engine::PointerEvent::Type::Up, {x, y}});
  OneFrame();
  return true;
}

void Harness::Key(const std::string& name) {
  world_.input().PushKey({name, true});
  world_.input().PushKey({name, false});
  OneFrame();
}

// Runs no frame itself: the axis takes effect in the next one and holds until the next call.
void Harness::Stick(float h, float v) { world_.input().SetAxis(engine::AxisSource::Script, {h, v}); }

engine::GameObject* Harness::Find(const std::string& target) const { return engine::FindTarget(world_, target); }

std::string Harness::Text(const std::string& target) const {
  engine::GameObject* o = Find(target);
  engine::Text* t = o ? engine::LabelOf(*o) : nullptr;
  if (!t) {
    ADD_FAILURE() << target << (o ? " has no text label" : " not found");
    return "";
  }
  return t->text;
}

bool Harness::Active(const std::string& target) const { return Find(target) != nullptr; }

const platform_headless::SourceState* Harness::AudioOf(const std::string& target) {
  engine::GameObject* o = engine::FindTarget(world_, target, true);
  auto* src = o ? o->GetComponent<engine::AudioSource>() : nullptr;
  return src ? audio().source(src->id()) : nullptr;
}

}  // namespace test_support
