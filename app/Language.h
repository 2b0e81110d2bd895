#pragma once
// Which language a run speaks, and where its catalogs are.
#include <optional>
#include <string>
#include <vector>

namespace app {

// The language for this run, "zh" or "en": --lang when given; a script run
// speaks Chinese whatever the machine and the preferences say, as scripts
// expect the game's own texts; otherwise the preference when it names a
// language the game speaks, else the environment's (already "zh" or "en").
std::string ChooseLanguage(const std::string& flag, bool scripted, const std::optional<std::string>& preference,
                           const std::string& environment);

// The value of --lang on the raw command line ("--lang en" or "--lang=en"),
// read before the command line is parsed so that --help already speaks it;
// "" when absent or not a language the game speaks.
std::string LangArgument(int argc, char** argv);

// Folders that may hold <lang>/LC_MESSAGES/ventaloft.mo for an executable in
// `exeDir`, in the order they are tried: next to it (a build), the install
// prefix it sits in (bin/../share/locale), then the configured install path.
std::vector<std::string> CatalogFolders(const std::string& exeDir);

}  // namespace app
