// The one spending path: a purchase is whole or not at all across a failed
// write at each of its steps and across a crash between them (a journal left
// behind, finished or dropped at the next start); the wallet's refusals are
// told apart; one game per data folder.
#include "game/Comm/Spending.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <filesystem>
#include <string>

#include "engine/FileIO.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/SaveJson.h"
#include "game/Config/GameConfig.h"
#include "support/TempDataDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using test_support::TempDataDir;

const std::string kRoster = "tPlaenFor333.tq";
const std::string kWallet = "tAdLiBaoSettingFeiJiFor668.tq";

// Fails the n-th write (counting from 1) from now on, with ENOSPC: a disk
// that fills up in the middle of a purchase.
int g_writes = 0;
int g_failAt = 0;
int FailNth(const std::string&) { return ++g_writes == g_failAt ? ENOSPC : 0; }
int FailAll(const std::string&) { return EROFS; }

class SpendingTest : public ::testing::Test {
 public:
  SpendingTest() {
    PlanePtr p = GameConfig::GetDeafultPlaneList()[0];
    CommController::AddPlane(*p);
    plane = *p;
    SetWallet(3, 1500);
  }
  ~SpendingTest() override { engine::SetWriteFaultForTesting(nullptr); }

  void SetWallet(int ad, int stars) {
    TAdLiBaoSetting w;
    w.adlibaomodel.adcount = ad;
    w.adlibaomodel.starcount = stars;
    ASSERT_TRUE(DataManager::SaveAdLiBaoSettingData(w));
  }
  TAdLiBao Wallet() { return DataManager::GetAdLiBaoSettingData().value().adlibaomodel; }
  Delivery Upgrade() {
    Delivery d{.kind = Delivery::Kind::SavePlane, .plane = plane};
    d.plane.speed += 0.1f;
    d.plane.levelcount += 1;
    return d;
  }
  bool JournalLeft() const { return fs::exists(Spending::JournalPath()); }

  TempDataDir dir;
  Plane plane;
};

TEST_F(SpendingTest, AnUpgradeIsPaidAndDeliveredAndLeavesNoJournal) {
  Delivery d = Upgrade();
  ASSERT_EQ(Spending::Buy({.stars = 600}, d), BuyResult::Done);
  EXPECT_EQ(Wallet().starcount, 900);
  EXPECT_EQ(CommController::GetPlane(plane.id)->levelcount, 1);
  EXPECT_FALSE(JournalLeft());
}

TEST_F(SpendingTest, APaidPlaneGetsItsIdAndPaint) {
  Delivery d{.kind = Delivery::Kind::AddPlane, .plane = *GameConfig::GetDeafultPlaneList()[2]};
  ASSERT_EQ(Spending::Buy({.adPoints = 1}, d), BuyResult::Done);
  EXPECT_EQ(d.plane.id, plane.id + 1);
  EXPECT_EQ(d.plane.colorstring, GameConfig::white);
  EXPECT_EQ(CommController::GetPlaneList().size(), 2u);
  EXPECT_EQ(Wallet().adcount, 2);
}

TEST_F(SpendingTest, TheDoublingAddsTheGivenStarsUpToTheCap) {
  SetWallet(2, 99999990);
  Delivery none;
  ASSERT_EQ(Spending::Buy({.adPoints = 1, .starsGained = 17}, none), BuyResult::Done);
  EXPECT_EQ(Wallet().adcount, 1);
  EXPECT_EQ(Wallet().starcount, 100000000);
}

// Too few stars or ad points, a tampered wallet, an unreadable one: nothing is
// written, and each is told apart.
TEST_F(SpendingTest, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(SpendingTest&)> arrange;
    Price price;
    BuyResult expected;
  };
  const Case cases[] = {
      {"599 stars", [](SpendingTest& t) { t.SetWallet(3, 599); }, {.stars = 600}, BuyResult::NotEnough},
      {"no ad point", [](SpendingTest& t) { t.SetWallet(0, 5000); }, {.adPoints = 1}, BuyResult::NotEnough},
      {"tampered",
       [](SpendingTest& t) {
         std::string f = t.dir.Read(kWallet);
         f[f.find("\"key\":\"") + 7] ^= 1;
         t.dir.Write(kWallet, f);
       },
       {.stars = 600},
       BuyResult::Tampered},
      {"a folder in its place",
       [](SpendingTest& t) {
         fs::remove(t.dir.File(DataManager::adlibaosettingdataname));
         fs::create_directory(t.dir.File(DataManager::adlibaosettingdataname));
       },
       {.stars = 600},
       BuyResult::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetWallet(3, 1500);
    c.arrange(*this);
    const std::string roster = dir.Read(kRoster), wallet = dir.Read(kWallet);
    Delivery d = Upgrade();
    EXPECT_EQ(Spending::Buy(c.price, d), c.expected);
    EXPECT_EQ(dir.Read(kRoster), roster);
    EXPECT_EQ(dir.Read(kWallet), wallet);
    EXPECT_FALSE(JournalLeft());
    std::error_code ec;
    fs::remove_all(dir.File(DataManager::adlibaosettingdataname), ec);
  }
}

