/*
 * Keeps the list of planes and works out the size of upgrade steps. A change to the list loads the
 * whole roster through DataManager, alters that copy, saves all of it and hands back the result of
 * the save. No roster is held between calls, so a caller's Plane is matched to its stored record
 * by id.
 */
#include "game/Comm/CommController.h"

#include <algorithm>

#include "game/Comm/DataManager.h"
#include "game/Config/GameConfig.h"

namespace game {

std::vector<PlanePtr> CommController::GetPlaneList() { return DataManager::GetPlaneData(); }

namespace {

void GiveIdentity(Plane& p, const std::vector<PlanePtr>& roster) {
  p.colorstring = GameConfig::white;
  if (roster.empty()) {
    p.id = 1;
    return;
  }
  // The list need not be sorted by id, so all of it is searched: ids 1, 5, 3 give 6.
  int top = roster.front()->id;
  for (const PlanePtr& r : roster) top = std::max(top, r->id);
  // Wraps like the int arithmetic of the stored ids; ids never get near it.
  p.id = static_cast<int>(static_cast<unsigned>(top) + 1u);
}

}  // namespace

bool CommController::AddPlane(Plane& p) {
  std::vector<PlanePtr> roster = DataManager::GetPlaneData();
  GiveIdentity(p, roster);
  roster.push_back(std::make_shared<Plane>(p));
  return DataManager::SavePlanData(roster);
}

void CommController::PrepareNewPlane(Plane& p) { GiveIdentity(p, DataManager::GetPlaneData()); }

bool CommController::AddPreparedPlane(const Plane& p) {
  std::vector<PlanePtr> roster = DataManager::GetPlaneData();
  // The id alone decides: a record that has it counts as this plane, and the call succeeds without
  // a write.
  for (const PlanePtr& r : roster)
    if (r->id == p.id) return true;
  roster.push_back(std::make_shared<Plane>(p));
  return DataManager::SavePlanData(roster);
}

bool CommController::DeletePlane(const Plane& plane) {
  std::vector<PlanePtr> roster = DataManager::GetPlaneData();
  std::erase_if(roster, [&](const PlanePtr& r) { return r->id == plane.id; });
  return DataManager::SavePlanData(roster);
}

PlanePtr CommController::GetPlane(int id) {
  for (PlanePtr& r : DataManager::GetPlaneData()) {
    if (r->id == id) return r;
  }
  return nullptr;
}

bool CommController::SavePlane(const Plane& plane) {
  std::vector<PlanePtr> roster = DataManager::GetPlaneData();
  for (PlanePtr& r : roster) {
    if (r->id != plane.id) continue;
    // Copied field by field, since assigning the whole plane would overwrite the fields that must
    // stay as stored.
    r->colorstring = plane.colorstring;
    r->leijilicheng = plane.leijilicheng;
    r->speed = plane.speed;
    r->guaiwaispeed = plane.guaiwaispeed;
    r->maxnengliang = plane.maxnengliang;
    r->maxlicheng = plane.maxlicheng;
    r->levelcount = plane.levelcount;
  }
  return DataManager::SavePlanData(roster);
}

// Works from the base, so steps do not compound: base 100 gives about 60 each time.
float CommController::GetAddMaxChuNeng(float jichuchuneng) { return jichuchuneng * 0.6f; }

float CommController::GetAddZhuanXiangSuDu(float jichusudu) { return jichusudu * 0.1f; }

}  // namespace game
