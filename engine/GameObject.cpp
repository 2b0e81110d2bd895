/*
 * Keeps objects in a parent tree and attaches components to them. Position, rotation and scale are
 * stored relative to the parent, and world values are worked out on each call by walking up
 * parent_, so moving a parent needs no update of its children. Siblings live in the parent's
 * children_, or in the world's rootList_ when there is no parent. Changes to the tree, the active
 * flag or the components end in HierarchyChanged on the world.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
Vec3 Rotate(Vec3 v, float deg) {
  if (deg == 0) return v;  // the common case; spares the trigonometry
  float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

World& Component::world() const { return object_->world(); }
ObjectRef Component::objectRef() const { return object_->ref(); }

GameObject* ObjectRef::get() const {
  if (!world || index >= world->slots_.size()) return nullptr;
  const auto& slot = world->slots_[index];
  if (slot.generation != generation || !slot.obj) return nullptr;
  return slot.obj.get();
}

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  world_->HierarchyChanged();
}

// Multiplies scales axis by axis and ignores rotation: a child turned 90 degrees under a parent
// scaled (2, 1, 1) reports x = 2, although its own x axis then lies along the parent's unscaled y.
Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

float GameObject::rotation() const {
  float r = localRotation_;
  for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void GameObject::SetRotation(float worldDeg) { localRotation_ = worldDeg - (parent_ ? parent_->rotation() : 0); }

// Scale, then rotate, then move, then the same in the parent. With scale 2, rotation 90 and
// position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and (5, 2).
Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 s = localScale_;
  Vec3 p = Rotate({local.x * s.x, local.y * s.y, local.z * s.z}, localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, so the parent goes first: (5, 2) from the example there
// goes back through (0, 2) and (2, 0) to (1, 0).
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 d = Rotate(p - localPosition_, -localRotation_);
  // An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
  return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 w) { localPosition_ = parent_ ? parent_->InverseTransformPoint(w) : w; }

// The new parent must not be this object or one of its descendants, or the walks up parent_ would
// never end.
void GameObject::SetParent(GameObject* p, bool keepWorld) {
  if (p == parent_) return;
  // Read before relinking, since both walk the old parent chain. Scale is not carried over.
  Vec3 wp = position();
  float wr = rotation();
  if (parent_) std::erase(parent_->children_, this);
  else std::erase(world_->rootList_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  else world_->rootList_.push_back(this);
  world_->HierarchyChanged();
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
  }
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : world_->rootList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end() || it + 1 == list.end()) return;
  // Moves this object to the end and keeps the others in order: a, b, c with a moved gives b, c,
  // a.
  std::rotate(it, it + 1, list.end());
  world_->HierarchyChanged();
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

GameObject* GameObject::FindChild(const std::string& n) const {
  for (GameObject* c : children_)
    if (c->name == n) return c;
  return nullptr;
}

// A match deep under an earlier child wins over a later direct child.
GameObject* GameObject::FindDescendant(const std::string& n) const {
  for (GameObject* c : children_) {
    if (c->name == n) return c;
    if (GameObject* d = c->FindDescendant(n)) return d;
  }
  return nullptr;
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->rootList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // Stays valid after c is moved into components_, as only the owning pointer moves.
  Component& ref = *c;
  if (auto* r = dynamic_cast<RectTransform*>(c.get())) rect_ = r;
  if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && !sprite_) sprite_ = s;
  // Each slot's own type picks the cast, and a filled slot is kept, so the first component of a
  // kind wins.
  auto first = [&c](auto*& slot) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
    if (!slot) slot = dynamic_cast<T*>(c.get());
  };
  first(ui_.image), first(ui_.text), first(ui_.button), first(ui_.slider);
  first(ui_.layout), first(ui_.scroll), first(ui_.joystick);
  ref.frameHooks_ = ref.hasFrameHooks();
  components_.push_back(std::move(c));
  world_->HierarchyChanged();
  // Comes last, so the world sees the component already listed and cached.
  world_->OnAttached(*this, ref);
}

}  // namespace engine
