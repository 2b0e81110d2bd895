#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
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

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody2D>(); }

// ---- contacts ----

struct Entry {
  ObjectRef a, b;
  Collider2D* ca;
  Collider2D* cb;
};

class Physics2D::Listener : public b2ContactListener {
 public:
  std::vector<Entry> entries;
  void BeginContact(b2Contact* contact) override {
    auto* ca = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!ca || !cb) return;
    if (!ca->isTrigger && !cb->isTrigger) return;
    entries.push_back({ca->objectRef(), cb->objectRef(), ca, cb});
  }
};

Physics2D::Physics2D(World& world)
    : world_(world), b2_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>()) {
  b2_->SetAllowSleeping(false);
  b2_->SetContactListener(listener_.get());
}

Physics2D::~Physics2D() {
  b2_->SetContactListener(nullptr);
}

Physics2D::Body* Physics2D::FindBody(GameObject& obj) {
  for (auto& b : bodies_)
    if (b->object == obj.ref()) return b.get();
  return nullptr;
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
}

void Physics2D::Register(Collider2D& c) {
  Body& b = BodyFor(c.gameObject());
  b.colliders.push_back(&c);
  BuildFixture(b, c);
}

void Physics2D::Unregister(Collider2D& c) {
  Body* b = FindBody(c.gameObject());
  if (!b) return;
  if (c.fixture_) b->body->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  std::erase(b->colliders, &c);
  if (b->colliders.empty() && !b->rigidbody) DropBody(*b);
}

void Physics2D::Register(Rigidbody2D& rb) {
  Body& b = BodyFor(rb.gameObject());
  b.rigidbody = &rb;
  b.body->SetType(b2_dynamicBody);
  b.body->SetGravityScale(0);
  b.body->SetSleepingAllowed(false);
}

void Physics2D::Unregister(Rigidbody2D& rb) {
  Body* b = FindBody(rb.gameObject());
  if (!b) return;
  b->rigidbody = nullptr;
  b->body->SetType(b2_staticBody);
  if (b->colliders.empty()) DropBody(*b);
}

void Physics2D::DropBody(Body& b) {
  for (Collider2D* c : b.colliders) c->fixture_ = nullptr;
  b2_->DestroyBody(b.body);
  std::erase_if(bodies_, [&](auto& p) { return p.get() == &b; });
}

void Physics2D::SyncFromTransforms() {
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
    Vec3 p = obj->position();
    float ang = obj->rotation();
    if (p.x != b.lastPos.x || p.y != b.lastPos.y || ang != b.lastAngle) {
      b.body->SetTransform(b2Vec2(p.x, p.y), ang * kDegToRad);
      b.lastPos = {p.x, p.y};
      b.lastAngle = ang;
    }
    for (Collider2D* c : b.colliders)
      if (obj->lossyScale() != c->builtScale_) BuildFixture(b, *c);
    if (b.rigidbody) b.body->SetLinearVelocity(b2Vec2(b.rigidbody->velocity_.x, b.rigidbody->velocity_.y));
  }
}

void Physics2D::Step(float dt) {
  SyncFromTransforms();
  listener_->entries.clear();
  b2_->Step(dt, 1, 1);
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
