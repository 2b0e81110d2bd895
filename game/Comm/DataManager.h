#pragma once
// The only code that reads and writes the three save files in the persistent
// data folder: the roster, the sound settings and the wallet. No cache: every
// read parses the file anew and returns fresh records.
//
// Robustness: every save replaces its file atomically (engine::WriteFileAtomic)
// and reports a failed write as false, leaving the old file as it was. A
// roster or settings file that cannot be read or parsed is renamed aside to
// "<file>.corrupt-<YYYYMMDD-HHMMSS>" (never deleted; see TakeRecoveredFiles)
// and the defaults are used and written. A wallet file that cannot be read
// or parsed, or lacks its scrambled text, is refused like a tampered one and
// left untouched; so is one that cannot be opened or is not a regular file,
// which ReadAdLiBaoSettingData tells apart from tampering. A roster whose list
// is readable but some of whose records are not keeps every readable plane:
// the original is set aside untouched and the readable planes are written in
// its place. Reads take only regular files of at most engine::kMaxReadBytes.
//
// One process per data folder: OpenDataFolder takes a lock (flock) on
// "ventaloft.lock" for the life of the process before anything is removed
// or written there. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Model/Plane.h"
#include "game/Model/SettingData.h"
#include "game/Model/TAdLiBaoSetting.h"

namespace game {

class DataManager {
 public:
  DataManager() = delete;

  static const std::string plaendataname;           // "PlaenFor333"
  static const std::string settingdataname;         // "SettingDataFeiJiFor888"
  static const std::string adlibaosettingdataname;  // "AdLiBaoSettingFeiJiFor668"

  // The wallet's scramble key, a build setting. Never log, show or store it.
  static const std::string& adlibaoXORKey();

  // Sets the persistent data folder and creates it when missing. Removes
  // nothing: see OpenDataFolder. Until set, the folder is
  // DefaultPersistentDataPath().
  static void SetPersistentDataPath(std::string folder);

  enum class OpenResult {
    Ok,           // locked (or the lock could not be made: read-only folder), temps cleaned
    InUse,        // another live process holds the folder's lock; nothing was touched
    NotAFolder,   // cannot be made or is not a folder
  };
  // The start-up of a game process: SetPersistentDataPath, then the folder's
  // lock, held until ReleaseDataFolder or the end of the process; then the
  // temporary files that an interrupted save left (no live process owns them
  // once the lock is ours). `error` receives a reason for NotAFolder.
  static OpenResult OpenDataFolder(const std::string& folder, std::string* error = nullptr);
  static void ReleaseDataFolder();
  // Names of the lock file and of the purchase journal (Spending.h) in the data folder.
  static const char* const kLockFileName;
  static const char* const kJournalFileName;
  static const std::string& GetPersistentDataPath();
  // $XDG_DATA_HOME/ventaloft (absolute only), else $HOME/.local/share/ventaloft,
  // else the home folder of the user's passwd entry, as other programs do;
  // ./ventaloft-data only when even that is unknown.
  static std::string DefaultPersistentDataPath();

  // Folder + "/t" + dbname + ".tq".
  static std::string GetFilePath(const std::string& dbname);

  // The roster; an absent file is created as an empty array.
  static std::vector<PlanePtr> GetPlaneData();
  // false: the write failed and the old file was kept.
  static bool SavePlanData(const std::vector<PlanePtr>& data);

  // The sound switches; an absent file is created with both switches on.
  static std::shared_ptr<SettingData> GetSettingData();
  static bool SaveSettingData(const SettingData& data);

  // The wallet envelope with the verified wallet in adlibaomodel. nullopt:
  // refused (digest mismatch, unreadable, no scrambled text); nothing written.
  // An absent file is created as a new empty wallet.
  static std::optional<TAdLiBaoSetting> GetAdLiBaoSettingData();

  enum class WalletProblem {
    None,        // envelope holds the verified wallet
    Tampered,    // read, but the seal does not match or the text is not a wallet
    Unreadable,  // could not be read: no permission, not a regular file, too large, I/O error
  };
  struct WalletRead {
    std::optional<TAdLiBaoSetting> envelope;
    WalletProblem problem = WalletProblem::None;
  };
  // GetAdLiBaoSettingData with the reason of a refusal.
  static WalletRead ReadAdLiBaoSettingData();
  // Scrambles and seals data.adlibaomodel into data.adlibao and data.key,
  // resets data.adlibaomodel to an empty record, writes the envelope.
  static bool SaveAdLiBaoSettingData(TAdLiBaoSetting& data);

  // Paths that unreadable files were renamed to since the last call (for a
  // screen to tell the player), oldest first; clears the list.
  static std::vector<std::string> TakeRecoveredFiles();
};

}  // namespace game
