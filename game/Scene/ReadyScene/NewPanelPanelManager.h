#pragma once
// The new-plane panel inside the hangar: the four default models as rows; the
// player picks one and confirms. The first and second plane of a roster are
// free, every further one costs an ad point after a yes/no question. After a
// plane was added the panel closes and the hangar rebuilds its list.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "game/Model/Plane.h"

namespace engine {
class GameObject;
}

namespace game {

class NewPanelPanelManager : public engine::Component {
  ENGINE_COMPONENT(NewPanelPanelManager)
 public:
  engine::ObjectRef item;                   // row template, hidden but while cloning
  std::vector<engine::ObjectRef> itemlist;  // rows shown
  PlanePtr selectPlane;                     // the chosen model, or none

  void Start() override;

  void InitFeiJiList();
  void ItemChoose(engine::GameObject& obj, const PlanePtr& plane);
  void BtnOK();
  void ConfirmBackEventNewPlane(const std::string& result);
  void BtnClose();

 private:
  // After `added` joined the roster: refreshes the hangar, closes the panel.
  void Added(const Plane& added);
  void ShowTip(const std::string& content);
};

}  // namespace game
