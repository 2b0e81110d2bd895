// Every purchase writes the wallet before the plane or the roster (the order
// the save files have always had), and a roster write that fails after it
// puts the wallet back: the player is neither charged for what was not
// delivered nor given what was not paid, and is told in red. These tests let
// the roster's write fail once the wallet has been written and look at what
// the files hold and what the screen says.
//
// The failure comes from replacing rename(2) for this test program: saves are
// atomic (a temporary file renamed over the save), so refusing the rename
// onto the roster leaves its old content, exactly as a crash would. Outside
// an armed test every call goes straight through.
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cerrno>
#include <string>

#include <filesystem>

#include "support/HangarFixture.h"
#include "game/Comm/Spending.h"

namespace {

struct RenameHook {
  std::atomic<bool> armed{false};
  std::string roster, wallet;
  bool walletWritten = false;
  int rosterBeforeWallet = 0;  // roster saves that came first
  int rosterRefused = 0;       // roster saves refused after the wallet's
};

RenameHook& Hook() {
  static RenameHook hook;
  return hook;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) __THROW {
  RenameHook& h = Hook();
  if (!h.armed.load() || !to) return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  const std::string target = to;
  if (target == h.roster) {
    if (h.walletWritten) {
      ++h.rosterRefused;
      errno = EIO;
      return -1;
    }
    ++h.rosterBeforeWallet;
  }
  int rc = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  if (rc == 0 && target == h.wallet) h.walletWritten = true;
  return rc;
}

namespace hangar_test {
namespace {

class PurchaseOrderTest : public HangarTest {
 protected:
  ~PurchaseOrderTest() override { Hook().armed = false; }
  // From now on the roster cannot be written once the wallet has been.
  void FailRosterAfterWallet() {
    RenameHook& hook = Hook();
    hook.roster = game::DataManager::GetFilePath(game::DataManager::plaendataname);
    hook.wallet = game::DataManager::GetFilePath(game::DataManager::adlibaosettingdataname);
    hook.walletWritten = false;
    hook.rosterBeforeWallet = 0;
    hook.rosterRefused = 0;
    hook.armed = true;
  }
  void ExpectWalletFirstAndPutBack(const std::string& rosterBefore, const std::string& walletBefore) {
    Hook().armed = false;
    EXPECT_TRUE(Hook().walletWritten);
    EXPECT_EQ(Hook().rosterBeforeWallet, 0) << "the roster was written before the wallet";
    EXPECT_GE(Hook().rosterRefused, 1) << "the roster was not written after the wallet";
    EXPECT_EQ(h.data().Read(kRosterFile), rosterBefore) << "the plane changed without being paid for";
    EXPECT_EQ(h.data().Read(kWalletFile), walletBefore) << "charged for what was not delivered";
    EXPECT_FALSE(std::filesystem::exists(game::Spending::JournalPath()));
    EXPECT_NE(Tip().find("存档保存失败"), std::string::npos) << Tip();
    EXPECT_EQ(TipColor(), (engine::Color{1, 0, 0, 1}));
  }
};

TEST_F(PurchaseOrderTest, UpgradeWritesTheWalletFirst) {
  for (const char* button : {"BtnShengJiSuDu", "BtnShengJiZhuanXiang", "BtnShengJiChuNeng"}) {
    SCOPED_TRACE(button);
    game::DataManager::SavePlanData({});
    int id = AddPlane(1);
    SetWallet(0, 1000);
    game::GlobalManager::instance().plane = Stored(id);
    h.Load("ShengJiScene");
    h.Frames(1);
    const std::string roster = h.data().Read(kRosterFile), wallet = h.data().Read(kWalletFile);
    FailRosterAfterWallet();
    h.Click(button);
    ExpectWalletFirstAndPutBack(roster, wallet);
    EXPECT_EQ(Wallet().starcount, 1000);
    EXPECT_EQ(Stored(id)->levelcount, 0);
    EXPECT_EQ(h.Text("textStarCount"), "1000");
    EXPECT_EQ(h.Text("textShengJiCount"), "0");
    CloseTip();
  }
}

TEST_F(PurchaseOrderTest, RepaintWritesTheWalletFirst) {
  int id = AddPlane(1);
  SetWallet(0, 1000);
  game::GlobalManager::instance().plane = Stored(id);
  h.Load("ShengJiScene");
  h.Frames(1);
  h.Click("ColorList/item#5");
  const std::string roster = h.data().Read(kRosterFile), wallet = h.data().Read(kWalletFile);
  FailRosterAfterWallet();
  h.Click("BtnYes");
  ExpectWalletFirstAndPutBack(roster, wallet);
  EXPECT_EQ(Wallet().starcount, 1000);
  EXPECT_EQ(Stored(id)->colorstring, game::GameConfig::white);
  EXPECT_EQ(game::GlobalManager::instance().plane->colorstring, game::GameConfig::white);
}

TEST_F(PurchaseOrderTest, ThirdPlaneWritesTheWalletFirst) {
  AddPlane(1);
  AddPlane(2);
  SetWallet(2, 0);
  h.Load("ReadyScene");
  h.Frames(1);
  h.Click("BtnNewPlane");
  h.Frames(1);
  h.Click("NewPanelPanel/item#0");
  h.Click("NewPanelPanel/BtnOK");
  const std::string roster = h.data().Read(kRosterFile), wallet = h.data().Read(kWalletFile);
  FailRosterAfterWallet();
  h.Click("BtnYes");
  ExpectWalletFirstAndPutBack(roster, wallet);
  EXPECT_EQ(Wallet().adcount, 2);
  EXPECT_EQ(RosterSize(), 2u);
  EXPECT_TRUE(h.Active("NewPanelPanel")) << "the panel stays open with its choice";
}

}  // namespace
}  // namespace hangar_test
