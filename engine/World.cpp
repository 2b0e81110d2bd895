/*
 * Keeps game objects in reusable slots linked as a tree of parents and children, and drives them
 * through a fixed frame order of starts, input, physics, updates, delayed calls, tasks, removal
 * and scene load. Attached components are queued for Awake and Start, and Destroy only marks and
 * queues, so hooks can build and destroy while lists are being walked. The hierarchy version ties
 * this together: changes to the tree move it on, and the cached component, camera and sprite lists
 * are walked again when their stamp differs. BuildDrawList reads the result after a frame.
 */
#include "engine/World.h"

#include <algorithm>
#include <utility>
#include <functional>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/UiSystem.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Incremented before use, so the first world gets 1. Being atomic, it gives distinct numbers to
// worlds made on different threads.
std::atomic<uint64_t> g_serial{0};
// Absorbs rounding in summed times: a call due at 1.0000000005 still runs when the clock reads
// 1.0.
constexpr double kTimeEpsilon = 1e-9;

// Depth first in hierarchy order; `fn` returns false to skip an object's subtree.
template <class F>
void Walk(GameObject* o, F& fn) {
  // The test comes before the children, so a refused object hides its whole subtree. Children are
  // iterated in place, so `fn` must not add or remove any.
  if (!fn(o)) return;
  for (GameObject* c : o->children()) Walk(c, fn);
}
}  // namespace

World* World::Current() { return g_current; }
void World::SetCurrent(World* w) { g_current = w; }

World::World(std::string assetsRoot)
    : serial_(++g_serial),
      seedSource_(std::random_device{}()),
      input_(std::make_unique<Input>()),
      physics_(std::make_unique<Physics2D>(*this)),
      audio_(std::make_unique<AudioSystem>(*this)),
      resources_(std::make_unique<Resources>(std::move(assetsRoot))),
      ui_(std::make_unique<UiSystem>(*this)) {
  // Growth moves the slots but not the objects, which sit behind unique_ptr; the reserve only
  // saves early reallocations.
  slots_.reserve(1024);
}

World::~World() {
  // Remove everything so components see OnDestroy while the subsystems exist.
  for (GameObject* r : roots()) r->destroyed_ = true;
  // RemoveNow erases from rootList_, so the loop runs over the copy that roots() returns.
  for (GameObject* r : roots()) RemoveNow(*r);
  if (g_current == this) g_current = nullptr;
}

// ---- objects ----

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  uint32_t index;
  // The slot freed last is reused first. The reference to the slot is taken only after
  // emplace_back, which may move the whole vector.
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& obj = *slot.obj;
  // The handle carries the slot's generation, which RemoveNow raises, so a handle to an earlier
  // object in this slot differs from this one.
  obj.self_ = {this, index, slot.generation};
  obj.order_ = nextOrder_++;
  obj.parent_ = parent;
  if (parent) parent->children_.push_back(&obj);
  else rootList_.push_back(&obj);
  HierarchyChanged();
  return obj;
}

GameObject& World::CreateUiObject(std::string name, GameObject* parent, Vec2 size, Vec2 pivot) {
  GameObject& o = CreateObject(std::move(name), parent);
  auto& r = o.AddComponent<RectTransform>();
  r.size = size;
  r.pivot = pivot;
  return o;
}

GameObject& World::Clone(const GameObject& original, GameObject* parent) {
  // Holds back the Awake hooks until the whole copy stands, including children and their
  // components.
  BuildScope scope(*this);
  std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                         GameObject* p) -> GameObject& {
    GameObject& o = CreateObject(src.name, p);
    o.tag = src.tag;
    o.active_ = src.active_;
    // active_ is written directly here, so the version has to be moved by hand.
    HierarchyChanged();
    o.localPosition_ = src.localPosition_;
    o.localRotation_ = src.localRotation_;
    o.localScale_ = src.localScale_;
    for (const auto& c : src.components_)
      if (auto cc = c->Clone()) o.Attach(std::move(cc));
    for (const GameObject* ch : src.children_) copy(*ch, &o);
    return o;
  };
  return copy(original, parent);
}