// A write that fails at each step in turn: 1 the journal, 2 the wallet,
// 3 the roster (then the wallet is put back). Nothing changes at all.
TEST_F(SpendingTest, AFailedWriteAtAnyStepChangesNothing) {
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE("write " + std::to_string(step) + " fails");
    const std::string roster = dir.Read(kRoster), wallet = dir.Read(kWallet);
    g_writes = 0;
    g_failAt = step;
    engine::SetWriteFaultForTesting(FailNth);
    Delivery d = Upgrade();
    EXPECT_EQ(Spending::Buy({.stars = 600}, d), BuyResult::SaveFailed);
    engine::SetWriteFaultForTesting(nullptr);
    EXPECT_EQ(dir.Read(kRoster), roster);
    EXPECT_EQ(dir.Read(kWallet), wallet);
    EXPECT_FALSE(JournalLeft());
    EXPECT_EQ(Wallet().starcount, 1500);
  }
}

TEST_F(SpendingTest, AReadOnlyDiskChangesNothing) {
  const std::string roster = dir.Read(kRoster), wallet = dir.Read(kWallet);
  engine::SetWriteFaultForTesting(FailAll);
  Delivery d = Upgrade();
  EXPECT_EQ(Spending::Buy({.stars = 600}, d), BuyResult::SaveFailed);
  Delivery free{.kind = Delivery::Kind::AddPlane, .plane = plane};
  EXPECT_EQ(Spending::Buy({}, free), BuyResult::SaveFailed);
  engine::SetWriteFaultForTesting(nullptr);
  EXPECT_EQ(dir.Read(kRoster), roster);
  EXPECT_EQ(dir.Read(kWallet), wallet);
}

// When even putting the wallet back fails (write 4), the journal stays and the
// next start delivers what was paid.
TEST_F(SpendingTest, WhenTheWalletCannotBePutBackTheNextStartDelivers) {
  g_writes = 0;
  g_failAt = 3;
  engine::SetWriteFaultForTesting([](const std::string&) { return ++g_writes >= 3 ? EIO : 0; });
  Delivery d = Upgrade();
  EXPECT_EQ(Spending::Buy({.stars = 600}, d), BuyResult::SaveFailed);
  engine::SetWriteFaultForTesting(nullptr);
  ASSERT_TRUE(JournalLeft());
  EXPECT_EQ(Wallet().starcount, 900);
  EXPECT_EQ(CommController::GetPlane(plane.id)->levelcount, 0);
  Spending::RollForward();
  EXPECT_FALSE(JournalLeft());
  EXPECT_EQ(CommController::GetPlane(plane.id)->levelcount, 1);
  EXPECT_FLOAT_EQ(CommController::GetPlane(plane.id)->speed, d.plane.speed);
  EXPECT_EQ(Wallet().starcount, 900);
}

// A crash between the steps leaves the journal: written with the wallet
// ("paid") the purchase is completed once, however often the start runs;
// without it the journal is dropped.
TEST_F(SpendingTest, RollForwardCompletesAPaidPurchaseOnceAndDropsAnUnpaidOne) {
  // Crash after the wallet: the roster write never happens.
  g_writes = 0;
  engine::SetWriteFaultForTesting([](const std::string&) {
    ++g_writes;
    // Write 3 is the roster; a "crash" stops every write from there on.
    return g_writes >= 3 ? EIO : 0;
  });
  Delivery add{.kind = Delivery::Kind::AddPlane, .plane = *GameConfig::GetDeafultPlaneList()[1]};
  Spending::Buy({.adPoints = 1}, add);
  engine::SetWriteFaultForTesting(nullptr);
  ASSERT_TRUE(JournalLeft());
  ASSERT_EQ(Wallet().adcount, 2);
  for (int start = 0; start < 2; ++start) Spending::RollForward();
  EXPECT_FALSE(JournalLeft());
  EXPECT_EQ(CommController::GetPlaneList().size(), 2u) << "added once";
  EXPECT_EQ(Wallet().adcount, 2);

  // Crash after the journal, before the wallet: nothing was paid. The state
  // is made from a journal left as above, with the wallet file put back as it
  // was before the purchase (its rename never happened).
  const std::string roster = dir.Read(kRoster), wallet = dir.Read(kWallet);
  g_writes = 0;
  engine::SetWriteFaultForTesting([](const std::string&) { return ++g_writes >= 3 ? EIO : 0; });
  Delivery d = Upgrade();
  Spending::Buy({.stars = 600}, d);
  engine::SetWriteFaultForTesting(nullptr);
  ASSERT_TRUE(JournalLeft());
  dir.Write(kWallet, wallet);
  Spending::RollForward();
  EXPECT_FALSE(JournalLeft());
  EXPECT_EQ(dir.Read(kRoster), roster);
  EXPECT_EQ(dir.Read(kWallet), wallet);
}

