// One headless frame of a busy flight: 200 moving trigger objects falling
// down the screen (wrapping to the top) and one player body whose velocity is
// set each physics step. Goal: World::Frame(1/60) under 50 microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace {

using namespace engine;

// Falls at a steady speed and wraps from below the screen back to the top.
class Faller : public Component {
  ENGINE_COMPONENT(Faller)
 public:
  float speed = 3;
  void Update(float dt) override {
    Vec3 p = gameObject().localPosition();
    p.y -= speed * dt;
    if (p.y < -13) p.y += 26;
    gameObject().SetLocalPosition(p);
  }
};

// Steers the player's body each physics step, sweeping left and right.
class Player : public Component {
  ENGINE_COMPONENT(Player)
 public:
  void Start() override { body = gameObject().GetRef<Rigidbody2D>(); }
  void FixedUpdate(float) override {
    float x = gameObject().position().x;
    if (x > 5) dir = -4;
    if (x < -5) dir = 4;
    body->SetVelocity({dir, 0});
  }

 private:
  Ref<Rigidbody2D> body;
  float dir = 4;
};

class Hits : public Component {
  ENGINE_COMPONENT(Hits)
 public:
  int count = 0;
  void OnTriggerEnter2D(Collider2D&) override { ++count; }
};

std::unique_ptr<World> BuildWorld() {
  auto w = std::make_unique<World>();
  // A sprite made in memory: the store and its files are not what is measured.
  auto star = std::make_shared<Sprite>();
  star->path = "Images/Obj/Star";
  star->width = star->height = 48;
  GameObject& cam = w->CreateObject("Main Camera");
  cam.SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  GameObject& layer = w->CreateObject("Obstacles");
  for (int i = 0; i < 200; ++i) {
    GameObject& o = w->CreateObject("Star", &layer);
    o.SetPosition({-6.0f + 0.6f * (i % 21), -12.0f + 0.12f * i, 0});
    o.AddComponent<CircleCollider2D>().radius = 0.3f;
    o.AddComponent<Faller>().speed = 2.0f + 0.01f * i;
    o.AddComponent<Hits>();
    o.AddComponent<SpriteRenderer>().sprite = star;
  }
  GameObject& player = w->CreateObject("Plane");
  player.SetPosition({0, -8, 0});
  player.AddComponent<Rigidbody2D>();
  player.AddComponent<CircleCollider2D>().radius = 0.5f;
  player.AddComponent<Player>();
  player.AddComponent<Hits>();
  player.AddComponent<SpriteRenderer>().sprite = star;
  // Settle: starts run and the broad phase is filled.
  for (int i = 0; i < 120; ++i) w->Frame(1.0f / 60);
  return w;
}

void BM_Frame(benchmark::State& state) {
  log::SetMinLevel(log::Level::Error);
  auto w = BuildWorld();
  for (auto _ : state) w->Frame(1.0f / 60);
  state.counters["hits"] = w->Find("Plane")->GetComponent<Hits>()->count;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList(benchmark::State& state) {
  log::SetMinLevel(log::Level::Error);
  auto w = BuildWorld();
  DrawList list;
  for (auto _ : state) {
    w->BuildDrawList(list);
    benchmark::DoNotOptimize(list.items.data());
  }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