// Marks the whole subtree at once but queues only its top. A second call on the object or on a
// descendant does nothing. Destroying a child and then its parent queues both: the child is
// removed first, then the parent without it.
void World::Destroy(GameObject& obj) {
  if (obj.destroyed_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroyed_ = true;
    for (GameObject* c : o.children_) mark(*c);
  };
  mark(obj);
  HierarchyChanged();
  destroyQueue_.push_back(obj.ref());
}

GameObject* World::Find(const std::string& name) const {
  GameObject* found = nullptr;
  auto visit = [&](GameObject* o) {
    // An inactive or destroyed object hides its descendants too. Once something is found, the
    // remaining visits return at once.
    if (found || !o->active_ || o->destroyed_) return false;
    if (o->name == name) found = o;
    return !found;
  };
  for (GameObject* r : rootList_) Walk(r, visit);
  return found;
}

GameObject* World::Resolve(const ObjectRef& ref) const { return ref.get(); }

std::vector<GameObject*> World::roots() const { return rootList_; }

size_t World::objectCount() const { return slots_.size() - freeSlots_.size(); }

// Inactive objects are visited too, and so are destroyed ones still awaiting removal. Only the
// root list is copied, so `fn` may create top-level objects but must not change a children list
// being walked.
void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    fn(*o);
    for (GameObject* c : o->children_) visit(c);
  };
  for (GameObject* r : std::vector<GameObject*>(rootList_)) visit(r);
}

void World::OnAttached(GameObject& obj, Component& c) {
  Ref<Component> ref(obj.ref(), &c);
  // Start is queued even when Awake runs right away; it waits for the next RunPendingStarts.
  pendingStart_.push_back(ref);
  if (buildDepth_ > 0) pendingAwake_.push_back(ref);
  else RunAwake(c);
}

void World::RunAwake(Component& c) {
  if (c.awoken_) return;
  // Set before the hook, so a nested attempt during Awake cannot run it twice.
  c.awoken_ = true;
  c.Awake();
}

World::BuildScope::BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // Only the outermost scope goes on. The count is then zero, so a component attached by an Awake
  // hook wakes at once, and a scope opened inside a hook wakes its own objects when it closes.
  if (--w_.buildDepth_ > 0) return;
  while (!w_.pendingAwake_.empty()) {
    // The list is taken out first because hooks may append to pendingAwake_ during the loop.
    auto list = std::exchange(w_.pendingAwake_, {});
    for (auto& r : list)
      if (Component* c = r.get()) w_.RunAwake(*c);
  }
}

// ---- templates and scenes ----

void World::RegisterTemplate(const std::string& path, TemplateFn fn) { templates_[path] = std::move(fn); }

bool World::HasTemplate(const std::string& path) const { return templates_.count(path) > 0; }

GameObject* World::Instantiate(const std::string& path, GameObject* parent) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    log::WarnOnce("template:" + path, "missing template: " + path);
    return nullptr;
  }
  // The scope closes after the builder has returned its root, so Awake hooks have run by the time
  // the caller gets the pointer.
  BuildScope scope(*this);
  return &it->second(*this, parent);
}

void World::RegisterScene(const std::string& name, SceneFn fn) { scenes_[name] = std::move(fn); }

bool World::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

// Only the name is stored, so with two calls in one frame the later one wins.
void World::LoadScene(const std::string& name) {
  pendingScene_ = name;
  hasPendingScene_ = true;
}

void World::LoadSceneNow(const std::string& name) { DoSceneLoad(name); }

void World::DoSceneLoad(const std::string& name) {
  // Looked up before anything is torn down: an unknown name leaves the present scene as it is.
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log::Error("unknown scene: " + name);
    return;
  }
  for (GameObject* r : roots()) {
    // The keep flag is read on top-level objects only; a flagged child goes with its unflagged
    // root.
    if (r->dontDestroyOnLoad || r->destroyed_) continue;
    Destroy(*r);
  }
  // Removal happens before the new name is set and the builder runs, so OnDestroy hooks still see
  // the old scene's name.
  RemoveDestroyed();
  // Delayed calls of objects that survive the load stay scheduled.
  std::erase_if(invokes_, [](const Invoke_& i) { return !i.owner.get(); });
  sceneName_ = name;
  ++sceneLoads_;
  BuildScope scope(*this);
  it->second(*this);
}

