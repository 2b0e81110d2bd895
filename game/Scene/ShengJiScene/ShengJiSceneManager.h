#pragma once
// The upgrade screen ("ShengJiScene") for the plane the hangar chose: the star
// balance, the plane's picture, name, distances, statistics and upgrades
// bought; three upgrade rows (600 stars each, at most 17 per plane over all
// kinds) and the paint list (1000 stars a repaint); delete and back.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"

namespace game {

class ShengJiSceneManager : public engine::Component {
  ENGINE_COMPONENT(ShengJiSceneManager)
 public:
  static constexpr int kUpgradePrice = 600;
  static constexpr int kMaxUpgrades = 17;
  static constexpr int kRepaintPrice = 1000;

  engine::Ref<engine::Text> textStarCount;
  engine::Ref<engine::Text> textShengJiCount;       // "upgrade count": upgrades bought of 17
  engine::Ref<engine::Image> Icon;                   // the plane's picture in its paint
  engine::Ref<engine::Text> textName;
  engine::Ref<engine::Text> textLeiJiLiCheng;        // "accumulated distance" over all runs
  engine::Ref<engine::Text> textSuDu;                // "speed"
  engine::Ref<engine::Text> textZhuanXiangSuDu;      // "steering speed"
  engine::Ref<engine::Text> textNengHao;             // "energy use" per second
  engine::Ref<engine::Text> textZhuanXiangNengHao;   // "steering energy use" per second
  engine::Ref<engine::Text> textMaxChuNeng;          // "most stored energy": the capacity
  engine::Ref<engine::Text> textMaxLiCheng;          // best distance
  // Per upgrade (speed, steering speed, capacity): its level, the step it adds, its button caption.
  engine::Ref<engine::Text> textLevelSuDu, textLevelSuDuAdd, textLevelSuDuBtn;
  engine::Ref<engine::Text> textLevelZhuanXiangSuDu, textLevelZhuanXiangSuDuAdd, textLevelZhuanXiangSuDuBtn;
  engine::Ref<engine::Text> textLevelMaxChuNeng, textLevelMaxChuNengAdd, textLevelMaxChuNengBtn;
  engine::ObjectRef item;                   // colour row template, hidden but while cloning
  std::vector<engine::ObjectRef> itemlist;  // colour rows shown
  std::optional<std::string> genggaicolor;  // "changed colour": the repaint awaiting its confirmation

  void Start() override;

  void InitView();
  void InitColorList();
  void ItemChoose(engine::GameObject& obj);
  void BtnChangeColor(const std::optional<std::string>& color);
  void ConfirmBackEvent(const std::string& result);
  void BtnShengJi(const std::string& code);  // "upgrade": code names which (speed, steering, capacity)
  void BtnDelete();
  void DeleteConfirmBackEvent(const std::string& result);
  void BtnBack();

 private:
  void ShowTip(const std::string& content);
  bool tamperShown_ = false;  // the unreadable-wallet message, shown once per visit
  bool leaving_ = false;      // the plane is gone; the hangar is on its way
};

}  // namespace game
