#include "game/Scene/ShengJiScene/ShengJiSceneManager.h"

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/GlobalManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/CommWidget/RowList.h"
#include "game/Config/GameConfig.h"

namespace game {

namespace {

constexpr engine::Color kTamperRed{1, 0, 0, 1};
constexpr float kSpeedStep = 0.1f;

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}

// The default model the plane was made from. A hand-edited roster may hold a
// model type that no default has; the plane's own values stand in then, so
// the steps stay sensible instead of the screen failing.
Plane BaseModelOf(const Plane& plane) {
  for (const PlanePtr& m : GameConfig::GetDeafultPlaneList()) {
    if (m->leixing == plane.leixing) return *m;
  }
  return plane;
}

std::string Preview(float value, float step) {
  return " > " + FormatFloat(value + step) + "(+" + FormatFloat(step) + ")";
}

}  // namespace

void ShengJiSceneManager::Start() { InitView(); }

void ShengJiSceneManager::InitView() {
  GlobalManager& global = GlobalManager::instance();
  PlanePtr fresh = global.plane ? CommController::GetPlane(global.plane->id) : nullptr;
  global.plane = fresh;
  if (!fresh) {
    // The plane left the roster (or none was chosen): nothing to show, so back to the hangar.
    leaving_ = true;
    world().LoadScene("ReadyScene");
    return;
  }
  const Plane& plane = *fresh;
  Plane base = BaseModelOf(plane);

  std::optional<TAdLiBaoSetting> envelope = DataManager::GetAdLiBaoSettingData();
  if (envelope) {
    SetText(textStarCount, std::to_string(envelope->adlibaomodel.starcount));
  } else {
    SetText(textStarCount, "-");
    if (!tamperShown_) {
      tamperShown_ = true;
      CommController::PlayYinXiaoAlertMusic();
      ShowTamper();
    }
  }

  if (auto* img = Icon.get()) {
    img->sprite = CommMethod::LoadSpriteBySequenceFrame("Images/Obj/" + plane.url.value_or(""), 0);
    img->color = GameConfig::GetColorByString(plane.colorstring);
  }
  SetText(textShengJiCount, std::to_string(plane.levelcount));
  SetText(textName, engine::Tr(plane.name.value_or("")));
  SetText(textLeiJiLiCheng, FormatFloat(plane.leijilicheng));
  SetText(textSuDu, FormatFloat(plane.speed));
  SetText(textZhuanXiangSuDu, FormatFloat(plane.guaiwaispeed));
  SetText(textNengHao, FormatFloat(plane.nenghao));
  SetText(textZhuanXiangNengHao, FormatFloat(plane.nenghaoguaiwai));
  SetText(textMaxChuNeng, FormatFloat(plane.maxnengliang));
  SetText(textMaxLiCheng, FormatFloat(plane.maxlicheng));

  SetText(textLevelSuDu, FormatFloat(plane.speed));
  SetText(textLevelSuDuAdd, " > " + FormatFloat(plane.speed + kSpeedStep) + "(+0.1)");

  float turnStep = CommController::GetAddZhuanXiangSuDu(base.guaiwaispeed);
  SetText(textLevelZhuanXiangSuDu, FormatFloat(plane.guaiwaispeed));
  SetText(textLevelZhuanXiangSuDuAdd, Preview(plane.guaiwaispeed, turnStep));

  float capacityStep = CommController::GetAddMaxChuNeng(base.maxnengliang);
  SetText(textLevelMaxChuNeng, FormatFloat(plane.maxnengliang));
  SetText(textLevelMaxChuNengAdd, Preview(plane.maxnengliang, capacityStep));

  InitColorList();
}

void ShengJiSceneManager::InitColorList() {
  std::vector<ColorModel> entries = GameConfig::GetDeafultColorList();
  PlanePtr plane = GlobalManager::instance().plane;
  auto self = ref<ShengJiSceneManager>();
  rowlist::Rebuild(world(), itemlist, item.get(), entries.size(), [&](engine::GameObject& row, size_t i) {
    const ColorModel& entry = entries[i];
    if (auto* b = row.GetComponent<engine::Button>()) {
      std::optional<std::string> colorstring = entry.colorstring;
      b->onClick = [self, colorstring] {
        if (auto* m = self.get()) m->BtnChangeColor(colorstring);
      };
    }
    if (auto* img = row.GetComponent<engine::Image>()) img->color = entry.color;
    for (engine::GameObject* c : row.children())
      if (c->name == "Text") rowlist::SetText(c, engine::Tr(entry.name.value_or("")));
    if (plane && plane->colorstring == entry.colorstring) ItemChoose(row);
  });
}

