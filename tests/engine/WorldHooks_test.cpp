// The order of component hooks: Awake inside the create call once the whole
// hierarchy exists, Start once before the first frame or physics step, then
// FixedUpdate and Update.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "Recorder.h"

namespace engine {
namespace {

using engine_test::Frames;
using engine_test::Log;
using engine_test::Recorder;
using ::testing::ElementsAre;

// Records, during Awake, what of its hierarchy it can already see.
class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  // Starts at -1 so that an Awake that did not run differs from one that saw no children.
  int childrenSeen = -1;
  bool siblingSeen = false;
  bool childRecorderSeen = false;
  bool footerSeen = false;
  void Awake() override {
    GameObject& o = gameObject();
    childrenSeen = o.childCount();
    siblingSeen = o.GetComponent<Recorder>() != nullptr;
    childRecorderSeen = o.child(0) && o.child(0)->GetComponent<Recorder>();
    // Climbs to the topmost object, since in the nested template the Footer hangs from the outer
    // panel and not from this object.
    GameObject* root = &o;
    while (root->parent()) root = root->parent();
    footerSeen = root->FindDescendant("Footer") != nullptr;
  }
};

class Speedy : public Component {
  ENGINE_COMPONENT(Speedy)
 public:
  float speed = 0;
  // -1 marks a Start that has not run. A Start that ran before the field was set would leave 0
  // here.
  float speedAtStart = -1;
  void Start() override { speedAtStart = speed; }
};

class WorldHooks : public ::testing::Test {
 protected:
  Log log;  // before the world: its removal at teardown still writes here
  World world;
  // Hooks of one object, in order.
  std::vector<std::string> Of(const std::string& name) const {
    // The space after the name makes it match whole: asking for "O" turns "O Start" into "Start"
    // but passes over an object called "Other".
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(name + " ", 0) == 0) out.push_back(l.substr(name.size() + 1));
    return out;
  }
};

TEST_F(WorldHooks, AwakeRunsInsideInstantiateOnceTheWholeTemplateExists) {
  world.RegisterTemplate("Prefabs/Test/Plane", [&](World& w, GameObject* parent) -> GameObject& {
    GameObject& root = w.CreateObject("Plane", parent);
    root.AddComponent<Probe>();  // added before anything it looks for
    GameObject& flame = w.CreateObject("Flame", &root);
    // Flame's Recorder goes on before Plane's, and the Awake order below follows that, not the
    // hierarchy, which would put Plane first.
    flame.AddComponent<Recorder>(log);
    root.AddComponent<Recorder>(log);
    return root;
  });
  GameObject* plane = world.Instantiate("Prefabs/Test/Plane");
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->name, "Plane");
  // Inside the call, before any frame.
  EXPECT_THAT(log, ElementsAre("Flame Awake", "Plane Awake"));
  auto* probe = plane->GetComponent<Probe>();
  EXPECT_EQ(probe->childrenSeen, 1);
  EXPECT_TRUE(probe->siblingSeen);
  EXPECT_TRUE(probe->childRecorderSeen);
}

