#pragma once
// 2D physics on Box2D. Every collider is a trigger area: nothing collides
// solidly. A Rigidbody2D makes its object a dynamic body (no gravity, never
// asleep) whose velocity and position the game sets; an object with colliders
// and no rigid body is a static body that follows its transform. A trigger
// entry is reported once per entry, to both objects, only when one of the two
// (or an ancestor of one) has a rigid body and at least one of the colliders is a trigger; entries are
// delivered after the step, not from inside it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;

class Rigidbody2D : public Component {
  ENGINE_COMPONENT(Rigidbody2D)
  ENGINE_NO_FRAME_HOOKS(Rigidbody2D)
 public:
  ~Rigidbody2D() override;
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // World position of the body; setting it moves the object at once.
  Vec2 position() const;
  void SetPosition(Vec2 p);
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  Vec2 velocity_;
};

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}
  bool isTrigger = true;
  Vec2 offset;  // in the object's local units
  void Awake() override;
  void OnDestroy() override;
  // The rigid body on this object or an ancestor, or nullptr.
  Rigidbody2D* attachedRigidbody() const;

 protected:
  friend class Physics2D;
  // The shape's own dimensions (box size, circle radius twice); a change
  // rebuilds the fixture at the next step.
  virtual Vec2 shapeSize() const = 0;
  b2Fixture* fixture_ = nullptr;
  Vec3 builtScale_{0, 0, 0};
  Vec2 builtSize_{-1, -1};
  Vec2 builtOffset_;
};

class BoxCollider2D : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)
  ENGINE_NO_FRAME_HOOKS(BoxCollider2D)
  ENGINE_CLONEABLE(BoxCollider2D)
 public:
  Vec2 size{1, 1};

 protected:
  Vec2 shapeSize() const override { return size; }
};

class CircleCollider2D : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D)
  ENGINE_NO_FRAME_HOOKS(CircleCollider2D)
  ENGINE_CLONEABLE(CircleCollider2D)
 public:
  float radius = 0.5f;

 protected:
  Vec2 shapeSize() const override { return {radius, radius}; }
};

class Physics2D {
 public:
  explicit Physics2D(World& world);
  ~Physics2D();

  // One fixed step: bodies follow their transforms, move, report entries.
  void Step(float dt);
  size_t bodyCount() const { return bodies_.size(); }

  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  void Register(Rigidbody2D& rb);
  void Unregister(Rigidbody2D& rb);

 private:
  struct Body {
    ObjectRef object;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    Vec2 lastPos;      // where Box2D has the body
    float lastAngle = 0;
    float bound = 0;   // radius around the body's origin that holds its fixtures
    bool enabled = true;
  };
  Body* FindBody(GameObject& obj);
  Body& BodyFor(GameObject& obj);
  void BuildFixture(Body& b, Collider2D& c);
  void DropBody(Body& b);
  void UpdateBodyType(Body& b);
  void UpdateDescendantTypes(GameObject& obj);
  void SyncFromTransforms(float dt);
  void MoveBody(Body& b, Vec3 positionAndAngle);
  static float BoundOf(const b2Body& body);

  std::unique_ptr<b2World> b2_;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::unordered_map<uint32_t, Body*> byObject_;  // by the object's slot index
  std::vector<std::pair<Body*, Vec3>> pendingScratch_;
  struct Mover {
    Vec2 at;
    float reach;
  };
  std::vector<Mover> moversScratch_;
  class Listener;
  std::unique_ptr<Listener> listener_;
};

}  // namespace engine
