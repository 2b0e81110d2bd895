// Trigger entries: once per entry, to both objects, only where one of the two
// has a rigid body; bodies move by the velocity the game sets each step and
// never sleep, so triggers moved by their transform are still seen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Physics2D.h"
#include "engine/World.h"
#include "Recorder.h"

namespace engine {
namespace {

using engine_test::Frames;
using engine_test::Log;
using engine_test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Sets the body's velocity every physics step, as the plane's controller does.
class Pilot : public Component {
  ENGINE_COMPONENT(Pilot)
 public:
  Vec2 velocity;
  void FixedUpdate(float) override { gameObject().GetComponent<Rigidbody2D>()->SetVelocity(velocity); }
};

class Physics : public ::testing::Test {
 protected:
  GameObject& Circle(const std::string& name, Vec2 at, bool rigid, float radius = 0.5f) {
    GameObject& o = world.CreateObject(name);
    o.SetPosition(at);
    if (rigid) {
      o.AddComponent<Rigidbody2D>();
      o.AddComponent<Pilot>();
    }
    o.AddComponent<CircleCollider2D>().radius = radius;
    o.AddComponent<Recorder>(log).recordFrames = false;
    return o;
  }
  std::vector<std::string> Triggers() const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.find(" Trigger ") != std::string::npos) out.push_back(l);
    return out;
  }
  // Runs whole physics steps (0.02 s frames).
  void Steps(int n) { Frames(world, n, 0.02f); }
  Log log;
  World world;
};

TEST_F(Physics, ABodyMovesByTheVelocitySetEachStep) {
  GameObject& plane = Circle("Plane", {0, -5}, true);
  plane.GetComponent<Pilot>()->velocity = {2, 5};
  Steps(50);  // one second
  EXPECT_NEAR(plane.position().x, 2, 1e-3);
  EXPECT_NEAR(plane.position().y, 0, 1e-3);
  EXPECT_NEAR(plane.GetComponent<Rigidbody2D>()->position().y, 0, 1e-3);
}

TEST_F(Physics, PassingThroughATriggerIsReportedOnceToBothObjects) {
  GameObject& plane = Circle("Plane", {0, -3}, true);
  Circle("Star", {0, 0}, false);
  plane.GetComponent<Pilot>()->velocity = {0, 5};
  Steps(100);  // from y = -3 to 7, through the star
  EXPECT_GT(plane.position().y, 5);
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Plane Trigger Star", "Star Trigger Plane"));
}

TEST_F(Physics, StayingInsideIsNotAnotherEntryButLeavingAndComingBackIs) {
  GameObject& plane = Circle("Plane", {0, -3}, true);
  Circle("Star", {0, 0}, false);
  auto* pilot = plane.GetComponent<Pilot>();
  pilot->velocity = {0, 5};
  Steps(30);  // y = 0: inside
  pilot->velocity = {0, 0};
  Steps(200);
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Plane Trigger Star", "Star Trigger Plane"));
  pilot->velocity = {0, 5};
  Steps(40);  // out above
  pilot->velocity = {0, -5};
  Steps(40);  // back in
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star Trigger Plane"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Plane Trigger Star"), 2);
}

struct PairCase {
  const char* what;
  bool aRigid, bRigid;
  bool aTrigger, bTrigger;
  bool expectEntry;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }

