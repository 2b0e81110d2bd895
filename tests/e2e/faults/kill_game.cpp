// The kill test of the real game: the game buys a plane (for an ad point),
// deletes the previous one, buys upgrades and a repaint for the new plane and
// ends a run, over and over, and is SIGKILLed at a random moment of each life.
// After every kill the game is started again (which finishes or drops an
// interrupted purchase) and the save files are read through the game's own
// data layer: every file must parse, the wallet's seal must hold, no journal
// may be left, and the books must balance exactly:
//   stars + 600 x upgrades + 1000 x repaints   is constant,
//   ad points + paid planes                    is constant.
// Upgrades are counted as the levels of the planes in the roster plus those
// of the planes deleted; a new plane is repainted only in the life that buys
// it and deleted only in a later life, so both are seen in the files. The run
// flies a plane with no energy, so it ends at once and books no star, while
// still writing the roster and the wallet.
//
//   kill_game VENTALOFT KILLS [SEED]
//   kill_game --prepare DIR   only writes that starting roster and wallet into DIR
//                             (for the other end-to-end cases)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/Comm/DataManager.h"
#include "game/Comm/Spending.h"
#include "game/Config/GameConfig.h"

namespace {

namespace fs = std::filesystem;
using game::DataManager;
using game::PlanePtr;

constexpr int kUpgradesPerLife = 3;
constexpr int kStartStars = 10000000;
constexpr int kStartAdPoints = 100000;

std::string g_exe;
fs::path g_dir;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "kill_game: %s (data kept in %s)\n", what.c_str(), g_dir.c_str());
  std::exit(1);
}

// Runs the game on the script; kills it after `killAfter` (none: lets it end).
// Returns true when it was killed, false when it ended by itself.
bool RunGame(const fs::path& script, std::chrono::microseconds killAfter, bool kill, double& seconds) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen((g_dir.parent_path() / "game.stderr").c_str(), "a", stderr);
    ::execl(g_exe.c_str(), g_exe.c_str(), "--headless", "--mute", "--data-dir", g_dir.c_str(), "--scene",
            "ReadyScene", "--script", script.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  bool killed = false;
  if (kill) {
    auto until = start + killAfter;
    int status;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("a life of the game failed on its own");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    killed = ::kill(pid, SIGKILL) == 0;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFSIGNALED(status)) return killed;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the game failed (see game.stderr)");
  return false;
}

struct Snapshot {
  std::map<int, game::Plane> planes;  // by id
  int stars = 0, adPoints = 0;
  int maxId = 0;
};

// Reads the files as the game does; fails on anything unreadable.
Snapshot Read() {
  DataManager::SetPersistentDataPath(g_dir.string());
  if (fs::exists(game::Spending::JournalPath())) Fail("a purchase journal was left after a restart");
  Snapshot s;
  for (const PlanePtr& p : DataManager::GetPlaneData()) {
    if (!s.planes.emplace(p->id, *p).second) Fail("two planes with id " + std::to_string(p->id));
    s.maxId = std::max(s.maxId, p->id);
  }
  if (!DataManager::TakeRecoveredFiles().empty()) Fail("a save file was unreadable and set aside");
  auto wallet = DataManager::GetAdLiBaoSettingData();
  if (!wallet) Fail("the wallet fails its seal");
  s.stars = wallet->adlibaomodel.starcount;
  s.adPoints = wallet->adlibaomodel.adcount;
  DataManager::GetSettingData();
  if (!DataManager::TakeRecoveredFiles().empty()) Fail("the settings file was unreadable and set aside");
  return s;
}

void Setup() {
  fs::create_directories(g_dir);
  DataManager::SetPersistentDataPath(g_dir.string());
  std::vector<PlanePtr> models = game::GameConfig::GetDeafultPlaneList();
  // id 1: the run's plane, with no energy; id 2: a second plane, so every
  // plane bought later is a paid one (the third or further).
  auto run = std::make_shared<game::Plane>(*models[0]);
  run->id = 1;
  run->maxnengliang = 0;
  auto second = std::make_shared<game::Plane>(*models[1]);
  second->id = 2;
  if (!DataManager::SavePlanData({run, second})) Fail("cannot write the first roster");
  game::TAdLiBaoSetting w;
  w.adlibaomodel.starcount = kStartStars;
  w.adlibaomodel.adcount = kStartAdPoints;
  if (!DataManager::SaveAdLiBaoSettingData(w)) Fail("cannot write the first wallet");
}

