/*
 * Carries out a purchase and finishes one that was cut short. Buy works out the new balances,
 * records them with the delivery through WriteJournal, then writes wallet and roster in that
 * order. RollForward reads the same text back with ReadJournal and compares it with the saved
 * wallet to tell how far the purchase got. Both go through Deliver, so a replay changes the roster
 * just as the first attempt would. The journal file is the only state they share, and Buy writes
 * over it, so RollForward has to run before the first Buy.
 */
#include "game/Comm/Spending.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/FileIO.h"
#include "engine/Log.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/SaveJson.h"

namespace game {

namespace {

// Compared as a whole line, so changing this text makes ReadJournal refuse a journal that is still
// waiting, and RollForward then removes it.
constexpr const char* kMagic = "ventaloft purchase journal 1";
constexpr int kMaxStars = 100000000;

// The journal's text: five lines, each a compact JSON value or a word.
struct Journal {
  TAdLiBao before;
  TAdLiBao after;
  Delivery delivery;
};

const char* KindName(Delivery::Kind k) {
  switch (k) {
    case Delivery::Kind::SavePlane: return "save";
    case Delivery::Kind::AddPlane: return "add";
    case Delivery::Kind::None: break;
  }
  return "none";
}

// Each value must stay on one line because ReadJournal splits at newlines; the compact JSON with
// escaped control characters ensures it. With nothing to deliver, the last line is an empty list,
// so there are still five lines.
std::string WriteJournal(const Journal& j) {
  std::vector<PlanePtr> planes;
  if (j.delivery.kind != Delivery::Kind::None) planes.push_back(std::make_shared<Plane>(j.delivery.plane));
  return std::string(kMagic) + "\n" + savejson::WriteWallet(j.before) + "\n" + savejson::WriteWallet(j.after) +
         "\n" + KindName(j.delivery.kind) + "\n" + savejson::WritePlanes(planes) + "\n";
}

std::optional<Journal> ReadJournal(const std::string& text) {
  std::istringstream in(text);
  std::string magic, before, after, kind, planes;
  if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, before) || !std::getline(in, after) ||
      !std::getline(in, kind) || !std::getline(in, planes))
    return std::nullopt;
  Journal j;
  auto b = savejson::ReadWallet(before);
  auto a = savejson::ReadWallet(after);
  auto p = savejson::ReadPlanes(planes);
  if (!b || !a || !p) return std::nullopt;
  j.before = *b;
  j.after = *a;
  if (kind == "none") {
    j.delivery.kind = Delivery::Kind::None;
  } else if ((kind == "save" || kind == "add") && p->size() == 1) {
    // Reached only with exactly one plane in the list, so front() exists.
    j.delivery.kind = kind == "save" ? Delivery::Kind::SavePlane : Delivery::Kind::AddPlane;
    j.delivery.plane = *p->front();
  } else {
    return std::nullopt;
  }
  return j;
}

// The test for whether the wallet write took place; a balance field that a purchase can change
// must be compared here too.
bool SameWallet(const TAdLiBao& a, const TAdLiBao& b) {
  return a.adcount == b.adcount && a.starcount == b.starcount && a.adtime == b.adtime;
}

bool Deliver(const Delivery& d) {
  switch (d.kind) {
    case Delivery::Kind::SavePlane: return CommController::SavePlane(d.plane);
    case Delivery::Kind::AddPlane: return CommController::AddPreparedPlane(d.plane);
    case Delivery::Kind::None: break;
  }
  return true;
}

// A journal that is already gone counts as removed.
bool RemoveJournal() {
  const std::string path = Spending::JournalPath();
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  engine::log::Error("could not remove the purchase journal " + path + ": " + std::strerror(errno));
  return false;
}

// The envelope is taken by value, so the caller's copy keeps its other fields and can serve again
// to put the old balances back.
bool SaveWallet(TAdLiBaoSetting envelope, const TAdLiBao& wallet) {
  envelope.adlibaomodel = wallet;
  return DataManager::SaveAdLiBaoSettingData(envelope);
}

}  // namespace

std::string Spending::JournalPath() {
  return DataManager::GetPersistentDataPath() + "/" + DataManager::kJournalFileName;
}

