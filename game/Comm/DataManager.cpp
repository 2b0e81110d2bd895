/*
 * Loads and stores the roster, the sound settings and the wallet as files in one data folder.
 * OpenDataFolder settles the folder, takes its lock and then clears leftover temporary files, so
 * it belongs before the reads and writes. Roster and settings share ReadTrusted, which sets a bad
 * file aside and writes a replacement; the wallet has its own path, which checks a digest and
 * leaves a bad file alone. The folder, the recovered paths and the lock live in one State, whose
 * mutex guards the first two.
 */
#include "game/Comm/DataManager.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "BuildSettings.h"
#include "engine/FileIO.h"
#include "engine/Log.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/SaveJson.h"

namespace game {

// These strings become part of the file names through GetFilePath. Changing one makes the game
// look for a different file and treat the player's existing save as missing.
const std::string DataManager::plaendataname = "PlaenFor333";
const std::string DataManager::settingdataname = "SettingDataFeiJiFor888";
const std::string DataManager::adlibaosettingdataname = "AdLiBaoSettingFeiJiFor668";

namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> folder;
  std::vector<std::string> recovered;
  // Kept in the static State so that the lock outlasts OpenDataFolder, which only acquires it.
  engine::FolderLock lock;
};

State& GetState() {
  static State state;
  return state;
}

void MakeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) engine::log::Warning("cannot create the data folder " + folder + ": " + ec.message());
}

bool Exists(const std::string& path);

bool Save(const std::string& path, const std::string& text) {
  const bool had = Exists(path);
  std::string why;
  if (engine::WriteFileAtomic(path, text, &why)) return true;
  engine::log::Error("could not save " + path + " (" + why + "); " +
                     (had ? "the previous file is kept" : "no file was written"));
  return false;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

bool Exists(const std::string& path) {
  // lstat does not follow links, so even a dangling symbolic link counts as an existing name when
  // SetAside looks for a free one.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames an unreadable save aside so that nothing the player had is lost.
// Returns false when it could not be moved (the caller must then not write
// over it).
bool SetAside(const std::string& path) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  // rename would silently replace an existing target, and the stamp only resolves seconds. A
  // second file set aside within the same second therefore ends in "-2", the next in "-3".
  for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    engine::log::Error("unreadable save " + path + " could not be set aside: " + std::strerror(errno));
    return false;
  }
  engine::log::Warning("unreadable save " + path + " was kept as " + target + "; using defaults");
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.recovered.push_back(target);
  return true;
}

// Reads a trusted save (roster or settings): parsed content, or the default
// written in place of a missing or unreadable file.
template <typename T, typename Parse, typename Salvage, typename Write>
T ReadTrusted(const std::string& path, Parse parse, Salvage salvage, Write write, T fallback) {
  engine::ReadResult r = engine::ReadWholeFile(path);
  if (r.status == engine::ReadStatus::Ok) {
    if (auto parsed = parse(r.data)) return std::move(*parsed);
    // Salvage runs only after a full parse has failed. With three records, one of them bad,
    // fallback becomes the two good ones, which are then written below.
    if (auto partial = salvage(r.data)) fallback = std::move(*partial);
  } else if (r.status == engine::ReadStatus::Failed) {
    engine::log::Warning("cannot read " + path + ": " + engine::ReadFailureReason(r));
  }
  // The old file must be out of the way before Save, which would otherwise replace it. If it
  // cannot be moved, the caller still gets usable data but the disk stays untouched. A missing
  // file has nothing to move.
  if (r.status != engine::ReadStatus::Missing && !SetAside(path)) return fallback;
  Save(path, write(fallback));
  return fallback;
}

// Settings are a single record, so there is no readable part to keep; a bad file goes straight to
// the defaults.
std::optional<SettingData> NoSalvage(std::string_view) { return std::nullopt; }

}  // namespace

// Wallets are sealed with this key. Text unscrambled with a different one normally fails the
// digest check in ReadAdLiBaoSettingData, so changing the key shuts players out of their saved
// wallets.
const std::string& DataManager::adlibaoXORKey() {
  static const std::string key = build_settings::kWalletKey;
  return key;
}

const char* const DataManager::kLockFileName = "ventaloft.lock";
const char* const DataManager::kJournalFileName = "purchase.journal";

void DataManager::SetPersistentDataPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  MakeFolder(folder);
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
}

DataManager::OpenResult DataManager::OpenDataFolder(const std::string& folder, std::string* error) {
  SetPersistentDataPath(folder);
  const std::string& dir = GetPersistentDataPath();
  struct stat st {};
  // MakeFolder only logs a failure; here it becomes NotAFolder. stat follows links, so a link to a
  // folder is accepted.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = ::stat(dir.c_str(), &st) != 0 ? std::strerror(errno) : "not a folder";
    return OpenResult::NotAFolder;
  }
  State& s = GetState();
  std::string why;
  switch (s.lock.Acquire(dir, kLockFileName, &why)) {
    case engine::FolderLock::Result::HeldByOther:
      return OpenResult::InUse;
    case engine::FolderLock::Result::Failed:
      // A read-only folder without a lock file: nothing can be saved there,
      // so no second copy can lose anything either; go on without the lock.
      engine::log::Warning("cannot lock the data folder " + dir + " (" + why + "); going on without the lock");
      return OpenResult::Ok;
    case engine::FolderLock::Result::Locked:
      break;
  }
  // Reached only with the lock held. Without it, these could be the temporary files of another
  // process in the middle of a save. The names must match the ones GetFilePath builds.
  for (const std::string* name : {&plaendataname, &settingdataname, &adlibaosettingdataname}) {
    engine::RemoveStaleAtomicTemps(dir, "t" + *name + ".tq");
  }
  engine::RemoveStaleAtomicTemps(dir, kJournalFileName);
  return OpenResult::Ok;
}

