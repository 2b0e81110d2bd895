/*
 * Checks how the roster, settings and wallet files are created, read, saved and recovered in a
 * temporary data folder. A roster or settings file that does not read properly is set aside,
 * replaced by defaults or by the planes that could be read, and reported once through
 * TakeRecoveredFiles. A wallet that fails its checks is refused and left as it is. Its balances
 * are turned into text, digested and scrambled into an envelope, and a load checks the unscrambled
 * text against that digest. The data path is static state, so a test that points it elsewhere
 * affects the calls that follow.
 */
#include "game/Comm/DataManager.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "game/Comm/CommMethod.h"
#include "game/Comm/SaveJson.h"
#include "support/TempDataDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using test_support::TempDataDir;

// Spelled out here rather than taken from DataManager, so a change to the naming rule fails a
// test; files saved under the old names would no longer be found.
const std::string kRoster = "tPlaenFor333.tq";
const std::string kSettings = "tSettingDataFeiJiFor888.tq";
const std::string kWallet = "tAdLiBaoSettingFeiJiFor668.tq";

class DataManagerTest : public ::testing::Test {
 protected:
  // Writes a wallet with these balances through the real save.
  void SaveWallet(int adcount, int starcount) {
    // Loading first creates the default wallet when there is none, and carries the used keys of an
    // existing one into the save. A refused wallet stops the helper here.
    auto w = DataManager::GetAdLiBaoSettingData();
    ASSERT_TRUE(w);
    w->adlibaomodel.adcount = adcount;
    w->adlibaomodel.starcount = starcount;
    ASSERT_TRUE(DataManager::SaveAdLiBaoSettingData(*w));
  }

  // Built anew for each test, and already set as the data path when the test body starts.
  TempDataDir dir;
};

TEST_F(DataManagerTest, FileNamesFollowThePathRule) {
  EXPECT_EQ(DataManager::GetFilePath(DataManager::plaendataname), dir.path() + "/" + kRoster);
  EXPECT_EQ(DataManager::GetFilePath(DataManager::settingdataname), dir.path() + "/" + kSettings);
  EXPECT_EQ(DataManager::GetFilePath(DataManager::adlibaosettingdataname), dir.path() + "/" + kWallet);
  EXPECT_EQ(DataManager::GetPersistentDataPath(), dir.path());
}

TEST_F(DataManagerTest, FirstStartCreatesEachFileWithItsDefault) {
  // Nothing exists until a getter is called; each of the three reads below creates its own file.
  EXPECT_TRUE(dir.List().empty());
  EXPECT_TRUE(DataManager::GetPlaneData().empty());
  EXPECT_EQ(dir.Read(kRoster), "[]");

  auto s = DataManager::GetSettingData();
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, (SettingData{1, 1}));
  EXPECT_EQ(dir.Read(kSettings), R"({"yinxiao":1,"bgm":1})");

  auto w = DataManager::GetAdLiBaoSettingData();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->adlibaomodel, TAdLiBao{});
  const std::string plain = R"({"adtime":"","adcount":0,"starcount":0})";
  ASSERT_EQ(plain.size(), 39u);
  const std::string scrambled = CommMethod::Encrypt(plain, DataManager::adlibaoXORKey());
  // The digest is taken from the plain text, before scrambling.
  EXPECT_EQ(w->key, CommMethod::Get16BitMd5Hash(plain));
  EXPECT_EQ(w->adlibao, scrambled);
  EXPECT_EQ(dir.Read(kWallet), savejson::WriteEnvelope(*w));
  // rfind with position 0 tests for a prefix. It pins the field order and the digest of the
  // default text.
  EXPECT_EQ(dir.Read(kWallet).rfind(R"({"key":"65e7c3124bcf4144","usedkey":[],"adlibao":")", 0), 0u);
  EXPECT_NE(dir.Read(kWallet).find(R"(,"adlibaomodel":{"adtime":"","adcount":0,"starcount":0}})"),
            std::string::npos);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{kWallet, kRoster, kSettings}));
}