BuyResult Spending::Buy(const Price& price, Delivery& delivery, Balances* balances) {
  // Must come before the journal copies the delivery, so that a replay adds the plane under the
  // same id.
  if (delivery.kind == Delivery::Kind::AddPlane) CommController::PrepareNewPlane(delivery.plane);
  // A free delivery touches only the roster, so it needs no journal and goes through even when the
  // wallet cannot be read.
  const bool free = price.stars == 0 && price.adPoints == 0 && price.starsGained == 0;
  if (free) {
    if (Deliver(delivery)) return BuyResult::Done;
    engine::log::Error("a purchase could not be saved; nothing was changed");
    return BuyResult::SaveFailed;
  }

  DataManager::WalletRead read = DataManager::ReadAdLiBaoSettingData();
  if (read.problem == DataManager::WalletProblem::Tampered) return BuyResult::Tampered;
  if (read.problem == DataManager::WalletProblem::Unreadable || !read.envelope) return BuyResult::Unreadable;
  TAdLiBaoSetting& envelope = *read.envelope;

  Journal j;
  j.before = envelope.adlibaomodel;
  if (j.before.starcount < price.stars || j.before.adcount < price.adPoints ||
      (price.adPoints > 0 && j.before.adcount <= 0))
    return BuyResult::NotEnough;
  j.after = j.before;
  j.after.starcount -= price.stars;
  j.after.adcount -= price.adPoints;
  // The cap applies only when stars are gained, so a plain payment never trims a balance. The sum
  // is made in 64 bits because two ints could overflow: 60000000 plus 60000000 gives 120000000,
  // stored as 100000000.
  if (price.starsGained != 0) {
    long long sum = static_cast<long long>(j.after.starcount) + price.starsGained;
    j.after.starcount = static_cast<int>(std::min<long long>(sum, kMaxStars));
  }
  j.delivery = delivery;

  std::string why;
  // Must be on disk before the wallet changes, or a crash in between would leave a payment with no
  // record of what it bought.
  if (!engine::WriteFileAtomic(JournalPath(), WriteJournal(j), &why)) {
    engine::log::Error("could not write the purchase journal (" + why + "); nothing was spent");
    return BuyResult::SaveFailed;
  }
  if (!SaveWallet(envelope, j.after)) {
    RemoveJournal();
    engine::log::Error("the wallet could not be saved; nothing was spent");
    return BuyResult::SaveFailed;
  }
  if (!Deliver(delivery)) {
    // The journal goes only once the old balances are back. If they cannot be written, the wallet
    // still holds the "after" balances, and the journal is what lets RollForward deliver.
    if (SaveWallet(envelope, j.before)) {
      RemoveJournal();
      engine::log::Error("the roster could not be saved; the wallet was put back, nothing was spent");
    } else {
      engine::log::Error("the roster could not be saved and the wallet could not be put back; the purchase "
                         "is completed at the next start");
    }
    return BuyResult::SaveFailed;
  }
  RemoveJournal();
  if (balances) *balances = {j.before, j.after};
  return BuyResult::Done;
}

void Spending::RollForward() {
  const std::string path = JournalPath();
  engine::ReadResult r = engine::ReadWholeFile(path);
  if (r.status == engine::ReadStatus::Missing) return;
  std::optional<Journal> j;
  if (r.status == engine::ReadStatus::Ok) j = ReadJournal(r.data);
  if (!j) {
    // Only a finished rename makes a journal, so this is not ours to finish.
    engine::log::Warning("the purchase journal " + path + " is unreadable; it is removed");
    RemoveJournal();
    return;
  }
  DataManager::WalletRead read = DataManager::ReadAdLiBaoSettingData();
  // Whether the purchase was paid is unknown here, so the journal stays for a later start.
  if (read.problem == DataManager::WalletProblem::Unreadable) {
    engine::log::Warning("an interrupted purchase waits: the wallet cannot be read now");
    return;
  }
  // With 500 stars before and 300 after, a wallet holding 300 was paid and goes on to delivery,
  // while one holding 500 was not.
  if (!read.envelope || !SameWallet(read.envelope->adlibaomodel, j->after)) {
    // The wallet was never written (or is refused): nothing was paid.
    engine::log::Info("an interrupted purchase had not been paid; it is dropped");
    RemoveJournal();
    return;
  }
  if (!Deliver(j->delivery)) {
    engine::log::Error("an interrupted purchase could not be completed yet; it is tried again at the next start");
    return;
  }
  engine::log::Info("an interrupted purchase was completed");
  RemoveJournal();
}

}  // namespace game
