#pragma once
// The end panel of a run. The moment it first becomes active it books the run
// (the distance into the plane's record in the roster, the stars into the
// wallet) and shows the result as won or lost, chosen by the distance alone.
// It offers to double the run's stars for one ad point, to fly again or to go
// back to the menu. Created by the run controller under its own object.
//
// Two situations the booking has to survive:
//  - a wallet that fails its check: the plane's distances are still booked,
//    no star is, and the red tamper message is shown (a wallet that cannot be
//    read at all: the red message that says so); doubling then shows the
//    same message and spends nothing;
//  - a write that fails: the panel shows the figures as stored (the plane's
//    old total, "-" for stars not booked), says in red that the run was not
//    fully recorded, and doubling spends nothing;
//  - the run's plane gone from the roster: nothing is written to the roster,
//    the panel shows the run's own figures, and "again" leads to the hangar.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"
#include "game/Comm/DataManager.h"
#include "game/Model/Plane.h"

namespace game {

class EndPanelManager : public engine::Component {
  ENGINE_COMPONENT(EndPanelManager)
 public:
  engine::Ref<engine::Text> textStarCount;     // stars of this run
  engine::Ref<engine::Text> textBenCiLiCheng;  // this run's distance
  engine::Ref<engine::Text> textAllLiCheng;    // the plane's distance after this run
  engine::Ref<engine::Image> icon;             // the plane's picture in its paint colour
  engine::ObjectRef winPanel;
  engine::ObjectRef lostPanel;

  void Start() override;

  // Books the run (once per panel) and fills the panel.
  void InitView();
  // Shows this plane's picture in its paint (hidden when it has none); the
  // booking shows the plane the run was booked for.
  void ShowPlane(const Plane* plane);
  // Asks whether to spend an ad point on doubling the run's stars.
  void BtnFanBei();  // "double": the run's stars again, for one ad point
  // The yes answer of that question: spends one ad point, adds the run's stars again.
  void ConfirmBackEvent(const std::string& result);
  void BtnAgain();
  void BtnBack();

  // What the booking found (tests and the scene dump read them).
  bool booked() const { return booked_; }
  bool planeMissing() const { return planeMissing_; }
  bool walletRefused() const { return walletRefused_; }
  // A write of the booking failed (roster or wallet).
  bool saveFailed() const { return saveFailed_; }
  // The run went further than the plane's best distance before it.
  bool newBest() const { return newBest_; }

 private:
  void Book();
  void TellWalletProblem(DataManager::WalletProblem problem);

  bool booked_ = false;
  bool planeMissing_ = false;
  bool walletRefused_ = false;
  bool saveFailed_ = false;
  bool starsBooked_ = true;
  bool newBest_ = false;
  std::optional<int> walletStars_;  // the wallet's stars after the booking
  int runLiCheng_ = 0;     // this run's distance (LiCheng)
  int runStars_ = 0;       // this run's stars
  float allLiCheng_ = 0;   // the plane's whole distance after this run
  PlanePtr shownPlane_;  // whose picture and total the panel shows
};

}  // namespace game
