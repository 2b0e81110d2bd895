#pragma once
// A named object in the world with a tag, an active flag, a transform
// (position, rotation about z in degrees, scale, parent, ordered children) and
// components. Objects are created and removed only through the World.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"

namespace engine {

class RectTransform;
class SpriteRenderer;
class Image;
class Text;
class Button;
class Slider;
class VerticalLayout;
class ScrollView;
class Joystick;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  World& world() const { return *world_; }
  ObjectRef ref() const { return self_; }

  // Active flags.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Marked for removal at the end of this frame.
  bool destroyed() const { return destroyed_; }

  // Transform, local to the parent (for UI objects the unit is canvas pixels,
  // measured from the parent's pivot).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float deg) { localRotation_ = deg; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;                 // world position
  void SetPosition(Vec3 world);          // keeps the parent
  float rotation() const;                // world rotation, degrees
  void SetRotation(float worldDeg);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;  // local point of this object -> world
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Reparents; keeps the world position when keepWorld is set, otherwise the local one.
  void SetParent(GameObject* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;
  const std::vector<GameObject*>& children() const { return children_; }
  // First direct child with exactly this name, or nullptr.
  GameObject* FindChild(const std::string& childName) const;
  // First descendant (depth first, in child order) with exactly this name.
  GameObject* FindDescendant(const std::string& childName) const;
  int siblingIndex() const;
  // Moves it after its siblings: drawn over them, and the topmost if modal.
  void SetAsLastSibling();
  std::string path() const;  // names from the root, joined by '/'

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& out = *c;
    Attach(std::move(c));
    return out;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  Ref<T> GetRef() const {
    T* t = GetComponent<T>();
    return t ? Ref<T>(self_, t) : Ref<T>();
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  RectTransform* rect() const { return rect_; }
  // The first component of each UI kind (what GetComponent would return), for
  // the UI system's layout, drawing and hit tests without a lookup per frame.
  struct UiParts {
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    VerticalLayout* layout = nullptr;
    ScrollView* scroll = nullptr;
    Joystick* joystick = nullptr;
  };
  const UiParts& ui() const { return ui_; }
  bool dontDestroyOnLoad = false;

 private:
  friend class World;
  friend class RectTransform;
  void Attach(std::unique_ptr<Component> c);

  World* world_;
  ObjectRef self_;
  bool active_ = true;
  bool destroyed_ = false;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform* rect_ = nullptr;
  SpriteRenderer* sprite_ = nullptr;  // the first one, for drawing without a lookup
  UiParts ui_;
  uint64_t order_ = 0;  // creation order, for stable drawing
};

}  // namespace engine
