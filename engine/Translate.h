#pragma once
// The game's texts in the player's language. The Chinese text is the key
// (the game's own language needs no catalog); other languages come from GNU
// gettext catalogs, <folder>/<lang>/LC_MESSAGES/ventaloft.mo, built from
// po/<lang>.po. A text the catalog lacks shows in Chinese, never empty.
//
// Mark every player-visible text where it is shown, Tr("..."), so that
// `xgettext --keyword=Tr --keyword=TrNoop` finds it; a text stored as data and
// translated later (a plane's model name) is marked TrNoop("...") where it is
// written. Thread-safe.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MoCatalog;

// The text for `msgid` in the current language.
std::string Tr(std::string_view msgid);
// Marks a text for the catalog without translating it (it is stored, or
// translated where it is shown).
constexpr const char* TrNoop(const char* msgid) { return msgid; }
// `text` with "{0}", "{1}", ... replaced by the arguments (a translated text
// may put them in another order); other braces stay as they are.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

namespace translate {

inline constexpr const char* kDomain = "ventaloft";
inline constexpr const char* kSourceLanguage = "zh";

// The languages the game speaks, the source language first.
const std::vector<std::string>& Languages();
// Folders searched, in order, for <lang>/LC_MESSAGES/ventaloft.mo.
void SetCatalogFolders(std::vector<std::string> folders);
// The catalog file for `language` in the first folder that has one; nullopt
// when none has.
std::optional<std::string> FindCatalog(const std::string& language);
// Switches to `language` ("zh" or "en"): the source language, or the
// language of the catalog found for it. False (logged) when its catalog is
// missing or broken: the texts are then shown in Chinese.
bool UseLanguage(const std::string& language);
// Switches to `language` with this catalog (tests); nullopt: no catalog.
void UseCatalog(const std::string& language, std::optional<MoCatalog> catalog);
// The language last chosen ("zh" until one is).
std::string CurrentLanguage();

// The language of a code such as "en_GB.UTF-8" or "zh": "zh" or "en", or ""
// for C, POSIX and an empty code. A language the game has no catalog for
// reads as "en".
std::string LanguageOfLocale(std::string_view code);
// The language the environment asks for, by gettext's rules: the locale is
// the first set one of LC_ALL, LC_MESSAGES and LANG; under no locale, C or
// POSIX it is Chinese (the game's own) and LANGUAGE is ignored; otherwise the
// first entry of the colon-separated LANGUAGE the game speaks (English when it
// names only others), else the locale's language. Null or empty arguments
// count as unset.
std::string LanguageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                    const char* lang);
// The same from this process's environment.
std::string LanguageFromEnvironment();

}  // namespace translate
}  // namespace engine
