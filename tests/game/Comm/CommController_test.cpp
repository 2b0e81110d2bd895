/*
 * Adds, fetches, saves and deletes planes by id, and checks the two upgrade-step formulas, against
 * a roster file in a temporary data folder. Tests seed the roster through AddPlane or
 * DataManager::SavePlanData, act on it through CommController, then read it back with GetPlane or
 * GetPlaneList. The stored roster is the only state that links these calls, so a changed Plane
 * object counts for nothing until it is saved.
 */
#include "game/Comm/CommController.h"

#include <gtest/gtest.h>

#include "game/Comm/DataManager.h"
#include "game/Config/GameConfig.h"
#include "support/TempDataDir.h"

namespace game {
namespace {

using test_support::TempDataDir;

class CommControllerTest : public ::testing::Test {
 protected:
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& p : CommController::GetPlaneList()) ids.push_back(p->id);
    return ids;
  }
  // Adds a fresh default model of that type; returns the id it got.
  int Add(int leixing) {
    // leixing counts from 1 and the list from 0, so Add(4) copies the entry at index 3; 0 or a
    // number past the list would index outside it.
    Plane p = *GameConfig::GetDeafultPlaneList()[leixing - 1];
    CommController::AddPlane(p);
    // AddPlane writes the id it chose back into its argument.
    return p.id;
  }
  void WriteRosterWithIds(std::vector<int> ids) {
    std::vector<PlanePtr> roster;
    for (int id : ids) {
      // The list is fetched again for each id because each roster entry needs its own object: with
      // one shared plane, setting the id would also change the entries already pushed.
      auto p = GameConfig::GetDeafultPlaneList()[0];
      p->id = id;
      roster.push_back(p);
    }
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(DataManager::SavePlanData(roster));
  }

  TempDataDir dir;
};

TEST_F(CommControllerTest, AddGivesLargestIdPlusOneAndPaintsWhite) {
  Plane p = *GameConfig::GetDeafultPlaneList()[2];
  // Starts from a colour other than White, so the check below proves that AddPlane overwrites it.
  p.colorstring = "Mi";
  CommController::AddPlane(p);
  EXPECT_EQ(p.id, 1);  // empty roster
  EXPECT_EQ(p.colorstring, "White");
  auto stored = CommController::GetPlane(1);
  ASSERT_TRUE(stored);
  // Built from the defaults again rather than from p, so a field that AddPlane altered in p would
  // show as a difference.
  Plane expected = *GameConfig::GetDeafultPlaneList()[2];
  expected.id = 1;
  expected.colorstring = "White";
  EXPECT_EQ(*stored, expected) << "no other field changes";

  // The largest id is 5, so the next is 6; the gap at 3 and 4 is not filled.
  WriteRosterWithIds({1, 2, 5});
  EXPECT_EQ(Add(4), 6);
  // Here the largest id is not the last one: 7 + 1 gives 8, where counting on from the last entry
  // would give 4.
  WriteRosterWithIds({7, 3});
  EXPECT_EQ(Add(1), 8);
  EXPECT_EQ(Ids(), (std::vector<int>{7, 3, 8})) << "a new plane goes to the end";
}

TEST_F(CommControllerTest, DeletingFreesOnlyTheLargestId) {
  for (int t = 1; t <= 3; ++t) Add(t);
  // With 3 gone the largest id left is 2, so the next plane gets 3 again.
  CommController::DeletePlane(*CommController::GetPlane(3));
  EXPECT_EQ(Add(4), 3);  // the largest id was freed
  CommController::DeletePlane(*CommController::GetPlane(2));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));  // a gap, no renumbering
  // The roster holds 1 and 3, so the new id is 4 and the freed 2 stays unused.
  EXPECT_EQ(Add(1), 4);
}

TEST_F(CommControllerTest, GetPlaneReturnsAFreshCopyOrNothing) {
  Add(1);
  auto a = CommController::GetPlane(1);
  ASSERT_TRUE(a);
  a->speed = 99;
  EXPECT_EQ(CommController::GetPlane(1)->speed, 1.2f) << "a change reaches the file only through a save";
  EXPECT_EQ(CommController::GetPlane(2), nullptr);
  EXPECT_EQ(CommController::GetPlane(0), nullptr);
}

