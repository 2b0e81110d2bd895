#include "engine/FileIO.h"

#include <dirent.h>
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

}  // namespace

ReadResult ReadWholeFile(const std::string& path) {
  ReadResult r;
  int raw;
  do {
    raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) {
    r.error = errno;
    r.status = (errno == ENOENT) ? ReadStatus::Missing : ReadStatus::Failed;
    return r;
  }
  Fd fd(raw);
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = errno;  // EISDIR for a folder
      r.status = ReadStatus::Failed;
      r.data.clear();
      return r;
    }
    if (n == 0) break;
    r.data.append(buf, static_cast<size_t>(n));
  }
  r.status = ReadStatus::Ok;
  return r;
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

}  // namespace engine
