#pragma once
// A fresh, empty persistent data folder for one test: made in the system's
// temporary folder, set as DataManager's data folder, removed afterwards.
// Also empties DataManager's list of recovered files, so each test sees only
// its own, and points the preferences at a fresh folder beside it
// (path() + "-config").
#include <string>
#include <vector>

namespace test_support {

class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::string& path() const { return path_; }
  // Path of the save file of that name ("t" + name + ".tq").
  std::string File(const std::string& dbname) const;
  // Whole content of a file in the folder ("" when missing); name relative to the folder.
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& content) const;
  // Names of the entries in the folder, sorted.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

}  // namespace test_support