void DataManager::ReleaseDataFolder() { GetState().lock.Release(); }

const std::string& DataManager::GetPersistentDataPath() {
  State& s = GetState();
  {
    std::lock_guard lock(s.mutex);
    if (s.folder) return *s.folder;
  }
  // The lock above has to be released first: SetPersistentDataPath takes the same mutex, which is
  // not recursive, so calling it from inside that block would deadlock.
  SetPersistentDataPath(DefaultPersistentDataPath());
  std::lock_guard lock(s.mutex);
  return *s.folder;
}

std::string DataManager::DefaultPersistentDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/ventaloft";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share/ventaloft";
  // No usable HOME (a service, `env -i`): the passwd entry, as getpwuid users do.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry, hence the test of found. pw_dir points
  // into buf, so the path is copied into a string while buf still exists.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return std::string(found->pw_dir) + "/.local/share/ventaloft";
  return "ventaloft-data";
}

std::string DataManager::GetFilePath(const std::string& dbname) {
  return GetPersistentDataPath() + "/t" + dbname + ".tq";
}

std::vector<PlanePtr> DataManager::GetPlaneData() {
  return ReadTrusted<std::vector<PlanePtr>>(GetFilePath(plaendataname), savejson::ReadPlanes,
                                            savejson::ReadReadablePlanes, savejson::WritePlanes, {});
}

bool DataManager::SavePlanData(const std::vector<PlanePtr>& data) {
  return Save(GetFilePath(plaendataname), savejson::WritePlanes(data));
}

std::shared_ptr<SettingData> DataManager::GetSettingData() {
  SettingData s = ReadTrusted<SettingData>(GetFilePath(settingdataname), savejson::ReadSetting, NoSalvage,
                                           savejson::WriteSetting, SettingData{});
  return std::make_shared<SettingData>(s);
}

bool DataManager::SaveSettingData(const SettingData& data) {
  return Save(GetFilePath(settingdataname), savejson::WriteSetting(data));
}

std::optional<TAdLiBaoSetting> DataManager::GetAdLiBaoSettingData() { return ReadAdLiBaoSettingData().envelope; }

DataManager::WalletRead DataManager::ReadAdLiBaoSettingData() {
  const std::string path = GetFilePath(adlibaosettingdataname);
  engine::ReadResult r = engine::ReadWholeFile(path);
  WalletRead out;
  if (r.status == engine::ReadStatus::Missing) {
    TAdLiBaoSetting fresh;
    // The result is not passed on: if the write fails, the caller still receives an empty wallet,
    // and the next read finds the file missing and tries again.
    SaveAdLiBaoSettingData(fresh);
    out.envelope = std::move(fresh);
    return out;
  }
  if (r.status != engine::ReadStatus::Ok) {
    engine::log::WarnOnce("wallet-unreadable", "cannot read the wallet " + path + ": " + engine::ReadFailureReason(r));
    out.problem = WalletProblem::Unreadable;
    return out;
  }
  // Set before the checks so that each early return below already reports a refusal; only the end
  // of the function changes it to None.
  out.problem = WalletProblem::Tampered;
  std::optional<TAdLiBaoSetting> envelope = savejson::ReadEnvelope(r.data);
  if (!envelope || !envelope->adlibao) return out;
  std::string plain = CommMethod::Decrypt(*envelope->adlibao, adlibaoXORKey());
  // The digest covers the unscrambled text, so it is compared before that text is parsed. A
  // missing key counts as a mismatch.
  if (!envelope->key || CommMethod::Get16BitMd5Hash(plain) != *envelope->key) return out;
  std::optional<TAdLiBao> wallet = savejson::ReadWallet(plain);
  if (!wallet) return out;
  envelope->adlibaomodel = std::move(*wallet);
  out.envelope = std::move(envelope);
  out.problem = WalletProblem::None;
  return out;
}

// The wallet must be serialised before it is reset, and the digest is taken from the plain text,
// as the read path expects. The caller's adlibaomodel is empty afterwards even when the write
// fails, so a caller that still needs the values must keep a copy.
bool DataManager::SaveAdLiBaoSettingData(TAdLiBaoSetting& data) {
  std::string plain = savejson::WriteWallet(data.adlibaomodel);
  data.key = CommMethod::Get16BitMd5Hash(plain);
  data.adlibao = CommMethod::Encrypt(plain, adlibaoXORKey());
  data.adlibaomodel = TAdLiBao{};
  return Save(GetFilePath(adlibaosettingdataname), savejson::WriteEnvelope(data));
}

std::vector<std::string> DataManager::TakeRecoveredFiles() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  out.swap(s.recovered);
  return out;
}

}  // namespace game
