#pragma once
// Routes pointer and key input to the UI, lays out lists and sliders, and
// emits the UI part of the draw list.
#include <optional>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/ObjectRef.h"

namespace engine {

class GameObject;
class World;

class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // Layout pass: sliders, lists and scroll views.
  void Layout();
  void HandlePointer(const PointerEvent& e);
  void HandleKey(const KeyEvent& e);
  void Draw(DrawList& out) const;

  // Topmost UI object under the point that takes pointer input, or nullptr.
  GameObject* HitTest(Vec2 canvas) const;
  // The clip rectangle that applies to this object (from enclosing scroll views).
  std::optional<Rect> ClipFor(const GameObject& obj) const;

 private:
  // UI objects in draw order (active only).
  void Collect(std::vector<GameObject*>& out) const;
  World& world_;
  // The list each layout and draw pass collects into, kept between passes so
  // that a frame allocates none (a pass inside another gets a fresh one).
  mutable std::vector<GameObject*> spare_;
  // What Collect finds, as of the world's hierarchy version collectedVersion_.
  mutable std::vector<GameObject*> collected_;
  mutable uint64_t collectedVersion_ = 0;
  ObjectRef pressedButton_;
  ObjectRef joystick_;
  ObjectRef dragScroll_;
  Vec2 downAt_;
  float dragStartOffset_ = 0;
  bool dragging_ = false;
};

}  // namespace engine
