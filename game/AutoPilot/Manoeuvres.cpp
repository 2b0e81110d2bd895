#include "game/AutoPilot/Manoeuvres.h"

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace game::autopilot {

namespace {

std::array<engine::Vec2, kDirs + 1> MakeMoves() {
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

// Manoeuvres alike: the first move from `firstA` round the circle in steps
// of `stepA`, held for each of `t1s`, then each second move of `bs` (0: the
// stick released) for t2, none the same as the first.
struct Family {
  int firstA, stepA;
  std::vector<float> t1s;
  std::vector<int> bs;
  float t2;
};

std::vector<Manoeuvre> MakeManoeuvres() {
  const Family families[] = {
      // One move of sixteen, held for a while.
      {.firstA = 1, .stepA = 1, .t1s = {0.2f, 0.5f, 1.0f, 1.6f, 2.4f, 3.6f}, .bs = {0}, .t2 = 0},
      // A turn: one of eight directions, then another. Waiting first is one too.
      {.firstA = 0, .stepA = 2, .t1s = {0.4f, 1.0f}, .bs = {2, 4, 6, 8, 10, 12, 14, 16}, .t2 = 1.0f},
  };
  std::vector<Manoeuvre> all;
  all.push_back({0, 0, 0, 0});
  for (const Family& f : families)
    for (int a = f.firstA; a <= kDirs; a += f.stepA)
      for (float t1 : f.t1s)
        for (int b : f.bs)
          if (b != a) all.push_back({a, b, t1, f.t2});
  for (Manoeuvre& m : all)
    for (int k = 1; k <= kSteps; ++k) {
      float t0 = (k - 1) * kStep;
      int mv = t0 < m.t1 ? m.a : t0 < m.t1 + m.t2 ? m.b : 0;
      m.moves[k - 1] = static_cast<uint8_t>(mv);
      if (mv != 0) m.steering += kStep;
    }
  return all;
}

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
Float4 All(float v) { return Float4{v, v, v, v}; }

// The rows are padded to two rows of four (worked out two at a time).
size_t Stride() {
  const size_t n = Manoeuvres().size();
  return (n + 2 * kLanes - 1) / (2 * kLanes) * (2 * kLanes);
}

// The stick of every manoeuvre at every step, step by step, padded like the paths.
struct Sticks {
  std::vector<Float4> x, y;  // [(step * stride + manoeuvre) / kLanes]
};
Sticks MakeSticks() {
  const size_t stride = Stride();
  const auto& all = Manoeuvres();
  Sticks d;
  d.x.resize(kSteps * stride / kLanes), d.y.resize(kSteps * stride / kLanes);
  for (int k = 0; k < kSteps; ++k)
    for (size_t i = 0; i < all.size(); ++i) {
      d.x[(k * stride + i) / kLanes][i % kLanes] = Moves()[all[i].moves[k]].x;
      d.y[(k * stride + i) / kLanes][i % kLanes] = Moves()[all[i].moves[k]].y;
    }
  return d;
}
const Sticks& TheSticks() {
  static const Sticks sticks = MakeSticks();
  return sticks;
}

// One step of a row of four paths: where they get to, and their boxes.
struct Row {
  Float4 x, y, x0, x1, y0, y1;
  void Advance(Float4 sx, Float4 sy, float speed, float wind) {
    Float4 vx = sx * speed, vy = sy * speed;
    vx += wind;
    Float4 nx = x + vx * kStep, ny = y + vy * kStep;
    x = Min4(Max4(nx, All(kMinX)), All(kMaxX)), y = Min4(Max4(ny, All(kMinY)), All(kMaxY));
    x0 = Min4(x0, x), x1 = Max4(x1, x), y0 = Min4(y0, y), y1 = Max4(y1, y);
  }
};

}  // namespace

const std::array<engine::Vec2, kDirs + 1>& Moves() {
  static const std::array<engine::Vec2, kDirs + 1> moves = MakeMoves();
  return moves;
}

const std::vector<Manoeuvre>& Manoeuvres() {
  static const std::vector<Manoeuvre> all = MakeManoeuvres();
  return all;
}

void Paths::Work(engine::Vec2 from, float speed, const Wind& wind) {
  stride_ = Stride();
  const Sticks& sticks = TheSticks();
  const size_t rows = stride_ / kLanes;
  x_.resize((kSteps + 1) * rows), y_.resize((kSteps + 1) * rows);
  x0_.resize(rows), x1_.resize(rows), y0_.resize(rows), y1_.resize(rows);
  const Float4 px = All(from.x), py = All(from.y);
  for (size_t r = 0; r < rows; ++r) x_[r] = px, y_[r] = py;
  std::array<float, kSteps> windStep;
  for (int k = 1; k <= kSteps; ++k) windStep[k - 1] = wind.At((k - 1) * kStep);
  // Two rows at a time along the whole horizon, so that each keeps its place and box at hand.
  for (size_t r = 0; r < rows; r += 2) {
    Row a{px, py, px, px, py, py}, b = a;
    for (int k = 1; k <= kSteps; ++k) {
      const size_t at = (k - 1) * rows + r, to = k * rows + r;
      a.Advance(sticks.x[at], sticks.y[at], speed, windStep[k - 1]);
      b.Advance(sticks.x[at + 1], sticks.y[at + 1], speed, windStep[k - 1]);
      x_[to] = a.x, y_[to] = a.y, x_[to + 1] = b.x, y_[to + 1] = b.y;
    }
    x0_[r] = a.x0, x1_[r] = a.x1, y0_[r] = a.y0, y1_[r] = a.y1;
    x0_[r + 1] = b.x0, x1_[r + 1] = b.x1, y0_[r + 1] = b.y0, y1_[r + 1] = b.y1;
  }
}

}  // namespace game::autopilot