TEST_F(DataManagerTest, WalletRoundTripsWhileTheFileShowsAnEmptyRecord) {
  SaveWallet(3, 1250);
  const std::string file = dir.Read(kWallet);
  // The readable record shows zeros although the balances are 3 and 1250; the real values are only
  // in the scrambled text.
  EXPECT_NE(file.find(R"("adlibaomodel":{"adtime":"","adcount":0,"starcount":0})"), std::string::npos);
  auto w = DataManager::GetAdLiBaoSettingData();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->adlibaomodel.adcount, 3);
  EXPECT_EQ(w->adlibaomodel.starcount, 1250);
  EXPECT_EQ(w->key, CommMethod::Get16BitMd5Hash(R"({"adtime":"","adcount":3,"starcount":1250})"));

  // The envelope passed in holds an empty record after the save.
  w->adlibaomodel.starcount = 1300;
  ASSERT_TRUE(DataManager::SaveAdLiBaoSettingData(*w));
  // Saving empties the caller's record, so code that still needs the balances must copy them
  // first.
  EXPECT_EQ(w->adlibaomodel, TAdLiBao{});
  EXPECT_EQ(DataManager::GetAdLiBaoSettingData()->adlibaomodel.starcount, 1300);
}

TEST_F(DataManagerTest, TwoSavesOfTheSameBalancesAreByteIdentical) {
  SaveWallet(3, 1250);
  const std::string first = dir.Read(kWallet);
  // This goes through a load and a second save, so it also shows that neither step adds anything
  // that varies, such as a time or a random salt.
  SaveWallet(3, 1250);
  EXPECT_EQ(dir.Read(kWallet), first);
}

TEST_F(DataManagerTest, UsedKeysAreCarriedThrough) {
  auto w = DataManager::GetAdLiBaoSettingData();
  ASSERT_TRUE(w);
  // The entry without a value must come back as such, neither dropped nor turned into an empty
  // string.
  w->usedkey = {"old1", std::nullopt, "旧"};
  ASSERT_TRUE(DataManager::SaveAdLiBaoSettingData(*w));
  EXPECT_EQ(DataManager::GetAdLiBaoSettingData()->usedkey, w->usedkey);
}

TEST_F(DataManagerTest, BalancesUnderAdlibaomodelInTheFileAreIgnored) {
  SaveWallet(3, 1250);
  std::string file = dir.Read(kWallet);
  const std::string empty = R"("adlibaomodel":{"adtime":"","adcount":0,"starcount":0})";
  // Only the readable record is edited; key and adlibao still match each other, so the wallet is
  // accepted with its scrambled balances.
  file.replace(file.find(empty), empty.size(), R"("adlibaomodel":{"adtime":"","adcount":99,"starcount":999999})");
  dir.Write(kWallet, file);
  auto w = DataManager::GetAdLiBaoSettingData();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->adlibaomodel.adcount, 3);
  EXPECT_EQ(w->adlibaomodel.starcount, 1250);
}

