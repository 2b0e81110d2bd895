#pragma once
// Base of everything attached to a GameObject. The world calls the hooks:
//  Awake        inside the create call, after the whole template hierarchy exists
//  Start        once, before the component's first frame or physics step, when
//               its object is first active (fields set right after creation are set)
//  Update       once per frame while active, with the frame time in seconds
//  FixedUpdate  once per physics step while active, with the step length (s)
//  OnTriggerEnter2D  when another collider enters a trigger of this object
//  OnDestroy    when the object is removed at the end of the frame
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/ObjectRef.h"

namespace engine {

class Collider2D;
class GameObject;
class World;

class Component {
 public:
  Component() = default;
  // A copy is a fresh, unattached component with the same settings.
  Component(const Component& o) : enabled(o.enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void FixedUpdate(float /*dt*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnDestroy() {}
  // Type name for the scene dump.
  virtual const char* TypeName() const = 0;
  // A copy for World::Clone, or nullptr for components that are not copied.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // False when Update and FixedUpdate do nothing: the frame passes skip the
  // component. Asked once, when it is attached.
  virtual bool hasFrameHooks() const { return true; }

  GameObject& gameObject() const { return *object_; }
  World& world() const;
  ObjectRef objectRef() const;
  template <class T>
  Ref<T> ref() { return Ref<T>(objectRef(), static_cast<T*>(this)); }

  bool enabled = true;
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool frameHooks_ = true;
};

}  // namespace engine

#define ENGINE_COMPONENT(Name) \
 public:                       \
  const char* TypeName() const override { return #Name; }

// For a component of the engine without Update or FixedUpdate: the frame
// passes skip it, but not a subclass of it (which may have them).
#define ENGINE_NO_FRAME_HOOKS(Name) \
 public:                            \
  bool hasFrameHooks() const override { return typeid(*this) != typeid(Name); }

// Makes a component copyable by World::Clone (its members must be copyable;
// handles to other objects are copied as they are, not remapped).
#define ENGINE_CLONEABLE(Name) \
 public:                       \
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Name>(*this); }