TEST_F(WorldHooks, NestedTemplateAwakesWaitForTheOutermostTemplate) {
  world.RegisterTemplate("Prefabs/Test/Row", [&](World& w, GameObject* parent) -> GameObject& {
    GameObject& row = w.CreateObject("Row", parent);
    row.AddComponent<Probe>();
    row.AddComponent<Recorder>(log);
    return row;
  });
  world.RegisterTemplate("Prefabs/Test/Panel", [&](World& w, GameObject* parent) -> GameObject& {
    GameObject& panel = w.CreateObject("Panel", parent);
    panel.AddComponent<Recorder>(log);
    // The Row is complete when this returns, yet its Awake has to wait: the Footer, created after
    // it, must exist when the Row's Probe looks.
    w.Instantiate("Prefabs/Test/Row", &panel);
    EXPECT_TRUE(log.empty()) << "an inner template woke before the outer one was built";
    w.CreateObject("Footer", &panel);
    return panel;
  });
  GameObject* panel = world.Instantiate("Prefabs/Test/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_THAT(log, ElementsAre("Panel Awake", "Row Awake"));
  EXPECT_TRUE(panel->FindChild("Row")->GetComponent<Probe>()->footerSeen);
}

TEST_F(WorldHooks, BuildScopeDefersAwakeAndPlainCreationDoesNot) {
  GameObject& loose = world.CreateObject("Loose");
  // With no scope or template open, a field set after this call comes too late for Awake.
  loose.AddComponent<Recorder>(log);
  EXPECT_THAT(log, ElementsAre("Loose Awake"));  // inside AddComponent
  log.clear();
  {
    World::BuildScope outer(world);
    GameObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>(log);
    {
      // Scopes nest: closing the inner one wakes nothing while the outer is open, and closing the
      // outer one wakes A, then B.
      World::BuildScope inner(world);
      world.CreateObject("B", &a).AddComponent<Recorder>(log);
    }
    EXPECT_TRUE(log.empty());
  }
  EXPECT_THAT(log, ElementsAre("A Awake", "B Awake"));
}

TEST_F(WorldHooks, StartRunsOnceBeforeTheFirstPhysicsStepAndUpdate) {
  GameObject& o = world.CreateObject("O");
  auto& rec = o.AddComponent<Recorder>(log);
  // 0.05 s: two physics steps in the first frame.
  world.Frame(0.05f);
  // Two steps of 0.02 s fit into 0.05 s and 0.01 s is left over. Start comes ahead of both steps,
  // not just ahead of Update.
  EXPECT_THAT(Of("O"), ElementsAre("Awake", "Start", "FixedUpdate", "FixedUpdate", "Update"));
  Frames(world, 30);
  EXPECT_EQ(rec.starts, 1);
  EXPECT_EQ(rec.updates, 31);
  EXPECT_EQ(std::count(log.begin(), log.end(), "O Start"), 1);
}

TEST_F(WorldHooks, AFieldSetRightAfterInstantiateIsSeenInStart) {
  world.RegisterTemplate("Prefabs/Test/Speedy", [](World& w, GameObject* parent) -> GameObject& {
    GameObject& o = w.CreateObject("Speedy", parent);
    o.AddComponent<Speedy>();
    return o;
  });
  GameObject* o = world.Instantiate("Prefabs/Test/Speedy");
  ASSERT_NE(o, nullptr);
  auto* s = o->GetComponent<Speedy>();
  // Awake has already run inside Instantiate, so a value set here reaches Start but not Awake.
  s->speed = 7.5f;
  EXPECT_FALSE(s->started());
  world.Frame(1.0f / 60);
  EXPECT_TRUE(s->started());
  EXPECT_EQ(s->speedAtStart, 7.5f);
}

// It is drawn at the end of that frame: it starts before, and has its first
// update in the next frame.
TEST_F(WorldHooks, AnObjectMadeDuringUpdateStartsInThatFrameAndUpdatesFromTheNext) {
  class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
   public:
    explicit Spawner(Log& l) : log(l) {}
    Log& log;
    bool done = false;
    void Update(float) override {
      // Logged ahead of the early return so that both frames show an Update, though the child is
      // made in the first alone.
      log.push_back("Spawner Update");
      if (done) return;
      done = true;
      // This runs inside the update pass: Awake happens here at once, Start later in the same
      // frame, and the new Recorder is left out of the pass under way.
      world().CreateObject("Child").AddComponent<Recorder>(log);
    }
  };
  world.CreateObject("Spawner").AddComponent<Spawner>(log);
  world.Frame(1.0f / 60);
  // A frame of 1/60 s is shorter than the 0.02 s physics step, so the first one brings no
  // FixedUpdate.
  EXPECT_THAT(log, ElementsAre("Spawner Update", "Child Awake", "Child Start"));
  log.clear();
  world.Frame(1.0f / 60);
  // The second frame has one physics step (0.033 s accumulated).
  EXPECT_THAT(log, ElementsAre("Child FixedUpdate", "Spawner Update", "Child Update"));
}

struct InactiveCase {
  const char* what;
  // Each case turns off one of the three, which is enough to hold Start back.
  bool parentActive, selfActive, enabled;
};

void PrintTo(const InactiveCase& c, std::ostream* os) { *os << c.what; }

