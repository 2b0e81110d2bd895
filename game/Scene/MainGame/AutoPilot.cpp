#include "game/Scene/MainGame/AutoPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"
#include "game/Scene/MainGame/StarManager.h"

namespace game {

namespace {

// The pilot plans a few seconds ahead. Everything in the run falls along a
// straight line toward its target at its own speed, so where each enemy and
// pickup will be is known exactly. A few times a second the pilot scores a
// set of short manoeuvres (a stick direction held for a while, perhaps a
// second one, then the stick released) against those paths, counting in
// energy: hits, lightning taken, steering spent, and whether the lightning
// that keeps the run going can still be reached afterwards. The plane
// follows the first move of the best one until the next plan.
constexpr float kMinX = -4, kMaxX = 4, kMinY = -8, kMaxY = 6;
// Home: low in the view, with the most time to see what comes; higher when
// energy runs low, to meet the lightning that then comes sooner.
constexpr float kHomeX = 0.0f, kHomeY = -6.0f, kSupplyHomeY = 0.0f;
constexpr float kSupplySoon = 0.0f;  // energy above the low-energy mark at which the pilot gets ready
// The plane's collider and an enemy's touch at 0.97, a pickup's at 1.05: a
// lightning falling beside an enemy can be taken from the narrow band between.
constexpr float kHitReach = 0.97f + 0.05f;
constexpr float kNearMiss = 1.4f;               // closer than this is allowed but disliked
constexpr float kPickupReach = 1.05f - 0.06f;
constexpr float kStep = 0.15f;                  // seconds between predicted positions
constexpr float kHorizon = 3.6f;
constexpr int kSteps = static_cast<int>(kHorizon / kStep + 0.5f);
constexpr int kReplanFrames = 6;
constexpr int kCloseReplanFrames = 2;  // with something close: every frame
constexpr float kBolt = 30, kHit = 30;
constexpr float kDeath = 1e6f, kMissedSupply = 1e5f;

struct Faller {
  engine::Vec2 pos;
  engine::Vec2 vel;  // world units per second while it moves
  float life = 0;    // seconds until it reaches its target and goes
  engine::Vec2 At(float t) const { return pos + vel * std::min(t, life); }
};

Faller MakeFaller(const engine::GameObject& o, const ChangJingManager& cj) {
  Faller f;
  f.pos = o.position().xy();
  engine::Vec2 d = cj.lastPosition - f.pos;
  float len = d.Length();
  engine::Vec2 dir = len > 0 ? d * (1 / len) : engine::Vec2{0, -1};
  f.vel = dir * cj.speed;
  f.life = cj.speed > 0 ? len / cj.speed : 0;
  return f;
}

// Squared closest distance between two points moving straight from a0 to a1
// and from b0 to b1 over the same time; `far` (squared) when they stay
// obviously further apart than that.
inline __attribute__((always_inline)) float ClosestApproach2(engine::Vec2 a0, engine::Vec2 a1, engine::Vec2 b0, engine::Vec2 b1, float far2) {
  engine::Vec2 d0 = b0 - a0, d1 = b1 - a1;
  float e0 = d0.x * d0.x + d0.y * d0.y, e1 = d1.x * d1.x + d1.y * d1.y;
  if (e0 > 4 * far2 && e1 > 4 * far2) return far2;  // a step is far shorter than that
  engine::Vec2 dd = d1 - d0;
  float den = dd.x * dd.x + dd.y * dd.y;
  float s = den > 1e-9f ? std::clamp(-(d0.x * dd.x + d0.y * dd.y) / den, 0.0f, 1.0f) : 0.0f;
  engine::Vec2 c = d0 + dd * s;
  return c.x * c.x + c.y * c.y;
}

constexpr int kDirs = 16;
std::array<engine::Vec2, kDirs + 1> MakeDirs() {
  std::array<engine::Vec2, kDirs + 1> d{};
  d[0] = {0, 0};
  for (int i = 0; i < kDirs; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / kDirs;
    d[i + 1] = {std::cos(a), std::sin(a)};
    if (std::fabs(d[i + 1].x) < 1e-6f) d[i + 1].x = 0;
    if (std::fabs(d[i + 1].y) < 1e-6f) d[i + 1].y = 0;
  }
  return d;
}
const std::array<engine::Vec2, kDirs + 1> kMoves = MakeDirs();

// One manoeuvre: move a for t1 seconds, then move b for t2 seconds, then release.
struct Plan {
  int a, b;
  float t1, t2;
  // Worked out once: the move of each step and the seconds of steering.
  std::array<uint8_t, kSteps> moves{};
  float steering = 0;
};

std::vector<Plan> MakePlans() {
  std::vector<Plan> plans;
  plans.push_back({0, 0, 0, 0});
  for (int a = 1; a <= kDirs; ++a)
    for (float t1 : {0.2f, 0.5f, 1.0f, 1.6f, 2.4f, 3.6f}) plans.push_back({a, 0, t1, 0});
  // A turn: one of eight directions, then another. Waiting first is a plan too.
  for (int a = 0; a <= kDirs; a += 2)
    for (float t1 : {0.4f, 1.0f})
      for (int b = 2; b <= kDirs; b += 2)
        if (b != a) plans.push_back({a, b, t1, 1.0f});
  for (size_t i = 0; i < plans.size(); ++i) {
    Plan& plan = plans[i];
    for (int k = 1; k <= kSteps; ++k) {
      float t0 = (k - 1) * kStep;
      int mv = t0 < plan.t1 ? plan.a : t0 < plan.t1 + plan.t2 ? plan.b : 0;
      plan.moves[k - 1] = static_cast<uint8_t>(mv);
      if (mv != 0) plan.steering += kStep;
    }
  }
  return plans;
}
const std::vector<Plan> kPlans = MakePlans();
const size_t kPlanCount = kPlans.size();
// Paths are worked out four manoeuvres at a time; the rows are padded to that.
typedef float Float4 __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;
// a < b ? b : a and b < a ? b : a, lane by lane (what std::max and std::min give)
inline Float4 Max4(Float4 a, Float4 b) {
#if defined(__SSE__)
  return _mm_max_ps(b, a);
#else
  return a < b ? b : a;
#endif
}
inline Float4 Min4(Float4 a, Float4 b) {
#if defined(__SSE__)
  return _mm_min_ps(b, a);
#else
  return b < a ? b : a;
#endif
}
// (two rows of four at a time: an even number of rows)
const size_t kStride = (kPlanCount + 2 * kLanes - 1) / (2 * kLanes) * (2 * kLanes);

// The stick direction of every manoeuvre at every step, step by step, so that
// all the paths are worked out side by side.
struct Sticks {
  std::vector<Float4> x, y;  // [(step * kStride + manoeuvre) / kLanes]
};
Sticks MakeSticks() {
  Sticks d;
  d.x.resize(kSteps * kStride / kLanes), d.y.resize(kSteps * kStride / kLanes);
  for (int k = 0; k < kSteps; ++k)
    for (size_t i = 0; i < kPlanCount; ++i) {
      d.x[(k * kStride + i) / kLanes][i % kLanes] = kMoves[kPlans[i].moves[k]].x;
      d.y[(k * kStride + i) / kLanes][i % kLanes] = kMoves[kPlans[i].moves[k]].y;
    }
  return d;
}
const Sticks kSticks = MakeSticks();

// A box in the plane of the run.
struct Box {
  float x0, x1, y0, y1;
};

// A lightning's place at a moment after the horizon, with the nearest point
// inside the bounds and how far the wind has carried the plane by then.
struct Later {
  float tau, drift, outside;
  engine::Vec2 at, inside;
};

// A plan's working lists.
struct Scratch {
  std::vector<Faller> enemies, bolts, stars;
  std::vector<engine::Vec2> track;
  std::vector<Box> boxes;
  std::vector<uint16_t> nearEnemies, nearBolts, nearStars;
  std::vector<std::vector<Later>> later;
};

// What the pilot keeps between frames, for one run: a fresh run (a new
// world, a new run controller or a run clock that went back) starts afresh,
// so that the same seed flies the same run.
struct Memory {
  uint64_t world = 0;
  const GameSceneManager* run = nullptr;
  float clock = 0;
  int move = 0;
  int framesLeft = 0;
  size_t plan = 0;  // the best manoeuvre of the last plan, scored first the next time
};
Memory memory;

}  // namespace

void FlyAutopilot(engine::World& world, float /*dt*/) {
  engine::Input& input = world.input();
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  if (!run || !plane || &run->world() != &world || run->isPause) {
    input.SetAxis(engine::AxisSource::Script, {0, 0});
    return;
  }
  if (memory.world != world.serial() || memory.run != run || run->gamejishi < memory.clock)
    memory = {world.serial(), run, 0, 0, 0, 0};
  memory.clock = run->gamejishi;
  if (memory.framesLeft-- > 0) {
    input.SetAxis(engine::AxisSource::Script, kMoves[memory.move]);
    return;
  }

  const engine::Vec2 p = plane->position().xy();
  const float s = run->planeguaiwaispeed;
  const float energy = run->planecurrentnengliang;
  const float cap = run->planemaxnengliang;
  const float drain = run->planenenghao;
  const float steerCost = run->planenenghaoguaiwai;

  // The crosswind: blowing now for what is left on its slider, or announced
  // and starting 2 s after the announcement.
  float windFrom = 0, windTo = 0, wind = 0;
  engine::Slider* windLeft = run->sliderHengFeng.get();
  engine::GameObject* windPanel = run->hengfengPanel.get();
  if (run->ishengfengzhong) {
    wind = run->hengfengfengli * static_cast<float>(run->hengfengfengxiang);
    windTo = windLeft ? windLeft->value() : run->hengfengchixu;
  } else if (windPanel && windPanel->activeSelf() && run->hengfengchixu > 0) {
    wind = run->hengfengfengli * static_cast<float>(run->hengfengfengxiang);
    windFrom = std::max(0.0f, 2.0f - run->hengfengjishi);
    windTo = windFrom + run->hengfengchixu;
  }
  auto windAt = [&](float t) { return t >= windFrom && t < windTo ? wind : 0.0f; };
  // How far the wind carries the plane between two moments.
  auto windDrift = [&](float a, float b) {
    return wind * std::max(0.0f, std::min(b, windTo) - std::max(a, windFrom));
  };

  // The lists of a plan, kept from one plan to the next so that planning allocates nothing.
  static Scratch scratch;
  std::vector<Faller>&enemies = scratch.enemies, &bolts = scratch.bolts, &stars = scratch.stars;
  enemies.clear(), bolts.clear(), stars.clear();
  const float reach = s * kHorizon + 2;
  for (engine::GameObject* o : world.rootObjects()) {
    if (o->destroyed() || !o->activeSelf()) continue;
    // What it is, in one look at each of its components (none of these kinds has subkinds).
    ChangJingManager* cj = nullptr;
    bool enemy = false, bolt = false, star = false;
    for (const auto& c : o->components()) {
      const std::type_info& kind = typeid(*c);
      if (kind == typeid(ChangJingManager)) {
        if (!cj) cj = static_cast<ChangJingManager*>(c.get());
      } else if (kind == typeid(DiJiManager)) {
        enemy = true;
      } else if (kind == typeid(ShanDianManager)) {
        bolt = true;
      } else if (kind == typeid(StarManager)) {
        star = true;
      }
    }
    if (!cj || !cj->started()) continue;
    if (enemy) {
      Faller f = MakeFaller(*o, *cj);
      engine::Vec2 end = f.At(kHorizon);
      if (std::min(f.pos.y, end.y) > p.y + reach || std::max(f.pos.y, end.y) < p.y - reach) continue;
      if (std::min(f.pos.x, end.x) > p.x + reach + 2.5f || std::max(f.pos.x, end.x) < p.x - reach - 2.5f) continue;
      enemies.push_back(f);
    } else if (bolt) {
      if (bolts.size() < 8) bolts.push_back(MakeFaller(*o, *cj));
    } else if (star) {
      Faller f = MakeFaller(*o, *cj);
      engine::Vec2 end = f.At(kHorizon);
      if (std::min(f.pos.y, end.y) > p.y + reach || std::max(f.pos.y, end.y) < p.y - reach) continue;
      if (std::fabs(f.pos.x - p.x) > reach) continue;
      if (stars.size() < 16) stars.push_back(f);
    }
  }
  // In a fixed order, whatever order the world keeps its objects in.
  auto byPlace = [](const Faller& a, const Faller& b) {
    return a.pos.y != b.pos.y ? a.pos.y < b.pos.y : a.pos.x < b.pos.x;
  };
  std::sort(enemies.begin(), enemies.end(), byPlace);
  std::sort(bolts.begin(), bolts.end(), byPlace);
  std::sort(stars.begin(), stars.end(), byPlace);
  bool close = false;
  for (auto* list : {&enemies, &bolts})
    for (const Faller& f : *list)
      if ((f.pos - p).Length() < 3.5f) close = true;
  memory.framesLeft = (close ? kCloseReplanFrames : kReplanFrames) - 1;

  // A lightning that must not be missed: the one the run made because energy
  // ran low, when no other is on its way.
  const bool supplyPending = run->isEatShanDian;
  const bool starsWelcome = false && (energy > 40 || (!supplyPending && bolts.empty()));

  // Nothing near and the plane at home: leave the stick alone.
  const float homeY = supplyPending || energy < 25 + kSupplySoon ? kSupplyHomeY : kHomeY;
  if (enemies.empty() && bolts.empty() && stars.empty() && wind == 0 && std::fabs(p.y - homeY) < 0.5f &&
      std::fabs(p.x - kHomeX) < 2.5f) {
    memory.move = 0;
    input.SetAxis(engine::AxisSource::Script, kMoves[0]);
    return;
  }

  // Where each object is at every step of the horizon.
  const size_t ne = enemies.size(), nb = bolts.size(), ns = stars.size();
  std::vector<engine::Vec2>& track = scratch.track;
  track.assign((ne + nb + ns) * (kSteps + 1), {});
  auto trackOf = [&](size_t i) { return &track[i * (kSteps + 1)]; };
  {
    size_t i = 0;
    for (auto* list : {&enemies, &bolts, &stars})
      for (const Faller& f : *list) {
        engine::Vec2* t = trackOf(i++);
        for (int k = 0; k <= kSteps; ++k) t[k] = f.At(k * kStep);
      }
  }
  // The box each object sweeps over the horizon: a manoeuvre that stays clear of it meets nothing.
  std::vector<Box>& boxes = scratch.boxes;
  boxes.resize(ne + nb + ns);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const engine::Vec2* t = trackOf(i);
    engine::Vec2 a = t[0], b = t[kSteps];
    boxes[i] = {std::min(a.x, b.x) - kNearMiss, std::max(a.x, b.x) + kNearMiss, std::min(a.y, b.y) - kNearMiss,
                std::max(a.y, b.y) + kNearMiss};
  }
  // Every manoeuvre's path, all side by side one step at a time, and the box
  // each one stays in.
  // (The same sums as one manoeuvre at a time: the same paths to the last bit.)
  static std::vector<Float4> pathX4, pathY4;  // [(step * kStride + manoeuvre) / kLanes]
  static std::vector<Float4> boxX0, boxX1, boxY0, boxY1;
  const size_t rows = kStride / kLanes;
  pathX4.resize((kSteps + 1) * rows), pathY4.resize((kSteps + 1) * rows);
  boxX0.resize(rows), boxX1.resize(rows), boxY0.resize(rows), boxY1.resize(rows);
  const Float4 px = {p.x, p.x, p.x, p.x}, py = {p.y, p.y, p.y, p.y};
  for (size_t r = 0; r < rows; ++r) pathX4[r] = px, pathY4[r] = py;
  const Float4 lowX = {kMinX, kMinX, kMinX, kMinX}, highX = {kMaxX, kMaxX, kMaxX, kMaxX};
  const Float4 lowY = {kMinY, kMinY, kMinY, kMinY}, highY = {kMaxY, kMaxY, kMaxY, kMaxY};
  std::array<float, kSteps> windStep;
  for (int k = 1; k <= kSteps; ++k) windStep[k - 1] = windAt((k - 1) * kStep);
  // One step of a row of four: where they get to, and their boxes.
  struct Row {
    Float4 x, y, x0, x1, y0, y1;
  };
  auto advance = [&](Row& a, Float4 sx, Float4 sy, float w) {
    Float4 vx = sx * s, vy = sy * s;
    vx += w;
    Float4 nx = a.x + vx * kStep, ny = a.y + vy * kStep;
    a.x = Min4(Max4(nx, lowX), highX), a.y = Min4(Max4(ny, lowY), highY);
    a.x0 = Min4(a.x0, a.x), a.x1 = Max4(a.x1, a.x), a.y0 = Min4(a.y0, a.y), a.y1 = Max4(a.y1, a.y);
  };
  // Two rows at a time along the whole horizon, so that each keeps its place and box at hand.
  for (size_t r = 0; r < rows; r += 2) {
    Row a{px, py, px, px, py, py}, b = a;
    for (int k = 1; k <= kSteps; ++k) {
      const size_t from = (k - 1) * rows + r, to = k * rows + r;
      advance(a, kSticks.x[from], kSticks.y[from], windStep[k - 1]);
      advance(b, kSticks.x[from + 1], kSticks.y[from + 1], windStep[k - 1]);
      pathX4[to] = a.x, pathY4[to] = a.y, pathX4[to + 1] = b.x, pathY4[to + 1] = b.y;
    }
    boxX0[r] = a.x0, boxX1[r] = a.x1, boxY0[r] = a.y0, boxY1[r] = a.y1;
    boxX0[r + 1] = b.x0, boxX1[r + 1] = b.x1, boxY0[r + 1] = b.y0, boxY1[r + 1] = b.y1;
  }
  auto pathAt = [&](int k, size_t i) {
    size_t at = k * kStride + i;
    return engine::Vec2{pathX4[at / kLanes][at % kLanes], pathY4[at / kLanes][at % kLanes]};
  };
  // Per manoeuvre: the objects whose box its own box meets, in list order.
  std::vector<uint16_t>&nearEnemies = scratch.nearEnemies, &nearBolts = scratch.nearBolts, &nearStars = scratch.nearStars;

