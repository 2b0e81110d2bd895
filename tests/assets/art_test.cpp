// What the run's pictures say at a glance, measured on the pictures as the run
// draws them: each template's sprite rasterised by the game's own SVG path at
// the size the template gives it (80 canvas pixels per world unit).
//  - No decoration, landmark or car has a patch that reads as a pickup: a
//    compact patch in the pickups' gold and energy yellow, of about a
//    pickup's size. The star and the lightning themselves are found by the
//    same test, so it can tell.
//  - The enemies and the player's plane in each of the six paints keep a
//    visible edge on every ground of the route: put down at many places on
//    every landmark and on the plain ground, the rim just inside their edge,
//    or the body behind it, differs clearly in colour from the ground just
//    outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/Config/GameConfig.h"
#include "platform/sdl/SvgRaster.h"

namespace {

constexpr float kPixelsPerUnit = 80;

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Picture {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Picture Rasterise(const std::string& file, int w, int h) {
  Picture p;
  platform_sdl::SurfacePtr s = platform_sdl::RasteriseSvg(ReadFile(file), w, h);
  EXPECT_NE(s, nullptr) << file << ": " << SDL_GetError();
  if (!s) return p;
  platform_sdl::SurfacePtr argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  p.w = argb->w;
  p.h = argb->h;
  p.px.resize(static_cast<size_t>(p.w) * p.h);
  for (int y = 0; y < p.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < p.w; ++x) {
      Uint32 v = row[x];
      p.px[static_cast<size_t>(y) * p.w + x] = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                                                 (v & 255) / 255.0f, ((v >> 24) & 255) / 255.0f};
    }
  }
  return p;
}

// A sprite of the run as a template draws it: its file and its size on the canvas.
struct Drawn {
  std::string name;
  std::string file;
  int w = 0, h = 0;
};

// Every sprite in the template's hierarchy (a landmark's cars too).
std::vector<Drawn> SpritesOf(engine::World& world, const std::string& path) {
  std::vector<Drawn> out;
  engine::GameObject* o = world.Instantiate(path);
  EXPECT_NE(o, nullptr) << path;
  if (!o) return out;
  std::map<std::string, bool> seen;
  std::vector<engine::GameObject*> todo{o};
  while (!todo.empty()) {
    engine::GameObject* g = todo.back();
    todo.pop_back();
    for (engine::GameObject* c : g->children()) todo.push_back(c);
    auto* sr = g->GetComponent<engine::SpriteRenderer>();
    if (!sr || !sr->sprite || seen[sr->sprite->file]) continue;
    seen[sr->sprite->file] = true;
    engine::Vec2 size = sr->drawSize();
    out.push_back({g->name, sr->sprite->file, static_cast<int>(std::lround(size.x * kPixelsPerUnit)),
                   static_cast<int>(std::lround(size.y * kPixelsPerUnit))});
  }
  world.Destroy(*o);
  return out;
}

class RunArt : public ::testing::Test {
 protected:
  RunArt() : world(VENTALOFT_BUILD_DIR "/assets") {
    engine::World::SetCurrent(&world);
    content::RegisterAll(world);
  }
  ~RunArt() override { engine::World::SetCurrent(nullptr); }

  std::vector<Drawn> Sprites(const std::string& path) { return SpritesOf(world, path); }
  // The decorations, every landmark of the route and their cars.
  std::vector<Drawn> Scenery() {
    std::vector<Drawn> out;
    for (const std::string& name : game::GameConfig::XiuShiName)
      for (Drawn& d : Sprites("Prefabs/XiuShi/" + name)) out.push_back(d);
    std::map<std::string, bool> seen;
    for (const game::ChangJingModel& m : game::GameConfig::GetChangJingList()) {
      if (!m.url || seen[*m.url]) continue;
      seen[*m.url] = true;
      for (Drawn& d : Sprites("Prefabs/ChangJing/" + *m.url)) out.push_back(d);
    }
    return out;
  }

  engine::World world;
};

// ---- pickup look-alikes ----

