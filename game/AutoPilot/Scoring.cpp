#include "game/AutoPilot/Scoring.h"

#include <algorithm>
#include <cmath>

namespace game::autopilot {

namespace {

// Home: low in the view, with the most time to see what comes.
constexpr float kHomeX = 0.0f;
// The plane's collider and an enemy's touch at 0.97, a pickup's at 1.05: a
// lightning falling beside an enemy can be taken from the narrow band between.
constexpr float kHitReach = 0.97f + 0.05f;
constexpr float kNearMiss = 1.4f;  // closer than this is allowed but disliked
constexpr float kPickupReach = 1.05f - 0.06f;
constexpr float kBolt = 30, kHit = 30;  // energy a lightning gives, an enemy takes
constexpr float kDeath = 1e6f, kMissedSupply = 1e5f;
constexpr float kOutscored = -1e30f;
constexpr float kLaterStep = 0.2f;  // seconds between the moments looked at after the horizon
constexpr float kUpwind = 2.5f;     // how far upwind of the middle to wait for a lightning
constexpr float kBlockedBy = 1;     // how far out of reach a lightning behind an enemy counts
// The steps of Score, the innermost work of the pilot: kept inside it.
#define AUTOPILOT_INLINE inline __attribute__((always_inline))

// Squared closest distance between two points moving straight from a0 to a1
// and from b0 to b1 over the same time; `far2` when they stay obviously
// further apart than its root.
inline __attribute__((always_inline)) float ClosestApproach2(engine::Vec2 a0, engine::Vec2 a1, engine::Vec2 b0,
                                                             engine::Vec2 b1, float far2) {
  engine::Vec2 d0 = b0 - a0, d1 = b1 - a1;
  float e0 = d0.x * d0.x + d0.y * d0.y, e1 = d1.x * d1.x + d1.y * d1.y;
  if (e0 > 4 * far2 && e1 > 4 * far2) return far2;  // a step is far shorter than that
  engine::Vec2 dd = d1 - d0;
  float den = dd.x * dd.x + dd.y * dd.y;
  float s = den > 1e-9f ? std::clamp(-(d0.x * dd.x + d0.y * dd.y) / den, 0.0f, 1.0f) : 0.0f;
  engine::Vec2 c = d0 + dd * s;
  return c.x * c.x + c.y * c.y;
}

bool Near(engine::Vec2 q0, engine::Vec2 q1, const engine::Vec2* track, int k, float reach) {
  return ClosestApproach2(q0, q1, track[k - 1], track[k], kNearMiss * kNearMiss) < reach * reach;
}

}  // namespace

void Scorer::Prepare(const Sight& sight, const Paths& paths, Home home) {
  sight_ = &sight;
  paths_ = &paths;
  home_ = home;
  restDrift_ = sight.wind.Drift(kHorizon, 1e9f);
  const size_t ne = sight.enemies.size(), nb = sight.bolts.size();
  // Where each object is at every step of the horizon, and the box it sweeps:
  // a manoeuvre that stays clear of the box meets nothing.
  track_.assign((ne + nb) * (kSteps + 1), {});
  boxes_.resize(ne + nb);
  for (size_t i = 0; i < ne + nb; ++i) {
    const Faller& f = i < ne ? sight.enemies[i] : sight.bolts[i - ne];
    engine::Vec2* t = &track_[i * (kSteps + 1)];
    for (int k = 0; k <= kSteps; ++k) t[k] = f.At(k * kStep);
    engine::Vec2 a = t[0], b = t[kSteps];
    boxes_[i] = {std::min(a.x, b.x) - kNearMiss, std::max(a.x, b.x) + kNearMiss, std::min(a.y, b.y) - kNearMiss,
                 std::max(a.y, b.y) + kNearMiss};
  }
  hit_.assign(ne, 0);
  // After the horizon, what does not depend on the manoeuvre.
  if (later_.size() < nb) later_.resize(nb);
  for (auto& l : later_) l.clear();
  for (size_t i = 0; i < nb; ++i) {
    const Faller& b = sight.bolts[i];
    if (b.life <= kHorizon) continue;
    for (float tau = kHorizon; tau < b.life; tau += kLaterStep) {
      engine::Vec2 at = b.At(tau);
      engine::Vec2 inside{std::clamp(at.x, kMinX, kMaxX), std::clamp(at.y, kMinY, kMaxY)};
      float outside = (at - inside).Length();
      if (outside >= kPickupReach) break;
      later_[i].push_back({tau, sight.wind.Drift(kHorizon, tau), outside, at, inside});
    }
  }
  // The most a lightning can add to a manoeuvre's score: taken within the
  // horizon (gain and the bonus for taking it), or after it.
  const float laterMost = 0.8f * kBolt + (sight.supplyPending ? 8 * 8.0f : 0.0f);
  float laterLeft = 0;
  for (size_t i = 0; i < nb; ++i) {
    float after = later_[i].empty() ? 0.0f : laterMost;
    laterLeft += after;
    nearMost_[i] = std::max(kBolt + 20, after) - after;
  }
  boltsMost_ = laterLeft;
  for (size_t i = 0; i < nb; ++i) boltsMost_ += nearMost_[i];
  // Steering and where it ends up are known before anything is met.
  const auto& all = Manoeuvres();
  certain_.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EndCost end = EndAt(paths.At(kSteps, i));
    certain_[i] = end.place + end.edges + all[i].steering * sight.steerCost;
  }
}

