/*
 * Gives tests real files to work on: a uniquely named folder that lives as long as its object, and
 * free functions that read, write, inspect and age files by path.
 */
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace files {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  char tmpl[] = "/tmp/quillet-test-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) std::abort();
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  // The error_code overloads report failure without throwing, which a destructor must not do.
  std::error_code ec;
  // A folder a test made read-only must still give up what it holds.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  // An empty file gives "", so a test can tell it from "<missing>".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  // The mask drops the file type and keeps setuid, setgid and sticky: 0100644 becomes 0644.
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void Backdate(const std::string& path, int seconds) {
  // Entry 0 is the access time and entry 1 the modification time; both move back alike.
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace files
