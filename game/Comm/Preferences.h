#pragma once
// The game's own preferences (language, hints seen, reduce motion, window
// size), kept apart from the three save files, whose formats stay exact: a
// small text file "preferences" of `key=value` lines in the config folder,
// $XDG_CONFIG_HOME/ventaloft (default ~/.config/ventaloft), or the folder
// that --config-dir names. Read once, on first use; every change rewrites the
// file atomically. A missing or unreadable file means "all defaults"; a line
// that is not `key=value` is skipped. Main thread only.
//
// Keys in use: "language" (zh|en), "hint.run.seen" (bool), "reduce_motion"
// (bool), "window.*".
#include <optional>
#include <string>
#include <string_view>

namespace game {

class Preferences {
 public:
  Preferences() = delete;

  // Points the preferences at `folder` (made when first written) and forgets
  // what was read from the previous one.
  static void SetFolder(std::string folder);
  // The folder in use: the one set, else DefaultFolder().
  static std::string Folder();
  // $XDG_CONFIG_HOME/ventaloft when XDG_CONFIG_HOME is absolute, else
  // $HOME/.config/ventaloft; empty when neither is known.
  static std::string DefaultFolder();
  // Folder() + "/preferences".
  static std::string FilePath();

  // The stored value; nullopt when the key was never set.
  static std::optional<std::string> Get(std::string_view key);
  // "1", "true", "yes", "on" read as true, "0", "false", "no", "off" as
  // false; anything else, or no value, as `fallback`.
  static bool GetBool(std::string_view key, bool fallback);

  // Stores the value and writes the file. false when the write failed: the
  // value is still kept for this session, the file stays as it was. A key
  // or value holding a line break or a key holding '=' is refused (false,
  // nothing changed).
  static bool Set(std::string_view key, std::string_view value);
  static bool SetBool(std::string_view key, bool value);
};

}  // namespace game
