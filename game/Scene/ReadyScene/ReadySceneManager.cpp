#include "game/Scene/ReadyScene/ReadySceneManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/GlobalManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/Config/GameConfig.h"

namespace game {

engine::InstanceSlot<ReadySceneManager> ReadySceneManager::instance;

namespace {

void SetText(engine::GameObject* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->GetComponent<engine::Text>()) t->text = text;
}

void SetBackground(engine::GameObject& row, engine::Color c) {
  if (auto* img = row.GetComponent<engine::Image>()) img->color = c;
}

// The value of a statistic row inside "ItemValue": the label of its child at index 2.
void FillStatistic(engine::GameObject& statRow, const Plane& p) {
  const std::string& n = statRow.name;
  float v;
  if (n == "SuDu") v = p.speed;
  else if (n == "ZhuanXiangSuDu") v = p.guaiwaispeed;
  else if (n == "NengHao") v = p.nenghao;
  else if (n == "ZhuanXiangNengHao") v = p.nenghaoguaiwai;
  else if (n == "MaxChuNeng") v = p.maxnengliang;
  else if (n == "MaxLiCheng") v = p.maxlicheng;
  else return;
  SetText(statRow.child(2), FormatFloat(v));
}

}  // namespace

void ReadySceneManager::Awake() {
  ReadySceneManager* live = instance.get();
  if (!live) {
    instance.set(this);
  } else if (live != this) {
    world().Destroy(gameObject());
  }
}

void ReadySceneManager::Start() {
  if (instance.get() != this) return;  // a second controller, already on its way out
  selectPlane = nullptr;
  if (auto* t = item.get()) t->SetActive(false);
  InitView();
}

void ReadySceneManager::InitView() {
  std::vector<PlanePtr> list = CommController::GetPlaneList();
  InitTopView(list);
  InitFeiJiList(list);
}

void ReadySceneManager::InitTopView(const std::vector<PlanePtr>& list) {
  int best = 0;
  for (const PlanePtr& p : list) {
    if (p->maxlicheng > static_cast<float>(best)) best = static_cast<int>(p->maxlicheng);
  }
  if (auto* t = textMaxLiCheng.get()) t->text = std::to_string(best);
  if (auto* t = textFeiJiCount.get()) t->text = std::to_string(list.size());
}

void ReadySceneManager::InitFeiJiList(const std::vector<PlanePtr>& list) {
  if (auto* z = zanwuitem.get()) z->SetActive(false);
  for (const engine::ObjectRef& row : itemlist) {
    if (engine::GameObject* r = row.get()) {
      r->SetActive(false);  // out of the list's layout at once; removed at the end of the frame
      world().Destroy(*r);
    }
  }
  engine::GameObject* tmpl = item.get();
  if (tmpl) tmpl->SetActive(true);
  itemlist.clear();
  if (list.empty()) {
    if (auto* z = zanwuitem.get()) z->SetActive(true);
    if (tmpl) tmpl->SetActive(false);
    return;
  }
  if (!tmpl) return;
  auto self = ref<ReadySceneManager>();
  for (const PlanePtr& plane : list) {
    engine::GameObject& row = world().Clone(*tmpl, tmpl->parent());
    row.SetLocalPosition(tmpl->localPosition());
    row.SetLocalRotation(0);
    itemlist.push_back(row.ref());
    if (auto* b = row.GetComponent<engine::Button>()) {
      engine::ObjectRef rowRef = row.ref();
      b->onClick = [self, rowRef, plane] {
        ReadySceneManager* m = self.get();
        engine::GameObject* r = rowRef.get();
        if (m && r) m->ItemChoose(*r, plane);
      };
    }
    for (engine::GameObject* c : row.children()) {
      if (c->name == "Icon") {
        if (auto* img = c->GetComponent<engine::Image>()) {
          img->sprite = CommMethod::LoadSpriteBySequenceFrame("Images/Obj/" + plane->url.value_or(""), 0);
          img->color = GameConfig::GetColorByString(plane->colorstring);
        }
      } else if (c->name == "TextName") {
        SetText(c, plane->name.value_or(""));
      } else if (c->name == "LeiJiLiCheng") {
        SetText(c->child(1), FormatFloat(plane->leijilicheng));
      } else if (c->name == "ItemValue") {
        for (engine::GameObject* s : c->children()) FillStatistic(*s, *plane);
      }
    }
  }
  tmpl->SetActive(false);
}

void ReadySceneManager::ItemChoose(engine::GameObject& obj, const PlanePtr& plane) {
  CommController::PlayButtonMusic();
  for (const engine::ObjectRef& row : itemlist) {
    if (engine::GameObject* r = row.get()) SetBackground(*r, GameConfig::CBlueBlackTran);
  }
  SetBackground(obj, GameConfig::CBlueBlackFull);
  selectPlane = plane;
}

void ReadySceneManager::BtnNewPlane() {
  CommController::PlayButtonMusic();
  CommManager::AddPrefabForUI("Prefabs/UI/ReadyScene/NewPanelPanel", gameObject());
}

void ReadySceneManager::BtnStart() { GoWithSelection("GameScene"); }

void ReadySceneManager::BtnShengJi() { GoWithSelection("ShengJiScene"); }

void ReadySceneManager::GoWithSelection(const std::string& scene) {
  if (selectPlane) {
    CommController::PlayButtonMusic();
    GlobalManager::instance().plane = selectPlane;
    world().LoadScene(scene);
  } else {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip("请选择一架飞机！");
  }
}

void ReadySceneManager::BtnDelete() {
  CommController::PlayYinXiaoAlertMusic();
  if (!selectPlane) {
    ShowTip("请选择一架飞机！");
    return;
  }
  engine::GameObject* dlg = CommManager::AddPrefabConfirmDialogPanel(gameObject());
  if (!dlg) return;
  if (auto* c = dlg->GetComponent<ConfirmDialogManager>()) {
    auto self = ref<ReadySceneManager>();
    c->InitView("游戏确认", "是否确定删除该飞机？<br>删除后不可恢复！",
                [self](const std::string& result) {
                  if (auto* m = self.get()) m->ConfirmBackEvent(result);
                },
                nullptr);
  }
}

void ReadySceneManager::ConfirmBackEvent(const std::string&) {
  if (selectPlane) CommController::DeletePlane(*selectPlane);
  selectPlane = nullptr;
  InitView();
}

void ReadySceneManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("MenuScene");
}

void ReadySceneManager::ShowTip(const std::string& content) {
  CommManager::AddPrefabGameTipPanel(gameObject(), "游戏提示", content, GameConfig::CBlueBlackFull);
}

}  // namespace game
