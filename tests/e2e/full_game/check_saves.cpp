// Reads the save files that the full-game script left behind, through the
// game's own data layer, and checks their content against what the run
// showed on its end panel.
//   full_game_check DATA_DIR END_DUMP
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "game/Comm/DataManager.h"
#include "game/Config/GameConfig.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "full_game_check: %s\n", what.c_str());
    ++failures;
  }
}

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of the first object with this name in the dump, or "".
std::string DumpText(const nlohmann::json& dump, const std::string& name) {
  std::string found;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (!found.empty()) return;
    if (o.value("name", "") == name && o.contains("text")) found = o["text"].get<std::string>();
    for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
  };
  for (const auto& o : dump["objects"]) walk(o);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: full_game_check DATA_DIR END_DUMP\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path dir = argv[1];
  for (const char* name : {"tPlaenFor333.tq", "tSettingDataFeiJiFor888.tq", "tAdLiBaoSettingFeiJiFor668.tq"})
    Check(fs::is_regular_file(dir / name), std::string(name) + " is missing");
  if (failures) return 1;

  nlohmann::json dump = nlohmann::json::parse(Read(argv[2]), nullptr, false);
  Check(!dump.is_discarded(), "the end panel's dump is not JSON");
  if (failures) return 1;
  const std::string distanceText = DumpText(dump, "textBenCiLiCheng");
  const std::string starsText = DumpText(dump, "textStarCount");
  Check(!distanceText.empty() && !starsText.empty(), "the dump lacks the end panel's distance or stars");
  if (failures) return 1;
  const int distance = std::stoi(distanceText);
  const int stars = std::stoi(starsText);
  Check(distance > 0, "the run flew no distance");

  // The switches were never touched.
  Check(Read(dir / "tSettingDataFeiJiFor888.tq") == R"({"yinxiao":1,"bgm":1})", "settings file changed");

  game::DataManager::SetPersistentDataPath(dir.string());

  // Three planes, models 1, 2 and 3 in the order they were added; the first flew the run.
  auto roster = game::DataManager::GetPlaneData();
  Check(roster.size() == 3, "roster holds " + std::to_string(roster.size()) + " planes, not 3");
  for (size_t i = 0; i < roster.size() && i < 3; ++i) {
    const auto& p = *roster[i];
    std::string at = "plane " + std::to_string(i) + ": ";
    Check(p.id == static_cast<int>(i) + 1, at + "id " + std::to_string(p.id));
    Check(p.leixing == static_cast<int>(i) + 1, at + "model " + std::to_string(p.leixing));
    Check(p.colorstring == std::optional<std::string>("White"), at + "not painted White");
    // Stored as the game stores it, in whichever language the walk was played.
    Check(p.name == game::GameConfig::GetDeafultPlaneList().at(i)->name, at + "name " + p.name.value_or("(none)"));
    Check(p.levelcount == 0, at + "upgraded");
    float flown = i == 0 ? static_cast<float>(distance) : 0.0f;
    Check(p.leijilicheng == flown, at + "accumulated distance " + std::to_string(p.leijilicheng));
    Check(p.maxlicheng == flown, at + "best distance " + std::to_string(p.maxlicheng));
  }

  // Three ad points earned, one paid for the third plane, one for the doubling;
  // the run's stars booked twice. The envelope keeps its balances only sealed.
  auto wallet = game::DataManager::GetAdLiBaoSettingData();
  Check(wallet.has_value(), "the wallet fails its check");
  if (wallet) {
    Check(wallet->adlibaomodel.adcount == 1, "ad points " + std::to_string(wallet->adlibaomodel.adcount));
    Check(wallet->adlibaomodel.starcount == 2 * stars,
          "stars " + std::to_string(wallet->adlibaomodel.starcount) + ", run had " + std::to_string(stars));
  }
  Check(Read(dir / "tAdLiBaoSettingFeiJiFor668.tq").find(R"("adlibaomodel":{"adtime":"","adcount":0,"starcount":0})") !=
            std::string::npos,
        "the wallet file shows balances outside its seal");

  // The ad service logged its work, and no secret.
  const std::string log = Read(dir / "ventaloft.log");
  Check(log.find("ads: start result success=True") != std::string::npos, "no start result in the log");
  size_t closes = 0;
  for (size_t at = 0; (at = log.find("ads: rewarded video closed", at)) != std::string::npos; ++at) ++closes;
  Check(closes == 3, "the log shows " + std::to_string(closes) + " closed videos, not 3");
  Check(log.find(build_settings::kWalletKey) == std::string::npos, "the wallet key is in the log");
  Check(log.find(build_settings::kAdMediationConfig) == std::string::npos, "the mediation configuration is in the log");

  if (failures == 0) std::printf("full_game_check: save files as expected (distance %d, stars %d)\n", distance, stars);
  return failures ? 1 : 0;
}
