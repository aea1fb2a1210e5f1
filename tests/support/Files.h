// Real files for tests: a folder of the test's own, whole-file reads and writes, and
// the modes and times the file system keeps.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace files {

// A new folder under /tmp, removed with all it holds, whatever its modes became.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // What the folder holds, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// "<missing>" when the file cannot be read.
std::string Read(const std::string& path);
void Write(const std::string& path, const std::string& bytes);
// The permission bits of the file itself (a link is not followed); 0 when it is missing.
mode_t ModeOf(const std::string& path);
// Makes the file (or the link itself) look untouched for that many seconds.
void Backdate(const std::string& path, int seconds);

}  // namespace files
