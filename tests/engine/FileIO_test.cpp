/*
 * Tests whole-file reads, atomic replacement and folder locks on real files, in a temporary folder
 * made for each test. Failures are provoked with impossible targets, a file size limit in a child
 * process and an injected write fault. After a failed write the tests check that the old content
 * is still there, and they list the folder so that a leftover temporary file would show.
 */
#include "engine/FileIO.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
 protected:
  FileIOTest() {
    // mkdtemp needs the six X at the end and overwrites them in place, which is why it gets the
    // string's writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "ventaloft-fileio-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  // Runs after a failed assertion too, so the folder does not stay behind.
  ~FileIOTest() override { fs::remove_all(dir); }
  // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  std::string dir;
};

TEST_F(FileIOTest, ReadReportsMissingFailedOrTheBytes) {
  EXPECT_EQ(ReadWholeFile(dir + "/none").status, ReadStatus::Missing);
  auto folder = ReadWholeFile(dir);
  EXPECT_EQ(folder.status, ReadStatus::Failed);
  EXPECT_NE(folder.error, 0);
  // The length is given because the zero byte would otherwise end the string after "a". The five
  // bytes show that neither zero, 0xFF nor a newline is treated specially.
  const std::string bytes("a\0b\xFF\n", 5);
  std::ofstream(dir + "/f", std::ios::binary) << bytes;
  auto r = ReadWholeFile(dir + "/f");
  EXPECT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.data, bytes);
  std::string big(100000, 'x');
  ASSERT_TRUE(WriteFileAtomic(dir + "/big", big));
  EXPECT_EQ(ReadWholeFile(dir + "/big").data, big);
}

TEST_F(FileIOTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  const std::string path = dir + "/save";
  ASSERT_TRUE(WriteFileAtomic(path, "first"));
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(path, "second, longer"));
  EXPECT_EQ(ReadWholeFile(path).data, "second, longer");
  // Empty content must replace the old text with an empty file, not be skipped.
  ASSERT_TRUE(WriteFileAtomic(path, ""));
  EXPECT_EQ(ReadWholeFile(path).data, "");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
  EXPECT_EQ(Names(), std::vector<std::string>{"save"});
}

TEST_F(FileIOTest, FailuresAreReportedAndKeepTheOldContent) {
  std::string why;
  // With no parent folder the write fails at its first step, before any temporary file exists.
  EXPECT_FALSE(WriteFileAtomic(dir + "/no/such/folder/f", "x", &why));
  EXPECT_NE(why.find("create temporary file"), std::string::npos) << why;

  fs::create_directory(dir + "/taken");
  std::ofstream(dir + "/taken/inner") << "keep";
  // A file cannot be renamed over a folder, so this fails at the last step, when the temporary
  // file is already written and has to be removed.
  EXPECT_FALSE(WriteFileAtomic(dir + "/taken", "x", &why));
  EXPECT_NE(why.find("rename"), std::string::npos) << why;
  EXPECT_EQ(ReadWholeFile(dir + "/taken/inner").data, "keep");
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

TEST_F(FileIOTest, FullDiskKeepsTheOldFile) {
  // A file size limit makes write() fail as a full disk would; it is set in a
  // child process so that this process is not affected.
  const std::string path = dir + "/save";
  ASSERT_TRUE(WriteFileAtomic(path, "old content"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process at the limit; ignored, it lets write() return an
    // error.
    signal(SIGXFSZ, SIG_IGN);
    // 64 bytes against the 4096 to be written, so the limit is hit partway through the data.
    rlimit lim{64, 64};
    setrlimit(RLIMIT_FSIZE, &lim);
    bool ok = WriteFileAtomic(path, std::string(4096, 'n'));
    // _exit skips destructors and exit handlers; the fixture's destructor would delete the folder
    // that the parent still checks. Code 0 means that the write reported failure.
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report failure";
  EXPECT_EQ(ReadWholeFile(path).data, "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"save"});
}

TEST_F(FileIOTest, RemoveStaleTempsRemovesOnlyOurs) {
  // A match is the name, ".tmp-" and six more characters: the first two names fit, while "abc" is
  // too short and tB belongs to another file.
  for (const char* n : {"tA.tq.tmp-abcdef", "tA.tq.tmp-123456", "tA.tq", "tB.tq.tmp-abcdef", "tA.tq.tmp-abc"}) {
    std::ofstream(dir + "/" + n) << "x";
  }
  EXPECT_EQ(RemoveStaleAtomicTemps(dir, "tA.tq"), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"tA.tq", "tA.tq.tmp-abc", "tB.tq.tmp-abcdef"}));
  EXPECT_EQ(RemoveStaleAtomicTemps(dir + "/missing", "tA.tq"), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Hostile things where a file is expected: each is refused at once, without
// blocking and without being read into memory.
TEST_F(FileIOTest, OnlyABoundedRegularFileIsRead) {
  struct Case {
    const char* what;
    // Creates the thing at the given path, which must not exist yet.
    std::function<void(const std::string&)> make;
  };
  // Opening a FIFO to read normally waits for a writer, and /dev/zero never ends, so a plain read
  // would hang on the first and never finish on the second.
  const Case cases[] = {
      {"a FIFO with no writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a file above the limit", [](const std::string& p) {
         std::ofstream(p) << "x";
         fs::resize_file(p, kMaxReadBytes + 1);  // sparse: no disk used
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/case";
    c.make(path);
    ReadResult r = ReadWholeFile(path);
    EXPECT_EQ(r.status, ReadStatus::Failed);
    EXPECT_TRUE(r.data.empty());
    EXPECT_FALSE(ReadFailureReason(r).empty());
    // The next case uses the same path. For the link, this removes the link and not its target.
    fs::remove_all(path);
  }
  // At the limit is still a file.
  std::ofstream(dir + "/big") << "x";
  // The limit is inclusive: kMaxReadBytes is read, one byte more is refused.
  fs::resize_file(dir + "/big", kMaxReadBytes);
  EXPECT_EQ(ReadWholeFile(dir + "/big").status, ReadStatus::Ok);
}

TEST_F(FileIOTest, AWriteFaultLeavesTheOldFile) {
  ASSERT_TRUE(WriteFileAtomic(dir + "/f", "old"));
  // The returned errno value is reported as the write's failure, and its system text ends up in
  // why.
  SetWriteFaultForTesting([](const std::string&) { return ENOSPC; });
  std::string why;
  EXPECT_FALSE(WriteFileAtomic(dir + "/f", "new", &why));
  // Taken out before the test ends, so that later writes do not fail as well.
  SetWriteFaultForTesting(nullptr);
  EXPECT_NE(why.find("No space"), std::string::npos) << why;
  EXPECT_EQ(ReadWholeFile(dir + "/f").data, "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

TEST_F(FileIOTest, AFolderLockIsExclusiveAndGoesWithItsHolder) {
  // Two locks in one process must exclude each other just as two processes would. Both are
  // destroyed before the fixture deletes the folder.
  FolderLock a, b;
  ASSERT_EQ(a.Acquire(dir, "lock"), FolderLock::Result::Locked);
  EXPECT_EQ(b.Acquire(dir, "lock"), FolderLock::Result::HeldByOther);
  a.Release();
  EXPECT_EQ(b.Acquire(dir, "lock"), FolderLock::Result::Locked);
}

}  // namespace
}  // namespace engine
