#pragma once
// Whole-file reads and atomic whole-file writes. Game-agnostic; no exceptions.
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus {
  Ok,       // data holds the whole file
  Missing,  // no file at that path
  Failed,   // exists but could not be read (a folder, no permission, I/O error)
};

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::string data;
  int error = 0;  // errno of the failure, 0 when Ok
};

// Reads the whole file at `path` as bytes.
ReadResult ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `data` so that any reader, even after a
// crash or power loss, sees either the old content or the new one: writes a
// temporary file in the same folder, flushes it to disk, renames it over
// `path` and flushes the folder. Returns false when any step fails (full disk,
// no permission, folder gone); the old file is then left as it was and the
// temporary file is removed. `error` (optional) receives a short reason.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// Prefix of the temporary files WriteFileAtomic makes for `path`: the path
// followed by ".tmp-" and six random characters.
std::string AtomicTempPrefix(const std::string& path);

// Removes temporary files that an interrupted WriteFileAtomic left in
// `folder` for a target whose name starts with `namePrefix`. Returns how many.
int RemoveStaleAtomicTemps(const std::string& folder, const std::string& namePrefix);

}  // namespace engine