// Each edit turns a good wallet file into one that must be refused, untouched.
TEST_F(DataManagerTest, TamperedOrUnreadableWalletIsRefusedAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<std::string(std::string)> edit;
  };
  auto replaceField = [](std::string file, const std::string& key, const std::string& value) {
    auto at = file.find("\"" + key + "\":");
    // Skips the two quotes, the name and the colon to reach the opening quote of the value. For
    // key at position 1 that is 1 + 3 + 3 = 7.
    auto start = at + key.size() + 3;
    // The search begins one past the opening quote, or it would find that same quote.
    auto end = file.find('"', start + 1);
    return file.replace(start, end + 1 - start, value);
  };
  const std::vector<Case> cases = {
      {"one character of adlibao changed",
       [](std::string f) {
         // The quoted name, the colon and the opening quote make 11 characters, so this is the
         // first byte of the scrambled text.
         auto at = f.find("\"adlibao\":\"") + 11;
         f[at] = static_cast<char>(f[at] ^ 0x01);
         return f;
       }},
      {"key in upper case",
       [](std::string f) {
         // The quoted name, colon and opening quote take 7 characters; the 16 after them are the
         // digest, which must match in case too.
         auto at = f.find("\"key\":\"") + 7;
         for (int i = 0; i < 16; ++i) f[at + i] = static_cast<char>(std::toupper(f[at + i]));
         return f;
       }},
      {"key null", [&](std::string f) { return replaceField(f, "key", "null"); }},
      {"adlibao null", [&](std::string f) { return replaceField(f, "adlibao", "null"); }},
      {"adlibao missing", [](std::string) { return std::string(R"({"key":"65e7c3124bcf4144","usedkey":[]})"); }},
      {"written under another scramble key",
       [](std::string) {
         // Digest and JSON are both well formed here. Unscrambling with the real key yields a
         // different text, so the digest no longer fits.
         const std::string plain = R"({"adtime":"","adcount":3,"starcount":1250})";
         TAdLiBaoSetting e;
         e.key = CommMethod::Get16BitMd5Hash(plain);
         e.adlibao = CommMethod::Encrypt(plain, "ZZZZZ999999");
         return savejson::WriteEnvelope(e);
       }},
      {"garbage", [](std::string) { return std::string("\x01\x02 not json"); }},
      {"truncated", [](std::string f) { return f.substr(0, f.size() / 2); }},
      {"empty", [](std::string) { return std::string(); }},
      {"JSON null", [](std::string) { return std::string("null"); }},
      {"an array", [](std::string) { return std::string("[]"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveWallet(3, 1250);
    const std::string edited = c.edit(dir.Read(kWallet));
    dir.Write(kWallet, edited);
    EXPECT_FALSE(DataManager::GetAdLiBaoSettingData());
    // A second read would succeed if the first had quietly replaced the file with a default
    // wallet.
    EXPECT_FALSE(DataManager::GetAdLiBaoSettingData()) << "stays refused";
    EXPECT_EQ(dir.Read(kWallet), edited);
    // Refusal is not recovery: no copy is set aside and nothing is reported.
    EXPECT_TRUE(DataManager::TakeRecoveredFiles().empty());
    // SaveWallet loads the wallet before saving, so a refused file left here would make the next
    // case fail at its start.
    fs::remove(dir.File(DataManager::adlibaosettingdataname));
  }
}

TEST_F(DataManagerTest, WalletThatIsAFolderIsRefused) {
  fs::create_directory(dir.File(DataManager::adlibaosettingdataname));
  // Something that exists but cannot be read as a file must not pass for a missing wallet, which
  // would be answered with fresh zero balances.
  EXPECT_FALSE(DataManager::GetAdLiBaoSettingData());
  EXPECT_TRUE(fs::is_directory(dir.File(DataManager::adlibaosettingdataname)));
}

TEST_F(DataManagerTest, SettingsReadLeniently) {
  // The missing bgm takes its default of 1, and the file still counts as readable.
  dir.Write(kSettings, R"({"yinxiao":0})");
  EXPECT_EQ(*DataManager::GetSettingData(), (SettingData{0, 1}));
  // An unknown field is skipped and numbers outside 0 and 1 are kept; neither causes a recovery.
  dir.Write(kSettings, R"({"yinxiao":2,"bgm":-7,"theme":"dark"})");
  EXPECT_EQ(*DataManager::GetSettingData(), (SettingData{2, -7}));  // used as they are
  EXPECT_TRUE(DataManager::TakeRecoveredFiles().empty());
  ASSERT_TRUE(DataManager::SaveSettingData({0, 0}));
  EXPECT_EQ(dir.Read(kSettings), R"({"yinxiao":0,"bgm":0})");
}

TEST_F(DataManagerTest, ReadsReturnFreshRecords) {
  auto p = std::make_shared<Plane>();
  p->id = 1;
  ASSERT_TRUE(DataManager::SavePlanData({p}));
  auto a = DataManager::GetPlaneData();
  auto b = DataManager::GetPlaneData();
  ASSERT_EQ(a.size(), 1u);
  // Sharing one record between reads would let one caller's unsaved edits show up in another's
  // data.
  EXPECT_NE(a[0].get(), b[0].get());
  EXPECT_NE(a[0].get(), p.get());
  // Both temporaries live until the end of the full expression, so the second cannot reuse the
  // address of the first.
  EXPECT_NE(DataManager::GetSettingData().get(), DataManager::GetSettingData().get());
}

TEST_F(DataManagerTest, UnreadableRosterOrSettingsIsSetAsideThenDefaults) {
  // The suffix is an eight-digit and a six-digit group, then an optional counter that keeps names
  // apart when the first two groups are equal.
  const std::regex aside(R"((tPlaenFor333|tSettingDataFeiJiFor888)\.tq\.corrupt-\d{8}-\d{6}(-\d+)?)");
  struct Case {
    std::string file, content;
  };
  // An empty file counts as damaged, not as an empty roster. In the settings a field of the wrong
  // type spoils the whole file, whereas a missing one only takes its default.
  const Case cases[] = {
      {kRoster, "garbage"},         {kRoster, "[{\"id\":1,\"name\":\"x"},  // truncated
      {kRoster, "null"},            {kRoster, "{\"id\":1}"},             // a record where the list belongs
      {kRoster, "[1,2]"},           {kRoster, ""},
      {kSettings, "null"},          {kSettings, "[]"},
      {kSettings, "{\"bgm\":\"on\"}"}, {kSettings, "\xFF\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " holding " + c.content);
    dir.Write(c.file, c.content);
    if (c.file == kRoster) {
      EXPECT_TRUE(DataManager::GetPlaneData().empty());
      // The default has already been written in place of the bad file, so the next read finds a
      // good one.
      EXPECT_EQ(dir.Read(kRoster), "[]");
    } else {
      EXPECT_EQ(*DataManager::GetSettingData(), SettingData{});
      EXPECT_EQ(dir.Read(kSettings), R"({"yinxiao":1,"bgm":1})");
    }
    // Taking the list also clears it, which keeps the count at one for each case.
    auto recovered = DataManager::TakeRecoveredFiles();
    ASSERT_EQ(recovered.size(), 1u);
    std::string name = fs::path(recovered[0]).filename().string();
    EXPECT_TRUE(std::regex_match(name, aside)) << name;
    EXPECT_EQ(fs::path(recovered[0]).parent_path(), fs::path(dir.path()));
    EXPECT_EQ(dir.Read(name), c.content) << "kept, byte for byte";
    EXPECT_TRUE(DataManager::TakeRecoveredFiles().empty()) << "reported once";
  }
  // All ten were kept, none overwritten, even within the same second.
  int kept = 0;
  for (const auto& n : dir.List()) kept += std::regex_match(n, aside);
  EXPECT_EQ(kept, 10);
}

TEST_F(DataManagerTest, FailedWriteReportsFalseAndKeepsTheOldFile) {
  SettingData s{0, 1};
  ASSERT_TRUE(DataManager::SaveSettingData(s));
  const std::string before = dir.Read(kSettings);
  // A folder where the file belongs cannot be replaced.
  fs::create_directory(dir.File(DataManager::plaendataname));
  // A file cannot be renamed over a folder, so the save must report the failure and leave the
  // folder standing.
  EXPECT_FALSE(DataManager::SavePlanData({std::make_shared<Plane>()}));
  EXPECT_TRUE(fs::is_directory(dir.File(DataManager::plaendataname)));
  // The data folder gone: nothing to write into, no crash, no stray files.
  TempDataDir gone;
  // The second temporary folder became the data path when it was built; removing it leaves that
  // path pointing at nothing.
  fs::remove_all(gone.path());
  EXPECT_FALSE(DataManager::SaveSettingData(s));
  TAdLiBaoSetting w;
  EXPECT_FALSE(DataManager::SaveAdLiBaoSettingData(w));
  // A failed save must not bring the folder back.
  EXPECT_FALSE(fs::exists(gone.path()));
  // Reads in a folder that is gone still give defaults.
  EXPECT_EQ(*DataManager::GetSettingData(), SettingData{});
  EXPECT_TRUE(DataManager::GetPlaneData().empty());
  // Points the static data path back at the fixture's folder.
  DataManager::SetPersistentDataPath(dir.path());
  EXPECT_EQ(dir.Read(kSettings), before);
  // A save that fails partway must also remove its temporary file.
  for (const auto& n : dir.List()) EXPECT_EQ(n.find(".tmp-"), std::string::npos) << n;
}

TEST_F(DataManagerTest, ReadOnlyFolderFailsTheSaveAndKeepsTheFile) {
  ASSERT_TRUE(DataManager::SaveSettingData({1, 1}));
  const std::string before = dir.Read(kSettings);
  ::chmod(dir.path().c_str(), 0555);
  // Root ignores folder permissions, so the save then runs as "nobody" in a child.
  pid_t child = geteuid() == 0 ? fork() : 0;
  ASSERT_GE(child, 0);
  // Zero means either that no fork was needed, because the test does not run as root, or that this
  // is the forked child.
  if (child == 0) {
    // The group has to go first: after setuid the process no longer has the right to change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    bool saved = DataManager::SaveSettingData({0, 0});
    // _exit skips destructors and exit handlers, so the child neither removes the folder the
    // parent still uses nor reports test results of its own. The outcome travels in the exit
    // status.
    if (geteuid() == 65534) _exit(saved ? 1 : 0);
    EXPECT_FALSE(saved);
  } else {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save reported success; 2: could not drop root";
  }
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(dir.Read(kSettings), before);
  // The settings file stands alone, so the failed save left no temporary file beside it.
  EXPECT_EQ(dir.List(), std::vector<std::string>{kSettings});
}

TEST_F(DataManagerTest, AbsurdValuesInWellFormedFilesAreUsedAsTheyAre) {
  dir.Write(kRoster,
            R"([{"id":-4,"leixing":9,"speed":"NaN","maxnengliang":-1e30,"levelcount":-17,"name":"\u0000"}])");
  auto planes = DataManager::GetPlaneData();
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0]->id, -4);
  // NaN is unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(planes[0]->speed));
  EXPECT_EQ(planes[0]->maxnengliang, -1e30f);
  EXPECT_EQ(planes[0]->levelcount, -17);
  // Built with an explicit length, because a literal holding only a zero character would convert
  // to an empty string.
  EXPECT_EQ(planes[0]->name, std::string(1, '\0'));
  // And they are written back as they were.
  ASSERT_TRUE(DataManager::SavePlanData(planes));
  // The written texts are compared because the NaN speed would make a comparison of the numbers
  // fail.
  EXPECT_EQ(savejson::WritePlanes(DataManager::GetPlaneData()), savejson::WritePlanes(planes));
  EXPECT_NE(dir.Read(kRoster).find(R"("speed":"NaN")"), std::string::npos);
}

// One bad value no longer empties the hangar: the readable planes stay, the
// original is set aside untouched and told once.
TEST_F(DataManagerTest, ARosterWithSomeBadRecordsKeepsEveryReadablePlane) {
  // The second record has text for its speed, the third entry is a bare number, and the record
  // with id 3 has a fraction for levelcount. That leaves ids 1 and 4.
  const std::string original =
      R"([{"id":1,"name":"甲","speed":1.2},{"id":2,"name":"乙","speed":"fast"},7,{"id":3,"name":"丙","levelcount":2.5},)"
      R"({"id":4,"name":"丁","maxnengliang":110.0}])";
  dir.Write(kRoster, original);
  std::vector<PlanePtr> planes = DataManager::GetPlaneData();
  ASSERT_EQ(planes.size(), 2u);
  EXPECT_EQ(planes[0]->id, 1);
  EXPECT_EQ(planes[1]->id, 4);
  EXPECT_FLOAT_EQ(planes[1]->maxnengliang, 110);
  auto recovered = DataManager::TakeRecoveredFiles();
  ASSERT_EQ(recovered.size(), 1u);
  // The copy set aside holds the whole original, including the records that were dropped from the
  // roster.
  EXPECT_EQ(dir.Read(fs::path(recovered[0]).filename().string()), original);
  // The roster file now holds the readable planes and reads without complaint.
  EXPECT_EQ(DataManager::GetPlaneData().size(), 2u);
  EXPECT_TRUE(DataManager::TakeRecoveredFiles().empty());
}

// With HOME unset (a service, env -i) the folder comes from the passwd entry,
// as other programs do, never from the current folder.
TEST_F(DataManagerTest, WithoutHomeTheFolderIsInThePasswdHome) {
  // Copies the value into a string, since the pointer from getenv may not survive the changes to
  // the environment below.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto home = keep("HOME"), xdg = keep("XDG_DATA_HOME");
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  const std::string folder = DataManager::DefaultPersistentDataPath();
  // The environment is restored before any check, so a failing ASSERT cannot leave later tests
  // without HOME.
  if (home) ::setenv("HOME", home->c_str(), 1);
  if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(folder, std::string(pw->pw_dir) + "/.local/share/ventaloft");
}

TEST_F(DataManagerTest, OpeningTheFolderCreatesItAndClearsLeftoverTemporaryFiles) {
  const std::string nested = dir.path() + "/a/b";
  // Both missing levels are created, and the trailing slash is dropped from the stored path.
  DataManager::SetPersistentDataPath(nested + "/");
  EXPECT_EQ(DataManager::GetPersistentDataPath(), nested);
  EXPECT_TRUE(fs::is_directory(nested));
  // Named after the roster file plus the temporary suffix, so it counts as a leftover of a save;
  // the next file has the same suffix but none of the save file names.
  dir.Write("a/b/tPlaenFor333.tq.tmp-Ab12Cd", "half");
  dir.Write("a/b/other.tmp-Ab12Cd", "not ours");
  // Setting the folder removes nothing: a temporary file may belong to a live game.
  DataManager::SetPersistentDataPath(nested);
  EXPECT_TRUE(fs::exists(nested + "/tPlaenFor333.tq.tmp-Ab12Cd"));
  // Opening it, with its lock taken, does.
  ASSERT_EQ(DataManager::OpenDataFolder(nested), DataManager::OpenResult::Ok);
  EXPECT_FALSE(fs::exists(nested + "/tPlaenFor333.tq.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(nested + "/other.tmp-Ab12Cd"));
  // Gives the folder back, so the lock taken by OpenDataFolder is not held beyond this test.
  DataManager::ReleaseDataFolder();
}

}  // namespace
}  // namespace game
