#pragma once
// The hangar ("ReadyScene"): the roster as a list of rows, the best distance
// and the number of planes, selection, and the buttons that start a run, open
// the upgrade screen, delete a plane, open the new-plane panel and go back to
// the menu. The scene data builds the rows' template and binds the buttons.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Instance.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"
#include "game/Model/Plane.h"

namespace game {

class ReadySceneManager : public engine::Component {
  ENGINE_COMPONENT(ReadySceneManager)
 public:
  // The live hangar controller; the new-plane panel refreshes the list through it.
  static engine::InstanceSlot<ReadySceneManager> instance;

  engine::Ref<engine::Text> textMaxLiCheng;  // best distance of all planes
  engine::Ref<engine::Text> textFeiJiCount;  // number of planes
  engine::ObjectRef item;                    // row template, hidden but while cloning
  engine::ObjectRef zanwuitem;               // shown instead of rows for an empty roster
  std::vector<engine::ObjectRef> itemlist;   // rows shown, in roster order
  PlanePtr selectPlane;                      // the clicked row's plane, or none

  void Awake() override;
  void Start() override;

  // Reads the roster once and rebuilds the header and the rows.
  void InitView();
  void InitTopView(const std::vector<PlanePtr>& list);
  void InitFeiJiList(const std::vector<PlanePtr>& list);
  void ItemChoose(engine::GameObject& obj, const PlanePtr& plane);

  void BtnNewPlane();
  void BtnStart();
  void BtnShengJi();
  void BtnDelete();
  void ConfirmBackEvent(const std::string& result);
  void BtnBack();

 private:
  // Start and upgrade: remember the selection for the next scene and go there.
  void GoWithSelection(const std::string& scene);
  void ShowTip(const std::string& content);
  void FocusLastPlane();
  std::vector<int> rowPlanes_;  // the id of each row's plane, in itemlist's order
};

}  // namespace game
