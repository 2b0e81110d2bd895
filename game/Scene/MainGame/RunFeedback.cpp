#include "game/Scene/MainGame/RunFeedback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/Preferences.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// Floating labels: they rise from just above the plane and fade out.
constexpr float kFloatLife = 0.9f;    // seconds
constexpr float kFloatRise = 110;     // canvas pixels per second
constexpr float kFloatFadeFrom = 0.45f;  // seconds of age, then fading
constexpr float kFloatAbovePlane = 110;  // canvas pixels
constexpr float kFloatSize = 64;

// The hit flash: the plane blinks red for a moment.
constexpr float kFlashTime = 0.45f;
constexpr float kFlashBlink = 0.09f;  // seconds per half blink

// The shake: small (about 10 canvas pixels, 5 in the default window) and short.
constexpr float kShakeTime = 0.3f;
constexpr float kShakeSize = 0.12f;  // world units

// The energy bar: a lost chunk stays a moment, then slides away.
constexpr float kGhostHold = 0.25f;
constexpr float kGhostEase = 7;  // per second
constexpr float kGainGlow = 0.3f;
constexpr float kPulsePerSecond = 2.2f;

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

engine::InstanceSlot<RunFeedback> RunFeedback::slot_;

RunFeedback* RunFeedback::instance() {
  RunFeedback* f = slot_.get();
  return f && f->enabled && !f->gameObject().destroyed() ? f : nullptr;
}

float RunFeedback::LowEnergyBelow(float capacity) { return std::max(25.0f, capacity * 0.2f); }

void RunFeedback::Awake() { slot_.set(this); }

void RunFeedback::OnDestroy() {
  if (slot_.get() == this) slot_.set(nullptr);
}

void RunFeedback::Start() {
  shake = !Preferences::GetBool("reduce_motion", false);
  // The usual floating labels wait hidden, made ready ahead: the first one
  // would otherwise be rendered, in a size of its own, in the frame of its
  // hit.
  for (auto [text, color] : {std::pair{EnemyHitText(DiJiManager::kCost), lowColor},
                             std::pair{EnergyAddedText(ShanDianManager::kEnergy), energyColor}}) {
    engine::GameObject& ready = MakeFloater(text, color);
    ready.name = "FloatTextAhead";  // not one of the floating ones
    ready.SetActive(false);
    ready.AddComponent<engine::ReadyAhead>();
  }
}

std::string RunFeedback::EnemyHitText(float cost) { return "\u2212" + FormatFloat(cost); }
std::string RunFeedback::EnergyAddedText(float added) { return "+" + FormatFloat(added); }

void RunFeedback::OnEnemyHit(float cost) {
  Float(EnemyHitText(cost), lowColor);
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  if (auto* sr = plane ? plane->GetComponent<engine::SpriteRenderer>() : nullptr) {
    if (!flashing_) paint_ = sr->color;
    flashing_ = true;
    flashLeft_ = kFlashTime;
  }
  if (shake) {
    shakeLeft_ = kShakeTime;
    shakeAge_ = 0;
  }
}

void RunFeedback::OnEnergyAdded(float added) {
  Float(EnergyAddedText(added), energyColor);
  gainGlow_ = kGainGlow;
}

void RunFeedback::Float(const std::string& text, engine::Color color) {
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  engine::Camera* cam = world().mainCamera();
  engine::Vec3 at{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0};
  if (plane && cam) at = cam->WorldToScreenPoint(plane->position());
  at.y += kFloatAbovePlane;
  at.z = 0;
  engine::GameObject& o = MakeFloater(text, color);
  o.SetPosition(at);
  floaters_.push_back({o.ref(), 0, at, color});
}

engine::GameObject& RunFeedback::MakeFloater(const std::string& text, engine::Color color) {
  // The label over a dark outline (four offset copies beneath it), so that
  // it reads on grass, roofs and explosions alike. The label itself comes
  // last and is named "Text".
  engine::GameObject& o = world().CreateUiObject("FloatText", &gameObject(), {320, 90});
  const engine::Vec2 outline[] = {{-3, -3}, {3, -3}, {-3, 3}, {3, 3}, {0, 0}};
  for (engine::Vec2 d : outline) {
    const bool label = d.x == 0 && d.y == 0;
    engine::GameObject& part = world().CreateUiObject(label ? "Text" : "Outline", &o, {320, 90});
    part.SetLocalPosition({d.x, d.y, 0});
    auto& t = part.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = kFloatSize;
    t.bold = true;
    t.wrap = false;
    t.color = label ? color : outlineColor;
  }
  return o;
}

void RunFeedback::Update(float dt) {
  UpdateFloaters(dt);
  UpdateFlash(dt);
  UpdateShake(dt);
  UpdateEnergyBar(dt);
}

