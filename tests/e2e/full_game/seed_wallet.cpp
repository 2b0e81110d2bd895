// Writes a sealed wallet with the given stars into a data folder, through
// the game's own data layer, so a walk can buy upgrades and repaints
// without flying for hours first.
//   seed_wallet DATA_DIR STARS
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/Comm/DataManager.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: seed_wallet DATA_DIR STARS\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  game::DataManager::SetPersistentDataPath(argv[1]);
  game::TAdLiBaoSetting wallet;
  wallet.adlibaomodel.starcount = std::stoi(argv[2]);
  if (!game::DataManager::SaveAdLiBaoSettingData(wallet)) {
    std::fprintf(stderr, "seed_wallet: cannot write the wallet in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
