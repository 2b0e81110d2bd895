#pragma once
// The end panel's moments: the "new best" ribbon when the run went further
// than the plane ever had, the wallet's star balance, and, for each doubling
// the player confirms, the added stars ("+N" with a star) flying from the
// doubling button to that balance, which counts up when they arrive.
//
// Only a picture of what EndPanelManager has booked: it writes no save file
// and changes none of the panel's own labels. Sits on the end panel beside
// EndPanelManager, which calls it.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"

namespace game {

class EndPanelFeedback : public engine::Component {
  ENGINE_COMPONENT(EndPanelFeedback)
 public:
  // Scene data.
  engine::ObjectRef newBestRibbon;      // hidden unless the run set a new best
  engine::ObjectRef balance;            // the balance chip, hidden when the wallet could not be read
  engine::Ref<engine::Text> textBalance;  // the wallet's stars
  engine::ObjectRef flyFrom;            // where the doubled stars start (the doubling button)
  engine::Color flyColor{0.79f, 0.56f, 0.07f, 1};

  // After the booking: whether the run beat the plane's best distance, and
  // the wallet's stars (none when the wallet was refused).
  void OnBooked(bool newBest, std::optional<int> walletStars);
  // After a confirmed doubling: the stars added and the wallet's stars now.
  void OnDoubled(int added, int walletStars);

  void Update(float dt) override;

  // Doubled stars still on their way (tests).
  size_t flying() const { return flyers_.size(); }

 private:
  struct Flyer {
    engine::ObjectRef obj;
    float age = 0;
    engine::Vec3 from{}, to{};
    int balanceAfter = 0;
  };
  void ShowBalance(int stars);

  std::vector<Flyer> flyers_;
};

}  // namespace game
