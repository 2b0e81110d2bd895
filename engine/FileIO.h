#pragma once
// Whole-file reads and atomic whole-file writes. Game-agnostic; no exceptions.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus {
  Ok,       // data holds the whole file
  Missing,  // no file at that path
  Failed,   // exists but could not be read: not a regular file (folder, FIFO,
            // device), larger than the limit (EFBIG), no permission, I/O error
};

// Far above any save file or script the game writes; a larger file is not
// read into memory at all.
inline constexpr size_t kMaxReadBytes = 4u << 20;

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::string data;
  int error = 0;  // errno of the failure, 0 when Ok
};

// Reads the whole file at `path` as bytes. Only a regular file of at most
// `maxBytes` is read; opening never blocks (a FIFO or a device is refused
// without waiting for a writer), and a file that grows past the limit while
// it is read is refused too.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes = kMaxReadBytes);

// A short reason for a failed read ("not a regular file", "larger than 4 MB",
// strerror otherwise).
std::string ReadFailureReason(const ReadResult& r);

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
// Only call it while holding the folder's lock (FolderLock): a temporary file
// of another live process would otherwise be removed under it.
int RemoveStaleAtomicTemps(const std::string& folder, const std::string& namePrefix);

// An exclusive advisory lock (flock) on `folder`/`name`, held until the
// object goes or the process ends, crashed or not: the kernel drops it with
// the descriptor, so a lock left by a dead process never blocks.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FolderLock& operator=(FolderLock&& o) noexcept;
  ~FolderLock();

  enum class Result { Locked, HeldByOther, Failed };
  // Tries once, without waiting. `error` receives a reason for Failed.
  Result Acquire(const std::string& folder, const std::string& name, std::string* error = nullptr);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// ---- testing seam ----
// While set, WriteFileAtomic asks it before every write: a non-zero errno
// makes that write fail as if the disk had answered so (ENOSPC, EROFS, EIO),
// leaving the old file as it was. Main thread only; tests only.
using WriteFault = int (*)(const std::string& path);
void SetWriteFaultForTesting(WriteFault fault);

}  // namespace engine
