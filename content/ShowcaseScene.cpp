// The showcase: a scene for tests only, opened with --scene Showcase and
// never reached from the game. It puts one of each engine feature on screen
// so scripts and tests can drive them: world sprites (one of them missing on
// purpose, which draws nothing), a body flying up through two trigger areas
// that count its entries, a button that counts clicks, a slider, a scrolling
// list of twelve rows, a Chinese label with a "<br>" break and both dialogs.
//
// The flyer starts at y = -10 and rises 4 units a second; it enters the lower
// area after about 1.3 s and the upper one after about 3 s, and starts again
// from the bottom every 4.5 s.
#include <cmath>
#include <string>

#include "content/Content.h"
#include "content/Kit.h"
#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Comm/CommManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/Config/GameConfig.h"

namespace content {

namespace {

using namespace kit;
using engine::Ref;
using engine::Vec3;

// Counts clicks, moves the slider and shows which row was picked.
class ShowcaseController : public engine::Component {
  ENGINE_COMPONENT(ShowcaseController)
 public:
  Ref<engine::Text> textClicks;
  Ref<engine::Text> textSlider;
  Ref<engine::Text> textSelected;
  Ref<engine::Slider> sliderDemo;
  Ref<engine::Text> textAnswer;

  void Click() {
    ++clicks_;
    if (textClicks) textClicks->text = "点击次数：" + std::to_string(clicks_);
  }
  // One step up the slider, held at its maximum.
  void SliderUp() {
    if (!sliderDemo) return;
    sliderDemo->SetValue(sliderDemo->value() + 1);
    if (textSlider) textSlider->text = "滑块：" + std::to_string(std::lround(sliderDemo->value()));
  }
  void Select(int row) {
    if (textSelected) textSelected->text = "选中：第 " + std::to_string(row) + " 行";
  }

 private:
  int clicks_ = 0;
};

// Flies straight up through the trigger areas and starts again from the
// bottom; every trigger entry it is told of adds one to the label.
class ShowcaseFlyer : public engine::Component {
  ENGINE_COMPONENT(ShowcaseFlyer)
 public:
  Ref<engine::Text> textCount;
  float speed = 4;      // world units per second
  float bottom = -10;   // where each lap starts
  float top = 8;        // where it ends

  void FixedUpdate(float) override {
    auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    Vec3 p = gameObject().position();
    if (p.y >= top) body->SetPosition({p.x, bottom});
    body->SetVelocity({0, speed});
  }
  void OnTriggerEnter2D(engine::Collider2D&) override {
    ++entries_;
    if (textCount) textCount->text = "触发次数：" + std::to_string(entries_);
  }

