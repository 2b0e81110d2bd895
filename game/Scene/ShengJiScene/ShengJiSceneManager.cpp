/*
 * Shows the plane held in GlobalManager and sells upgrades and repaints for it. InitView fetches
 * that plane again by id and rewrites the labels, so it runs at start and after each successful
 * purchase. A purchase is prepared on a copy inside a Delivery and handed to Spending::Buy, and
 * the screen picks up the result through InitView. A repaint takes two steps: BtnChangeColor
 * stores the wanted colour and ConfirmBackEvent pays for it. Once leaving_ is set, the buying
 * handlers and the delete button do nothing.
 */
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
#include "game/Comm/ShownName.h"
#include "game/Comm/Spending.h"
#include "game/CommWidget/Dialogs.h"
#include "game/CommWidget/RowList.h"
#include "game/Config/GameConfig.h"

namespace game {

namespace {

// The same for each model, unlike the other two steps. The speed preview spells it out as the text
// "(+0.1)", so the two must be changed together.
constexpr float kSpeedStep = 0.1f;

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}

// The default model the plane was made from. A hand-edited roster may hold a
// model type that no default has; the plane's own values stand in then, so
// the steps stay sensible instead of the screen failing.
Plane BaseModelOf(const Plane& plane) {
  // Matched by type and not by id, since ids belong to roster planes. The result is a copy, so a
  // caller can't alter the default model through it.
  for (const PlanePtr& m : GameConfig::GetDeafultPlaneList()) {
    if (m->leixing == plane.leixing) return *m;
  }
  return plane;
}

// With value 2.5 and step 0.25 the text shows the sum 2.75, followed by the step in brackets.
std::string Preview(float value, float step) {
  return " > " + FormatFloat(value + step) + "(+" + FormatFloat(step) + ")";
}

}  // namespace

void ShengJiSceneManager::Start() {
  InitView();
  // InitView may have found no plane and asked for the hangar; a message opened now would belong
  // to a screen that is going away.
  if (!leaving_) dialogs::TellRecoveredFiles(gameObject());
}

void ShengJiSceneManager::InitView() {
  GlobalManager& global = GlobalManager::instance();
  // Fetched again by id because a purchase saves a changed copy. The new handle replaces the old
  // one, so the next upgrade starts from the saved values; it is null when the plane is gone.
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

  DataManager::WalletRead wallet = DataManager::ReadAdLiBaoSettingData();
  // Without an envelope the balance reads "-" and the rest of the screen is still filled in. The
  // flag keeps the InitView after a later purchase from repeating the message.
  if (wallet.envelope) {
    SetText(textStarCount, std::to_string(wallet.envelope->adlibaomodel.starcount));
  } else {
    SetText(textStarCount, "-");
    if (!tamperShown_) {
      tamperShown_ = true;
      dialogs::TellBuyProblem(gameObject(), wallet.problem == DataManager::WalletProblem::Unreadable
                                                ? BuyResult::Unreadable
                                                : BuyResult::Tampered);
    }
  }

  if (auto* img = Icon.get()) {
    img->sprite = CommMethod::LoadSpriteBySequenceFrame("Images/Obj/" + plane.url.value_or(""), 0);
    img->color = GameConfig::GetColorByString(plane.colorstring);
  }
  SetText(textShengJiCount, std::to_string(plane.levelcount));
  SetText(textName, ShownName(plane.name));
  SetText(textLeiJiLiCheng, FormatFloat(plane.leijilicheng));
  SetText(textSuDu, FormatFloat(plane.speed));
  SetText(textZhuanXiangSuDu, FormatFloat(plane.guaiwaispeed));
  SetText(textNengHao, FormatFloat(plane.nenghao));
  SetText(textZhuanXiangNengHao, FormatFloat(plane.nenghaoguaiwai));
  SetText(textMaxChuNeng, FormatFloat(plane.maxnengliang));
  SetText(textMaxLiCheng, FormatFloat(plane.maxlicheng));

  SetText(textLevelSuDu, FormatFloat(plane.speed));
  SetText(textLevelSuDuAdd, " > " + FormatFloat(plane.speed + kSpeedStep) + "(+0.1)");

  // The step is worked out from the default model and not from the upgraded value, so it doesn't
  // grow with each upgrade. BtnShengJi does the same sum, and the two must agree for the preview
  // to be true. The capacity step below follows the same rule.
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
  // InitView has already stored the fresh plane here, so after a repaint the mark moves to the new
  // colour.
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
    // Two unset colours compare equal, so an unpainted plane marks an entry without a colour
    // string. The row is passed directly, which works even if itemlist does not hold it yet.
    if (plane && plane->colorstring == entry.colorstring) ItemChoose(row);
  });
}

