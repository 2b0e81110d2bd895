#pragma once
// The world: owns every object, runs the frame, holds the registries of
// templates and scenes, delayed calls, one-frame tasks and the subsystems.
//
// One frame (Frame(dt)):
//   0. pending starts (of a loaded scene's objects, and of objects made since
//      the last frame), so that a scene's start handlers run before any press
//      of its first frame is delivered
//   1. input: queued pointer, key and axis events reach the UI (clicks run here)
//   2. physics steps (fixed step, zero or more): every active component's
//      FixedUpdate, then the physics world moves bodies and reports trigger entries
//   3. pending starts   4. Update hooks   5. delayed calls that are due
//   6. one-frame tasks posted before this frame   7. removal of destroyed
//      objects, then (unless a scene load is pending) the starts of what the
//      frame made or showed, so that nothing is drawn before its start
//   8. a pending scene load
// Drawing is separate: BuildDrawList() after Frame().
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class AudioSystem;
class Camera;
class DrawList;
class Input;
class Physics2D;
class Resources;
class SpriteRenderer;
class UiSystem;

// Builds a template's hierarchy under `parent` (nullptr: top level) and returns its root.
using TemplateFn = std::function<GameObject&(World&, GameObject* parent)>;
// Builds a scene's objects.
using SceneFn = std::function<void(World&)>;