 private:
  int entries_ = 0;
};

engine::GameObject& WorldSprite(World& w, const std::string& name, const std::string& sprite, Vec3 at,
                                Vec2 size, int order = 0) {
  GameObject& o = w.CreateObject(name);
  o.SetPosition(at);
  auto& sr = o.AddComponent<engine::SpriteRenderer>();
  sr.sprite = w.resources().LoadSprite(sprite);
  sr.size = size;
  sr.sortingOrder = order;
  return o;
}

void BuildWorld(World& w, GameObject& controller) {
  GameObject& cam = w.CreateObject("Main Camera");
  cam.SetPosition({0, 0, -10});
  auto& c = cam.AddComponent<engine::Camera>();
  c.backgroundColor = Color::Bytes(140, 203, 242);

  WorldSprite(w, "Star", "Images/Obj/Star", {-5.4f, 6, 0}, {1.2f, 1.2f});
  WorldSprite(w, "ShanDian", "Images/Obj/ShanDian", {-5.4f, 3.5f, 0}, {1.2f, 1.2f});
  WorldSprite(w, "DiJi1", "Images/Obj/DiJi1", {-5.4f, 1, 0}, {1.6f, 1.6f});
  WorldSprite(w, "XiaoHe", "Images/ChangJing/XiaoHe", {-5.4f, -2, 0}, {2, 1.4f});
  // No such picture: the object is there, nothing is drawn, one log line.
  WorldSprite(w, "Missing", "Images/Obj/NoSuchSprite", {-5.4f, -5, 0}, {1.2f, 1.2f});

  for (auto [name, y] : {std::pair{"TriggerA", -4.0f}, std::pair{"TriggerB", 3.0f}}) {
    GameObject& area = WorldSprite(w, name, "Images/Menu/cloud1", {-2.6f, y, 0}, {3, 1.2f}, -1);
    area.AddComponent<engine::BoxCollider2D>().size = {3, 0.8f};
  }

  GameObject& flyer = WorldSprite(w, "Flyer", "Images/Obj/FeiJi1/feiji1", {-2.6f, -10, 0}, {1.4f, 1.4f}, 1);
  flyer.AddComponent<engine::Rigidbody2D>();
  flyer.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
  auto& fly = flyer.AddComponent<ShowcaseFlyer>();
  fly.textCount = controller.FindDescendant("textCount")->GetRef<engine::Text>();
}

// The right-hand column: the controls, one under the other.
void BuildUi(World& w, GameObject& root, ShowcaseController& ctl) {
  constexpr float kX = 800;  // column centre, canvas pixels from the left
  const Vec2 top{0, 1};
  Label(w, root, {.name = "Title", .text = "展示场景", .anchor = {0.5f, 1}, .offset = {0, -90}, .size = {1000, 120},
                  .style = {.size = kTitleSize, .bold = true}});
  Label(w, root, {.name = "textChinese", .text = "你好，Ventaloft！<br>这是第二行。", .anchor = {0.5f, 1}, .offset = {0, -240},
                  .size = {1000, 150}, .style = {.size = kHeadingSize}});
  Label(w, root, {.name = "textCount", .text = "触发次数：0", .anchor = top, .offset = {kX, -380}, .size = {440, 80}});

  Button(w, root, {.name = "BtnClick", .anchor = top, .offset = {kX, -500}, .size = {400, 110},
                   .caption = "点我", .onClick = [&ctl] { ctl.Click(); }});
  ctl.textClicks = Label(w, root, {.name = "textClicks", .text = "点击次数：0", .anchor = top, .offset = {kX, -620},
                                   .size = {440, 80}}).GetRef<engine::Text>();

  GameObject& slider = Bar(w, root, {.name = "sliderDemo", .anchor = top, .offset = {kX, -720}, .size = {400, 36}});
  auto* s = slider.GetComponent<engine::Slider>();
  s->SetMaxValue(10);
  s->SetValue(3);
  ctl.sliderDemo = slider.GetRef<engine::Slider>();
  Button(w, root, {.name = "BtnSliderUp", .anchor = top, .offset = {kX, -820}, .size = {400, 100},
                   .caption = "滑块 +1", .style = ButtonStyle::Secondary,
                   .onClick = [&ctl] { ctl.SliderUp(); }});
  ctl.textSlider = Label(w, root, {.name = "textSlider", .text = "滑块：3", .anchor = top, .offset = {kX, -930},
                                   .size = {440, 80}}).GetRef<engine::Text>();

  GameObject& list = ScrollList(w, root, {.name = "List", .anchor = top, .offset = {kX, -1310}, .size = {440, 600}});
  for (int i = 1; i <= 12; ++i) {
    GameObject& row = Box(w, list, {.name = "item", .anchor = {0.5f, 1}, .size = {420, 110},
                                    .color = i % 2 ? kPaper : kPaperShade, .radius = kRowRadius});
    row.AddComponent<engine::Button>().onClick = [&ctl, i] { ctl.Select(i); };
    Label(w, row, {.name = "TextName", .text = "第 " + std::to_string(i) + " 行", .size = {400, 100}});
  }
  ctl.textSelected = Label(w, root, {.name = "textSelected", .text = "选中：无", .anchor = top, .offset = {kX, -1680},
                                     .size = {440, 80}}).GetRef<engine::Text>();

  // Both common dialogs, opened under the controller's full-canvas object.
  engine::Ref<ShowcaseController> self = ctl.ref<ShowcaseController>();
  Button(w, root, {.name = "BtnMessage", .anchor = {0, 0}, .offset = {330, 90}, .size = {300, 100},
                   .caption = "消息", .style = ButtonStyle::Secondary, .onClick = [self] {
                     if (auto* c = self.get())
                       game::CommManager::AddPrefabGameTipPanel(c->gameObject(), "游戏提示",
                                                                "这是一条消息。<br>按“好的”关闭。",
                                                                game::GameConfig::CBlueBlackFull);
                   }});
  Button(w, root, {.name = "BtnConfirm", .anchor = {0, 0}, .offset = {660, 90}, .size = {300, 100},
                   .caption = "确认", .style = ButtonStyle::Secondary, .onClick = [self] {
                     auto* c = self.get();
                     if (!c) return;
                     engine::GameObject* d = game::CommManager::AddPrefabConfirmDialogPanel(c->gameObject());
                     if (!d) return;
                     auto answer = [self](const std::string& r) {
                       if (auto* cc = self.get(); cc && cc->textAnswer) cc->textAnswer->text = "回答：" + r;
                     };
                     d->GetComponent<game::ConfirmDialogManager>()->InitView("游戏确认", "要继续吗？", answer,
                                                                             answer);
                   }});
  ctl.textAnswer = Label(w, root, {.name = "textAnswer", .text = "回答：无", .anchor = {0, 0}, .offset = {990, 90},
                                   .size = {200, 80}}).GetRef<engine::Text>();
}

}  // namespace

void RegisterShowcaseScene(engine::World& world) {
  world.RegisterScene("Showcase", [](World& w) {
    GameObject& root = Canvas(w, "ShowcaseController");
    auto& ctl = root.AddComponent<ShowcaseController>();
    BuildUi(w, root, ctl);
    BuildWorld(w, root);
  });
}

}  // namespace content
