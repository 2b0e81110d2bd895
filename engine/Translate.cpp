/*
 * Looks up texts in the current catalog, fills numbered placeholders and picks a language from the
 * environment. UseLanguage finds a catalog file in the folders set beforehand, loads it and passes
 * it to UseCatalog, from where Tr reads it. Folders, language and catalog sit in one state guarded
 * by a mutex; without a catalog, texts come back as given.
 */
#include "engine/Translate.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/Log.h"
#include "engine/MoCatalog.h"

namespace engine {

namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> folders;
  std::string language = translate::kSourceLanguage;
  std::shared_ptr<const MoCatalog> catalog;  // null: texts as given
};

// Made on first use, so a call during another file's static initialization still finds it
// constructed.
State& S() {
  static State s;
  return s;
}

bool Set(const char* v) { return v && *v; }

}  // namespace

std::string Tr(std::string_view msgid) {
  std::shared_ptr<const MoCatalog> catalog;
  {
    // Only the pointer is copied under the lock. The copy keeps the catalog alive through the
    // lookup even if another thread switches language meanwhile.
    std::lock_guard lock(S().mutex);
    catalog = S().catalog;
  }
  // In a gettext catalog the empty msgid holds the header, which must not appear as text.
  if (catalog && !msgid.empty()) {
    if (const std::string* text = catalog->Find(msgid)) return *text;
  }
  return std::string(msgid);
}

// One pass, so braces inside an inserted argument are not expanded again. "{1} of {0}" with "5"
// and "2" gives "2 of 5"; a placeholder without a matching argument, such as "{7}" here, is copied
// unchanged.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      size_t close = text.find('}', i + 1);
      // Allows one or two digits between the braces, which rules out "{}" and keeps stoul within
      // range.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        std::string_view digits = text.substr(i + 1, close - i - 1);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
          size_t index = std::stoul(std::string(digits));
          if (index < args.size()) {
            out += *(args.begin() + index);
            i = close + 1;
            continue;
          }
        }
      }
    }
    out += text[i++];
  }
  return out;
}

namespace translate {

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> kAll{"zh", "en"};
  return kAll;
}

void SetCatalogFolders(std::vector<std::string> folders) {
  std::lock_guard lock(S().mutex);
  S().folders = std::move(folders);
}

// The first folder holding the file wins. The list is copied so that the disk is not touched under
// the lock.
std::optional<std::string> FindCatalog(const std::string& language) {
  std::vector<std::string> folders;
  {
    std::lock_guard lock(S().mutex);
    folders = S().folders;
  }
  namespace fs = std::filesystem;
  for (const auto& folder : folders) {
    fs::path p = fs::path(folder) / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

void UseCatalog(const std::string& language, std::optional<MoCatalog> catalog) {
  std::shared_ptr<const MoCatalog> shared;
  if (catalog) shared = std::make_shared<const MoCatalog>(std::move(*catalog));
  // Language and catalog change under one lock, so no reader sees the new one paired with the old.
  std::lock_guard lock(S().mutex);
  S().language = language;
  S().catalog = std::move(shared);
}

// On failure the requested language is still recorded, with no catalog: CurrentLanguage names it
// while Tr returns texts as given.
bool UseLanguage(const std::string& language) {
  if (language == kSourceLanguage) {
    UseCatalog(language, std::nullopt);
    return true;
  }
  std::optional<std::string> file = FindCatalog(language);
  if (!file) {
    log::Warning("no catalog for language \"" + language + "\" (" + kDomain + ".mo): texts are shown in Chinese");
    UseCatalog(language, std::nullopt);
    return false;
  }
  std::string error;
  std::optional<MoCatalog> catalog = MoCatalog::Load(*file, error);
  if (!catalog) log::Warning("catalog " + *file + " unusable: " + error + "; texts are shown in Chinese");
  bool ok = catalog.has_value();
  UseCatalog(language, std::move(catalog));
  return ok;
}

std::string CurrentLanguage() {
  std::lock_guard lock(S().mutex);
  return S().language;
}

// "zh_TW.UTF-8" gives "zh", "de_DE" gives "en", and "C.UTF-8" gives an empty result, meaning no
// preference.
std::string LanguageOfLocale(std::string_view code) {
  std::string_view lang = code.substr(0, code.find_first_of("_.@"));
  if (lang.empty() || lang == "C" || lang == "POSIX") return "";
  if (lang == "zh") return "zh";
  return "en";
}

std::string LanguageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                    const char* lang) {
  // The first variable that is set and not empty decides, even if its value is "C".
  const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : "";
  std::string fromLocale = LanguageOfLocale(locale);
  // This comes before the language list, so a "C" locale or none at all makes the list irrelevant.
  if (fromLocale.empty()) return kSourceLanguage;
  if (Set(language)) {
    std::string_view list(language);
    bool asked = false;
    while (!list.empty()) {
      std::string_view entry = list.substr(0, list.find(':'));
      // The last entry is as long as the remaining list, which then becomes empty and ends the
      // loop. "fr:en:zh" skips "fr" and returns "en".
      list = entry.size() < list.size() ? list.substr(entry.size() + 1) : std::string_view{};
      std::string_view code = entry.substr(0, entry.find_first_of("_.@"));
      const auto& all = Languages();
      if (std::find(all.begin(), all.end(), code) != all.end()) return std::string(code);
      // A list of nothing but colons asks for no language and falls through to the locale.
      if (!code.empty()) asked = true;
    }
    // Only languages the game has no catalog for: English, as for such a locale.
    if (asked) return "en";
  }
  return fromLocale;
}

std::string LanguageFromEnvironment() {
  return LanguageFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"));
}

}  // namespace translate
}  // namespace engine