class WorldHooksInactive : public WorldHooks, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(WorldHooksInactive, StartWaitsUntilTheComponentCanRun) {
  const InactiveCase& c = GetParam();
  GameObject& parent = world.CreateObject("Parent");
  GameObject& o = world.CreateObject("O", &parent);
  parent.SetActive(c.parentActive);
  o.SetActive(c.selfActive);
  // Awake runs on being added, even when the object is inactive. The component can be disabled
  // only afterwards, since this call creates it.
  auto& rec = o.AddComponent<Recorder>(log);
  rec.enabled = c.enabled;
  Frames(world, 5);
  EXPECT_THAT(Of("O"), ElementsAre("Awake"));
  parent.SetActive(true);
  o.SetActive(true);
  rec.enabled = true;
  world.Frame(0.02f);  // one physics step, at least
  auto hooks = Of("O");
  // Stops the test before the indexing below. Time left over from the earlier frames may add
  // another FixedUpdate, hence the minimum count and back() for Update.
  ASSERT_GE(hooks.size(), 4u);
  EXPECT_EQ(hooks[1], "Start");
  EXPECT_EQ(hooks[2], "FixedUpdate");
  EXPECT_EQ(hooks.back(), "Update");
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldHooksInactive,
                         ::testing::Values(InactiveCase{"inactive object", true, false, true},
                                           InactiveCase{"inactive parent", false, true, true},
                                           InactiveCase{"disabled component", true, true, false}));

TEST_F(WorldHooks, DeactivatingStopsUpdatesWithoutAnotherStart) {
  GameObject& o = world.CreateObject("O");
  auto& rec = o.AddComponent<Recorder>(log);
  Frames(world, 3);
  o.SetActive(false);
  Frames(world, 3);
  EXPECT_EQ(rec.updates, 3);
  o.SetActive(true);
  Frames(world, 3);
  // 3 + 3: the frames spent inactive are not made up for later.
  EXPECT_EQ(rec.updates, 6);
  EXPECT_EQ(rec.starts, 1);
}