// The pickups' own colours: star gold and energy yellow, saturated and bright.
bool PickupColoured(const Rgba& c) {
  if (c.a < 0.5f) return false;
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx < 0.8f || mx - mn < 0.5f * mx) return false;  // bright and saturated
  float hue = 0;
  if (mx == c.r) hue = 60 * std::fmod((c.g - c.b) / (mx - mn), 6.0f);
  else if (mx == c.g) hue = 60 * ((c.b - c.r) / (mx - mn) + 2);
  else hue = 60 * ((c.r - c.g) / (mx - mn) + 4);
  if (hue < 0) hue += 360;
  return hue >= 36 && hue <= 58;
}

struct Patch {
  int area = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<Patch> PickupColouredPatches(const Picture& p) {
  std::vector<Patch> out;
  std::vector<char> seen(p.px.size(), 0);
  std::vector<int> stack;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      size_t i = static_cast<size_t>(y) * p.w + x;
      if (seen[i] || !PickupColoured(p.px[i])) continue;
      Patch patch{0, x, y, x, y};
      stack.assign(1, static_cast<int>(i));
      seen[i] = 1;
      while (!stack.empty()) {
        int j = stack.back();
        stack.pop_back();
        int cx = j % p.w, cy = j / p.w;
        ++patch.area;
        patch.x0 = std::min(patch.x0, cx), patch.x1 = std::max(patch.x1, cx);
        patch.y0 = std::min(patch.y0, cy), patch.y1 = std::max(patch.y1, cy);
        const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= p.w || ny[k] >= p.h) continue;
          size_t n = static_cast<size_t>(ny[k]) * p.w + nx[k];
          if (!seen[n] && PickupColoured(p.px[n])) {
            seen[n] = 1;
            stack.push_back(static_cast<int>(n));
          }
        }
      }
      out.push_back(patch);
    }
  return out;
}

// A patch that reads as a star or a lightning: pickup-coloured, compact (not
// a strip, not a block that fills its box like a car's roof or a wall) and of
// a pickup's size give or take (the pickups are 72 and 80 pixels across).
bool LooksLikeAPickup(const Patch& p) {
  const int w = p.x1 - p.x0 + 1, h = p.y1 - p.y0 + 1;
  const float longSide = static_cast<float>(std::max(w, h)), shortSide = static_cast<float>(std::min(w, h));
  const float fill = static_cast<float>(p.area) / static_cast<float>(w * h);
  return longSide >= 24 && longSide <= 160 && longSide <= 1.6f * shortSide && fill <= 0.86f && p.area >= 250;
}

std::string Describe(const Patch& p) {
  return "patch at (" + std::to_string(p.x0) + ", " + std::to_string(p.y0) + ") " + std::to_string(p.x1 - p.x0 + 1) +
         " x " + std::to_string(p.y1 - p.y0 + 1) + ", " + std::to_string(p.area) + " px";
}

TEST_F(RunArt, ThePickupsReadAsPickups) {
  for (const char* path : {"Prefabs/Obj/Star", "Prefabs/Obj/ShanDian"}) {
    std::vector<Drawn> sprites = Sprites(path);
    ASSERT_EQ(sprites.size(), 1u) << path;
    Picture pic = Rasterise(sprites[0].file, sprites[0].w, sprites[0].h);
    auto patches = PickupColouredPatches(pic);
    EXPECT_TRUE(std::any_of(patches.begin(), patches.end(), LooksLikeAPickup)) << path;
  }
}

TEST_F(RunArt, NoSceneryLooksLikeAPickup) {
  std::vector<Drawn> scenery = Scenery();
  scenery.push_back({"ground", VENTALOFT_BUILD_DIR "/assets/Images/Bg/ground.svg", 1080, 1920});
  ASSERT_GT(scenery.size(), 20u);
  for (const Drawn& d : scenery) {
    Picture pic = Rasterise(d.file, d.w, d.h);
    for (const Patch& p : PickupColouredPatches(pic))
      EXPECT_FALSE(LooksLikeAPickup(p)) << d.file << ": " << Describe(p);
  }
}

// ---- edges on every ground ----

struct Lab {
  float l, a, b;
};

