/*
 * Exercises a process-wide store of key=value lines kept both in memory and in one text file. Each
 * test that touches the file first makes a TempDataDir, after which the store's folder is that
 * path plus "-config". SetFolder makes the store read the file afresh, so tests call it to stand
 * for a restart or after placing a file by hand.
 */
#include "game/Comm/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDataDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using test_support::TempDataDir;

// A file that can't be opened gives an empty string, so a later search in it finds nothing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

TEST(PreferencesTest, ValuesSurviveARestartAndTheFileIsMadeOnFirstWrite) {
  TempDataDir dir;
  const std::string file = dir.path() + "-config/preferences";
  EXPECT_EQ(Preferences::FilePath(), file);
  EXPECT_EQ(Preferences::Get("language"), std::nullopt);
  EXPECT_FALSE(fs::exists(file));

  EXPECT_TRUE(Preferences::Set("language", "en"));
  EXPECT_TRUE(Preferences::SetBool("hint.run.seen", true));
  EXPECT_TRUE(fs::exists(file));

  // Without this, the checks below could pass on values held only in memory.
  Preferences::SetFolder(dir.path() + "-config");  // as a new start reads it
  EXPECT_EQ(Preferences::Get("language"), "en");
  EXPECT_TRUE(Preferences::GetBool("hint.run.seen", false));
  // The newline in the search pins the whole value; "language=en" alone would also match a longer
  // one.
  EXPECT_NE(ReadAll(file).find("language=en\n"), std::string::npos);
}

TEST(PreferencesTest, ReadsWhatAPersonWouldWriteAndSkipsTheRest) {
  TempDataDir dir;
  WriteAll(dir.path() + "-config/preferences",
           "# mine\n"
           "  language = en \r\n"
           "no equals sign here\n"
           "=orphan\n"
           "reduce_motion=yes\n"
           "hint.run.seen=maybe\n");
  Preferences::SetFolder(dir.path() + "-config");
  EXPECT_EQ(Preferences::Get("language"), "en");
  EXPECT_TRUE(Preferences::GetBool("reduce_motion", false));
  // A value that is no boolean reads as the fallback, either way.
  EXPECT_TRUE(Preferences::GetBool("hint.run.seen", true));
  EXPECT_FALSE(Preferences::GetBool("hint.run.seen", false));
}

TEST(PreferencesTest, RefusesKeysAndValuesThatWouldBreakTheFile) {
  TempDataDir dir;
  EXPECT_FALSE(Preferences::Set("a=b", "1"));
  EXPECT_FALSE(Preferences::Set("a\nb", "1"));
  // Written raw, this would become two lines, a=1 and language=en, setting a second key; the last
  // check looks for that.
  EXPECT_FALSE(Preferences::Set("a", "1\nlanguage=en"));
  EXPECT_FALSE(Preferences::Set("", "1"));
  EXPECT_EQ(Preferences::Get("a"), std::nullopt);
  EXPECT_EQ(Preferences::Get("language"), std::nullopt);
}

TEST(PreferencesTest, AFailedWriteKeepsTheValueForTheSessionAndTheFileAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDataDir dir;
  const std::string folder = dir.path() + "-config";
  ASSERT_TRUE(Preferences::Set("language", "zh"));
  // Mode 0500 stops new entries in the folder but not writes to an existing file, so Set fails
  // here only if it saves through a new file.
  ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
  EXPECT_FALSE(Preferences::Set("language", "en"));
  EXPECT_EQ(Preferences::Get("language"), "en");
  ::chmod(folder.c_str(), 0700);
  EXPECT_NE(ReadAll(folder + "/preferences").find("language=zh\n"), std::string::npos);
}

TEST(PreferencesTest, AFileThatIsNotASmallRegularFileMeansDefaults) {
  TempDataDir dir;
  const std::string folder = dir.path() + "-config";
  fs::create_directories(folder + "/preferences");  // a folder where the file should be
  Preferences::SetFolder(folder);
  EXPECT_EQ(Preferences::Get("language"), std::nullopt);
  // The save fails because a folder holds the file's name, yet the value still lasts in memory.
  EXPECT_FALSE(Preferences::Set("language", "en"));
  EXPECT_EQ(Preferences::Get("language"), "en");

  fs::remove(folder + "/preferences");
  // The first line is valid, so getting no language shows the 100012-byte file is refused whole,
  // not read in part.
  WriteAll(folder + "/preferences", "language=en\n" + std::string(100000, '#'));
  // Also drops the "en" kept in memory from the failed Set above.
  Preferences::SetFolder(folder);
  EXPECT_EQ(Preferences::Get("language"), std::nullopt);
}

TEST(PreferencesTest, DefaultFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointers getenv returned; afterwards those serve only
  // as "was set" flags.
  std::string xdg = oldXdg ? oldXdg : "", home = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
  setenv("HOME", "/h", 1);
  EXPECT_EQ(Preferences::DefaultFolder(), "/x/cfg/ventaloft");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(Preferences::DefaultFolder(), "/h/.config/ventaloft");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(Preferences::DefaultFolder(), "");
  // A variable that was unset before stays unset, so later tests see the environment unchanged.
  if (oldXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  if (oldHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace game
