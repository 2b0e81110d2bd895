#include "platform/sdl/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform_sdl {

namespace {

constexpr float kFeather = 1.0f;  // window pixels of edge fade

// Segments per quarter circle: enough that a chord strays under a quarter pixel.
int CornerSegments(float radius) {
  if (radius <= 0.5f) return 1;
  return std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / 2 / std::acos(1 - 0.25f / radius))), 2, 32);
}

// The outline of the rectangle grown by `grow` pixels (negative shrinks),
// corner radius growing with it, as `segments + 1` points per corner going
// clockwise on screen from the top-left corner's left end.
void Perimeter(std::vector<SDL_FPoint>& out, SDL_FRect r, float radius, float grow, int segments) {
  out.clear();
  float rad = std::max(radius + grow, 0.0f);
  float l = r.x - grow, t = r.y - grow, rr = r.x + r.w + grow, b = r.y + r.h + grow;
  struct Corner {
    float cx, cy, start;
  } corners[4] = {{l + rad, t + rad, std::numbers::pi_v<float>},
                  {rr - rad, t + rad, 1.5f * std::numbers::pi_v<float>},
                  {rr - rad, b - rad, 0},
                  {l + rad, b - rad, 0.5f * std::numbers::pi_v<float>}};
  for (const Corner& c : corners) {
    for (int i = 0; i <= segments; ++i) {
      float a = c.start + (std::numbers::pi_v<float> / 2) * i / segments;
      out.push_back({c.cx + rad * std::cos(a), c.cy + rad * std::sin(a)});
    }
  }
}

SDL_Vertex V(SDL_FPoint p, SDL_Color c) { return {p, c, {0, 0}}; }

// A band between two perimeters with the same number of points.
void AddBand(Geometry& g, const std::vector<SDL_FPoint>& outer, SDL_Color outerColor,
             const std::vector<SDL_FPoint>& inner, SDL_Color innerColor) {
  int base = static_cast<int>(g.vertices.size());
  int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    g.vertices.push_back(V(outer[i], outerColor));
    g.vertices.push_back(V(inner[i], innerColor));
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * j, i1 = o1 + 1;
    g.indices.insert(g.indices.end(), {o0, o1, i0, i0, o1, i1});
  }
}

void AddFan(Geometry& g, const std::vector<SDL_FPoint>& perimeter, SDL_FPoint centre, SDL_Color color) {
  int base = static_cast<int>(g.vertices.size());
  g.vertices.push_back(V(centre, color));
  int n = static_cast<int>(perimeter.size());
  for (const SDL_FPoint& p : perimeter) g.vertices.push_back(V(p, color));
  for (int i = 0; i < n; ++i) g.indices.insert(g.indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

SDL_Color Transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

void AddRoundedRect(Geometry& g, SDL_FRect r, float radius, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  int seg = CornerSegments(radius + kFeather);
  std::vector<SDL_FPoint> inner, outer;
  // The solid part ends half a feather inside the edge, the fade half outside,
  // so the edge lands where the rectangle says.
  Perimeter(inner, r, radius, -kFeather / 2, seg);
  Perimeter(outer, r, radius, kFeather / 2, seg);
  AddFan(g, inner, {r.x + r.w / 2, r.y + r.h / 2}, color);
  AddBand(g, outer, Transparent(color), inner, color);
}

void AddRoundedOutline(Geometry& g, SDL_FRect r, float radius, float width, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0 || width <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  width = std::min(width, std::min(r.w, r.h) / 2);
  int seg = CornerSegments(radius + kFeather);
  std::vector<SDL_FPoint> fadeOut, outer, inner, fadeIn;
  Perimeter(fadeOut, r, radius, kFeather / 2, seg);
  Perimeter(outer, r, radius, -kFeather / 2, seg);
  Perimeter(inner, r, radius, -width + kFeather / 2, seg);
  Perimeter(fadeIn, r, radius, -width - kFeather / 2, seg);
  AddBand(g, fadeOut, Transparent(color), outer, color);
  AddBand(g, outer, color, inner, color);
  AddBand(g, inner, color, fadeIn, Transparent(color));
}

float CornerReach(float radius, float band) { return std::max(std::max(radius, 0.0f), std::max(band, 0.0f)); }

namespace {
// The coverage at (px, py) of the corner of a rectangle starting at (inset,
// inset) with corner radius `radius`: its signed distance, feathered over
// one pixel.
float Coverage(float px, float py, float inset, float radius) {
  float qx = inset + radius - px, qy = inset + radius - py;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  return std::clamp(kFeather / 2 - outside, 0.0f, 1.0f);
}
}  // namespace

SurfacePtr CornerMask(float radius, float band) {
  radius = std::max(radius, 0.0f);
  const int n = static_cast<int>(std::ceil(CornerReach(radius, band))) + 3;
  SurfacePtr mask(SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!mask) return nullptr;
  for (int j = 0; j < n; ++j) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mask->pixels) + j * mask->pitch);
    for (int i = 0; i < n; ++i) {
      float px = i - 0.5f, py = j - 0.5f;
      float a = Coverage(px, py, 0, radius);
      if (band > 0) a = std::max(a - Coverage(px, py, band, std::max(radius - band, 0.0f)), 0.0f);
      row[i] = Uint32(std::lround(a * 255)) << 24 | 0xFFFFFF;
    }
  }
  return mask;
}

SurfacePtr FourCornerMask(float radius, float band, int straight) {
  SurfacePtr corner = CornerMask(radius, band);
  if (!corner || corner->w < 2) return nullptr;
  const int n = corner->w, size = 2 * n + std::max(straight, 0);
  SurfacePtr four(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!four) return nullptr;
  // A texel of the whole mask from the corner's: the straight profile between
  // the corners, the mirror images after.
  auto at = [n, size](int i) {
    const int k = i < n ? i : i < size - n ? n - 2 : i - (size - 2 * n);
    return k < n ? k : 2 * n - 1 - k;
  };
  for (int j = 0; j < size; ++j) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(corner->pixels) + at(j) * corner->pitch);
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(four->pixels) + j * four->pitch);
    for (int i = 0; i < size; ++i) row[i] = from[at(i)];
  }
  return four;
}

}  // namespace platform_sdl