TEST_F(CommControllerTest, SavePlaneCopiesExactlyTheListedFields) {
  Add(2);
  // A copy by value, kept as the state before the save.
  const Plane stored = *CommController::GetPlane(1);
  Plane changed = stored;
  // Every field changed in memory...
  changed.leixing = 4;
  changed.name = "改名";
  changed.pname = "FeiJi4";
  changed.colorstring = "Fen";
  changed.url = "other/url";
  changed.speed = 1.1f;
  changed.nenghao = 9;
  changed.nenghaoguaiwai = 9;
  changed.guaiwaispeed = 1.21f;
  changed.maxnengliang = 320.00001f;
  changed.currentnengliang = 50;
  changed.leijilicheng = 12345.5f;
  changed.maxlicheng = 10000;
  changed.levelcount = 3;
  CommController::SavePlane(changed);
  // ...but only these reach the roster.
  Plane expected = stored;
  // The other changed fields (leixing, name, pname, url, nenghao, nenghaoguaiwai and
  // currentnengliang) must keep their stored values. The id stays the same because SavePlane finds
  // the record by it.
  expected.colorstring = "Fen";
  expected.leijilicheng = 12345.5f;
  expected.speed = 1.1f;
  expected.guaiwaispeed = 1.21f;
  expected.maxnengliang = 320.00001f;
  expected.maxlicheng = 10000;
  expected.levelcount = 3;
  EXPECT_EQ(*CommController::GetPlane(1), expected);
}

TEST_F(CommControllerTest, DuplicateIdsInAnEditedRoster) {
  std::vector<PlanePtr> roster;
  for (const char* name : {"first", "second", "other"}) {
    auto p = GameConfig::GetDeafultPlaneList()[0];
    // "first" and "second" share id 3, while "other" has 4 and must come through the save
    // untouched.
    p->id = std::string(name) == "other" ? 4 : 3;
    p->name = name;
    roster.push_back(p);
  }
  ASSERT_TRUE(DataManager::SavePlanData(roster));
  EXPECT_EQ(CommController::GetPlane(3)->name, "first");

  Plane upd = *CommController::GetPlane(3);
  upd.levelcount = 5;
  // A save reaches each record with the id, not just the one GetPlane returns. The second record
  // keeps its own name, since name is not among the saved fields.
  CommController::SavePlane(upd);
  auto list = CommController::GetPlaneList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->levelcount, 5);
  EXPECT_EQ(list[1]->levelcount, 5);
  EXPECT_EQ(list[1]->name, "second");
  EXPECT_EQ(list[2]->levelcount, 0);

  // Deleting also takes both records with id 3.
  CommController::DeletePlane(upd);
  EXPECT_EQ(Ids(), (std::vector<int>{4}));
}

TEST_F(CommControllerTest, UnknownIdChangesNothingButRewritesTheRoster) {
  Add(1);
  const std::string file = DataManager::GetFilePath(DataManager::plaendataname);
  const std::string before = dir.Read("tPlaenFor333.tq");
  dir.Write("tPlaenFor333.tq", " " + before);  // same roster, different bytes
  Plane ghost;
  ghost.id = 42;
  ghost.levelcount = 9;
  CommController::SavePlane(ghost);
  // The added space is gone, so the roster was parsed and written again although no plane has id
  // 42.
  EXPECT_EQ(dir.Read("tPlaenFor333.tq"), before);
  // The space is put back so that DeletePlane is judged by its own write, not by the one SavePlane
  // made.
  dir.Write("tPlaenFor333.tq", " " + before);
  CommController::DeletePlane(ghost);
  EXPECT_EQ(dir.Read("tPlaenFor333.tq"), before);
}

TEST_F(CommControllerTest, UpgradeStepsInSinglePrecision) {
  struct Case {
    float base, chuneng;
  };
  // The four default models' capacities.
  const Case cases[] = {{110, 66}, {200, 120.00001f}, {100, 60.000004f}, {120, 72}};
  for (const Case& c : cases) {
    EXPECT_EQ(CommController::GetAddMaxChuNeng(c.base), c.chuneng) << c.base;
    EXPECT_EQ(CommController::GetAddMaxChuNeng(c.base), c.base * 0.6f);
  }
  // 0.6f lies slightly above 0.6, so 200 * 0.6f rounds to the first float after 120. Doing the sum
  // in double with 0.6 would give 120 and fail here.
  EXPECT_EQ(CommController::GetAddMaxChuNeng(200), 120.00001f);
  EXPECT_NE(CommController::GetAddMaxChuNeng(200), 120.0f);
  struct Turn {
    float base, step;
  };
  for (Turn t : {Turn{1.3f, 0.13f}, Turn{1.1f, 0.11f}, Turn{2.2f, 0.22f}, Turn{1.7f, 0.17f}}) {
    // The decimal literal may differ from the product in its last bits, so this check allows a
    // small tolerance; the next one pins the exact single-precision product.
    EXPECT_FLOAT_EQ(CommController::GetAddZhuanXiangSuDu(t.base), t.step);
    EXPECT_EQ(CommController::GetAddZhuanXiangSuDu(t.base), t.base * 0.1f);
  }
}

}  // namespace
}  // namespace game