// The first child of a colour row is its selection mark: all marks are switched off, then the
// given row's is switched on. Rows without children are passed over.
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
  // Refused before the question is asked, so no stars are spent on the paint the plane already
  // has.
  if (plane->colorstring == color) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("已经是当前颜色，无需更改！"));
    return;
  }
  // Kept in a field because the confirmation callback receives only the answer and not the colour.
  genggaicolor = color;
  CommController::PlayYinXiaoAlertMusic();
  dialogs::AskYesNo(*this, engine::Tr("是否确定花费1000星星，更改此飞机的颜色？"), &ShengJiSceneManager::ConfirmBackEvent);
}

void ShengJiSceneManager::ConfirmBackEvent(const std::string&) {
  // The plane is looked up again, as the screen may have changed between the question and the
  // answer.
  PlanePtr plane = GlobalManager::instance().plane;
  if (leaving_ || !plane) return;
  // Changed on a copy: a purchase that does not go through leaves the plane shown as it was.
  Delivery repaint{.kind = Delivery::Kind::SavePlane, .plane = *plane};
  repaint.plane.colorstring = genggaicolor;
  BuyResult result = Spending::Buy({.stars = kRepaintPrice}, repaint);
  if (result == BuyResult::NotEnough) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("抱歉，您的星星数量不足，更改颜色需要1000星星！"));
    return;
  }
  if (dialogs::TellBuyProblem(gameObject(), result)) return;
  CommController::PlayButtonMusic();
  InitView();
}

void ShengJiSceneManager::BtnShengJi(const std::string& code) {
  PlanePtr plane = GlobalManager::instance().plane;
  if (leaving_ || !plane) return;
  // The count covers the three kinds together: at 16 one more upgrade is sold and makes it 17, at
  // 17 the request ends here before anything is charged.
  if (plane->levelcount >= kMaxUpgrades) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("抱歉，最多升级17次！"));
    return;
  }
  Delivery upgrade{.kind = Delivery::Kind::SavePlane, .plane = *plane};
  Plane& raised = upgrade.plane;
  Plane base = BaseModelOf(raised);
  if (code == "SuDu") {
    // All 17 upgrades spent on speed add 1.7 in total.
    raised.speed += kSpeedStep;
  } else if (code == "ZhuanXiang") {
    raised.guaiwaispeed += CommController::GetAddZhuanXiangSuDu(base.guaiwaispeed);
  } else if (code == "ChuNeng") {
    raised.maxnengliang += CommController::GetAddMaxChuNeng(base.maxnengliang);
  }
  // Raised on the same copy as the value, so both are saved together or, if the purchase fails,
  // neither is.
  raised.levelcount += 1;
  // The wallet first, then the plane, as one transaction (Spending.h).
  BuyResult result = Spending::Buy({.stars = kUpgradePrice}, upgrade);
  if (result == BuyResult::NotEnough) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTip(engine::Tr("抱歉，您的星星数量不足！"));
    return;
  }
  if (dialogs::TellBuyProblem(gameObject(), result)) return;
  CommController::PlayButtonMusic();
  InitView();
}

void ShengJiSceneManager::BtnDelete() {
  if (leaving_) return;
  CommController::PlayYinXiaoAlertMusic();
  dialogs::AskYesNo(*this, engine::Tr("是否确定删除该飞机？<br>删除后不可恢复！"), &ShengJiSceneManager::DeleteConfirmBackEvent);
}

void ShengJiSceneManager::DeleteConfirmBackEvent(const std::string&) {
  PlanePtr plane = GlobalManager::instance().plane;
  // With no plane left there is nothing to delete and the way leads straight to the hangar.
  if (plane && !CommController::DeletePlane(*plane)) {
    // Not deleted: stay with the plane, and say so.
    CommController::PlayYinXiaoAlertMusic();
    dialogs::ShowSaveFailed(gameObject());
    return;
  }
  world().LoadScene("ReadyScene");
}

void ShengJiSceneManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("ReadyScene");
}

void ShengJiSceneManager::ShowTip(const std::string& content) { dialogs::ShowTip(gameObject(), content); }

}  // namespace game