class PhysicsPairs : public Physics, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairs, EntryNeedsARigidBodyOnOneSideAndATrigger) {
  const PairCase& c = GetParam();
  GameObject& a = Circle("A", {-3, 0}, c.aRigid);
  GameObject& b = Circle("B", {3, 0}, c.bRigid);
  a.GetComponent<CircleCollider2D>()->isTrigger = c.aTrigger;
  b.GetComponent<CircleCollider2D>()->isTrigger = c.bTrigger;
  Steps(2);
  // Moved by their transforms so that objects without a body meet too.
  for (int i = 1; i <= 30; ++i) {
    a.SetPosition({-3 + 0.1f * i, 0});
    b.SetPosition({3 - 0.1f * i, 0});
    Steps(1);
  }
  if (c.expectEntry)
    EXPECT_THAT(Triggers(), UnorderedElementsAre("A Trigger B", "B Trigger A"));
  else
    EXPECT_THAT(Triggers(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsPairs,
    ::testing::Values(PairCase{"neither has a rigid body", false, false, true, true, false},
                      PairCase{"first has a rigid body", true, false, true, true, true},
                      PairCase{"second has a rigid body", false, true, true, true, true},
                      PairCase{"both have rigid bodies", true, true, true, true, true},
                      PairCase{"one of the two is a trigger", true, false, false, true, true},
                      PairCase{"neither is a trigger", true, false, false, false, false}));

TEST_F(Physics, AStaticTriggerMovedByItsTransformOntoAStillBodyIsSeen) {
  // The plane holds still for a long time (a sleeping body would miss this).
  Circle("Plane", {0, 0}, true);
  GameObject& enemy = Circle("DiJi3", {0, 10}, false);
  Steps(300);
  EXPECT_THAT(Triggers(), IsEmpty());
  for (int i = 0; i < 20; ++i) {
    enemy.SetPosition({0, 10 - 0.5f * (i + 1)});
    Steps(1);
  }
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Plane Trigger DiJi3", "DiJi3 Trigger Plane"));
}

TEST_F(Physics, ATriggerMovedAsAChildOfAMovingParentIsSeen) {
  Circle("Plane", {0, 0}, true);
  GameObject& road = world.CreateObject("Road");
  road.SetPosition({0, 10});
  GameObject& star = world.CreateObject("Star", &road);
  star.AddComponent<CircleCollider2D>();
  star.AddComponent<Recorder>(log).recordFrames = false;
  Steps(2);
  for (int i = 0; i < 20; ++i) {
    road.SetPosition({0, 10 - 0.5f * (i + 1)});
    Steps(1);
  }
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Plane Trigger Star", "Star Trigger Plane"));
}

TEST_F(Physics, AnInactiveObjectTakesNoEntries) {
  GameObject& plane = Circle("Plane", {0, -3}, true);
  GameObject& star = Circle("Star", {0, 0}, false);
  star.SetActive(false);
  plane.GetComponent<Pilot>()->velocity = {0, 5};
  Steps(100);
  EXPECT_THAT(Triggers(), IsEmpty());
}

TEST_F(Physics, ATriggerRemovedFromItsHandlerDoesNotCrashOrRepeat) {
  GameObject& plane = Circle("Plane", {0, -3}, true);
  GameObject& star = Circle("Star", {0, 0}, false);
  class Collect : public Component {
    ENGINE_COMPONENT(Collect)
   public:
    void OnTriggerEnter2D(Collider2D&) override { world().Destroy(gameObject()); }
  };
  star.AddComponent<Collect>();
  ObjectRef starRef = star.ref();
  plane.GetComponent<Pilot>()->velocity = {0, 5};
  Steps(100);
  EXPECT_FALSE(starRef);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Plane Trigger Star"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star OnDestroy"), 1);
  EXPECT_EQ(world.physics().bodyCount(), 1u);
}

TEST_F(Physics, BoxCollidersUseTheirSizeAndTheObjectScale) {
  GameObject& plane = Circle("Plane", {0, 0}, true, 0.1f);
  GameObject& wind = world.CreateObject("hengfeng");
  wind.SetPosition({1.5f, 0});
  wind.AddComponent<BoxCollider2D>().size = {1, 1};  // reaches x = 1.0 .. 2.0
  wind.AddComponent<Recorder>(log).recordFrames = false;
  Steps(5);
  EXPECT_THAT(Triggers(), IsEmpty());
  wind.SetLocalScale({4, 1, 1});  // now reaches x = -0.5 .. 3.5, over the plane
  Steps(5);
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Plane Trigger hengfeng", "hengfeng Trigger Plane"));
  (void)plane;
}

TEST_F(Physics, ShapeFieldsSetRightAfterCreationAreUsed) {
  // Templates set radius, size and offset after AddComponent, as any field.
  Circle("Plane", {0, 0}, true, 0.1f);
  GameObject& lightning = world.CreateObject("Lightning");
  lightning.SetPosition({1.5f, 0});
  lightning.AddComponent<CircleCollider2D>().radius = 1.5f;
  lightning.AddComponent<Recorder>(log).recordFrames = false;
  GameObject& far = world.CreateObject("Far");
  far.SetPosition({0, 3});
  auto& box = far.AddComponent<BoxCollider2D>();
  box.size = {0.5f, 0.5f};
  box.offset = {0, -3};  // over the plane
  far.AddComponent<Recorder>(log).recordFrames = false;
  Steps(3);
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Plane Trigger Lightning", "Lightning Trigger Plane",
                                               "Plane Trigger Far", "Far Trigger Plane"));
}