// Where it ends up, and where the rest of the wind would carry it: at home,
// away from the side bounds. Waiting for a lightning, the plane is held home
// more firmly than steering there costs, and upwind while a crosswind blows
// or is announced, so that the wind carries it toward the lightning.
Scorer::EndCost Scorer::EndAt(engine::Vec2 q) const {
  float restX = std::clamp(q.x + restDrift_, kMinX, kMaxX);
  float homeX = kHomeX, xWeight = 0.15f, yWeight = 0.6f;
  if (home_.supply) {
    yWeight = 2;
    if (sight_->wind.force != 0) homeX = sight_->wind.force > 0 ? -kUpwind : kUpwind, xWeight = 2;
  }
  return {std::fabs(q.y - home_.y) * yWeight + std::fabs(q.x - homeX) * xWeight + std::fabs(restX - kHomeX) * 0.15f,
          (std::max(0.0f, std::fabs(q.x) - 3.0f) + std::max(0.0f, std::fabs(restX) - 3.0f)) * 2};
}

// The lightning that keeps the run going and is not taken within the
// horizon: how far from its fall the manoeuvre ends, sideways, since the
// wind and enemies may yet close the way across.
float Scorer::OffColumn(engine::Vec2 q) const {
  float gap = 1e9f;
  for (const Faller& b : sight_->bolts) gap = std::min(gap, std::fabs(b.At(kHorizon).x - q.x));
  return 2 * std::max(0.0f, gap - 0.5f);
}

// Whether the straight way from `from` at the horizon to where lightning is
// met at l.tau runs into an enemy on the way (the enemies seen as close).
// An enemy whose fall stays clear of the way's box is passed over.
bool Scorer::Blocked(engine::Vec2 from, const Later& l) const {
  const float span = l.tau - kHorizon;
  const int n = std::max(1, static_cast<int>(span / 0.3f));
  const float r = kHitReach + 0.01f;
  const Box way{std::min(from.x, l.inside.x) - r, std::max(from.x, l.inside.x) + r,
                std::min(from.y, l.inside.y) - r, std::max(from.y, l.inside.y) + r};
  for (const Faller& e : sight_->enemies) {
    if (kHorizon >= e.life) continue;
    const engine::Vec2 a = e.At(kHorizon), b = e.At(l.tau);
    if (!way.Meets({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)})) continue;
    for (int k = 1; k <= n; ++k) {
      const float u = static_cast<float>(k) / n, t = kHorizon + span * u;
      if (t >= e.life) break;
      const engine::Vec2 d = e.At(t) - (from + (l.inside - from) * u);
      if (d.x * d.x + d.y * d.y < kHitReach * kHitReach) return true;
    }
  }
  return false;
}

// A lightning taken also arms the next one: sooner is better.
float Scorer::Taken(float gain, float t0) const { return gain + 20 - (sight_->supplyPending ? 5.0f : 2.0f) * t0; }

// The lightning that keeps the run going: the more room to spare, the better,
// since enemies and the wind may yet get in the way.
float Scorer::SupplyRoom(float shortfall) const { return 8 * std::min(8.0f, std::max(0.0f, -shortfall)); }