class World {
 public:
  explicit World(std::string assetsRoot = "");
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that the game's static services use. Set by whoever runs a world.
  static World* Current();
  static void SetCurrent(World* w);
  // Unique for every world made in this process (addresses may be reused).
  uint64_t serial() const { return serial_; }

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // UI object: a RectTransform with this size is added.
  GameObject& CreateUiObject(std::string name, GameObject* parent, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
  // A copy of the object's hierarchy under `parent` with the same names, tags,
  // active flags, local transforms and every cloneable component (Awake runs
  // as for a template). Handles inside components are not remapped.
  GameObject& Clone(const GameObject& original, GameObject* parent);
  // Removes the object and its descendants at the end of the frame.
  void Destroy(GameObject& obj);
  // First active object with exactly this name, in hierarchy order; nullptr if none.
  GameObject* Find(const std::string& name) const;
  GameObject* Resolve(const ObjectRef& ref) const;
  std::vector<GameObject*> roots() const;
  // The same without a copy: valid until objects are next created or removed.
  const std::vector<GameObject*>& rootObjects() const { return rootList_; }
  size_t objectCount() const;
  // Visits every live object depth first in hierarchy order.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  // Moves on whenever an object or component is added, an object is
  // destroyed or removed, or an active flag or parent changes: a list of
  // active objects in hierarchy order made at one version holds until the next.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // While a build scope is open, Awake hooks wait until the outermost scope
  // closes, so they see the whole hierarchy.
  class BuildScope {
   public:
    explicit BuildScope(World& w);
    ~BuildScope();
   private:
    World& w_;
  };

  // Templates by resource path ("Prefabs/Obj/Star").
  void RegisterTemplate(const std::string& path, TemplateFn fn);
  bool HasTemplate(const std::string& path) const;
  // Creates a copy under `parent` at the template's stored local position;
  // nullptr (and a log line, once per path) when the path is unknown.
  GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

  // Scenes by name.
  void RegisterScene(const std::string& name, SceneFn fn);
  bool HasScene(const std::string& name) const;
  // Replaces the scene at the end of this frame.
  void LoadScene(const std::string& name);
  // Replaces the scene now (start-up and tests).
  void LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Counts the scenes loaded so far: moves on with every load, even of the same scene.
  uint64_t sceneLoads() const { return sceneLoads_; }

  // Asks the main loop to end after this frame, as closing the window does.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Time.
  double time() const { return time_; }  // engine time in seconds
  uint64_t frameCount() const { return frame_; }
  float fixedDeltaTime = 0.02f;
  int maxStepsPerFrame = 8;
  void Frame(float dt);

  // Runs fn once after `seconds` of engine time, unless owner's object is gone.
  void Invoke(const Component& owner, std::function<void()> fn, float seconds);
  // Cancels the delayed calls of this owner.
  void CancelInvokes(const Component& owner);
  size_t pendingInvokes() const { return invokes_.size(); }

  // Posts a task to run on the main thread in the next frame. Thread-safe.
  void PostTask(std::function<void()> fn);

  // Subsystems.
  Input& input() { return *input_; }
  Physics2D& physics() { return *physics_; }
  AudioSystem& audio() { return *audio_; }
  Resources& resources() { return *resources_; }
  UiSystem& ui() { return *ui_; }
  Camera* mainCamera() const;

  // Seeds for the game's generators: from the operating system unless Seed() was called.
  uint64_t NextSeed();
  void Seed(uint64_t seed);

  // Drawing: world sprites through the main camera, then the UI in hierarchy order.
  void BuildDrawList(DrawList& out) const;

  // Called before each frame's input step when set (the automation's autopilot).
  std::function<void(World&, float dt)> beforeFrame;

 private:
  friend class GameObject;
  friend struct ObjectRef;
  struct Slot {
    std::unique_ptr<GameObject> obj;
    uint32_t generation = 1;
  };
  struct Invoke_ {
    ObjectRef owner;
    const Component* component;
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  struct Task {
    uint64_t postedFrame;
    std::function<void()> fn;
  };

  void OnAttached(GameObject& obj, Component& c);
  void RunAwake(Component& c);
  void RunPendingStarts();
  // One pass of a frame hook: `hook(component)` for each component that
  // CollectComponents gives, skipping one whose object was destroyed or
  // deactivated earlier in the same pass.
  template <class Hook>
  void RunPass(Hook hook);
  void RunFixedStep(float dt);  // FixedUpdate pass, then the physics step
  void RunUpdates(float dt);    // Update pass
  void RunInvokes();
  void RunTasks();
  void RemoveDestroyed();
  void RemoveNow(GameObject& obj);
  void DoSceneLoad(const std::string& name);
  // The started, enabled components of active, live objects, in hierarchy order.
  void CollectComponents(std::vector<Component*>& out);
  // Called whenever the objects that run hooks, or their order, may have
  // changed: an object or component added, an active flag changed, a parent
  // changed, an object destroyed or removed.
  void HierarchyChanged() { ++hierarchyVersion_; }

  uint64_t serial_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<GameObject*> rootList_;
  std::vector<ObjectRef> destroyQueue_;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> componentScratch_;  // reused by each step and update pass
  // Every component with frame hooks of the active, live objects in hierarchy order, as of
  // hierarchy version liveVersion_; walked again once the version moves on.
  std::vector<Component*> liveComponents_;
  uint64_t hierarchyVersion_ = 1;
  uint64_t liveVersion_ = 0;
  // The sprites of a draw list in drawing order, reused by each BuildDrawList.
  struct SpriteOrder_ {
    int order;
    uint64_t seq;
    SpriteRenderer* sr;
  };
  mutable std::vector<SpriteOrder_> spriteScratch_;
  // The active, live world objects with a sprite renderer in hierarchy order,
  // as of hierarchy version spriteObjectsVersion_.
  mutable std::vector<GameObject*> spriteObjects_;
  mutable uint64_t spriteObjectsVersion_ = 0;
  // Every active world object's first camera, in the order they are walked,
  // as of hierarchy version camerasVersion_.
  mutable std::vector<Camera*> cameras_;
  mutable uint64_t camerasVersion_ = 0;
  int buildDepth_ = 0;
  uint64_t nextOrder_ = 0;

  std::map<std::string, TemplateFn> templates_;
  std::map<std::string, SceneFn> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  uint64_t sceneLoads_ = 0;
  bool quitRequested_ = false;

  double time_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t frame_ = 0;
  std::atomic<uint64_t> frameAtomic_{0};

  std::vector<Invoke_> invokes_;
  uint64_t invokeSeq_ = 0;

  std::mutex taskMutex_;
  std::vector<Task> tasks_;

  std::mt19937_64 seedSource_;

  std::unique_ptr<Input> input_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace engine