// One life, written for the roster it starts with: buy a plane, delete the
// ones bought before, upgrade and repaint the new one, end a run, quit.
void WriteLife(const fs::path& path, const Snapshot& s) {
  std::ofstream out(path, std::ios::trunc);
  // Planes bought in earlier lives sit between the two permanent ones and the
  // new one, which is always the last row.
  const size_t previous = s.planes.size() - 2;
  out << "frames 2\n";
  out << "click BtnNewPlane\nframes 2\nclick NewPanelPanel/item#0\nclick NewPanelPanel/BtnOK\nframes 1\n"
         "click BtnYes\nframes 2\n";
  for (size_t i = 0; i < previous; ++i) out << "click item#2\nclick BtnDelete\nframes 1\nclick BtnYes\nframes 2\n";
  out << "click item#2\nclick BtnShengJi\nframes 2\n";
  for (int i = 0; i < kUpgradesPerLife; ++i) out << "click BtnShengJiSuDu\nframes 1\n";
  out << "click ColorList/item#1\nframes 1\nclick BtnYes\nframes 1\nclick BtnBack\nframes 2\n";
  out << "click item#0\nclick BtnStart\nframes 3\nexpect-active EndPanel yes\nclick EndPanel/BtnBack\nframes 2\n";
  out << "quit\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--prepare") {
    g_dir = argv[2];
    Setup();
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: kill_game VENTALOFT KILLS [SEED] | kill_game --prepare DIR\n");
    return 2;
  }
  g_exe = argv[1];
  const int kills = std::atoi(argv[2]);
  std::mt19937 rng(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : std::random_device{}());
  std::string base = (fs::temp_directory_path() / "ventaloft-kill-XXXXXX").string();
  std::vector<char> tmpl(base.begin(), base.end());
  tmpl.push_back('\0');
  if (!::mkdtemp(tmpl.data())) Fail("mkdtemp failed");
  const fs::path root = tmpl.data();
  g_dir = root / "data";
  Setup();

  const fs::path life = root / "life.script";
  const fs::path restart = root / "restart.script";
  std::ofstream(restart) << "quit\n";

  int deletedLevels = 0, repaints = 0, paidPlanes = 0;
  Snapshot s = Read();
  auto books = [&](const Snapshot& now, int& stars, int& ads) {
    int levels = deletedLevels;
    for (const auto& [id, p] : now.planes) levels += p.levelcount;
    stars = now.stars + 600 * levels + 1000 * repaints;
    ads = now.adPoints + paidPlanes;
  };
  int stars0, ads0;
  books(s, stars0, ads0);

  // A first, whole life measures how long one takes; kills then fall at a
  // moment drawn evenly over that time.
  double lifeSeconds = 0;
  WriteLife(life, s);
  int killed = 0, ended = 0, midway = 0;
  for (int round = 0; killed < kills; ++round) {
    const bool measure = round == 0;
    if (!measure) WriteLife(life, s);
    std::uniform_real_distribution<double> when(0, lifeSeconds * 1.1);
    double at = measure ? 0 : when(rng);
    double took = 0;
    bool wasKilled = RunGame(life, std::chrono::microseconds(static_cast<long>(at * 1e6)), !measure, took);
    // How long a whole life takes, kept up to date from the lives that ended
    // by themselves (a busy machine makes them longer, a quiet one shorter).
    if (measure) lifeSeconds = took;
    else if (!wasKilled) lifeSeconds = 0.8 * lifeSeconds + 0.2 * took;
    wasKilled ? ++killed : ++ended;
    double dummy;
    RunGame(restart, {}, false, dummy);  // the restart: finishes or drops an interrupted purchase

    Snapshot now = Read();
    if (!now.planes.count(1) || !now.planes.count(2)) Fail("a permanent plane went missing");
    if (now.planes.at(2).levelcount != 0 || now.planes.at(1).levelcount != 0) Fail("a permanent plane changed");
    for (const auto& [id, p] : s.planes) {
      if (id > 2 && !now.planes.count(id)) deletedLevels += p.levelcount;  // deleted in this life
    }
    int added = 0;
    for (const auto& [id, p] : now.planes) {
      if (id <= s.maxId) continue;
      ++added;
      if (p.colorstring != game::GameConfig::white) ++repaints;
    }
    if (added > 1) Fail("more than one plane was added in one life");
    paidPlanes += added;
    int stars, ads;
    books(now, stars, ads);
    if (stars != stars0 || ads != ads0) {
      Fail("the books do not balance after round " + std::to_string(round) + ": stars " + std::to_string(stars) +
           " (expected " + std::to_string(stars0) + "), ad points " + std::to_string(ads) + " (expected " +
           std::to_string(ads0) + ")");
    }
    bool changed = now.stars != s.stars || now.adPoints != s.adPoints || now.planes.size() != s.planes.size();
    if (wasKilled && changed) ++midway;
    s = now;
  }
  int levels = deletedLevels;
  for (const auto& [id, p] : s.planes) levels += p.levelcount;
  std::printf("kill_game: %d kills (%d of them after the life had changed the files), %d lives ended by "
              "themselves, a whole life takes %.3f s; in all %d planes bought, %d upgrades, %d repaints; the books "
              "balance\n",
              killed, midway, ended, lifeSeconds, paidPlanes, levels, repaints);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