// The objects that get Update after a change made between frames or by an
// earlier Update in the same frame, once earlier frames have run.
class Trip : public Component {
  ENGINE_COMPONENT(Trip)
 public:
  std::function<void()> onUpdate;
  void Update(float) override {
    // Empties the member before the call, so an action runs once and may set a new one for the
    // next update.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

// Plain pointers to objects the world owns. Once a case destroys an object, its pointer here must
// not be used again.
struct Tree {
  // A { B { B1 }, C }, and X { X1 } inactive; each with a Recorder.
  GameObject *a, *b, *b1, *c, *x, *x1;
  Trip* trip;  // on A, ahead of its Recorder
};

struct ChangeCase {
  const char* what;
  // Runs between frames; a case acts in mid-frame by leaving its work in the trip's onUpdate.
  std::function<void(World&, Tree&, Log&)> change;
  std::vector<std::string> updates;  // in the frame after the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class WorldHooksChange : public WorldHooks, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(WorldHooksChange, UpdatesFollowTheHierarchyAsItIsNow) {
  Tree t;
  t.a = &world.CreateObject("A");
  // The first component on the first root, so its update comes ahead of the Recorders' and a
  // change it makes can still affect them in that frame.
  t.trip = &t.a->AddComponent<Trip>();
  t.b = &world.CreateObject("B", t.a);
  t.b1 = &world.CreateObject("B1", t.b);
  t.c = &world.CreateObject("C", t.a);
  t.x = &world.CreateObject("X");
  t.x1 = &world.CreateObject("X1", t.x);
  // Inactive before the Recorders go on, so X and X1 get no Start or Update in the three frames
  // below.
  t.x->SetActive(false);
  for (GameObject* o : {t.a, t.b, t.b1, t.c, t.x, t.x1}) o->AddComponent<Recorder>(log);
  Frames(world, 3);
  GetParam().change(world, t, log);
  // Drops the lines of the earlier frames and of the change itself, such as the Awake of a new
  // Recorder.
  log.clear();
  world.Frame(1.0f / 60);
  std::vector<std::string> updates;
  // The leading space keeps physics steps out: "A FixedUpdate" does not end in " Update". Cutting
  // those 7 characters leaves the name.
  for (const auto& l : log)
    if (l.ends_with(" Update")) updates.push_back(l.substr(0, l.size() - 7));
  EXPECT_EQ(updates, GetParam().updates);
}

// The expected names run depth first, parents before children. Reparenting puts an object last: C
// follows B1 under B, and B as a root comes after X, whose inactive tree adds nothing. In the last
// three cases the trip acts during the frame: A still updates, and what it took away is skipped in
// that same frame. Those callbacks hold the tree by reference, which works because it lives until
// the test ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldHooksChange,
    ::testing::Values(
        ChangeCase{"nothing", [](World&, Tree&, Log&) {}, {"A", "B", "B1", "C"}},
        ChangeCase{"deactivated parent", [](World&, Tree& t, Log&) { t.b->SetActive(false); }, {"A", "C"}},
        ChangeCase{"activated root", [](World&, Tree& t, Log&) { t.x->SetActive(true); },
                   {"A", "B", "B1", "C", "X", "X1"}},
        ChangeCase{"destroyed parent", [](World& w, Tree& t, Log&) { w.Destroy(*t.b); }, {"A", "C"}},
        ChangeCase{"moved after its new sibling", [](World&, Tree& t, Log&) { t.c->SetParent(t.b); },
                   {"A", "B", "B1", "C"}},
        ChangeCase{"moved to the last root", [](World&, Tree& t, Log&) { t.b->SetParent(nullptr); },
                   {"A", "C", "B", "B1"}},
        ChangeCase{"moved under an inactive root", [](World&, Tree& t, Log&) { t.b1->SetParent(t.x); },
                   {"A", "B", "C"}},
        ChangeCase{"second component",
                   [](World&, Tree& t, Log& log) { t.c->AddComponent<Recorder>(log).label = "C2"; },
                   {"A", "B", "B1", "C", "C2"}},
        ChangeCase{"new child",
                   [](World& w, Tree& t, Log& log) { w.CreateObject("N", t.a).AddComponent<Recorder>(log); },
                   {"A", "B", "B1", "C", "N"}},
        ChangeCase{"disabled component",
                   [](World&, Tree& t, Log&) { t.b->GetComponent<Recorder>()->enabled = false; },
                   {"A", "B1", "C"}},
        ChangeCase{"deactivated by an earlier update",
                   [](World&, Tree& t, Log&) { t.trip->onUpdate = [&t] { t.b->SetActive(false); }; },
                   {"A", "C"}},
        ChangeCase{"destroyed by an earlier update",
                   [](World& w, Tree& t, Log&) { t.trip->onUpdate = [&w, &t] { w.Destroy(*t.c); }; },
                   {"A", "B", "B1"}},
        ChangeCase{"moved under an inactive root by an earlier update",
                   [](World&, Tree& t, Log&) { t.trip->onUpdate = [&t] { t.b->SetParent(t.x); }; },
                   {"A", "C"}}));

// The frame passes skip the engine's components that have no frame hooks,
// but not a game's subclass of one that has them.
class BlinkingSprite : public SpriteRenderer {
 public:
  int updates = 0, fixedUpdates = 0;
  void Update(float) override { ++updates; }
  void FixedUpdate(float) override { ++fixedUpdates; }
};

TEST_F(WorldHooks, ASubclassOfAnEngineComponentGetsItsFrameHooks) {
  GameObject& o = world.CreateObject("O");
  auto& plain = o.AddComponent<SpriteRenderer>();
  auto& blinking = o.AddComponent<BlinkingSprite>();
  auto& rec = o.AddComponent<Recorder>(log);
  // A frame of 0.02 s is one physics step, so 6 frames bring 6 calls of each hook.
  Frames(world, 6, 0.02f);
  EXPECT_FALSE(plain.hasFrameHooks());
  EXPECT_TRUE(blinking.hasFrameHooks());
  EXPECT_EQ(blinking.updates, 6);
  EXPECT_EQ(blinking.fixedUpdates, 6);
  // The Recorder sits behind the skipped sprite on the same object and must still be reached in
  // each frame.
  EXPECT_EQ(rec.updates, 6);
}

}  // namespace
}  // namespace engine
