// The simulated ad network's demonstration video: its layout, in the house
// look. The network (platform/ads, which cannot see content/) creates it by
// its resource path and brings it to life with its own behaviour, which finds
// the parts below by name:
//   "AdVideo"            the full-canvas root; it blocks the scene beneath
//   "Stage"              the little sky: "Cloud" x 2, "Star" x 3, "Plane"
//   "textCountdown"      the seconds left
//   "BtnSkip"            hidden until skipping is allowed
//   "BtnAdBar"           the ad's bar, with its caption "Text"
//   "EndCard"            hidden until the video ends: "textEndCard", "BtnClose"
// The buttons' actions are the behaviour's; the template leaves them empty.
#include "content/Content.h"
#include "content/Kit.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace content {

namespace {

using namespace kit;

GameObject& BuildAdVideo(World& w, GameObject* parent) {
  GameObject& root = w.CreateUiObject("AdVideo", parent, {engine::kCanvasWidth, engine::kCanvasHeight});
  root.SetLocalPosition({engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0});
  auto& night = root.AddComponent<engine::Image>();
  night.color = kNight;

  // The stage: a little sky with a plane climbing past clouds and stars.
  GameObject& stage = Box(w, root, "Stage", {0.5f, 0.5f}, {0, 60}, {1000, 1300}, kSky, kPanelRadius);
  Box(w, stage, "Ground", {0.5f, 0}, {0, 130}, {1000, 260}, kGrass, kPanelRadius);
  Icon(w, stage, "Cloud", "Images/Menu/cloud1", {0.5f, 0.5f}, {-250, 330}, {300, 162});
  Icon(w, stage, "Cloud", "Images/Menu/cloud2", {0.5f, 0.5f}, {260, -40}, {260, 140});
  for (int i = 0; i < 3; ++i)
    Icon(w, stage, "Star", "Images/UI/Icon/star", {0.5f, 0.5f}, {-300.0f + 300 * i, 120.0f + 90 * (i % 2)},
         {110, 110});
  Icon(w, stage, "Plane", "Images/UI/Icon/plane", {0.5f, 0.5f}, {-380, -300}, {220, 220});
  Label(w, stage, "Headline", engine::Tr("乘风而上，越飞越远"), {0.5f, 1}, {0, -110}, {900, 120},
        {.size = kHeadingSize, .bold = true});
  Label(w, stage, "Subline", engine::Tr("看完这段动画，可以领取 1 个广告点数"), {0.5f, 1}, {0, -200}, {900, 60},
        {.size = kBodySize});

  // The label that says what this is, always in view.
  GameObject& badge = Box(w, root, "Badge", {0, 1}, {210, -95}, {340, 110}, kGold, kChipRadius);
  Label(w, badge, "Text", engine::Tr("演示广告"), {0.5f, 0.5f}, {0, 0}, {320, 110}, {.size = 56, .bold = true});
  Label(w, root, "Note", engine::Tr("游戏内置的演示动画，不是真实广告，也不联网"), {0.5f, 1}, {0, -200}, {1000, 50},
        {.size = kCaptionSize, .color = kWhite});

  GameObject& count = Box(w, root, "textCountdown", {1, 1}, {-330, -95}, {200, 100}, kChip, kChipRadius);
  auto& seconds = count.AddComponent<engine::Text>();
  seconds.fontSize = kButtonSize;
  seconds.minFontSize = kFloorSize;
  seconds.color = kWhite;
  seconds.bold = true;

  GameObject& skip = Button(w, root, "BtnSkip", {1, 1}, {-120, -95}, {180, 100},
                            {.caption = engine::Tr("跳过"), .style = ButtonStyle::Secondary, .fontSize = kBodySize}, {});
  skip.SetActive(false);
  Button(w, root, "BtnAdBar", {0.5f, 0}, {0, 160}, {940, 120},
         {.caption = engine::Tr("了解详情（演示，不会真的下载）"), .style = ButtonStyle::Primary, .fontSize = kBodySize}, {});

  GameObject& card = Panel(w, root, "EndCard", {0.5f, 0.5f}, {0, 60}, {860, 560});
  Label(w, card, "textEndCard", "", {0.5f, 1}, {0, -170}, {780, 240}, {.size = kHeadingSize, .bold = true});
  Button(w, card, "BtnClose", {0.5f, 0}, {0, 110}, {420, 120},
         {.caption = engine::Tr("关闭"), .style = ButtonStyle::Secondary, .fontSize = kBodySize}, {});
  card.SetActive(false);
  return root;
}

}  // namespace

void RegisterAdVideoTemplate(World& world) { world.RegisterTemplate("Prefabs/UI/Ads/AdVideo", BuildAdVideo); }

}  // namespace content
