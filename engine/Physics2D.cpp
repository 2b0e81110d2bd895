#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kNearMargin = 0.5f;       // world units beyond any reach, for safety
constexpr size_t kMaxMoversChecked = 32;
}

// ---- Rigidbody2D ----

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::Awake() { world().physics().Register(*this); }
void Rigidbody2D::OnDestroy() { world().physics().Unregister(*this); }

Vec2 Rigidbody2D::velocity() const { return velocity_; }

void Rigidbody2D::SetVelocity(Vec2 v) { velocity_ = v; }

Vec2 Rigidbody2D::position() const { return gameObject().position().xy(); }

void Rigidbody2D::SetPosition(Vec2 p) {
  Vec3 cur = gameObject().position();
  gameObject().SetPosition({p.x, p.y, cur.z});
}

// ---- Collider2D ----

void Collider2D::Awake() { world().physics().Register(*this); }
void Collider2D::OnDestroy() { world().physics().Unregister(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

// ---- contacts ----

struct Entry {
  ObjectRef a, b;
  Collider2D* ca;
  Collider2D* cb;
};

// Which collider pairs overlap. Box2D ends a contact whenever a fixture is
// rebuilt (a scale or radius change) and begins it again at the next step;
// an end outside a step is therefore held until the step after it, and a
// begin that finds the pair still held is no new entry.
class Physics2D::Listener : public b2ContactListener {
 public:
  using Pair = std::pair<const Collider2D*, const Collider2D*>;
  static Pair Key(const Collider2D* a, const Collider2D* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

  std::vector<Entry> entries;
  std::map<Pair, bool> touching;  // value: ended outside a step, pending
  bool inStep = false;

  static void Colliders(b2Contact* contact, Collider2D*& ca, Collider2D*& cb) {
    ca = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    cb = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
  }
  void BeginContact(b2Contact* contact) override {
    Collider2D *ca, *cb;
    Colliders(contact, ca, cb);
    if (!ca || !cb) return;
    if (!ca->isTrigger && !cb->isTrigger) return;
    // Colliders of one rigid body (a child's and the body's own) never enter each other.
    if (Rigidbody2D* rb = ca->attachedRigidbody(); rb && rb == cb->attachedRigidbody()) return;
    auto [it, added] = touching.try_emplace(Key(ca, cb), false);
    it->second = false;
    if (added) entries.push_back({ca->objectRef(), cb->objectRef(), ca, cb});
  }
  void EndContact(b2Contact* contact) override {
    Collider2D *ca, *cb;
    Colliders(contact, ca, cb);
    auto it = touching.find(Key(ca, cb));
    if (it == touching.end()) return;
    if (inStep) touching.erase(it);
    else it->second = true;
  }
  // After a step: pairs that ended before it and did not begin again are over.
  void DropEnded() { std::erase_if(touching, [](const auto& p) { return p.second; }); }
  void Forget(const Collider2D& c) {
    std::erase_if(touching, [&](const auto& p) { return p.first.first == &c || p.first.second == &c; });
  }
};

Physics2D::Physics2D(World& /*owner*/)
    : b2_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>()) {
  b2_->SetAllowSleeping(false);
  b2_->SetContactListener(listener_.get());
}

Physics2D::~Physics2D() {
  b2_->SetContactListener(nullptr);
}

Physics2D::Body* Physics2D::FindBody(GameObject& obj) {
  auto it = byObject_.find(obj.ref().index);
  return it != byObject_.end() && it->second->object == obj.ref() ? it->second : nullptr;
}

Physics2D::Body& Physics2D::BodyFor(GameObject& obj) {
  if (Body* b = FindBody(obj)) return *b;
  auto b = std::make_unique<Body>();
  b->object = obj.ref();
  b2BodyDef def;
  def.type = b2_staticBody;
  Vec3 p = obj.position();
  def.position.Set(p.x, p.y);
  def.angle = obj.rotation() * kDegToRad;
  def.allowSleep = false;
  def.fixedRotation = true;
  b->body = b2_->CreateBody(&def);
  b->lastPos = {p.x, p.y};
  b->lastAngle = obj.rotation();
  byObject_[obj.ref().index] = b.get();
  bodies_.push_back(std::move(b));
  return *bodies_.back();
}

void Physics2D::BuildFixture(Body& b, Collider2D& c) {
  if (c.fixture_) {
    b.body->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
  }
  Vec3 s = c.gameObject().lossyScale();
  b2FixtureDef fd;
  fd.isSensor = true;
  fd.density = 1;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  b2PolygonShape box;
  b2CircleShape circle;
  b2Vec2 off(c.offset.x * s.x, c.offset.y * s.y);
  if (auto* bc = dynamic_cast<BoxCollider2D*>(&c)) {
    box.SetAsBox(std::max(0.001f, std::abs(bc->size.x * s.x) / 2), std::max(0.001f, std::abs(bc->size.y * s.y) / 2), off, 0);
    fd.shape = &box;
  } else if (auto* cc = dynamic_cast<CircleCollider2D*>(&c)) {
    circle.m_radius = std::max(0.001f, cc->radius * std::max(std::abs(s.x), std::abs(s.y)));
    circle.m_p = off;
    fd.shape = &circle;
  } else {
    return;
  }
  c.fixture_ = b.body->CreateFixture(&fd);
  c.builtScale_ = s;
  c.builtSize_ = c.shapeSize();
  c.builtOffset_ = c.offset;
  b.bound = BoundOf(*b.body);
}

float Physics2D::BoundOf(const b2Body& body) {
  float r = 0;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* s = f->GetShape();
    if (s->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(s);
      r = std::max(r, c->m_p.Length() + c->m_radius);
    } else if (s->GetType() == b2Shape::e_polygon) {
      auto* p = static_cast<const b2PolygonShape*>(s);
      for (int i = 0; i < p->m_count; ++i) r = std::max(r, p->m_vertices[i].Length() + p->m_radius);
    }
  }
  return r;
}

// A body is dynamic when its object or an ancestor has a rigid body: Box2D
// reports sensor contacts only where one side is dynamic. A body without its
// own rigid body keeps zero velocity and follows its transform.
void Physics2D::UpdateBodyType(Body& b) {
  bool dynamic = b.rigidbody != nullptr;
  if (!dynamic)
    if (GameObject* obj = b.object.get())
      for (GameObject* p = obj->parent(); p && !dynamic; p = p->parent()) dynamic = p->GetComponent<Rigidbody2D>();
  b2BodyType type = dynamic ? b2_dynamicBody : b2_staticBody;
  if (b.body->GetType() == type) return;
  b.body->SetType(type);
  if (dynamic) {
    b.body->SetGravityScale(0);
    b.body->SetSleepingAllowed(false);
  }
}

// Re-types the bodies below `obj` (a rigid body came or went there).
void Physics2D::UpdateDescendantTypes(GameObject& obj) {
  for (auto& bp : bodies_) {
    GameObject* o = bp->object.get();
    if (!o || o == &obj) continue;
    for (GameObject* p = o->parent(); p; p = p->parent())
      if (p == &obj) {
        UpdateBodyType(*bp);
        break;
      }
  }
}

void Physics2D::Register(Collider2D& c) {
  Body& b = BodyFor(c.gameObject());
  b.colliders.push_back(&c);
  BuildFixture(b, c);
  UpdateBodyType(b);
}

void Physics2D::Unregister(Collider2D& c) {
  Body* b = FindBody(c.gameObject());
  if (!b) return;
  if (c.fixture_) b->body->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  // Its address may be reused by a collider made in its place.
  listener_->Forget(c);
  std::erase(b->colliders, &c);
  b->bound = BoundOf(*b->body);
  if (b->colliders.empty() && !b->rigidbody) DropBody(*b);
}

void Physics2D::Register(Rigidbody2D& rb) {
  Body& b = BodyFor(rb.gameObject());
  b.rigidbody = &rb;
  UpdateBodyType(b);
  UpdateDescendantTypes(rb.gameObject());
}

void Physics2D::Unregister(Rigidbody2D& rb) {
  Body* b = FindBody(rb.gameObject());
  if (!b) return;
  b->rigidbody = nullptr;
  if (b->colliders.empty()) {
    DropBody(*b);
  } else {
    UpdateBodyType(*b);
  }
  UpdateDescendantTypes(rb.gameObject());
}

void Physics2D::DropBody(Body& b) {
  for (Collider2D* c : b.colliders) c->fixture_ = nullptr;
  b2_->DestroyBody(b.body);
  if (auto it = byObject_.find(b.object.index); it != byObject_.end() && it->second == &b) byObject_.erase(it);
  std::erase_if(bodies_, [&](auto& p) { return p.get() == &b; });
}

// Bodies that move (dynamic ones) always follow their objects. A body without
// one follows its transform only where something that moves could touch it:
// static and kinematic bodies never meet each other, and moving a Box2D proxy
// is the costly part of a step, so far-off triggers keep their last place in
// Box2D until a moving body comes near (checked before every step, with the
// mover's travel in one step as margin).
void Physics2D::SyncFromTransforms(float dt) {
  std::vector<Mover>& movers = moversScratch_;
  movers.clear();
  std::vector<std::pair<Body*, Vec3>>& pending = pendingScratch_;
  pending.clear();
  for (auto& bp : bodies_) {
    Body& b = *bp;
    GameObject* obj = b.object.get();
    if (!obj) continue;
    bool on = obj->activeInHierarchy() && !obj->destroyed();
    if (on != b.enabled) {
      b.body->SetEnabled(on);
      b.enabled = on;
    }
    if (!on) continue;
    Vec3 scale = obj->lossyScale();
    for (Collider2D* c : b.colliders)
      if (scale != c->builtScale_ || c->shapeSize() != c->builtSize_ || !(c->offset == c->builtOffset_))
        BuildFixture(b, *c);
    Vec3 p = obj->position();
    p.z = obj->rotation();  // carried along with the position
    bool dynamic = b.body->GetType() == b2_dynamicBody;
    if (!dynamic) {
      if (p.x != b.lastPos.x || p.y != b.lastPos.y || p.z != b.lastAngle) pending.emplace_back(&b, p);
      continue;
    }
    MoveBody(b, p);
    if (b.rigidbody) b.body->SetLinearVelocity(b2Vec2(b.rigidbody->velocity_.x, b.rigidbody->velocity_.y));
    b2Vec2 v = b.body->GetLinearVelocity();
    movers.push_back({Vec2(p.x, p.y), b.bound + v.Length() * dt * 2 + kNearMargin});
  }
  // Many movers: checking each pair would cost more than it saves.
  bool all = movers.size() > kMaxMoversChecked;
  for (auto& [bp, p] : pending) {
    Body& b = *bp;
    bool near = all;
    for (size_t i = 0; i < movers.size() && !near; ++i) {
      float reach = movers[i].reach + b.bound;
      b2Vec2 now(p.x - movers[i].at.x, p.y - movers[i].at.y);
      b2Vec2 was(b.lastPos.x - movers[i].at.x, b.lastPos.y - movers[i].at.y);
      near = now.LengthSquared() < reach * reach || was.LengthSquared() < reach * reach;
    }
    if (near) MoveBody(b, p);
  }
}

void Physics2D::MoveBody(Body& b, Vec3 p) {
  if (p.x == b.lastPos.x && p.y == b.lastPos.y && p.z == b.lastAngle) return;
  b.body->SetTransform(b2Vec2(p.x, p.y), p.z * kDegToRad);
  b.lastPos = {p.x, p.y};
  b.lastAngle = p.z;
}

void Physics2D::Step(float dt) {
  SyncFromTransforms(dt);
  listener_->entries.clear();
  listener_->inStep = true;
  b2_->Step(dt, 1, 1);
  listener_->inStep = false;
  listener_->DropEnded();
  for (auto& bp : bodies_) {
    Body& b = *bp;
    if (!b.rigidbody || !b.enabled) continue;
    GameObject* obj = b.object.get();
    if (!obj) continue;
    b2Vec2 p = b.body->GetPosition();
    Vec3 cur = obj->position();
    obj->SetPosition({p.x, p.y, cur.z});
    b.lastPos = {p.x, p.y};
  }
  auto entries = std::move(listener_->entries);
  listener_->entries.clear();
  auto deliver = [](GameObject& to, Collider2D& other) {
    if (!to.activeInHierarchy() || to.destroyed()) return;
    // Copy: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : to.components()) comps.push_back(c.get());
    for (Component* c : comps)
      if (c->enabled && !to.destroyed()) c->OnTriggerEnter2D(other);
  };
  for (const Entry& e : entries) {
    GameObject* a = e.a.get();
    GameObject* b = e.b.get();
    if (!a || !b || a->destroyed() || b->destroyed()) continue;
    deliver(*a, *e.cb);
    if (e.b.get() && e.a.get() && !e.b.get()->destroyed()) deliver(*b, *e.ca);
  }
}

}  // namespace engine
