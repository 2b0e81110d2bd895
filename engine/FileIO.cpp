#include "engine/FileIO.h"

#include <dirent.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the result (close can report a delayed write error).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string Reason(const char* step, int err) {
  return std::string(step) + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

WriteFault g_writeFault = nullptr;

// Not an errno value: the path names something other than a regular file.
constexpr int kNotRegular = -1;

}  // namespace

void SetWriteFaultForTesting(WriteFault fault) { g_writeFault = fault; }

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes) {
  ReadResult r;
  auto fail = [&](int err) {
    r.error = err;
    r.status = ReadStatus::Failed;
    r.data.clear();
    return r;
  };
  int raw;
  do {
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; the
    // type check below then refuses it. O_NOCTTY: a terminal never becomes ours.
    raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) {
    r.error = errno;
    r.status = (errno == ENOENT) ? ReadStatus::Missing : ReadStatus::Failed;
    return r;
  }
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : kNotRegular);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return fail(EFBIG);
  r.data.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    if (r.data.size() + static_cast<size_t>(n) > maxBytes) return fail(EFBIG);  // grew while read
    r.data.append(buf, static_cast<size_t>(n));
  }
  r.status = ReadStatus::Ok;
  return r;
}

std::string ReadFailureReason(const ReadResult& r) {
  if (r.error == kNotRegular) return "not a regular file";
  if (r.error == EFBIG) return "larger than " + std::to_string(kMaxReadBytes >> 20) + " MB";
  if (r.error == 0) return "unreadable";
  return std::strerror(r.error);
}

std::string AtomicTempPrefix(const std::string& path) { return path + ".tmp-"; }

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
  std::string tmpl = AtomicTempPrefix(path) + "XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  auto fail = [&](const char* step, int err, bool unlinkTemp) {
    if (unlinkTemp) ::unlink(name.data());
    if (error) *error = Reason(step, err);
    return false;
  };

  if (g_writeFault) {
    if (int err = g_writeFault(path)) return fail("write", err, false);
  }
  Fd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) return fail("create temporary file", errno, false);
  // mkostemp makes the file private (0600), which new files keep; a replaced
  // file keeps its own mode.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.get(), old.st_mode & 07777);
  if (!WriteAll(fd.get(), data)) return fail("write", errno, true);
  int rc;
  do {
    rc = ::fsync(fd.get());
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return fail("flush", errno, true);
  if (!fd.Close()) return fail("close", errno, true);
  if (::rename(name.data(), path.c_str()) < 0) return fail("rename", errno, true);

  // Make the rename itself durable. The new content is already in place, so a
  // failure here is not reported as a failed save.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int RemoveStaleAtomicTemps(const std::string& folder, const std::string& namePrefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.rfind(namePrefix, 0) != 0) continue;
    // The temporary name is the target's name, ".tmp-" and six characters.
    auto pos = name.rfind(".tmp-");
    if (pos == std::string::npos || name.size() != pos + 5 + 6) continue;
    if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
  if (this != &o) {
    Release();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the flock
  fd_ = -1;
}

FolderLock::Result FolderLock::Acquire(const std::string& folder, const std::string& name, std::string* error) {
  Release();
  const std::string path = folder + "/" + name;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && (errno == EROFS || errno == EACCES)) {
    // A read-only folder: the lock still works on a descriptor opened for reading.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  }
  if (fd < 0) {
    if (error) *error = Reason("open the lock file", errno);
    return Result::Failed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldByOther;
    if (error) *error = Reason("lock", err);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

}  // namespace engine