void RunFeedback::UpdateFloaters(float dt) {
  for (Floater& f : floaters_) {
    engine::GameObject* o = f.obj.get();
    if (!o) continue;
    f.age += dt;
    if (f.age >= kFloatLife) {
      world().Destroy(*o);
      continue;
    }
    o->SetPosition({f.from.x, f.from.y + kFloatRise * f.age, 0});
    const float fade = f.age <= kFloatFadeFrom ? 1 : 1 - (f.age - kFloatFadeFrom) / (kFloatLife - kFloatFadeFrom);
    for (engine::GameObject* part : o->children())
      if (auto* t = part->GetComponent<engine::Text>()) t->color.a = fade;
  }
  std::erase_if(floaters_, [](const Floater& f) { return !f.obj.get() || f.age >= kFloatLife; });
}

void RunFeedback::UpdateFlash(float dt) {
  if (!flashing_) return;
  GameSceneManager* run = GameSceneManager::instance();
  engine::GameObject* plane = run ? run->SelfFeiJi.get() : nullptr;
  auto* sr = plane ? plane->GetComponent<engine::SpriteRenderer>() : nullptr;
  flashLeft_ -= dt;
  if (flashLeft_ <= 0) {
    flashLeft_ = 0;
    flashing_ = false;
    if (sr) sr->color = paint_;
    return;
  }
  if (!sr) return;
  const bool red = static_cast<int>((kFlashTime - flashLeft_) / kFlashBlink) % 2 == 0;
  sr->color = red ? engine::Color{paint_.r, paint_.g * 0.35f, paint_.b * 0.35f, paint_.a} : paint_;
}

void RunFeedback::UpdateShake(float dt) {
  engine::Camera* cam = world().mainCamera();
  if (shakeLeft_ <= 0 || !shake) {
    shakeLeft_ = shake ? shakeLeft_ : 0;
    if (shaken_ && cam) cam->drawOffset = {0, 0};
    shaken_ = false;
    return;
  }
  shakeAge_ += dt;
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  if (!cam) return;
  // A fixed wobble that dies away: no random draw, so a run's draws stay its own.
  const float k = shakeLeft_ / kShakeTime;
  const float a = kShakeSize * k * k;
  cam->drawOffset = {a * std::sin(2 * kPi * 23 * shakeAge_), 0.7f * a * std::cos(2 * kPi * 17 * shakeAge_)};
  shaken_ = true;
  if (shakeLeft_ <= 0) {
    cam->drawOffset = {0, 0};
    shaken_ = false;
  }
}

void RunFeedback::UpdateEnergyBar(float dt) {
  GameSceneManager* run = GameSceneManager::instance();
  if (!run) return;
  const float energy = run->planecurrentnengliang;
  if (!ghostValid_ || energy >= ghost_) {
    ghost_ = energy;
    ghostHold_ = kGhostHold;
    ghostValid_ = true;
  } else if (ghostHold_ > 0) {
    ghostHold_ -= dt;
  } else {
    ghost_ += (energy - ghost_) * std::min(1.0f, kGhostEase * dt);
    if (ghost_ - energy < 0.01f) ghost_ = energy;
  }
  LayOutGhost();

  low_ = energy < LowEnergyBelow(run->planemaxnengliang);
  pulse_ = low_ ? pulse_ + dt : 0;
  const float beat = 0.5f + 0.5f * std::cos(2 * kPi * kPulsePerSecond * pulse_);  // 1 at the start of each beat
  gainGlow_ = std::max(0.0f, gainGlow_ - dt);

  engine::Slider* bar = energyBar.get();
  engine::GameObject* fill = bar ? bar->fill.get() : nullptr;
  if (auto* img = fill ? fill->GetComponent<engine::Image>() : nullptr) {
    engine::Color c = low_ ? Lerp(lowColor, engine::Color{1, 0.62f, 0.6f, 1}, 1 - beat) : energyColor;
    if (gainGlow_ > 0) c = Lerp(c, engine::Color{1, 1, 1, 1}, gainGlow_ / kGainGlow * 0.7f);
    img->color = c;
  }
  if (engine::GameObject* icon = energyIcon.get())
    if (auto* img = icon->GetComponent<engine::Image>()) img->color = {1, 1, 1, low_ ? 0.35f + 0.65f * beat : 1.0f};
}

void RunFeedback::LayOutGhost() {
  engine::Slider* bar = energyBar.get();
  engine::GameObject* g = energyGhost.get();
  if (!bar || !g || !g->rect() || !bar->gameObject().rect()) return;
  engine::RectTransform* track = bar->gameObject().rect();
  const float span = bar->maxValue() - bar->minValue();
  const float t = span > 0 ? std::clamp((ghost_ - bar->minValue()) / span, 0.0f, 1.0f) : 0;
  // Nothing lost lately: no width, so nothing shows beyond the fill.
  const bool showing = ghost_ > bar->value() + 0.01f;
  engine::RectTransform* r = g->rect();
  r->size = {showing ? track->size.x * t : 0, track->size.y};
  r->pivot = {0, 0.5f};
  g->SetLocalPosition({-track->pivot.x * track->size.x, (0.5f - track->pivot.y) * track->size.y, 0});
}

}  // namespace game
