// A file replaced through a temporary file beside it: the temporary files of saves
// that ended without finishing, the saves of other processes, failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Files.h"
#include "base/ReplacementFile.h"

namespace {

using files::Backdate;
using files::Read;
using files::Write;

// Works in a fresh folder, so the list of names shows exactly what a save leaves behind.
class BaseReplacementFile : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_ / name; }
  std::vector<std::string> Names() const { return folder_.Names(); }
  // Uses lstat so that a link counts by itself, whether or not its target exists.
  static bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
  static int WriteText(base::ReplacementFile& file, const std::string& text) {
    return write(file.Descriptor(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : errno;
  }
  // 0, or the errno of the step that failed.
  static int Save(const std::string& target, const std::string& text) {
    // Create opens the temporary file, the text goes in through its descriptor, and Commit puts it
    // in place of the target. An early return destroys the object uncommitted, which removes the
    // temporary file.
    base::ReplacementFile file;
    if (int err = file.Create(target)) return err;
    if (int err = WriteText(file, text)) return err;
    return file.Commit();
  }

  files::TempFolder folder_;
};

TEST_F(BaseReplacementFile, TheNextSaveRemovesOnlyItsFilesOwnTemporaryFilesLeftByEndedSaves) {
  std::string target = Path("history.qlt");
  Write(target, "old");
  Write(Path("victim"), "precious");
  // A temporary name is a dot, the target's name, ".save-", eight letters or digits and ".tmp".
  // "Ab3dEf7" is one character short and "Ab3d-f7H" contains a dash, so neither is taken for one.
  const std::string ours = ".history.qlt.save-";
  enum Kind { kFile, kFolder, kLink, kOtherUsers };
  const struct {
    std::string name;
    Kind kind;
    int age;  // seconds since it was last written
    bool removed;
  } cases[] = {
      {ours + "Ab3dEf7H.tmp", kFile, 60, true},  // left by a save that crashed
      {ours + "Zz9yXx8W.tmp", kFile, 0, false},  // just made, its save about to lock it
      {ours + "Folder00.tmp", kFolder, 60, false},
      {ours + "Linked00.tmp", kLink, 60, false},
      {ours + "Others00.tmp", kOtherUsers, 60, false},
      {".other.qlt.save-Ab3dEf7H.tmp", kFile, 60, false},  // another file's
      {ours + "Ab3dEf7.tmp", kFile, 60, false},             // not of the form
      {ours + "Ab3d-f7H.tmp", kFile, 60, false},
      {ours + "Ab3dEf7H.tmp~", kFile, 60, false},
      {"history.qlt.tmp", kFile, 60, false},
  };
  for (const auto& c : cases) {
    std::string path = Path(c.name);
    switch (c.kind) {
      case kFile:
      case kOtherUsers:
        Write(path, "left");
        break;
      case kFolder:
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        break;
      case kLink:
        ASSERT_EQ(symlink(Path("victim").c_str(), path.c_str()), 0);
        break;
    }
    // Giving a file to another user takes root. Without it the file is removed here and the case
    // is skipped in the check below.
    if (c.kind == kOtherUsers && (geteuid() != 0 || chown(path.c_str(), 4242, 4242) != 0)) unlink(path.c_str());
    // Comes last because writing the file sets its time anew. The age is what separates a leftover
    // from a file whose save has yet to lock it.
    Backdate(path, c.age);
  }
  EXPECT_EQ(Save(target, "new"), 0);
  EXPECT_EQ(Read(target), "new");
  // The old link points at this file, so its text shows that the cleanup did not reach through the
  // link.
  EXPECT_EQ(Read(Path("victim")), "precious");
  for (const auto& c : cases) {
    if (c.kind == kOtherUsers && geteuid() != 0) continue;
    EXPECT_EQ(Exists(Path(c.name)), !c.removed) << c.name;
  }
}

TEST_F(BaseReplacementFile, ASaveInProgressElsewhereKeepsItsTemporaryFile) {
  std::string target = Path("history.qlt");
  Write(target, "old");
  // Another process's save: it locked its file, then paused before it finished.
  base::ReplacementFile other;
  ASSERT_EQ(other.Create(target), 0);
  ASSERT_EQ(WriteText(other, "other"), 0);
  std::string otherTemp = other.TemporaryPath();
  // At 60 seconds the file is old enough to be removed, as the test above shows, so the lock alone
  // protects it.
  Backdate(otherTemp, 60);
  EXPECT_EQ(Save(target, "mine"), 0);
  EXPECT_EQ(Read(target), "mine");
  EXPECT_TRUE(Exists(otherTemp));
  // The save that commits last wins: "other" replaces "mine" although it was started first.
  EXPECT_EQ(other.Commit(), 0);
  EXPECT_EQ(Read(target), "other");
  EXPECT_EQ(Names(), (std::vector<std::string>{"history.qlt"}));
}

TEST_F(BaseReplacementFile, NothingIsLeftBehindWhenTheTargetCannotBeReplaced) {
  ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
  // A folder or a pipe cannot be replaced by a regular file, "missing/file" has no parent folder,
  // and "loop" is a link to itself. Create reports each of these before any text is written.
  const struct {
    const char* name;
    int err;
  } cases[] = {{"folder", EISDIR}, {"pipe", EINVAL}, {"missing/file", ENOENT}, {"loop", ELOOP}};
  for (const auto& c : cases) {
    base::ReplacementFile file;
    EXPECT_EQ(file.Create(Path(c.name)), c.err) << c.name;
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "loop", "pipe"}));

  // Dropped without a commit.
  {
    // The inner block ends the object's life, and its destructor has to remove the temporary file.
    // "dropped" must not appear in the list of names below.
    base::ReplacementFile file;
    ASSERT_EQ(file.Create(Path("dropped")), 0);
    ASSERT_EQ(WriteText(file, "text"), 0);
  }
  // The target became a folder with something in it before the rename.
  base::ReplacementFile file;
  ASSERT_EQ(file.Create(Path("taken")), 0);
  ASSERT_EQ(mkdir(Path("taken").c_str(), 0700), 0);
  Write(Path("taken/inside"), "x");
  // A file cannot be renamed over a folder. The object is still alive when the names are listed,
  // so Commit itself must have removed the temporary file.
  EXPECT_NE(file.Commit(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "loop", "pipe", "taken"}));
}

TEST_F(BaseReplacementFile, ATargetWithTheLongestNameGetsALegalTemporaryName) {
  // 255 bytes is the usual limit for one file name on Linux. The temporary form adds 19, which
  // would make 274, so the target's name has to be shortened inside it.
  std::string name(255, 'n');
  std::string target = Path(name);
  Write(target, "old");
  base::ReplacementFile file;
  ASSERT_EQ(file.Create(target), 0);
  std::string temp = file.TemporaryPath();
  // Takes off the folder and the slash to leave the length of the bare name.
  EXPECT_LE(temp.size() - folder_.Path().size() - 1, 255u);
  // The shortened name must still be recognised as belonging to this target, or the next save
  // could not clear it away after a crash.
  EXPECT_TRUE(base::ReplacementFile::IsTemporaryName(temp.substr(folder_.Path().size() + 1), name));
  ASSERT_EQ(WriteText(file, "new"), 0);
  EXPECT_EQ(file.Commit(), 0);
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{name}));
}

}  // namespace
