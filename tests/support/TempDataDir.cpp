/*
 * Gives a test its own save folder: the constructor makes a uniquely named directory and points
 * the game's static data and preference paths at it, and the destructor deletes it. Those paths
 * are shared by the whole process, so the object made last decides where the game saves.
 */
#include "support/TempDataDir.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/Comm/DataManager.h"
#include "game/Comm/Preferences.h"

namespace test_support {

namespace fs = std::filesystem;

TempDataDir::TempDataDir() {
  std::string tmpl = (fs::temp_directory_path() / "ventaloft-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string's own buffer, so tmpl holds the real name only
  // after this call.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  game::DataManager::SetPersistentDataPath(path_);
  game::DataManager::TakeRecoveredFiles();
  // The preferences of a test live beside its data folder, never in the
  // user's own config folder.
  game::Preferences::SetFolder(path_ + "-config");
}

TempDataDir::~TempDataDir() {
  std::error_code ec;
  // A test may have taken permissions away; give them back so removal works.
  if (fs::exists(path_, ec)) {
    // The folder itself comes first, because without its permissions the loop could not list what
    // is in it. Errors go to ec and are ignored, as a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::recursive_directory_iterator(path_, ec)) {
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(path_, ec);
  fs::remove_all(path_ + "-config", ec);
}

std::string TempDataDir::File(const std::string& dbname) const {
  return path_ + "/t" + dbname + ".tq";
}

std::string TempDataDir::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  // A file that failed to open adds nothing here, which is how a missing file reads as empty.
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void TempDataDir::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << content;
}

std::vector<std::string> TempDataDir::List() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
