/*
 * Turns the default models into clickable rows, keeps the clicked one in selectPlane and obtains
 * it through Spending::Buy. BtnOK either buys at once or asks first, in which case
 * ConfirmBackEventNewPlane does the buying; both ways end in Added. A purchase that fails leaves
 * the panel open and the selection in place.
 */
#include "game/Scene/ReadyScene/NewPanelPanelManager.h"

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/Spending.h"
#include "game/CommWidget/Dialogs.h"
#include "game/CommWidget/RowList.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/ReadyScene/ReadySceneManager.h"

namespace game {

using rowlist::SetText;

void NewPanelPanelManager::Start() { InitFeiJiList(); }

void NewPanelPanelManager::InitFeiJiList() {
  std::vector<PlanePtr> models = GameConfig::GetDeafultPlaneList();
  auto self = ref<NewPanelPanelManager>();
  rowlist::Rebuild(world(), itemlist, item.get(), models.size(), [&](engine::GameObject& row, size_t i) {
    const PlanePtr& model = models[i];
    if (auto* b = row.GetComponent<engine::Button>()) {
      engine::ObjectRef rowRef = row.ref();
      // The handler outlives this function, so it holds its own model handle and looks up the
      // panel and the row again at each click.
      b->onClick = [self, rowRef, model] {
        NewPanelPanelManager* m = self.get();
        engine::GameObject* r = rowRef.get();
        if (m && r) m->ItemChoose(*r, model);
      };
    }
    // Children are found by name, so the row template must keep these three names; a child with
    // another name stays as cloned.
    for (engine::GameObject* c : row.children()) {
      if (c->name == "Icon") {
        if (auto* img = c->GetComponent<engine::Image>())
          img->sprite = CommMethod::LoadSpriteBySequenceFrame("Images/Obj/" + model->url.value_or(""), 0);
      } else if (c->name == "TextName") {
        SetText(c, engine::Tr(model->name.value_or("")));
      } else if (c->name == "ItemValue") {
        rowlist::FillStatistics(*c, *model, false);  // the panel shows no distances
      }
    }
  });
}

// Only remembers the choice; nothing is bought before BtnOK.
void NewPanelPanelManager::ItemChoose(engine::GameObject& obj, const PlanePtr& plane) {
  CommController::PlayButtonMusic();
  rowlist::MarkSelected(itemlist, obj, GameConfig::CBlueBlackFull, GameConfig::CBlueBlackTran);
  selectPlane = plane;
}

void NewPanelPanelManager::BtnOK() {
  if (!selectPlane) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("请选择一种飞机类型！"));
    return;
  }
  // Counted before the purchase: with 0 or 1 planes the new one is free, with 2 the question about
  // the ad point follows.
  size_t count = CommController::GetPlaneList().size();
  if (count < 2) {
    // Free: the roster alone, through the same path.
    Delivery plane{.kind = Delivery::Kind::AddPlane, .plane = *selectPlane};
    if (dialogs::TellBuyProblem(gameObject(), Spending::Buy({}, plane))) return;
    CommController::PlayButtonMusic();
    Added(plane.plane);
    return;
  }
  CommController::PlayYinXiaoAlertMusic();
  dialogs::AskYesNo(*this, engine::Tr("给您添麻烦了！<br>第三架开始飞机需要消耗一个广告点，请问您是否使用？"),
                    &NewPanelPanelManager::ConfirmBackEventNewPlane);
}

void NewPanelPanelManager::ConfirmBackEventNewPlane(const std::string&) {
  // The answer arrives in a separate call, so the selection is checked again before it is
  // dereferenced.
  if (!selectPlane) return;
  // The wallet first, then the roster, as one transaction (Spending.h).
  Delivery plane{.kind = Delivery::Kind::AddPlane, .plane = *selectPlane};
  BuyResult result = Spending::Buy({.adPoints = 1}, plane);
  // Too few points get a message of their own, which says where to earn more, so this case is
  // taken out before the general one.
  if (result == BuyResult::NotEnough) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("很抱歉，您的广告点数量不足，请到首页->设置及广告栏目中获取广告！<br>给您添麻烦拉！"));
    return;
  }
  if (dialogs::TellBuyProblem(gameObject(), result)) return;
  CommController::PlayButtonMusic();
  Added(plane.plane);
}

void NewPanelPanelManager::Added(const Plane& added) {
  // The chosen record is the one that joined the roster: it carries its id and paint now.
  *selectPlane = added;
  // InitView reads the roster anew, so it has to run after the purchase. With no live hangar the
  // panel just closes.
  if (ReadySceneManager* hangar = ReadySceneManager::instance.get()) hangar->InitView();
  world().Destroy(gameObject());
}

void NewPanelPanelManager::BtnClose() {
  CommController::PlayButtonMusic();
  world().Destroy(gameObject());
}

void NewPanelPanelManager::ShowTip(const std::string& content) { dialogs::ShowTip(gameObject(), content); }

}  // namespace game