// A data folder so deep that the wallet's temporary file no longer fits in
// PATH_MAX (the wallet itself still does): the upgrade is not given for free.
TEST_F(SpendingTest, AWalletThatCannotBeWrittenGivesNothingAway) {
  const size_t walletName = std::string("/tAdLiBaoSettingFeiJiFor668.tq").size();
  const size_t want = PATH_MAX - walletName - 5;  // the wallet's path 5 short of PATH_MAX
  std::string deep = dir.path();
  while (deep.size() < want) deep += "/" + std::string(std::min<size_t>(200, want - deep.size() - 1), 'd');
  if (deep.back() == '/') deep += "d";
  for (size_t at = dir.path().size() + 1; at <= deep.size(); at = deep.find('/', at + 1)) {
    ::mkdir(deep.substr(0, at == std::string::npos ? deep.size() : at).c_str(), 0700);
    if (at == std::string::npos || at == deep.size()) break;
  }
  ::mkdir(deep.c_str(), 0700);
  ASSERT_TRUE(fs::is_directory(deep));
  const std::string wallet = dir.Read(kWallet), roster = dir.Read(kRoster);
  DataManager::SetPersistentDataPath(deep);
  ASSERT_LT(DataManager::GetFilePath(DataManager::adlibaosettingdataname).size(), size_t{PATH_MAX});
  ASSERT_GE(DataManager::GetFilePath(DataManager::adlibaosettingdataname).size() + 13, size_t{PATH_MAX});
  std::ofstream(DataManager::GetFilePath(DataManager::adlibaosettingdataname)) << wallet;
  std::ofstream(DataManager::GetFilePath(DataManager::plaendataname)) << roster;
  ASSERT_EQ(Wallet().starcount, 1500);
  Delivery d = Upgrade();
  EXPECT_EQ(Spending::Buy({.stars = 600}, d), BuyResult::SaveFailed);
  EXPECT_EQ(Wallet().starcount, 1500);
  EXPECT_EQ(CommController::GetPlane(plane.id)->levelcount, 0) << "delivered without being paid";
  EXPECT_FALSE(JournalLeft());
  DataManager::SetPersistentDataPath(dir.path());
}

TEST_F(SpendingTest, AnUnreadableJournalIsRemovedAndChangesNothing) {
  const std::string roster = dir.Read(kRoster), wallet = dir.Read(kWallet);
  dir.Write(DataManager::kJournalFileName, "half a journ");
  Spending::RollForward();
  EXPECT_FALSE(JournalLeft());
  EXPECT_EQ(dir.Read(kRoster), roster);
  EXPECT_EQ(dir.Read(kWallet), wallet);
}

// One game per data folder: a second process is refused while the first
// holds the folder, and a holder that died leaves no lock behind.
TEST_F(SpendingTest, TheDataFolderIsLockedForTheLifeOfTheProcess) {
  auto inChild = [&](bool holdAndDie) {
    pid_t pid = ::fork();
    if (pid == 0) {
      DataManager::OpenResult r = DataManager::OpenDataFolder(dir.path());
      if (holdAndDie) ::kill(::getpid(), SIGKILL);
      std::_Exit(r == DataManager::OpenResult::Ok ? 0 : r == DataManager::OpenResult::InUse ? 3 : 4);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  };
  ASSERT_EQ(DataManager::OpenDataFolder(dir.path()), DataManager::OpenResult::Ok);
  int status = inChild(false);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "a second copy was let in";
  DataManager::ReleaseDataFolder();
  status = inChild(false);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A holder killed while it holds the lock.
  status = inChild(true);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(DataManager::OpenDataFolder(dir.path()), DataManager::OpenResult::Ok) << "a dead holder blocks";
  DataManager::ReleaseDataFolder();
}

// A temporary file of a live game is not removed by a second copy's start.
TEST_F(SpendingTest, ARefusedStartRemovesNoTemporaryFile) {
  ASSERT_EQ(DataManager::OpenDataFolder(dir.path()), DataManager::OpenResult::Ok);
  dir.Write(kWallet + ".tmp-Ab12Cd", "being written");
  pid_t pid = ::fork();
  if (pid == 0) std::_Exit(DataManager::OpenDataFolder(dir.path()) == DataManager::OpenResult::InUse ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(dir.path() + "/" + kWallet + ".tmp-Ab12Cd"));
  DataManager::ReleaseDataFolder();
}

}  // namespace
}  // namespace game
