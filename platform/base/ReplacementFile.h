// A new version of a file, written beside it under a name of its own and put in its
// place in one rename, so that a reader finds either the old file whole or the new one.
#pragma once

#include <sys/types.h>

#include <string>

namespace base {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  // Discards what was not committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Starts the new version of `target` (a file system path). A symbolic link there is
  // followed: the link stays and the file it names is replaced. An existing target must
  // be a regular file its user may write. Temporary files that ended processes left
  // beside the target are removed; the new one is created 0600, exclusively and never
  // through a link. Answers 0 or the errno that stopped it.
  int Create(const std::string& target);
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // The file that is replaced: the target with its links followed.
  const std::string& Target() const { return target_; }
  const std::string& TemporaryPath() const { return temp_; }

  // Flushes the new version to the disk, gives it the old file's owner, group and mode
  // (so far as this process may; a new file stays 0600), renames it over the target and
  // flushes the folder. Answers 0 or the errno of the step that failed; the temporary
  // file is gone either way.
  int Commit();
  void Discard();

  // Whether `name` has the form of a temporary name of a file named `targetName`.
  static bool IsTemporaryName(const std::string& name, const std::string& targetName);
  // An unlocked temporary file untouched for this long belongs to no save in progress:
  // a save locks its file from the moment it exists.
  static constexpr int kStaleSeconds = 10;

 private:
  static void RemoveStaleTemporaries(const std::string& folder, const std::string& targetName);
  void KeepOwnerAndMode();

  int fd_ = -1;
  std::string target_;
  std::string temp_;
  bool replacing_ = false;  // the target exists; its owner and mode follow
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  mode_t mode_ = 0;
};

}  // namespace base