// A lightning out of reach counts by how far out of reach it is, so that the
// plane never gives one up while it can still get closer. The plane stays
// inside its bounds: it touches a lightning from the nearest point it can be at.
Scorer::AfterHorizon Scorer::After(size_t i, engine::Vec2 q, const float* energy) const {
  const Sight& s = *sight_;
  AfterHorizon r;
  for (const Later& l : later_[i]) {
    engine::Vec2 from{std::clamp(q.x + l.drift, kMinX, kMaxX), q.y};
    float shortBy =
        std::max(0.0f, (l.inside - from).Length() - (kPickupReach - l.outside)) - 0.9f * s.speed * (l.tau - kHorizon);
    float arrive = 0;  // energy left when it is taken, with steering all the way
    if (energy) {
      arrive = *energy - (s.drain + s.steerCost) * (l.tau - kHorizon);
      if (arrive <= 0) break;
    }
    // Scored exactly, a lightning behind an enemy is out of reach.
    if (energy && shortBy <= 0 && !r.reached && Blocked(from, l)) shortBy = kBlockedBy;
    r.shortfall = std::min(r.shortfall, shortBy);
    if (shortBy <= 0 && !r.reached) {
      r.reached = true;
      float gain = energy ? std::min(kBolt, s.cap - arrive) : kBolt;
      r.value = 0.8f * gain - (s.supplyPending ? 5.0f : 2.0f) * (l.tau - kHorizon) - 1.0f * (l.at - q).Length();
    }
    // Nothing later can change the score any more: the shortfall counts only
    // while a lightning is needed, and then only down to -8.
    if (r.reached && (!s.supplyPending || r.shortfall <= -8.0f)) break;
  }
  return r;
}

float Scorer::AfterBound(size_t i, engine::Vec2 q, float& shortfall) const {
  AfterHorizon r = After(i, q, nullptr);
  shortfall = r.shortfall;
  float most = r.reached ? std::max(0.0f, r.value) : 0.0f;
  if (sight_->supplyPending) most += SupplyRoom(r.shortfall);
  return most;
}

// The objects whose box the manoeuvre's own box meets, and what each
// lightning can add after the horizon from where the manoeuvre ends; with
// none in reach a needed one is certain to be missed.
AUTOPILOT_INLINE void Scorer::Bound(size_t index) {
  const Sight& s = *sight_;
  const size_t ne = s.enemies.size(), nb = s.bolts.size();
  const Box mine = paths_->BoxOf(index);
  nearEnemies_.clear(), nearBolts_.clear();
  for (size_t i = 0; i < ne; ++i)
    if (boxes_[i].Meets(mine)) nearEnemies_.push_back(static_cast<uint16_t>(i));
  for (size_t i = 0; i < nb; ++i)
    if (boxes_[ne + i].Meets(mine)) nearBolts_.push_back(static_cast<uint16_t>(i));
  float missedBy = 1e9f;
  const engine::Vec2 end = paths_->At(kSteps, index);
  for (size_t i = 0; i < nb; ++i) {
    float shortfall;
    after_[i] = AfterBound(i, end, shortfall);
    missedBy = std::min(missedBy, std::max(0.0f, shortfall));
  }
  surely_ = certain_[index];
  if (s.supplyPending && nearBolts_.empty() && missedBy > 0)
    surely_ += kMissedSupply * (0.2f + std::min(missedBy, 20.0f) * 0.1f);
}

// Every term but a lightning's lowers the score, so the score so far, less
// what is already certain to be taken off, plus the most the lightning still
// in reach can add, bounds it from above. A lightning adds either what taking
// it within the horizon brings, or what it brings after.
AUTOPILOT_INLINE bool Scorer::Outscored(float t0, const Flight& f, float needed) const {
  const Sight& s = *sight_;
  float bonus = 0;
  for (size_t i = 0; i < s.bolts.size(); ++i)
    if (!(f.gotBolt >> i & 1)) bonus += after_[i];
  for (size_t i : nearBolts_)
    if (!(f.gotBolt >> i & 1) && t0 < s.bolts[i].life) bonus += std::max(0.0f, Taken(kBolt, t0) - after_[i]);
  float nearMiss = f.closest < kNearMiss ? (kNearMiss - f.closest) * 15 : 0.0f;
  return f.sc + bonus - surely_ - nearMiss < needed;
}

