// Removal takes effect at the end of the frame; from then on every handle to
// the object, its children and their components reads as absent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/World.h"
#include "Recorder.h"

namespace engine {
namespace {

using engine_test::Frames;
using engine_test::Log;
using engine_test::Recorder;
using ::testing::ElementsAre;

// Runs a test-supplied action during its Update (game code removing objects).
class Script : public Component {
  ENGINE_COMPONENT(Script)
 public:
  // Either action may be left empty; the hooks below test it first, since calling an empty
  // std::function throws.
  std::function<void(Script&)> onUpdate;
  std::function<void(Script&)> onDestroy;
  void Update(float) override {
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

class WorldRemoval : public ::testing::Test {
 protected:
  // Declared before the world, so it is destroyed after it and outlives the recorders that write
  // to it.
  Log log;
  World world;
};

TEST_F(WorldRemoval, DestroyedDuringUpdateStaysReadableUntilTheFrameEnds) {
  GameObject& enemy = world.CreateObject("Enemy");
  auto& rec = enemy.AddComponent<Recorder>(log);
  // Leaves the per-frame entries out, so the log holds just the Awake, Start and OnDestroy lines
  // compared below.
  rec.recordFrames = false;
  ObjectRef enemyRef = enemy.ref();
  Ref<Recorder> recRef = enemy.GetRef<Recorder>();
  bool seenLaterInFrame = false;
  // Starts as true, the failing value, so the test passes only if the watcher really looked while
  // the enemy was marked.
  bool foundByNameLaterInFrame = true;
  auto& killer = world.CreateObject("Killer").AddComponent<Script>();
  killer.onUpdate = [&](Script& s) {
    // Find skips marked objects, so in the second frame this returns before the handle, absent by
    // then, is dereferenced.
    if (!s.world().Find("Enemy")) return;
    s.world().Destroy(*enemyRef.get());
  };
  // Runs after the killer (later in hierarchy order), in the same frame.
  world.CreateObject("Watcher").AddComponent<Script>().onUpdate = [&](Script& s) {
    // Entered in the first frame only: in the second the handle gives null, so the recorded
    // results are not overwritten.
    if (GameObject* e = enemyRef.get(); e && e->destroyed()) {
      seenLaterInFrame = true;
      foundByNameLaterInFrame = s.world().Find("Enemy") != nullptr;
    }
  };
  Frames(world, 2);
  EXPECT_TRUE(seenLaterInFrame);
  EXPECT_FALSE(foundByNameLaterInFrame);
  EXPECT_FALSE(enemyRef);
  EXPECT_EQ(enemyRef.get(), nullptr);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(recRef.get(), nullptr);
  EXPECT_THAT(log, ElementsAre("Enemy Awake", "Enemy Start", "Enemy OnDestroy"));
  // Killer and Watcher are left.
  EXPECT_EQ(world.objectCount(), 2u);
}

TEST_F(WorldRemoval, DestroyOutsideAFrameWaitsForTheNextFrameEnd) {
  GameObject& o = world.CreateObject("O");
  ObjectRef r = o.ref();
  world.Destroy(o);
  EXPECT_TRUE(r);
  EXPECT_TRUE(r->destroyed());
  world.Frame(1.0f / 60);
  EXPECT_FALSE(r);
}

// One row of the table: which objects to destroy, and exactly which ones must be gone after the
// frame. Objects not named in gone are checked to have survived.
struct SubtreeCase {
  const char* what;
  std::vector<std::string> destroy;  // in this order, in one frame
  std::set<std::string> gone;
};

// GoogleTest finds this by argument-dependent lookup and prints the description for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const SubtreeCase& c, std::ostream* os) { *os << c.what; }

class WorldRemovalSubtree : public WorldRemoval, public ::testing::WithParamInterface<SubtreeCase> {};

// Root -> {A -> {A1}, B}
TEST_P(WorldRemovalSubtree, HandlesReadAbsentForExactlyTheRemovedObjects) {
  const SubtreeCase& c = GetParam();
  std::map<std::string, ObjectRef> refs;
  std::map<std::string, Ref<Recorder>> comps;
  // Creates an object with a recorder and stores a handle to each under the object's name, so the
  // checks can later ask about objects that no longer exist.
  auto make = [&](const std::string& name, GameObject* parent) -> GameObject& {
    GameObject& o = world.CreateObject(name, parent);
    o.AddComponent<Recorder>(log).recordFrames = false;
    refs[name] = o.ref();
    comps[name] = o.GetRef<Recorder>();
    return o;
  };
  GameObject& root = make("Root", nullptr);
  GameObject& a = make("A", &root);
  make("A1", &a);
  make("B", &root);
  // Lets Awake and Start happen first; after the clear, the log holds only what the removal
  // causes.
  world.Frame(1.0f / 60);
  log.clear();
  // No frame runs between these calls, so a handle still resolves when its object is already
  // marked. The "twice" and "parent then child" cases depend on that, as get() is dereferenced
  // here.
  for (const auto& name : c.destroy) world.Destroy(*refs[name].get());
  world.Frame(1.0f / 60);
  for (const auto& [name, ref] : refs) {
    bool gone = c.gone.count(name) > 0;
    // Compared as equal rather than just expected absent, so a survivor whose handle went dead
    // fails too.
    EXPECT_EQ(!ref, gone) << name;
    EXPECT_EQ(!comps[name], gone) << name;
    // Whole entries are compared, so "A1 OnDestroy" does not count as a hit for "A". This shows
    // that the hook ran, not how often.
    bool destroyHook = std::find(log.begin(), log.end(), name + " OnDestroy") != log.end();
    EXPECT_EQ(destroyHook, gone) << name;
  }
  EXPECT_EQ(world.objectCount(), 4 - c.gone.size());
  // Survivors no longer list removed children.
  std::function<void(GameObject&)> check = [&](GameObject& o) {
    for (GameObject* ch : o.children()) {
      EXPECT_EQ(c.gone.count(ch->name), 0u) << ch->name << " still listed under " << o.name;
      check(*ch);
    }
  };
  for (GameObject* r : world.roots()) check(*r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldRemovalSubtree,
    ::testing::Values(SubtreeCase{"a leaf", {"A1"}, {"A1"}},
                      SubtreeCase{"a parent takes its child", {"A"}, {"A", "A1"}},
                      SubtreeCase{"the root takes everything", {"Root"}, {"Root", "A", "A1", "B"}},
                      SubtreeCase{"child then parent", {"A1", "A"}, {"A", "A1"}},
                      SubtreeCase{"parent then child", {"A", "A1"}, {"A", "A1"}},
                      SubtreeCase{"twice", {"B", "B"}, {"B"}}));

TEST_F(WorldRemoval, OnDestroySeesTheWholeSubtreeStillInPlace) {
  GameObject& panel = world.CreateObject("Panel");
  GameObject& label = world.CreateObject("Label", &panel);
  // -1 tells a hook that never ran from one that saw no children.
  int childrenSeenByParent = -1;
  bool parentSeenByChild = false;
  panel.AddComponent<Script>().onDestroy = [&](Script& s) { childrenSeenByParent = s.gameObject().childCount(); };
  label.AddComponent<Script>().onDestroy = [&](Script& s) {
    parentSeenByChild = s.gameObject().parent() && s.gameObject().parent()->name == "Panel";
  };
  // Only the panel is destroyed by name; the label's hook runs because it goes with its parent.
  world.Destroy(panel);
  world.Frame(1.0f / 60);
  EXPECT_EQ(childrenSeenByParent, 1);
  EXPECT_TRUE(parentSeenByChild);
}

TEST_F(WorldRemoval, ObjectsDestroyedFromOnDestroyGoInTheSameFrame) {
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  ObjectRef bRef = b.ref();
  // Marks b while the removal at the frame's end is already under way, so a single pass over the
  // objects marked beforehand would leave it for the next frame.
  a.AddComponent<Script>().onDestroy = [&](Script& s) {
    if (GameObject* o = bRef.get()) s.world().Destroy(*o);
  };
  world.Destroy(a);
  world.Frame(1.0f / 60);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(WorldRemoval, AReusedSlotDoesNotReviveAnOldHandle) {
  std::vector<ObjectRef> old;
  for (int i = 0; i < 8; ++i) old.push_back(world.CreateObject("Star").ref());
  for (auto& r : old) world.Destroy(*r.get());
  world.Frame(1.0f / 60);
  std::vector<ObjectRef> fresh;
  for (int i = 0; i < 8; ++i) fresh.push_back(world.CreateObject("Star").ref());
  // Read only after the new objects exist: a handle that checked nothing but its slot would now
  // find a live object there.
  for (auto& r : old) EXPECT_FALSE(r);
  for (auto& r : fresh) EXPECT_TRUE(r);
}

TEST_F(WorldRemoval, AComponentKeepingAHandleSeesTheTargetVanish) {
  // A follower chasing a target that another object removes: it must read
  // absent, not a freed object (AddressSanitizer would catch the latter).
  GameObject& target = world.CreateObject("Target");
  std::vector<bool> seen;
  auto& follower = world.CreateObject("Follower").AddComponent<Script>();
  ObjectRef targetRef = target.ref();
  follower.onUpdate = [&](Script&) {
    GameObject* t = targetRef.get();
    seen.push_back(t != nullptr);
    // Touches the object's data, so a stale pointer would be a real read of freed memory and not
    // just a wrong flag.
    if (t) (void)t->position();
  };
  world.Frame(1.0f / 60);
  world.Destroy(target);
  Frames(world, 2);
  // Frame 1 sees the target. It is marked before frame 2 but stays readable until that frame ends,
  // so only frame 3 finds it absent.
  EXPECT_THAT(seen, ElementsAre(true, true, false));
}

}  // namespace
}  // namespace engine