TEST_F(Physics, AShapeChangingWhileOverlappingIsNotANewEntry) {
  // A pulsing star over a resting plane: its fixture is rebuilt each step.
  Circle("Plane", {0, 0}, true);
  GameObject& star = Circle("Star", {0.2f, 0}, false);
  Steps(2);
  ASSERT_EQ(Triggers().size(), 2u);
  for (int i = 0; i < 50; ++i) {
    star.SetLocalScale({1 + 0.01f * (i % 10), 1 + 0.01f * (i % 10), 1});
    star.GetComponent<CircleCollider2D>()->radius = 0.5f + 0.01f * (i % 7);
    Steps(1);
  }
  EXPECT_EQ(Triggers().size(), 2u);
  // Shrunk away and grown back over the plane: a real new entry.
  star.SetPosition({3, 0});
  Steps(2);
  star.SetPosition({0.2f, 0});
  Steps(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star Trigger Plane"), 2);
}

TEST_F(Physics, ReactivatedWhileOverlappingIsANewEntry) {
  Circle("Plane", {0, 0}, true);
  GameObject& star = Circle("Star", {0.2f, 0}, false);
  Steps(2);
  star.SetActive(false);
  Steps(2);
  star.SetActive(true);
  Steps(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star Trigger Plane"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Plane Trigger Star"), 2);
}

TEST_F(Physics, ANewTriggerInPlaceOfARemovedOneIsANewEntry) {
  // A star collected and another made at the same place in the same frame.
  Circle("Plane", {0, 0}, true);
  GameObject* star = &Circle("Star", {0, 0}, false);
  Steps(2);
  for (int i = 0; i < 3; ++i) {
    world.Destroy(*star);
    world.Frame(0.02f);
    star = &Circle("Star", {0, 0}, false);
    Steps(2);
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "Plane Trigger Star"), 4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star Trigger Plane"), 4);
}

TEST_F(Physics, TriggersTeleportedFarAndBackAreSeenWhereTheyReallyAre) {
  // Far-off triggers are only brought up to date in Box2D when something
  // moving comes near; jumps in and out must still count.
  Circle("Plane", {0, 0}, true);
  GameObject& star = Circle("Star", {0, 20}, false);
  Steps(3);
  star.SetPosition({0, 30});  // far to far
  Steps(3);
  EXPECT_THAT(Triggers(), IsEmpty());
  star.SetPosition({0.1f, 0});  // far onto the plane in one jump
  Steps(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star Trigger Plane"), 1);
  star.SetPosition({0, -40});  // away, then back
  Steps(2);
  star.SetPosition({-0.1f, 0});
  Steps(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Star Trigger Plane"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Plane Trigger Star"), 2);
}

TEST_F(Physics, ATriggerSweptAcrossManyBodiesEntersEach) {
  constexpr int kPlanes = 40;  // more moving bodies than are checked one by one
  for (int i = 0; i < kPlanes; ++i) Circle("FeiJi" + std::to_string(i), {-20.0f + i, 0}, true, 0.2f);
  GameObject& wind = world.CreateObject("hengfeng");
  wind.SetPosition({0, 5});  // spans x -30..30, above the row
  wind.AddComponent<BoxCollider2D>().size = {60, 0.5f};
  wind.AddComponent<Recorder>(log).recordFrames = false;
  Steps(2);
  for (int i = 0; i < 50; ++i) {
    wind.SetPosition({0, 5 - 0.2f * i});
    Steps(1);
  }
  int entries = 0;
  for (const auto& l : log) entries += l.rfind("hengfeng Trigger FeiJi", 0) == 0;
  EXPECT_EQ(entries, kPlanes);
}

TEST_F(Physics, AttachedRigidbodyIsFoundOnTheObjectOrAnAncestor) {
  GameObject& plane = world.CreateObject("Plane");
  auto& rb = plane.AddComponent<Rigidbody2D>();
  auto& own = plane.AddComponent<CircleCollider2D>();
  GameObject& wing = world.CreateObject("Wing", &plane);
  auto& wingCollider = wing.AddComponent<BoxCollider2D>();
  GameObject& star = world.CreateObject("Star");
  auto& loose = star.AddComponent<CircleCollider2D>();
  EXPECT_EQ(own.attachedRigidbody(), &rb);
  EXPECT_EQ(wingCollider.attachedRigidbody(), &rb);
  EXPECT_EQ(loose.attachedRigidbody(), nullptr);
}

TEST_F(Physics, AColliderOnAChildOfARigidBodyEntersTriggersButNotItsOwnBody) {
  GameObject& plane = Circle("Plane", {0, -3}, true, 0.2f);
  GameObject& wing = world.CreateObject("Wing", &plane);
  wing.SetLocalPosition({0.5f, 0});  // overlaps the plane's own circle
  wing.AddComponent<BoxCollider2D>().size = {0.6f, 0.2f};
  wing.AddComponent<Recorder>(log).recordFrames = false;
  Circle("Star", {0.5f, 0}, false, 0.2f);  // in the wing's path, clear of the plane's circle
  plane.GetComponent<Pilot>()->velocity = {0, 5};
  Steps(100);
  EXPECT_THAT(Triggers(), UnorderedElementsAre("Wing Trigger Star", "Star Trigger Wing"));
}

}  // namespace
}  // namespace engine