Lab ToLab(const Rgba& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  float r = lin(c.r), g = lin(c.g), b = lin(c.b);
  float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float DeltaE(const Lab& p, const Lab& q) {
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// A subject's edge: its pixels that touch the outside, each with the ring
// just outside, the rim just inside (an outline, where there is one) and the
// body a little further in (coordinates in the subject's box; the ring may
// reach beyond it).
struct Edge {
  std::vector<std::pair<int, int>> rim, body, outside;
};

constexpr int kBand = 3;  // pixels of rim and ring
constexpr int kBody = 10;  // the body lies between kBand and kBody pixels in

std::vector<Edge> EdgesOf(const Picture& s) {
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < s.w && y < s.h && s.at(x, y).a >= 0.5f; };
  auto clear = [&](int x, int y) { return x < 0 || y < 0 || x >= s.w || y >= s.h || s.at(x, y).a < 0.05f; };
  std::vector<Edge> edges;
  for (int y = 0; y < s.h; y += 2)
    for (int x = 0; x < s.w; x += 2) {
      if (!in(x, y) || (in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))) continue;
      Edge e;
      for (int dy = -kBody; dy <= kBody; ++dy)
        for (int dx = -kBody; dx <= kBody; ++dx) {
          const bool near = std::max(std::abs(dx), std::abs(dy)) <= kBand;
          if (in(x + dx, y + dy)) {
            if (near) e.rim.push_back({x + dx, y + dy});
            else if ((dx + dy) % 2 == 0 && s.at(x + dx, y + dy).a >= 0.95f) e.body.push_back({x + dx, y + dy});
          }
          else if (near && clear(x + dx, y + dy)) e.outside.push_back({x + dx, y + dy});
        }
      if (!e.outside.empty() && !e.rim.empty()) edges.push_back(std::move(e));
    }
  return edges;
}

// The share of the subject's edge that is plainly visible when it is put
// down with its top-left corner at (ox, oy) on the ground: the rim just
// inside the edge (the subject as drawn, tinted, over the ground) differs
// from the ring just outside by a colour distance of at least 20 (CIE76; 2.3
// is a just noticeable difference), or a quarter of the body behind the rim
// does. A dark outline shows on light ground, a light body within it on dark
// ground. `body` holds the tinted subject in Lab (its opaque pixels).
float VisibleEdge(const Picture& s, const std::vector<Lab>& body, const std::vector<Edge>& edges,
                  const Picture& ground, int ox, int oy, Rgba tint) {
  auto groundAt = [&](int x, int y) {
    const Rgba& c = ground.at(std::clamp(ox + x, 0, ground.w - 1), std::clamp(oy + y, 0, ground.h - 1));
    // Where a landmark is transparent the grass shows.
    const Rgba base{0.61f, 0.8f, 0.42f, 1};
    return Rgba{c.r * c.a + base.r * (1 - c.a), c.g * c.a + base.g * (1 - c.a), c.b * c.a + base.b * (1 - c.a), 1};
  };
  auto drawnMean = [&](const std::vector<std::pair<int, int>>& pixels) {
    Rgba m;
    for (auto [x, y] : pixels) {
      const Rgba& c = s.at(x, y);
      Rgba g = groundAt(x, y);
      m.r += c.r * tint.r * c.a + g.r * (1 - c.a);
      m.g += c.g * tint.g * c.a + g.g * (1 - c.a);
      m.b += c.b * tint.b * c.a + g.b * (1 - c.a);
    }
    const float n = static_cast<float>(std::max<size_t>(1, pixels.size()));
    return Rgba{m.r / n, m.g / n, m.b / n, 1};
  };
  int visible = 0;
  for (const Edge& e : edges) {
    Rgba ring;
    for (auto [x, y] : e.outside) {
      Rgba g = groundAt(x, y);
      ring.r += g.r, ring.g += g.g, ring.b += g.b;
    }
    const float no = static_cast<float>(e.outside.size());
    const Lab out = ToLab({ring.r / no, ring.g / no, ring.b / no, 1});
    if (DeltaE(ToLab(drawnMean(e.rim)), out) >= 20) {
      ++visible;
      continue;
    }
    size_t apart = 0;
    for (auto [x, y] : e.body)
      if (DeltaE(body[static_cast<size_t>(y) * s.w + x], out) >= 20) ++apart;
    if (!e.body.empty() && apart * 4 >= e.body.size()) ++visible;
  }
  return edges.empty() ? 0 : static_cast<float>(visible) / static_cast<float>(edges.size());
}

