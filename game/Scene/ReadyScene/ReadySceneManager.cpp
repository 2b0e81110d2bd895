/*
 * Builds the header and the rows from one reading of the roster and keeps the clicked plane for
 * the start, upgrade and delete buttons. Awake claims the shared instance slot before Start fills
 * the screen. The selection travels to the next scene in GlobalManager's plane, and FocusLastPlane
 * uses the same field on the way back to find that plane's row.
 */
#include "game/Scene/ReadyScene/ReadySceneManager.h"

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/GlobalManager.h"
#include "game/Comm/ShownName.h"
#include "game/CommWidget/Dialogs.h"
#include "game/CommWidget/RowList.h"
#include "game/Config/GameConfig.h"

namespace game {

engine::InstanceSlot<ReadySceneManager> ReadySceneManager::instance;

using rowlist::SetText;

// A live controller keeps the slot and the newcomer's whole object is destroyed. Start can still
// be called on the newcomer, which is why it compares itself with the slot first.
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
  FocusLastPlane();  // before any message opens over the hangar
  dialogs::TellRecoveredFiles(gameObject());
}

void ReadySceneManager::FocusLastPlane() {
  // Back from the upgrade screen or a run, the keys go on from that plane's
  // row (the hangar still starts with no plane selected).
  const PlanePtr& last = GlobalManager::instance().plane;
  if (!last) return;
  // Both lengths are checked because the two lists are filled separately. The loop runs on after a
  // match, so with a repeated id the last such row ends up with the focus.
  for (size_t i = 0; i < itemlist.size() && i < rowPlanes_.size(); ++i)
    if (rowPlanes_[i] == last->id)
      if (engine::GameObject* row = itemlist[i].get()) world().ui().SetFocus(*row);
}

void ReadySceneManager::InitView() {
  std::vector<PlanePtr> list = CommController::GetPlaneList();
  InitTopView(list);
  InitFeiJiList(list);
}

void ReadySceneManager::InitTopView(const std::vector<PlanePtr>& list) {
  // The best distance is kept in whole units, cut and not rounded: a roster with 120.4 and 120.9
  // shows 120. An empty roster shows 0.
  int best = 0;
  for (const PlanePtr& p : list) {
    if (p->maxlicheng > static_cast<float>(best)) best = static_cast<int>(p->maxlicheng);
  }
  if (auto* t = textMaxLiCheng.get()) t->text = std::to_string(best);
  if (auto* t = textFeiJiCount.get()) t->text = std::to_string(list.size());
}

void ReadySceneManager::InitFeiJiList(const std::vector<PlanePtr>& list) {
  if (auto* z = zanwuitem.get()) z->SetActive(false);
  auto self = ref<ReadySceneManager>();
  // Emptied before the rebuild, since the row callback appends one id per row. The ids match
  // itemlist only as long as rows are filled in index order.
  rowPlanes_.clear();
  rowlist::Rebuild(world(), itemlist, item.get(), list.size(), [&](engine::GameObject& row, size_t i) {
    const PlanePtr& plane = list[i];
    rowPlanes_.push_back(plane->id);
    if (auto* b = row.GetComponent<engine::Button>()) {
      engine::ObjectRef rowRef = row.ref();
      // The plane handle is captured by value because list belongs to the caller and is gone by
      // the time of a click.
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
        SetText(c, ShownName(plane->name));
      } else if (c->name == "LeiJiLiCheng") {
        // The number goes into the second child; the first one stays as the template has it.
        SetText(c->child(1), FormatFloat(plane->leijilicheng));
      } else if (c->name == "ItemValue") {
        rowlist::FillStatistics(*c, *plane, true);
      }
    }
  });
  // The sign was hidden at the top, so a rebuild after the first plane is added removes it and one
  // after the last is deleted brings it back.
  if (list.empty())
    if (auto* z = zanwuitem.get()) z->SetActive(true);
}

void ReadySceneManager::ItemChoose(engine::GameObject& obj, const PlanePtr& plane) {
  CommController::PlayButtonMusic();
  rowlist::MarkSelected(itemlist, obj, GameConfig::CBlueBlackFull, GameConfig::CBlueBlackTran);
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
    // Stored before the scene is loaded: the upgrade screen takes the id of the plane it shows
    // from here.
    GlobalManager::instance().plane = selectPlane;
    world().LoadScene(scene);
  } else {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("请选择一架飞机！"));
  }
}

void ReadySceneManager::BtnDelete() {
  CommController::PlayYinXiaoAlertMusic();
  if (!selectPlane) {
    ShowTip(engine::Tr("请选择一架飞机！"));
    return;
  }
  dialogs::AskYesNo(*this, engine::Tr("是否确定删除该飞机？<br>删除后不可恢复！"), &ReadySceneManager::ConfirmBackEvent);
}

void ReadySceneManager::ConfirmBackEvent(const std::string&) {
  // With nothing selected the deletion is skipped and the list is merely rebuilt.
  if (selectPlane && !CommController::DeletePlane(*selectPlane)) {
    // Not deleted: the list and the selection stay as they were.
    CommController::PlayYinXiaoAlertMusic();
    dialogs::ShowSaveFailed(gameObject());
    return;
  }
  // Dropped once the plane has left the roster; otherwise the start and upgrade buttons would
  // still carry the deleted plane into the next scene.
  selectPlane = nullptr;
  InitView();
}

void ReadySceneManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("MenuScene");
}

void ReadySceneManager::ShowTip(const std::string& content) { dialogs::ShowTip(gameObject(), content); }

}  // namespace game
