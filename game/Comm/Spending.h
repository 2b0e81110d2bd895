#pragma once
// The one spending path for stars and ad points: the upgrade, the repaint,
// the paid plane and the doubling all buy through Spending::Buy.
//
// A purchase is one transaction across two files, the wallet and the roster,
// whose formats and write order (wallet first) stay as they are. It is made
// whole or not at all, across a crash at any instant and across a failed
// write, with a small intent journal beside the save files (a redo log, as
// databases keep):
//
//   1. The journal is written (atomically): the wallet before and after the
//      purchase, and what the roster receives (a plane's new figures, or the
//      new plane with the id it gets).
//   2. The wallet is written. Failed: the journal is removed; nothing changed.
//   3. The roster is written. Failed: the wallet is written back as it was and
//      the journal removed; nothing changed. (Should even that write fail, the
//      journal stays and the next start completes the purchase.)
//   4. The journal is removed.
//
// At start (RollForward, with the data folder's lock held) a journal left by
// a crash is finished: when the wallet holds the "after" balances the wallet
// was written, so the roster's part is applied (it is idempotent: absolute
// figures, or a plane added only when its id is not yet there); otherwise the
// wallet was never written and the journal is dropped. The player is thus
// never charged for something not delivered, and never gets something unpaid.
//
// Main thread only; one process per data folder (DataManager::OpenDataFolder).
#include <string>

#include "game/Model/Plane.h"
#include "game/Model/TAdLiBao.h"

namespace game {

// What a purchase delivers in the roster, written after the wallet.
struct Delivery {
  enum class Kind {
    None,       // the wallet alone (the doubling)
    SavePlane,  // CommController::SavePlane(plane): the plane's new figures
    AddPlane,   // a new plane; Buy gives it its id and paint (PrepareNewPlane)
  };
  Kind kind = Kind::None;
  Plane plane;
};

// What the wallet pays and gains. A purchase needs at least `stars` stars and
// `adPoints` ad points (and at least one ad point when it costs any).
struct Price {
  int stars = 0;
  int adPoints = 0;
  int starsGained = 0;  // the doubling: stars added, the total kept at most 100000000
};

enum class BuyResult {
  Done,        // paid and delivered, both saved
  NotEnough,   // too few stars or ad points; nothing written
  Tampered,    // the wallet fails its seal; nothing written
  Unreadable,  // the wallet cannot be read (permission, not a file, I/O); nothing written
  SaveFailed,  // a write failed; wallet and roster are as they were
};

class Spending {
 public:
  Spending() = delete;

  // The wallet before and after a paid purchase.
  struct Balances {
    TAdLiBao before, after;
  };

  // Pays `price` from the wallet and delivers `delivery`, as one transaction
  // (above). A purchase with no price writes only the roster. For AddPlane,
  // delivery.plane receives its id and paint. `balances` (optional) receives
  // the wallet before and after a paid purchase that is Done.
  static BuyResult Buy(const Price& price, Delivery& delivery, Balances* balances = nullptr);

  // Finishes or drops a journal that a crash left; run once at start.
  static void RollForward();

  // "<data folder>/purchase.journal".
  static std::string JournalPath();
};

}  // namespace game