struct Ground {
  std::string name;
  Picture pic;
};

// The worst place on any ground: the smallest visible share of the edge, and where.
struct Worst {
  float share = 1;
  std::string where;
};

Worst WorstPlace(const Picture& subject, Rgba tint, const std::vector<Ground>& grounds) {
  std::vector<Edge> edges = EdgesOf(subject);
  EXPECT_GT(edges.size(), 20u);
  std::vector<Lab> body(subject.px.size());
  for (size_t i = 0; i < body.size(); ++i) {
    const Rgba& c = subject.px[i];
    body[i] = ToLab({c.r * tint.r, c.g * tint.g, c.b * tint.b, 1});
  }
  Worst worst;
  constexpr int kStep = 96;
  for (const Ground& g : grounds)
    for (int oy = 0; oy + subject.h <= g.pic.h; oy += kStep)
      for (int ox = 0; ox + subject.w <= g.pic.w; ox += kStep) {
        float share = VisibleEdge(subject, body, edges, g.pic, ox, oy, tint);
        if (share < worst.share) worst = {share, g.name + " at (" + std::to_string(ox) + ", " + std::to_string(oy) + ")"};
      }
  return worst;
}

class RunArtEdges : public RunArt {
 protected:
  void SetUp() override {
    std::vector<Drawn> all = Scenery();
    all.push_back({"ground", VENTALOFT_BUILD_DIR "/assets/Images/Bg/ground.svg", 1080, 1920});
    for (const Drawn& d : all)
      if (d.w >= 300) grounds.push_back({d.file.substr(d.file.rfind('/') + 1), Rasterise(d.file, d.w, d.h)});
    ASSERT_GT(grounds.size(), 15u);
  }
  std::vector<Ground> grounds;
};

// At least this share of an edge stays plainly visible wherever the object
// flies. Measured: with their dark outlines every plane and paint keeps 0.99
// or more everywhere; the pictures before the outlines fell to 0.92 (the red
// bomber over the village's roofs) and 0.74 (a white plane over the offices).
constexpr float kVisibleEdgeEverywhere = 0.97f;

TEST_F(RunArtEdges, EnemiesStandOutOnEveryGround) {
  for (int n = 1; n <= 3; ++n) {
    std::vector<Drawn> sprites = Sprites("Prefabs/Obj/DiJi" + std::to_string(n));
    ASSERT_FALSE(sprites.empty());
    const Drawn& d = sprites[0];
    Worst w = WorstPlace(Rasterise(d.file, d.w, d.h), {1, 1, 1, 1}, grounds);
    std::printf("DiJi%d: worst visible edge %.2f, %s\n", n, w.share, w.where.c_str());
    EXPECT_GE(w.share, kVisibleEdgeEverywhere) << "DiJi" << n << " fades on " << w.where;
  }
}

TEST_F(RunArtEdges, ThePlayersPlaneStandsOutInEveryPaint) {
  for (int n = 1; n <= 4; ++n) {
    std::vector<Drawn> sprites = Sprites("Prefabs/Obj/FeiJi" + std::to_string(n));
    ASSERT_FALSE(sprites.empty());
    const Drawn& d = sprites[0];  // the plane's own picture (the root comes first)
    Picture pic = Rasterise(d.file, d.w, d.h);
    for (const game::ColorModel& paint : game::GameConfig::GetDeafultColorList()) {
      engine::Color c = game::GameConfig::GetColorByString(paint.colorstring);
      Worst w = WorstPlace(pic, {c.r, c.g, c.b, 1}, grounds);
      std::printf("FeiJi%d %s: worst visible edge %.2f, %s\n", n, paint.colorstring.value_or("").c_str(), w.share,
                  w.where.c_str());
      EXPECT_GE(w.share, kVisibleEdgeEverywhere) << "FeiJi" << n << " in " << paint.colorstring.value_or("")
                                                 << " fades on " << w.where;
    }
  }
}

}  // namespace
