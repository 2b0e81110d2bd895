#pragma once
// The one logging facility: lines go to standard error and, once a file is
// set, to that file too. Thread-safe. Never log a secret.
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

// Also write every later line to this file (appending). Empty path: stderr only.
void SetFile(const std::string& path);
// Lines below this level are dropped (default Info; tests may raise it).
void SetMinLevel(Level level);
void Write(Level level, std::string_view line);
// Also hands every line to this function (tests collect them); nullptr removes it.
void SetSink(std::function<void(Level, std::string_view)> sink);

inline void Info(std::string_view line) { Write(Level::Info, line); }
inline void Warning(std::string_view line) { Write(Level::Warning, line); }
inline void Error(std::string_view line) { Write(Level::Error, line); }

// Logs a line only the first time this key is seen (missing resources and the like).
void WarnOnce(const std::string& key, std::string_view line);

}  // namespace engine::log
