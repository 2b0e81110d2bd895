#pragma once
// The one translation function. Every text a player sees goes through Tr at
// the place it is shown, keyed by the game's own text (Chinese), so that
// `xgettext --keyword=Tr` finds it. Game-agnostic: the engine knows only
// message ids and catalogs, never what the texts say.
#include <string>
#include <string_view>

namespace engine {

// The text for `msgid` in the current language: `msgid` itself while the
// game's own language is chosen, or when the catalog has no translation for
// it (never an empty text). Main thread.
std::string Tr(std::string_view msgid);

}  // namespace engine
