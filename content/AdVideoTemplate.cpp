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
  GameObject& stage = Box(w, root, {.name = "Stage", .offset = {0, 60}, .size = {1000, 1300}, .color = kSky,
                                    .radius = kPanelRadius});
  Box(w, stage, {.name = "Ground", .anchor = {0.5f, 0}, .size = {1000, 260}, .pivot = {0.5f, 0}, .color = kGrass,
                 .radius = kPanelRadius});
  Icon(w, stage, {.name = "Cloud", .sprite = "Images/Menu/cloud1", .offset = {-250, 330}, .size = {300, 162}});
  Icon(w, stage, {.name = "Cloud", .sprite = "Images/Menu/cloud2", .offset = {260, -40}, .size = {260, 140}});
  for (int i = 0; i < 3; ++i)
    Icon(w, stage, {.name = "Star", .sprite = "Images/UI/Icon/star",
                    .offset = {-300.0f + 300 * i, 120.0f + 90 * (i % 2)}, .size = {110, 110}});
  Icon(w, stage, {.name = "Plane", .sprite = "Images/UI/Icon/plane", .offset = {-380, -300}, .size = {220, 220}});
  Label(w, stage, {.name = "Headline", .text = engine::Tr("乘风而上，越飞越远"), .anchor = {0.5f, 1}, .offset = {0, -110},
                   .size = {900, 120}, .style = {.size = kHeadingSize, .bold = true}});
  Label(w, stage, {.name = "Subline", .text = engine::Tr("看完这段动画，可以领取 1 个广告点数"), .anchor = {0.5f, 1},
                   .offset = {0, -200}, .size = {900, 60}, .style = {.size = kBodySize}});

  // The label that says what this is, always in view.
  GameObject& badge = Box(w, root, {.name = "Badge", .anchor = {0, 1}, .offset = {40, -95}, .size = {340, 110},
                                    .pivot = {0, 0.5f}, .color = kGold, .radius = kChipRadius});
  Label(w, badge,
        {.name = "Text", .text = engine::Tr("演示广告"), .size = {320, 110}, .style = {.size = 56, .bold = true}});
  Label(w, root, {.name = "Note", .text = engine::Tr("游戏内置的演示动画，不是真实广告，也不联网"), .anchor = {0.5f, 1},
                  .offset = {0, -200},
                  .size = {1000, 50}, .style = {.size = kCaptionSize, .color = kWhite}});

  GameObject& count = Box(w, root, {.name = "textCountdown", .anchor = {1, 1}, .offset = {-230, -95},
                                    .size = {200, 100}, .pivot = {1, 0.5f}, .color = kChip, .radius = kChipRadius});
  auto& seconds = count.AddComponent<engine::Text>();
  seconds.fontSize = kButtonSize;
  seconds.minFontSize = kFloorSize;
  seconds.color = kWhite;
  seconds.bold = true;

  GameObject& skip = Button(w, root, {.name = "BtnSkip", .anchor = {1, 1}, .offset = {-30, -95}, .size = {180, 100},
                                      .pivot = {1, 0.5f}, .caption = engine::Tr("跳过"), .style = ButtonStyle::Secondary,
                                      .fontSize = kBodySize});
  skip.SetActive(false);
  Button(w, root, {.name = "BtnAdBar", .anchor = {0.5f, 0}, .offset = {0, 160}, .size = {940, 120},
                   .caption = engine::Tr("了解详情（演示，不会真的下载）"), .fontSize = kBodySize});

  GameObject& card = Panel(w, root, {.name = "EndCard", .offset = {0, 60}, .size = {860, 560}});
  Label(w, card, {.name = "textEndCard", .anchor = {0.5f, 1}, .offset = {0, -170}, .size = {780, 240},
                  .style = {.size = kHeadingSize, .bold = true}});
  Button(w, card, {.name = "BtnClose", .anchor = {0.5f, 0}, .offset = {0, 110}, .size = {420, 120},
                   .caption = engine::Tr("关闭"), .style = ButtonStyle::Secondary, .fontSize = kBodySize});
  card.SetActive(false);
  return root;
}

}  // namespace

void RegisterAdVideoTemplate(World& world) { world.RegisterTemplate("Prefabs/UI/Ads/AdVideo", BuildAdVideo); }

}  // namespace content
