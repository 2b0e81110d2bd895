// Kills a process in the middle of saving, many times, and checks that every
// save file is then either its old or its new content, never anything else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "game/Comm/DataManager.h"
#include "support/TempDataDir.h"

namespace game {
namespace {

using test_support::TempDataDir;

struct SaveSet {
  std::vector<PlanePtr> roster;
  SettingData settings;
  TAdLiBao wallet;
};

// Large enough (tens of kilobytes) that a write takes several system calls.
SaveSet MakeSet(const std::string& tag, int planes, int value) {
  SaveSet s;
  for (int i = 0; i < planes; ++i) {
    auto p = std::make_shared<Plane>();
    p->id = i + 1;
    p->name = tag + " 飞机 " + std::to_string(i);
    p->speed = value + i * 0.1f;
    s.roster.push_back(p);
  }
  s.settings = {value, value};
  s.wallet.adcount = value;
  s.wallet.starcount = value * 1000;
  return s;
}

bool SaveAll(const SaveSet& s) {
  TAdLiBaoSetting w;
  w.adlibaomodel = s.wallet;
  return DataManager::SavePlanData(s.roster) && DataManager::SaveSettingData(s.settings) &&
         DataManager::SaveAdLiBaoSettingData(w);
}

struct Files {
  std::string roster, settings, wallet;
  bool operator==(const Files&) const = default;
};

Files ReadFiles(const TempDataDir& dir) {
  return {dir.Read("tPlaenFor333.tq"), dir.Read("tSettingDataFeiJiFor888.tq"),
          dir.Read("tAdLiBaoSettingFeiJiFor668.tq")};
}

TEST(SaveKillTest, EveryFileIsOldOrNewAfterSigkill) {
  TempDataDir dir;
  const SaveSet a = MakeSet("old", 300, 0);
  const SaveSet b = MakeSet("new-and-longer", 340, 1);
  ASSERT_TRUE(SaveAll(b));
  const Files fb = ReadFiles(dir);
  ASSERT_TRUE(SaveAll(a));
  const Files fa = ReadFiles(dir);
  ASSERT_GT(fa.roster.size(), 20000u);

  // Kill anywhere within about three save sets, however fast this machine
  // (or sanitizer build) saves.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) SaveAll(i % 2 ? b : a);
  const auto perSet = (std::chrono::steady_clock::now() - t0) / 10;
  const int spanUs = std::max<int>(
      1000, static_cast<int>(3 * std::chrono::duration_cast<std::chrono::microseconds>(perSet).count()));
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(0, spanUs);
  constexpr int kKills = 150;
  int allA = 0, allB = 0, mixed = 0;  // mixed: not all three from one set
  for (int round = 0; round < kKills; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Start with the set that is not on disk, so the first save is a change.
      bool onDiskIsA = ReadFiles(dir).roster == fa.roster;
      for (int i = 0;; ++i) SaveAll((i % 2 == 0) == onDiskIsA ? b : a);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must still be saving when killed";

    Files now = ReadFiles(dir);
    ASSERT_TRUE(now.roster == fa.roster || now.roster == fb.roster) << "round " << round;
    ASSERT_TRUE(now.settings == fa.settings || now.settings == fb.settings) << "round " << round;
    ASSERT_TRUE(now.wallet == fa.wallet || now.wallet == fb.wallet) << "round " << round;
    allA += now == fa;
    allB += now == fb;
    mixed += !(now == fa || now == fb);
    // And the game reads them: the wallet passes its check, nothing is set aside.
    auto w = DataManager::GetAdLiBaoSettingData();
    ASSERT_TRUE(w) << "round " << round;
    EXPECT_TRUE(w->adlibaomodel == a.wallet || w->adlibaomodel == b.wallet);
    EXPECT_TRUE(DataManager::TakeRecoveredFiles().empty());
  }
  // Kills landed between the files of one set too, not only at its ends.
  std::fprintf(stderr, "kills within %d us: all from set a %d, all from b %d, mixed %d\n", spanUs, allA, allB, mixed);
  EXPECT_GT(mixed, 0);
  // Temporary files the kills left behind are cleared when the folder is opened.
  ASSERT_EQ(DataManager::OpenDataFolder(dir.path()), DataManager::OpenResult::Ok);
  DataManager::ReleaseDataFolder();
  for (const auto& name : dir.List()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  EXPECT_EQ(dir.List().size(), 4u);  // and the lock file
}

}  // namespace
}  // namespace game
