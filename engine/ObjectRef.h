#pragma once
// Handles to objects and components that read as absent once the object has
// been removed at the end of a frame. Never dangle: the world keeps a
// generation per slot, and a handle whose generation no longer matches is empty.
#include <cstdint>

namespace engine {

class World;
class GameObject;

struct ObjectRef {
  World* world = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;

  // The object, or nullptr once it has been removed (or for an empty handle).
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const {
    return world == o.world && index == o.index && generation == o.generation;
  }
};

// A component handle: the component lives exactly as long as its object.
template <class T>
struct Ref {
  ObjectRef object;
  T* ptr = nullptr;

  Ref() = default;
  Ref(ObjectRef o, T* p) : object(o), ptr(p) {}
  template <class U>
  Ref(const Ref<U>& o) : object(o.object), ptr(o.ptr) {}

  T* get() const { return object.get() ? ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
};

}  // namespace engine
