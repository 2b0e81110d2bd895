/*
 * Queues input under a mutex until the frame loop takes it. Each Take call empties its queue in
 * one swap, so later pushes wait for the next call.
 */
#include "engine/Input.h"

#include <cmath>

namespace engine {

void Input::PushPointer(const PointerEvent& e) {
  std::lock_guard lock(mutex_);
  pointers_.push_back(e);
}

void Input::PushKey(const KeyEvent& e) {
  std::lock_guard lock(mutex_);
  keys_.push_back(e);
}

void Input::SetAxis(AxisSource source, Vec2 value) {
  std::lock_guard lock(mutex_);
  axes_[static_cast<int>(source)] = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
}

Vec2 Input::axis() const {
  std::lock_guard lock(mutex_);
  // Strictly greater, so on equal lengths the lower AxisSource wins, and all zeros give (0, 0).
  Vec2 best;
  float bestLen = 0;
  for (const Vec2& a : axes_) {
    float l = a.Length();
    if (l > bestLen) {
      best = a;
      bestLen = l;
    }
  }
  // Both axes full, (1, 1), has length 1.41 and becomes about (0.71, 0.71).
  if (bestLen > 1) best = best * (1 / bestLen);
  return best;
}

void Input::PushWindowAway() {
  std::lock_guard lock(mutex_);
  away_ = true;
}

bool Input::TakeWindowAway() {
  std::lock_guard lock(mutex_);
  return std::exchange(away_, false);
}

std::vector<PointerEvent> Input::TakePointerEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(pointers_, {});
}

std::vector<KeyEvent> Input::TakeKeyEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(keys_, {});
}

// keysDown_ is not guarded by the mutex: call this and GetKeyDown from the same thread.
void Input::BeginFrame(const std::vector<KeyEvent>& keys) {
  keysDown_.clear();
  for (auto& k : keys)
    if (k.down && !k.repeat) keysDown_.insert(k.name);
}

}  // namespace engine