// ---- the frame ----

void World::CollectComponents(std::vector<Component*>& out) {
  if (liveVersion_ != hierarchyVersion_) {
    liveComponents_.clear();
    auto visit = [&](GameObject* o) {
      if (!o->active_ || o->destroyed_) return false;
      for (auto& c : o->components_)
        if (c->frameHooks_) liveComponents_.push_back(c.get());
      return true;
    };
    for (GameObject* r : rootList_) Walk(r, visit);
    liveVersion_ = hierarchyVersion_;
  }
  // started_ and enabled can change without moving the version, so they are tested on each
  // collection.
  for (Component* c : liveComponents_)
    if (c->started_ && c->enabled) out.push_back(c);
}

void World::RunPendingStarts() {
  auto waits = [](Component& c) {
    GameObject& o = c.gameObject();
    return !c.awoken_ || !c.enabled || !o.activeInHierarchy() || o.destroyed_;
  };
  // Most frames start nothing (what waits is an inactive panel, a pooled
  // object): then what is gone or started is only dropped, in place.
  const bool none = std::none_of(pendingStart_.begin(), pendingStart_.end(), [&](const Ref<Component>& r) {
    Component* c = r.get();
    return c && !c->started_ && !waits(*c);
  });
  if (none) {
    std::erase_if(pendingStart_, [](const Ref<Component>& r) {
      Component* c = r.get();
      return !c || c->started_;
    });
    return;
  }
  bool progress = true;
  // Repeats because a Start may attach more components. If A's Start creates B, the first round
  // starts A and the second starts B; the loop ends when a round starts nothing or the queue is
  // empty.
  while (progress && !pendingStart_.empty()) {
    progress = false;
    auto list = std::exchange(pendingStart_, {});
    std::vector<Ref<Component>> keep;
    for (auto& r : list) {
      Component* c = r.get();
      if (!c || c->started_) continue;
      if (waits(*c)) {
        keep.push_back(r);
        continue;
      }
      // Set before the hook, so a nested call to RunPendingStarts skips this component.
      c->started_ = true;
      c->Start();
      progress = true;
    }
    // Those still waiting go ahead of what this round added, which keeps the order of attachment.
    pendingStart_.insert(pendingStart_.begin(), keep.begin(), keep.end());
  }
}

template <class Hook>
void World::RunPass(Hook hook) {
  // The scratch list is shared by all passes, so one pass must end before another begins.
  std::vector<Component*>& comps = componentScratch_;
  comps.clear();
  CollectComponents(comps);
  // While the hierarchy is unchanged, every collected object is still active and live.
  const uint64_t version = hierarchyVersion_;
  // Components attached during the pass are not in the list and wait for a later one. enabled was
  // read at collection, so a component switched off by an earlier hook still runs this once.
  for (Component* c : comps)
    if (version == hierarchyVersion_ || (!c->gameObject().destroyed_ && c->gameObject().activeInHierarchy()))
      hook(*c);
}

void World::RunFixedStep(float dt) {
  RunPass([dt](Component& c) { c.FixedUpdate(dt); });
  physics_->Step(dt);
}

void World::RunUpdates(float dt) {
  RunPass([dt](Component& c) { c.Update(dt); });
}

void World::Invoke(const Component& owner, std::function<void()> fn, float seconds) {
  // A zero delay set in Update runs in the same frame, since RunInvokes follows the updates.
  invokes_.push_back({owner.objectRef(), &owner, time_ + seconds, invokeSeq_++, std::move(fn)});
}

void World::CancelInvokes(const Component& owner) {
  // The object handle is compared as well as the address, because a freed component's address may
  // be reused.
  std::erase_if(invokes_, [&](const Invoke_& i) { return i.component == &owner && i.owner == owner.objectRef(); });
}