  // After the horizon, what does not depend on the manoeuvre: where each
  // lightning is at each later moment, the nearest point inside the bounds
  // and how far the wind has carried the plane by then.
  std::vector<std::vector<Later>>& later = scratch.later;
  if (later.size() < nb) later.resize(nb);
  for (auto& l : later) l.clear();
  for (size_t i = 0; i < nb; ++i) {
    const Faller& b = bolts[i];
    if (b.life <= kHorizon) continue;
    for (float tau = kHorizon; tau < b.life; tau += 0.2f) {
      engine::Vec2 at = b.At(tau);
      engine::Vec2 inside{std::clamp(at.x, kMinX, kMaxX), std::clamp(at.y, kMinY, kMaxY)};
      float outside = (at - inside).Length();
      if (outside >= kPickupReach) break;
      later[i].push_back({tau, windDrift(kHorizon, tau), outside, at, inside});
    }
  }

  // The most a lightning can still add to a manoeuvre's score: taken within
  // the horizon (gain and the bonus for taking it), or after it.
  const float laterMost = 0.8f * kBolt + (supplyPending ? 8 * 8.0f : 0.0f);
  float laterLeft = 0;  // what every lightning can add after the horizon
  std::array<float, 8> nearMost{};  // and how much more one that a manoeuvre meets can add
  for (size_t i = 0; i < nb; ++i) {
    float after = later[i].empty() ? 0.0f : laterMost;
    laterLeft += after;
    nearMost[i] = std::max(kBolt + 20, after) - after;
  }
  // Where a manoeuvre ends up costs this much (see the end of `score`).
  auto endCost = [&](engine::Vec2 q) {
    float restX = std::clamp(q.x + windDrift(kHorizon, 1e9f), kMinX, kMaxX);
    return std::fabs(q.y - homeY) * 0.6f + std::fabs(q.x - kHomeX) * 0.15f + std::fabs(restX - kHomeX) * 0.15f +
           (std::max(0.0f, std::fabs(q.x) - 3.0f) + std::max(0.0f, std::fabs(restX) - 3.0f)) * 2;
  };
  constexpr float kOutscored = -1e30f;

