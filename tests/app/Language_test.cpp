// Which language a run speaks, and where it looks for the catalogs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Language.h"

namespace app {
namespace {

// Pins which source decides the language, how the flag is read from raw arguments, and in what
// order the catalog folders are listed, each by plain calls with no shared state. An empty flag
// means none was given and std::nullopt that no preference is stored, so the choice passes to the
// next source.
TEST(ChooseLanguage, TheFlagThenScriptsInChineseThenThePreferenceThenTheEnvironment) {
  EXPECT_EQ(ChooseLanguage("en", true, "zh", "zh"), "en") << "--lang wins, even for a script";
  EXPECT_EQ(ChooseLanguage("zh", false, "en", "en"), "zh");
  EXPECT_EQ(ChooseLanguage("", true, "en", "en"), "zh") << "a script expects the game's own texts";
  EXPECT_EQ(ChooseLanguage("", false, "en", "zh"), "en") << "the settings' choice";
  EXPECT_EQ(ChooseLanguage("", false, "zh", "en"), "zh");
  EXPECT_EQ(ChooseLanguage("", false, "klingon", "en"), "en") << "a preference the game cannot speak";
  EXPECT_EQ(ChooseLanguage("", false, std::nullopt, "en"), "en");
  EXPECT_EQ(ChooseLanguage("", false, std::nullopt, "zh"), "zh");
}

TEST(LangArgument, ReadsBothSpellingsBeforeTheCommandLineIsParsed) {
  // The pointers lead into the strings of args, which live until the call returns. Unlike main's
  // argv the array has no null at its end, so LangArgument must stop at the count.
  auto of = [](std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return LangArgument(static_cast<int>(argv.size()), argv.data());
  };
  EXPECT_EQ(of({"ventaloft", "--lang", "en", "--help"}), "en");
  EXPECT_EQ(of({"ventaloft", "--help", "--lang=zh"}), "zh");
  EXPECT_EQ(of({"ventaloft", "--help"}), "");
  EXPECT_EQ(of({"ventaloft", "--lang"}), "") << "no value";
  EXPECT_EQ(of({"ventaloft", "--lang", "fr"}), "") << "not spoken: the parser will say so";
  EXPECT_EQ(of({"ventaloft", "--", "--lang", "en"}), "");
}

TEST(CatalogFolders, NextToTheExecutableThenItsPrefixThenTheInstallPath) {
  std::vector<std::string> f = CatalogFolders("/opt/game/bin");
  // Guards the two lookups below; more folders may follow them.
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f[0], "/opt/game/bin/locale");
  EXPECT_EQ(f[1], "/opt/game/share/locale");
}

}  // namespace
}  // namespace app
