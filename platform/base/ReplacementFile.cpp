#include "base/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "base/FileSystem.h"

namespace base {
namespace {

constexpr char kMark[] = ".save-";
constexpr char kEnd[] = ".tmp";
constexpr size_t kRandomLength = 8;
constexpr size_t kMaxName = 255;
// The part of the target's name a temporary name holds, so that it stays a legal name.
constexpr size_t kMaxStem = kMaxName - 1 - (sizeof kMark - 1) - kRandomLength - (sizeof kEnd - 1);
constexpr int kMaxLinks = 40;

std::string Prefix(const std::string& targetName) {
  return "." + targetName.substr(0, kMaxStem) + kMark;
}

bool IsRandomChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string RandomPart() {
  static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  unsigned char bytes[kRandomLength];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // The exclusive create keeps a guessable name safe; it only has to differ.
    static std::atomic<unsigned> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(getpid()) << 32) ^ ++counter;
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string part;
  for (unsigned char b : bytes) part += kChars[b % (sizeof kChars - 1)];
  return part;
}

// The file a chain of symbolic links ends at; a dangling link names a file to create.
int FollowLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st;
    if (lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = readlink(resolved.c_str(), buf.data(), buf.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= buf.size()) return ENAMETOOLONG;
    std::string link(buf.data(), static_cast<size_t>(n));
    if (link.empty()) return ENOENT;
    resolved = link[0] == '/' ? link : resolved.substr(0, resolved.find_last_of('/') + 1) + link;
  }
  return ELOOP;
}

// A descriptor of the regular file at path, opened for nothing but holding it; -1 when
// it cannot be held.
int HoldOldFile(const std::string& path) {
  int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// "dir/" of "dir/name", "" of "name".
std::string FolderPart(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

}  // namespace

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::IsTemporaryName(const std::string& name, const std::string& targetName) {
  std::string prefix = Prefix(targetName);
  const size_t endLength = sizeof kEnd - 1;
  if (name.size() != prefix.size() + kRandomLength + endLength) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - endLength, endLength, kEnd) != 0) return false;
  for (size_t i = prefix.size(); i < prefix.size() + kRandomLength; ++i)
    if (!IsRandomChar(name[i])) return false;
  return true;
}

int ReplacementFile::Create(const std::string& target) {
  Discard();
  IgnoreFileSizeSignal();
  std::string resolved;
  if (int err = FollowLinks(target, resolved)) return err;
  std::string name = resolved.substr(resolved.find_last_of('/') + 1);
  if (name.empty()) return EISDIR;

  struct stat st;
  replacing_ = stat(resolved.c_str(), &st) == 0;
  if (replacing_) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A pipe or a device is not a file to replace.
    if (!S_ISREG(st.st_mode)) return EINVAL;
    // Replacing the file must not get round its being read-only.
    if (faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
    mode_ = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }

  std::string folder = FolderPart(resolved);
  RemoveStaleTemporaries(folder.empty() ? "." : folder, name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = folder + Prefix(name) + RandomPart() + kEnd;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    // Held until the file is in place: it tells the cleaners of other saves that it is
    // still being written.
    flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    temp_ = temp;
    target_ = resolved;
    return 0;
  }
  return EEXIST;
}

void ReplacementFile::KeepOwnerAndMode() {
  struct stat now;
  if (fstat(fd_, &now) != 0) return;
  mode_t mode = mode_;
  if ((now.st_uid != uid_ || now.st_gid != gid_) && fchown(fd_, uid_, gid_) != 0) {
    // Only a privileged process gives a file away; a member of the group keeps the group.
    if (now.st_gid != gid_ && fchown(fd_, static_cast<uid_t>(-1), gid_) != 0)
      mode &= ~(S_IRWXG | S_ISGID);  // the group's rights were the old group's, not this one's
  }
  // A file whose mode cannot be set stays 0600, which gives nobody more.
  fchmod(fd_, mode);
}

int ReplacementFile::Commit() {
  if (fd_ < 0) return EBADF;
  int err = 0;
  if (fsync(fd_) != 0 && errno != EINVAL) err = errno;
  if (err == 0 && replacing_) KeepOwnerAndMode();
  // The old file is held open across the rename, so that the rename does not wait
  // while the file system lets go of its blocks; the last hold goes apart.
  int oldFd = err == 0 && replacing_ ? HoldOldFile(target_) : -1;
  // Renamed while still open and locked, so that no cleaner takes it for a stale one.
  if (err == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (oldFd >= 0) std::thread([oldFd] { close(oldFd); }).detach();
  close(fd_);
  fd_ = -1;
  if (err != 0) {
    unlink(temp_.c_str());
    temp_.clear();
    return err;
  }
  temp_.clear();
  std::string folder = FolderPart(target_);
  SyncFolder(folder.empty() ? "." : folder);
  return 0;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

void ReplacementFile::RemoveStaleTemporaries(const std::string& folder, const std::string& targetName) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  int dirFd = dirfd(dir);
  time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, targetName)) continue;
    int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // Only this user's own files, and none that a live save still holds.
    bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                 now - st.st_mtime >= kStaleSeconds && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale) unlinkat(dirFd, entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

}  // namespace base