  // The score of one manoeuvre; kOutscored as soon as it is certain to end
  // below `needed`. Every term but a lightning's lowers the score, so the
  // score so far, less what is already certain to be taken off, plus the most
  // the lightning still in reach can add, bounds it from above.
  // After the horizon, for a manoeuvre that ends at q: the most lightning i
  // can add to the score, whatever energy is left by then, and the least it
  // falls short by (the same sums as at the end of `score`).
  auto laterBound = [&](size_t i, engine::Vec2 q, float& shortfall) {
    float most = 0;
    bool found = false;
    shortfall = 1e9f;
    for (const Later& l : later[i]) {
      const float tau = l.tau, outside = l.outside;
      const engine::Vec2 inside = l.inside;
      engine::Vec2 from{std::clamp(q.x + l.drift, kMinX, kMaxX), q.y};
      float shortBy = std::max(0.0f, (inside - from).Length() - (kPickupReach - outside)) - 0.9f * s * (tau - kHorizon);
      shortfall = std::min(shortfall, shortBy);
      if (shortBy <= 0 && !found) {
        found = true;
        most = std::max(0.0f, 0.8f * kBolt - (supplyPending ? 5.0f : 2.0f) * (tau - kHorizon) - 1.0f * (l.at - q).Length());
      }
      if (found && (!supplyPending || shortfall <= -8.0f)) break;
    }
    if (supplyPending) most += 8 * std::min(8.0f, std::max(0.0f, -shortfall));
    return most;
  };
  float boltsMost = laterLeft;  // what every lightning together can add at most
  for (size_t i = 0; i < nb; ++i) boltsMost += nearMost[i];
  auto score = [&](size_t index, float needed) {
    const Plan& plan = kPlans[index];
    // Steering and where it ends up are known before anything is met.
    const float certain = endCost(pathAt(kSteps, index)) + plan.steering * steerCost;
    if (boltsMost - certain < needed) return kOutscored;
    engine::Vec2 q = p;
    float e = energy, steered = 0, sc = 0;
    uint32_t gotBolt = 0, gotStar = 0;
    bool dead = false;
    float closest = 1e9f;
    // Which objects come near the plane's box at all.
    const size_t row = index / kLanes, lane = index % kLanes;
    const Box mine{boxX0[row][lane], boxX1[row][lane], boxY0[row][lane], boxY1[row][lane]};
    auto meets = [&](size_t i) {
      return boxes[i].x0 <= mine.x1 && boxes[i].x1 >= mine.x0 && boxes[i].y0 <= mine.y1 && boxes[i].y1 >= mine.y0;
    };
    nearEnemies.clear(), nearBolts.clear(), nearStars.clear();
    for (size_t i = 0; i < ne; ++i)
      if (meets(i)) nearEnemies.push_back(static_cast<uint16_t>(i));
    for (size_t i = 0; i < nb; ++i)
      if (meets(ne + i)) nearBolts.push_back(static_cast<uint16_t>(i));
    if (starsWelcome)
      for (size_t i = 0; i < ns; ++i)
        if (meets(ne + nb + i)) nearStars.push_back(static_cast<uint16_t>(i));
    // What each lightning can add after the horizon from where this
    // manoeuvre ends; with none in reach a needed one is certain to be missed.
    std::array<float, 8> after{};
    float missedBy = 1e9f;
    const engine::Vec2 end = pathAt(kSteps, index);
    for (size_t i = 0; i < nb; ++i) {
      float shortfall;
      after[i] = laterBound(i, end, shortfall);
      missedBy = std::min(missedBy, std::max(0.0f, shortfall));
    }
    float surely = certain;
    if (supplyPending && nearBolts.empty() && missedBy > 0)
      surely += kMissedSupply * (0.2f + std::min(missedBy, 20.0f) * 0.1f);
    // A lightning adds either what taking it within the horizon brings, or
    // what it brings after.
    auto outscored = [&](float t0) {
      float bonus = 0;
      for (size_t i = 0; i < nb; ++i)
        if (!(gotBolt >> i & 1)) bonus += after[i];
      for (size_t i : nearBolts)
        if (!(gotBolt >> i & 1) && t0 < bolts[i].life)
          bonus += std::max(0.0f, kBolt + 20 - (supplyPending ? 5.0f : 2.0f) * t0 - after[i]);
      float nearMiss = closest < kNearMiss ? (kNearMiss - closest) * 15 : 0.0f;
      return sc + bonus - surely - nearMiss < needed;
    };
    if (outscored(0)) return kOutscored;
    for (int k = 1; k <= kSteps; ++k) {
      float t0 = (k - 1) * kStep;
      int mv = plan.moves[k - 1];
      engine::Vec2 q0 = q;
      q = pathAt(k, index);
      if (mv != 0) steered += kStep;
      e -= drain * kStep + (mv != 0 ? steerCost * kStep : 0);
      for (size_t i : nearBolts) {
        if (gotBolt >> i & 1 || t0 >= bolts[i].life) continue;
        const engine::Vec2* tr = trackOf(ne + i);
        if (ClosestApproach2(q0, q, tr[k - 1], tr[k], kNearMiss * kNearMiss) < kPickupReach * kPickupReach) {
          gotBolt |= 1u << i;
          float gain = std::min(kBolt, cap - e);
          e = std::min(cap, e + kBolt);
          sc += gain + 20 - (supplyPending ? 5.0f : 2.0f) * t0;  // a lightning taken also arms the next one: sooner is better
        }
      }
      if (starsWelcome)
        for (size_t i : nearStars) {
          if (gotStar >> i & 1 || t0 >= stars[i].life) continue;
          const engine::Vec2* tr = trackOf(ne + nb + i);
          if (ClosestApproach2(q0, q, tr[k - 1], tr[k], kNearMiss * kNearMiss) < kPickupReach * kPickupReach) {
            gotStar |= 1u << i;
            sc += 1.5f;
          }
        }
      for (size_t i : nearEnemies) {
        if (t0 >= enemies[i].life) continue;
        const engine::Vec2* tr = trackOf(i);
        float d2 = ClosestApproach2(q0, q, tr[k - 1], tr[k], kNearMiss * kNearMiss);
        if (d2 >= kNearMiss * kNearMiss) continue;
        float d = std::sqrt(d2);
        if (d < kHitReach) {
          e -= kHit;
          // a hit that leaves little energy makes the next one, or a missed lightning, the end
          sc -= kHit + 40 * (1.0f - t0 / (2 * kHorizon)) + 2000 / std::max(e, 1.0f);
          // an enemy passes through its hit area for several steps: count it once
          enemies[i].life = -enemies[i].life - 1;
        } else {
          closest = std::min(closest, d);
        }
      }
      if (e <= 0) {
        dead = true;
        sc -= kDeath * (2 - t0 / kHorizon);
        break;
      }
      if (outscored(t0)) {
        sc = kOutscored;
        break;
      }
    }
    for (size_t i : nearEnemies)
      if (enemies[i].life < 0) enemies[i].life = -(enemies[i].life + 1);
    if (dead || sc == kOutscored) return sc;
    sc -= steered * steerCost;
    if (closest < kNearMiss) sc -= (kNearMiss - closest) * 15;

    // After the horizon: can the lightning that is left still be reached, and
    // how easily? A lightning out of reach counts by how far out of reach it
    // is, so that the plane never gives one up while it can still get closer.
    float supplyShortfall = 1e9f;
    for (size_t i = 0; i < nb; ++i) {
      if (gotBolt >> i & 1) continue;
      const Faller& b = bolts[i];
      if (b.life <= kHorizon) continue;
      float best = -1, shortfall = 1e9f;
      for (const Later& l : later[i]) {
        const float tau = l.tau, outside = l.outside;
        const engine::Vec2 inside = l.inside;
        engine::Vec2 from{std::clamp(q.x + l.drift, kMinX, kMaxX), q.y};
        // the plane stays inside its bounds: it touches a lightning from the nearest point it can be at
        float shortBy = std::max(0.0f, (inside - from).Length() - (kPickupReach - outside)) - 0.9f * s * (tau - kHorizon);
        // energy left when it is taken, with steering all the way
        float arrive = e - (drain + steerCost) * (tau - kHorizon);
        if (arrive <= 0) break;
        shortfall = std::min(shortfall, shortBy);
        if (shortBy <= 0 && best < 0) {
          best = tau;
          float gain = std::min(kBolt, cap - arrive);
          sc += 0.8f * gain - (supplyPending ? 5.0f : 2.0f) * (best - kHorizon) - 1.0f * (l.at - q).Length();
        }
        // Nothing later can change the score any more: the shortfall counts
        // only while a lightning is needed, and then only down to -8.
        if (best >= 0 && (!supplyPending || shortfall <= -8.0f)) break;
      }
      // The lightning that keeps the run going: the more room to spare, the
      // better, since enemies and the wind may yet get in the way.
      if (supplyPending) sc += 8 * std::min(8.0f, std::max(0.0f, -shortfall));
      supplyShortfall = std::min(supplyShortfall, std::max(0.0f, shortfall));
    }
    if (supplyPending && gotBolt == 0 && supplyShortfall > 0)
      sc -= kMissedSupply * (0.2f + std::min(supplyShortfall, 20.0f) * 0.1f);
    // Where it ends up, and where the rest of the wind would carry it: low
    // and near the middle, away from the side bounds.
    float restX = std::clamp(q.x + windDrift(kHorizon, 1e9f), kMinX, kMaxX);
    sc -= std::fabs(q.y - homeY) * 0.6f + std::fabs(q.x - kHomeX) * 0.15f + std::fabs(restX - kHomeX) * 0.15f;
    sc -= (std::max(0.0f, std::fabs(q.x) - 3.0f) + std::max(0.0f, std::fabs(restX) - 3.0f)) * 2;
    return sc;
  };