// Step k of the horizon, from q0 to f.q: the lightning taken and the enemies met.
AUTOPILOT_INLINE void Scorer::Meet(int k, float t0, engine::Vec2 q0, Flight& f) {
  const Sight& s = *sight_;
  const size_t ne = s.enemies.size();
  for (size_t i : nearBolts_) {
    if (f.gotBolt >> i & 1 || t0 >= s.bolts[i].life) continue;
    if (Near(q0, f.q, Track(ne + i), k, kPickupReach)) {
      f.gotBolt |= 1u << i;
      float gain = std::min(kBolt, s.cap - f.e);
      f.e = std::min(s.cap, f.e + kBolt);
      f.sc += Taken(gain, t0);
    }
  }
  for (size_t i : nearEnemies_) {
    // an enemy passes through its hit area for several steps: count it once
    if (hit_[i] || t0 >= s.enemies[i].life) continue;
    float d2 = ClosestApproach2(q0, f.q, Track(i)[k - 1], Track(i)[k], kNearMiss * kNearMiss);
    if (d2 >= kNearMiss * kNearMiss) continue;
    float d = std::sqrt(d2);
    if (d < kHitReach) {
      f.e -= kHit;
      // a hit that leaves little energy makes the next one, or a missed lightning, the end
      f.sc -= kHit + 40 * (1.0f - t0 / (2 * kHorizon)) + 2000 / std::max(f.e, 1.0f);
      hit_[i] = 1;
    } else {
      f.closest = std::min(f.closest, d);
    }
  }
}

// The horizon, step by step; false once the plane is out of energy (f.sc is
// then the death's score) or the manoeuvre is outscored (f.sc is kOutscored).
AUTOPILOT_INLINE bool Scorer::Horizon(size_t index, float needed, Flight& f) {
  const Sight& s = *sight_;
  const Manoeuvre& m = Manoeuvres()[index];
  for (int k = 1; k <= kSteps; ++k) {
    const float t0 = (k - 1) * kStep;
    const bool steering = m.moves[k - 1] != 0;
    engine::Vec2 q0 = f.q;
    f.q = paths_->At(k, index);
    f.e -= s.drain * kStep + (steering ? s.steerCost * kStep : 0);
    Meet(k, t0, q0, f);
    if (f.e <= 0) {
      f.sc -= kDeath * (2 - t0 / kHorizon);
      return false;
    }
    if (Outscored(t0, f, needed)) {
      f.sc = kOutscored;
      return false;
    }
  }
  return true;
}

// After the horizon: can the lightning that is left still be reached, and
// how easily? Then where the plane ends up.
float Scorer::Finish(size_t index, const Flight& f) const {
  const Sight& s = *sight_;
  float sc = f.sc;
  sc -= Manoeuvres()[index].steering * s.steerCost;
  if (f.closest < kNearMiss) sc -= (kNearMiss - f.closest) * 15;
  float supplyShortfall = 1e9f;
  for (size_t i = 0; i < s.bolts.size(); ++i) {
    if (f.gotBolt >> i & 1 || s.bolts[i].life <= kHorizon) continue;
    AfterHorizon r = After(i, f.q, &f.e);
    if (r.reached) sc += r.value;
    if (s.supplyPending) sc += SupplyRoom(r.shortfall);
    supplyShortfall = std::min(supplyShortfall, std::max(0.0f, r.shortfall));
  }
  if (s.supplyPending && f.gotBolt == 0 && supplyShortfall > 0)
    sc -= kMissedSupply * (0.2f + std::min(supplyShortfall, 20.0f) * 0.1f);
  if (s.supplyPending && f.gotBolt == 0 && !s.bolts.empty()) sc -= OffColumn(f.q);
  EndCost endCost = EndAt(f.q);
  sc -= endCost.place;
  sc -= endCost.edges;
  return sc;
}

// The score of one manoeuvre; kOutscored as soon as it is certain to end below `needed`.
float Scorer::Score(size_t index, float needed) {
  if (boltsMost_ - certain_[index] < needed) return kOutscored;
  Bound(index);
  Flight f{sight_->plane, sight_->energy, 0, 1e9f, 0};
  if (Outscored(0, f, needed)) return kOutscored;
  const bool through = Horizon(index, needed, f);
  for (size_t i : nearEnemies_) hit_[i] = 0;
  return through ? Finish(index, f) : f.sc;
}

size_t Scorer::Choose(size_t first, int move) {
  const auto& all = Manoeuvres();
  size_t bestIndex = first;
  float best = -1e30f;
  auto consider = [&](size_t i) {
    const float keep = all[i].a == move ? 0.3f : 0.0f;  // keep a move rather than waver
    // with room for rounding: a manoeuvre is ruled out only when clearly below
    const float needed = best - keep - 0.05f - 1e-4f * std::fabs(best);
    if (boltsMost_ - certain_[i] < needed) return;
    float sc = Score(i, needed);
    if (sc == kOutscored) return;
    sc += keep;
    if (sc > best || (sc == best && i < bestIndex)) {
      best = sc;
      bestIndex = i;
    }
  };
  consider(first);
  for (size_t i = 0; i < all.size(); ++i)
    if (i != first) consider(i);
  return bestIndex;
}

}  // namespace game::autopilot
