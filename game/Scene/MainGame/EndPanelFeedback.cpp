/*
 * Shows the booked result at once, but delays the balance after a doubling until the added stars
 * have landed. OnDoubled builds a chip and queues it with its end points and the total it will
 * reveal; Update moves the queued chips, writes each total on arrival and drops the finished
 * entries. Several chips can be in flight together.
 */
#include "game/Scene/MainGame/EndPanelFeedback.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace game {

namespace {

constexpr float kFlyTime = 0.8f;      // seconds from the button to the balance
constexpr float kFlyHold = 0.25f;     // seconds it shows at the button first
constexpr float kFlyerWidth = 220;    // canvas pixels
constexpr float kFlyerHeight = 84;

// Slow at both ends for t from 0 to 1: 0.25 gives about 0.16, 0.5 gives 0.5.
float EaseInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void EndPanelFeedback::OnBooked(bool newBest, std::optional<int> walletStars) {
  if (engine::GameObject* r = newBestRibbon.get()) r->SetActive(newBest);
  if (engine::GameObject* b = balance.get()) b->SetActive(walletStars.has_value());
  if (walletStars) ShowBalance(*walletStars);
}

void EndPanelFeedback::OnDoubled(int added, int walletStars) {
  engine::GameObject* from = flyFrom.get();
  engine::GameObject* to = balance.get();
  // Without both end points there is no flight, so the new total appears immediately.
  if (!from || !to) {
    ShowBalance(walletStars);
    return;
  }
  engine::GameObject& o = world().CreateUiObject("FanBeiStars", &gameObject(), {kFlyerWidth, kFlyerHeight});
  engine::Vec3 start = from->position();
  start.y += 100;  // just above the button
  o.SetPosition(start);
  auto& chip = o.AddComponent<engine::Image>();
  chip.color = {1, 1, 1, 1};
  chip.cornerRadius = kFlyerHeight / 2;
  chip.outline = 4;
  chip.outlineColor = flyColor;
  chip.shadowOffset = 6;
  chip.shadowAlpha = 0.22f;
  chip.shadowColor = {0.12f, 0.2f, 0.28f, 1};
  chip.raycastTarget = false;
  engine::GameObject& icon = world().CreateUiObject("Icon", &o, {64, 64});
  icon.SetLocalPosition({-kFlyerWidth / 2 + 40, 0, 0});
  auto& img = icon.AddComponent<engine::Image>();
  img.sprite = world().resources().LoadSprite("Images/UI/Icon/star");
  img.raycastTarget = false;
  engine::GameObject& label = world().CreateUiObject("Text", &o, {kFlyerWidth - 80, kFlyerHeight});
  label.SetLocalPosition({40, 0, 0});
  auto& t = label.AddComponent<engine::Text>();
  t.text = "+" + std::to_string(added);
  t.fontSize = 56;
  t.bold = true;
  t.wrap = false;
  t.alignment = engine::TextAlign::Left;
  t.color = flyColor;
  // Both end points are captured here, so a button or balance that moves later does not bend the
  // path.
  flyers_.push_back({o.ref(), 0, start, to->position(), walletStars});
}

void EndPanelFeedback::Update(float dt) {
  for (Flyer& f : flyers_) {
    engine::GameObject* o = f.obj.get();
    if (!o) continue;
    f.age += dt;
    // The clamp keeps the chip at its start during the hold: age 0.25 gives 0, 0.65 gives 0.5 and
    // 1.05 gives 1.
    const float t = std::clamp((f.age - kFlyHold) / kFlyTime, 0.0f, 1.0f);
    const float e = EaseInOut(t);
    o->SetPosition({f.from.x + (f.to.x - f.from.x) * e, f.from.y + (f.to.y - f.from.y) * e, 0});
    if (t >= 1) {
      // All flights last equally long, so chips land in launch order and the latest doubling's
      // total is the one left showing.
      ShowBalance(f.balanceAfter);
      world().Destroy(*o);
    }
  }
  // Erasing waits until the loop is over, as it would invalidate the iteration.
  std::erase_if(flyers_, [](const Flyer& f) { return !f.obj.get() || f.obj.get()->destroyed(); });
}

void EndPanelFeedback::ShowBalance(int stars) {
  if (engine::Text* t = textBalance.get()) t->text = std::to_string(stars);
}

}  // namespace game
