// Feeds arbitrary bytes to the three save-file readers and to the wallet
// check, and holds them to their promises: no crash, a file that reads is
// written back in a form that reads the same, a refused wallet is left as it
// was, the scramble is its own inverse.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/FileIO.h"
#include "engine/Log.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/SaveJson.h"
#include "game/Comm/TextCodec.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

#define CHECK(cond)                                           \
  do {                                                        \
    if (!(cond)) {                                            \
      std::fprintf(stderr, "check failed: %s\n", #cond);      \
      __builtin_trap();                                       \
    }                                                         \
  } while (0)

const std::string& Folder() {
  // Never destroyed, so the exit handler below can still use it.
  static const std::string* folder = new std::string([] {
    // tmpfs when there is one: every read of a bad file writes a default.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "ventaloft-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) __builtin_trap();
    engine::log::SetMinLevel(engine::log::Level::Error);
    DataManager::SetPersistentDataPath(tmpl);
    return tmpl;
  }());
  static const bool cleanup = std::atexit([] {
    std::error_code ec;
    fs::remove_all(*folder, ec);
  }) == 0;
  (void)cleanup;
  return *folder;
}

void Clear() {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(Folder(), ec)) fs::remove_all(e.path(), ec);
  DataManager::TakeRecoveredFiles();
}

template <typename Read, typename Write>
void CheckStable(const std::string& text, Read read, Write write) {
  auto first = read(text);
  if (!first) return;
  std::string once = write(*first);
  auto second = read(once);
  CHECK(second);
  CHECK(write(*second) == once);
}

void FuzzTexts(const std::string& data) {
  using namespace savejson;
  CheckStable(data, ReadPlanes, WritePlanes);
  CheckStable(data, ReadSetting, WriteSetting);
  CheckStable(data, ReadWallet, WriteWallet);
  CheckStable(data, ReadEnvelope, WriteEnvelope);
  // Any text made of UTF-16 code units comes back from the scramble exactly.
  std::string text = text::Utf16ToUtf8(text::Utf8ToUtf16(data));
  const std::string& key = DataManager::adlibaoXORKey();
  CHECK(CommMethod::Decrypt(CommMethod::Encrypt(text, key), key) == text);
  CHECK(CommMethod::Get16BitMd5Hash(data).size() == 16);
  for (size_t i = 0; i + 4 <= data.size() && i < 16; i += 4) {
    float f;
    std::memcpy(&f, data.data() + i, 4);
    CHECK(!FormatFloat(f).empty());
    Plane p;
    p.speed = f;
    auto back = ReadPlanes(WritePlanes({std::make_shared<Plane>(p)}));
    CHECK(back && back->size() == 1);
    float g = (*back)[0]->speed;
    CHECK(std::memcmp(&f, &g, 4) == 0 || (f != f && g != g));
  }
}

void FuzzFiles(const std::string& data) {
  Clear();
  const std::string roster = DataManager::GetFilePath(DataManager::plaendataname);
  const std::string settings = DataManager::GetFilePath(DataManager::settingdataname);
  const std::string wallet = DataManager::GetFilePath(DataManager::adlibaosettingdataname);
  CHECK(engine::WriteFileAtomic(roster, data));
  CHECK(engine::WriteFileAtomic(settings, data));
  CHECK(engine::WriteFileAtomic(wallet, data));

  bool rosterOk = savejson::ReadPlanes(data).has_value();
  auto planes = DataManager::GetPlaneData();
  CHECK(DataManager::TakeRecoveredFiles().size() == (rosterOk ? 0u : 1u));
  auto s = DataManager::GetSettingData();
  CHECK(s);
  // A refused wallet leaves the file as it was.
  if (!DataManager::GetAdLiBaoSettingData()) CHECK(engine::ReadWholeFile(wallet).data == data);

  // The same bytes as a plain wallet text inside a correctly sealed envelope:
  // passes the digest, so the plain text's own reader runs.
  TAdLiBaoSetting sealed;
  sealed.key = CommMethod::Get16BitMd5Hash(data);
  sealed.adlibao = CommMethod::Encrypt(data, DataManager::adlibaoXORKey());
  CHECK(engine::WriteFileAtomic(wallet, savejson::WriteEnvelope(sealed)));
  auto w = DataManager::GetAdLiBaoSettingData();
  if (w) {
    // What it read saves and reads back as the same wallet.
    TAdLiBao balances = w->adlibaomodel;
    CHECK(DataManager::SaveAdLiBaoSettingData(*w));
    auto again = DataManager::GetAdLiBaoSettingData();
    CHECK(again);
    CHECK(savejson::WriteWallet(again->adlibaomodel) == savejson::WriteWallet(balances));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size > 65536) return 0;
  std::string data(reinterpret_cast<const char*>(bytes), size);
  FuzzTexts(data);
  FuzzFiles(data);
  return 0;
}
