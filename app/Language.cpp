/*
 * Every language code, whether from the raw arguments, the preferences or the environment, must
 * pass Spoken before it is used; one that fails counts as absent, and the next source decides.
 */
#include "app/Language.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "BuildSettings.h"
#include "engine/Translate.h"

namespace app {

namespace {

bool Spoken(std::string_view code) {
  const auto& all = engine::translate::Languages();
  return std::find(all.begin(), all.end(), code) != all.end();
}

}  // namespace

std::string ChooseLanguage(const std::string& flag, bool scripted, const std::optional<std::string>& preference,
                           const std::string& environment) {
  if (Spoken(flag)) return flag;
  if (scripted) return engine::translate::kSourceLanguage;
  if (preference && Spoken(*preference)) return *preference;
  return Spoken(environment) ? environment : engine::translate::kSourceLanguage;
}

std::string LangArgument(int argc, char** argv) {
  std::string value;
  for (int i = 1; i < argc && argv[i]; ++i) {
    std::string_view a(argv[i]);
    if (a == "--") break;
    // Stepping past the value keeps it from being read as an option itself, so in "--lang --" the
    // second word does not end the scan.
    if (a == "--lang" && i + 1 < argc && argv[i + 1]) value = argv[++i];
    else if (a.substr(0, 7) == "--lang=") value = std::string(a.substr(7));
  }
  // Only the last value counts: "--lang en --lang=xx" gives "", not "en".
  return Spoken(value) ? value : "";
}

std::vector<std::string> CatalogFolders(const std::string& exeDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (fs::path p : {fs::path(exeDir) / "locale", fs::path(exeDir) / ".." / "share" / "locale",
                     fs::path(build_settings::kLocaleDir)}) {
    // Textual normalising turns /usr/bin/../share/locale into /usr/share/locale, so an equal
    // configured path is dropped below.
    std::string s = p.lexically_normal().string();
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  }
  return out;
}

}  // namespace app