void World::RunInvokes() {
  // Due calls are moved out before any runs. What they schedule, even with zero delay, lands in
  // invokes_ and waits for the next frame.
  std::vector<Invoke_> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->due <= time_ + kTimeEpsilon) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  // After a long frame, a call due at 1.0 runs before one due at 1.5 whichever was scheduled
  // first; equal times run in scheduling order.
  std::stable_sort(due.begin(), due.end(), [](const Invoke_& a, const Invoke_& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& i : due)
    if (i.owner.get()) i.fn();
}

void World::PostTask(std::function<void()> fn) {
  std::lock_guard lock(taskMutex_);
  // Reads the atomic copy of the frame number, since other threads may post while the main thread
  // changes frame_.
  tasks_.push_back({frameAtomic_.load(), std::move(fn)});
}

void World::RunTasks() {
  std::vector<Task> run;
  {
    std::lock_guard lock(taskMutex_);
    for (auto it = tasks_.begin(); it != tasks_.end();) {
      // A task posted during frame 7, or between frames 7 and 8, carries 7 and runs in frame 8.
      if (it->postedFrame < frame_) {
        run.push_back(std::move(*it));
        it = tasks_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Runs after the lock is released, so a task can call PostTask without deadlock.
  for (auto& t : run) t.fn();
}

void World::RemoveNow(GameObject& obj) {
  // Hooks first, for the whole subtree, while every object still exists.
  std::function<void(GameObject&)> hooks = [&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->awoken_) c->OnDestroy();
    for (GameObject* ch : std::vector<GameObject*>(o.children_)) hooks(*ch);
  };
  hooks(obj);
  // Cached lists hold raw pointers; moving the version has them rebuilt before their next use.
  HierarchyChanged();
  if (obj.parent_) std::erase(obj.parent_->children_, &obj);
  else std::erase(rootList_, &obj);
  obj.parent_ = nullptr;
  std::function<void(GameObject&)> release = [&](GameObject& o) {
    for (GameObject* ch : o.children_) release(*ch);
    o.children_.clear();
    // The index is copied and the reset comes last, because `o` itself dies with the slot's
    // object.
    uint32_t index = o.self_.index;
    Slot& slot = slots_[index];
    slot.generation++;
    freeSlots_.push_back(index);
    slot.obj.reset();
  };
  release(obj);
}

void World::RemoveDestroyed() {
  // OnDestroy hooks may destroy further objects; those are queued again and removed in this same
  // call.
  while (!destroyQueue_.empty()) {
    auto queue = std::exchange(destroyQueue_, {});
    for (auto& r : queue)
      if (GameObject* o = r.get()) RemoveNow(*o);
  }
}

void World::Frame(float dt) {
  ++frame_;
  frameAtomic_.store(frame_);
  time_ += dt;
  if (beforeFrame) beforeFrame(*this, dt);

  // 0. starts of what a scene load or a creation since the last frame made,
  // so that no press of a scene's first frame reaches a control whose
  // controller has not yet run its start
  RunPendingStarts();

  // 1. input
  auto keys = input_->TakeKeyEvents();
  input_->BeginFrame(keys);
  // Positions are brought up to date before the events are matched against them.
  ui_->Layout();
  for (const auto& e : input_->TakePointerEvents()) ui_->HandlePointer(e);
  for (const auto& k : keys) ui_->HandleKey(k);
  if (input_->TakeWindowAway()) ui_->WindowAway();

  // 2. physics steps (components created since the last frame start first)
  RunPendingStarts();
  fixedAccumulator_ += dt;
  int steps = 0;
  // With the default step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the
  // next.
  while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime && steps < maxStepsPerFrame) {
    fixedAccumulator_ -= fixedDeltaTime;
    RunFixedStep(fixedDeltaTime);
    ++steps;
  }
  // At the step limit the backlog is cut to one step. A frame of 0.5 runs 8 steps of 0.02 and
  // keeps 0.02 of the remaining 0.34, so a stall slows the simulation instead of burdening later
  // frames.
  if (steps == maxStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, fixedDeltaTime);

  // 3. starts  4. updates  5. delayed calls  6. tasks
  RunPendingStarts();
  RunUpdates(dt);
  RunInvokes();
  RunTasks();

  // 7. removal, then the starts of what this frame's updates made or
  // showed, so that nothing is drawn before its start has run (a panel
  // opened by an update shows its figures in its first frame)  8. scene load
  RemoveDestroyed();
  if (!hasPendingScene_) RunPendingStarts();
  if (hasPendingScene_) {
    // Cleared before the load, so a LoadScene call made by the new scene's builder or Awake hooks
    // stands for the next frame.
    hasPendingScene_ = false;
    DoSceneLoad(pendingScene_);
  }
  // A second layout, so that drawing sees what updates, removals or a scene load changed.
  ui_->Layout();
}

// ---- services ----

Camera* World::mainCamera() const {
  // Asked several times a frame: the cameras are found again only when the
  // hierarchy has changed, and the first enabled one is the answer (whether
  // a camera is enabled is not part of the hierarchy).
  if (camerasVersion_ != hierarchyVersion_) {
    cameras_.clear();
    auto visit = [&](GameObject* o) {
      // A camera is a world object: UI subtrees (a hangar of thousands of rows)
      // are not searched.
      if (!o->active_ || o->destroyed_ || o->rect()) return false;
      if (auto* c = o->GetComponent<Camera>()) cameras_.push_back(c);
      return true;
    };
    for (GameObject* r : rootList_) Walk(r, visit);
    camerasVersion_ = hierarchyVersion_;
  }
  for (Camera* c : cameras_)
    if (c->enabled) return c;
  return nullptr;
}

uint64_t World::NextSeed() { return seedSource_(); }
// The same seed makes NextSeed repeat the same sequence.
void World::Seed(uint64_t seed) { seedSource_.seed(seed); }

void World::BuildDrawList(DrawList& out) const {
  out.Rewind();
  Camera* cam = mainCamera();
  out.clearColor = cam ? cam->backgroundColor : Color{0.12f, 0.2f, 0.28f, 1};
  if (cam) {
    using Item = SpriteOrder_;
    // The buffer is taken out of the member while in use and handed back below, so its capacity is
    // kept between draws.
    std::vector<Item> items = std::exchange(spriteScratch_, {});
    items.clear();
    // Only the objects are cached; enabled and the sprite are read at each draw.
    if (spriteObjectsVersion_ != hierarchyVersion_) {
      spriteObjects_.clear();
      auto visit = [&](GameObject* o) {
        if (!o->active_ || o->destroyed_ || o->rect()) return false;
        if (o->sprite_) spriteObjects_.push_back(o);
        return true;
      };
      for (GameObject* r : rootList_) Walk(r, visit);
      spriteObjectsVersion_ = hierarchyVersion_;
    }
    uint64_t seq = 0;
    for (GameObject* o : spriteObjects_)
      if (SpriteRenderer* sr = o->sprite_; sr->enabled && sr->sprite) items.push_back({sr->sortingOrder, seq++, sr});
    // By sorting order, and in hierarchy order within one.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
    float ppu = cam->pixelsPerUnit();
    for (const Item& it : items) {
      GameObject& o = it.sr->gameObject();
      Vec3 p = cam->WorldToScreenPoint(o.position());
      p.x += cam->drawOffset.x * ppu;
      p.y += cam->drawOffset.y * ppu;
      Vec3 s = o.lossyScale();
      Vec2 sz = it.sr->drawSize();
      // Sizes use the absolute scale. Width 2, scale -1.5 and 50 pixels per unit give 150 pixels;
      // with a pivot of 0.5 the left edge lies 75 left of the object's point.
      float w = sz.x * std::abs(s.x) * ppu, h = sz.y * std::abs(s.y) * ppu;
      Rect r{p.x - it.sr->pivot.x * w, p.y - it.sr->pivot.y * h, w, h};
      out.AddSprite(it.sr->sprite, r, it.sr->pivot, o.rotation(), it.sr->color, false);
      if (!it.sr->ahead.empty()) {
        out.BeginAhead();
        for (const SpritePtr& next : it.sr->ahead)
          if (next) out.AddSprite(next, r, it.sr->pivot, o.rotation(), it.sr->color, false);
        out.EndAhead();
      }
    }
    spriteScratch_ = std::move(items);
  }
  // Outside the camera test, so the UI is drawn even without a camera.
  ui_->Draw(out);
  out.Trim();
}

}  // namespace engine