void ShengJiSceneManager::ItemChoose(engine::GameObject& obj) {
  for (const engine::ObjectRef& row : itemlist) {
    engine::GameObject* r = row.get();
    if (r && r->childCount() > 0) r->child(0)->SetActive(false);
  }
  if (obj.childCount() > 0) obj.child(0)->SetActive(true);
}

void ShengJiSceneManager::BtnChangeColor(const std::optional<std::string>& color) {
  PlanePtr plane = GlobalManager::instance().plane;
  if (leaving_ || !plane) return;
  if (plane->colorstring == color) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("已经是当前颜色，无需更改！"));
    return;
  }
  genggaicolor = color;
  CommController::PlayYinXiaoAlertMusic();
  engine::GameObject* dlg = CommManager::AddPrefabConfirmDialogPanel(gameObject());
  if (!dlg) return;
  if (auto* c = dlg->GetComponent<ConfirmDialogManager>()) {
    auto self = ref<ShengJiSceneManager>();
    c->InitView(engine::Tr("游戏确认"), engine::Tr("是否确定花费1000星星，更改此飞机的颜色？"),
                [self](const std::string& result) {
                  if (auto* m = self.get()) m->ConfirmBackEvent(result);
                },
                nullptr);
  }
}

void ShengJiSceneManager::ConfirmBackEvent(const std::string&) {
  PlanePtr plane = GlobalManager::instance().plane;
  if (leaving_ || !plane) return;
  std::optional<TAdLiBaoSetting> envelope = DataManager::GetAdLiBaoSettingData();
  if (!envelope) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTamper();
    return;
  }
  if (envelope->adlibaomodel.starcount < kRepaintPrice) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("抱歉，您的星星数量不足，更改颜色需要1000星星！"));
    return;
  }
  CommController::PlayButtonMusic();
  envelope->adlibaomodel.starcount -= kRepaintPrice;
  DataManager::SaveAdLiBaoSettingData(*envelope);  // the wallet first, then the plane
  plane->colorstring = genggaicolor;
  CommController::SavePlane(*plane);
  InitView();
}

void ShengJiSceneManager::BtnShengJi(const std::string& code) {
  PlanePtr plane = GlobalManager::instance().plane;
  if (leaving_ || !plane) return;
  if (plane->levelcount >= kMaxUpgrades) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("抱歉，最多升级17次！"));
    return;
  }
  std::optional<TAdLiBaoSetting> envelope = DataManager::GetAdLiBaoSettingData();
  if (!envelope) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTamper();
    return;
  }
  if (envelope->adlibaomodel.starcount < kUpgradePrice) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("抱歉，您的星星数量不足！"));
    return;
  }
  envelope->adlibaomodel.starcount -= kUpgradePrice;
  DataManager::SaveAdLiBaoSettingData(*envelope);  // the wallet first, then the plane
  CommController::PlayButtonMusic();
  Plane base = BaseModelOf(*plane);
  if (code == "SuDu") {
    plane->speed += kSpeedStep;
  } else if (code == "ZhuanXiang") {
    plane->guaiwaispeed += CommController::GetAddZhuanXiangSuDu(base.guaiwaispeed);
  } else if (code == "ChuNeng") {
    plane->maxnengliang += CommController::GetAddMaxChuNeng(base.maxnengliang);
  }
  plane->levelcount += 1;
  CommController::SavePlane(*plane);
  InitView();
}

void ShengJiSceneManager::BtnDelete() {
  if (leaving_) return;
  CommController::PlayYinXiaoAlertMusic();
  engine::GameObject* dlg = CommManager::AddPrefabConfirmDialogPanel(gameObject());
  if (!dlg) return;
  if (auto* c = dlg->GetComponent<ConfirmDialogManager>()) {
    auto self = ref<ShengJiSceneManager>();
    c->InitView(engine::Tr("游戏确认"), engine::Tr("是否确定删除该飞机？<br>删除后不可恢复！"),
                [self](const std::string& result) {
                  if (auto* m = self.get()) m->DeleteConfirmBackEvent(result);
                },
                nullptr);
  }
}

void ShengJiSceneManager::DeleteConfirmBackEvent(const std::string&) {
  if (PlanePtr plane = GlobalManager::instance().plane) CommController::DeletePlane(*plane);
  world().LoadScene("ReadyScene");
}

void ShengJiSceneManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("ReadyScene");
}

void ShengJiSceneManager::ShowTip(const std::string& content) {
  CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), content, GameConfig::CBlueBlackFull);
}

void ShengJiSceneManager::ShowTamper() {
  CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), engine::Tr("可能存在篡改游戏数据，导致游戏错乱！"), kTamperRed);
}

}  // namespace game