  // The last plan's best first: its score, usually the best or close to it,
  // rules most of the others out early. The first of equal scores wins.
  size_t bestPlan = 0;
  float best = -1e30f;
  // The most each manoeuvre can score, from its steering and where it ends
  // alone (what `score` first looks at), for all of them in one go.
  static std::vector<float> mostOf;
  mostOf.resize(kPlanCount);
  for (size_t i = 0; i < kPlanCount; ++i)
    mostOf[i] = boltsMost - (endCost(pathAt(kSteps, i)) + kPlans[i].steering * steerCost);
  auto consider = [&](size_t i) {
    const Plan& plan = kPlans[i];
    const float keep = plan.a == memory.move ? 0.3f : 0.0f;  // keep a move rather than waver
    // with room for rounding: a manoeuvre is ruled out only when clearly below
    const float needed = best - keep - 0.05f - 1e-4f * std::fabs(best);
    if (mostOf[i] < needed) return;
    float sc = score(i, needed);
    if (sc == kOutscored) return;
    sc += keep;
    if (sc > best || (sc == best && i < bestPlan)) {
      best = sc;
      bestPlan = i;
    }
  };
  const size_t first = memory.plan < kPlans.size() ? memory.plan : 0;
  bestPlan = first;
  consider(first);
  for (size_t i = 0; i < kPlans.size(); ++i)
    if (i != first) consider(i);
  const int bestMove = kPlans[bestPlan].a;
  memory.plan = bestPlan;
  memory.move = bestMove;
  input.SetAxis(engine::AxisSource::Script, kMoves[bestMove]);
}

}  // namespace game
