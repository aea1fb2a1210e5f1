/*
 * Runs the Win32-style file, directory and path calls against real files in a scratch directory
 * and compares their results and last-error codes with what plain POSIX calls see on disk. The
 * fixture makes a new directory for each test and deletes it afterwards, so tests share no files.
 * They do share the process's current directory, environment and Windows directory setting, so a
 * test that changes one of these has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/FileSystem.h"
#include "base/winbase.h"

namespace {

class BaseFile : public testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X's, so the template has to be a writable array, not a
  // pointer to a literal.
  void SetUp() override {
    char tmpl[] = "/tmp/basefileXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // FTW_DEPTH visits the contents before their directory, which remove() could not delete while
    // it is full; FTW_PHYS keeps the walk from following symbolic links out of the tree.
    nftw(dir_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
  static bool Exists(const std::string& utf8) {
    struct stat st;
    return stat(utf8.c_str(), &st) == 0;
  }
  // The ASSERT leaves only this helper, so the calling test goes on after a failure.
  static void Touch(const std::string& utf8) {
    FILE* f = std::fopen(utf8.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::string dir_;  // ASCII, so the same in CP932 and UTF-8
};

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace

// ソ and 表 end in 0x5C bytes: a CP932 path must reach the disk as one UTF-8 name.
TEST_F(BaseFile, JapaneseNamesReachTheDiskAsUtf8) {
  std::string cp932 = dir_ + "\\ソフト表";
  ASSERT_TRUE(CreateDirectoryA(cp932.c_str(), nullptr));
  EXPECT_TRUE(Exists(dir_ + "/" + U8(u8"ソフト表")));
  EXPECT_EQ(GetFileAttributesA(cp932.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  SetLastError(0);
  EXPECT_FALSE(CreateDirectoryA(cp932.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // A missing parent is reported as a path error, unlike a missing last component.
  EXPECT_FALSE(CreateDirectoryA((dir_ + "/no/such").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(base::NativePath("a\\ソ\\b"), U8(u8"a/ソ/b"));
  EXPECT_EQ(base::AnsiPath(U8(u8"/x/ソ")), "/x/ソ");
}

TEST_F(BaseFile, AttributesDeleteAndMove) {
  std::string a = dir_ + "/a.txt";
  std::string b = dir_ + "/b.txt";
  Touch(a);
  Touch(dir_ + "/.hidden");
  EXPECT_EQ(GetFileAttributesA(a.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(GetFileAttributesA((dir_ + "/.hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);
  chmod(a.c_str(), 0444);
  EXPECT_TRUE(GetFileAttributesA(a.c_str()) & FILE_ATTRIBUTE_READONLY);
  chmod(a.c_str(), 0644);
  SetLastError(0);
  EXPECT_EQ(GetFileAttributesA((dir_ + "/none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA((dir_ + "/none/x").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), 0));
  EXPECT_FALSE(Exists(a));
  // The first move took a away; it must exist again so that only the existing b can make the next
  // move fail.
  Touch(a);
  SetLastError(0);
  EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  // The replacing move has used up a, so this failure is about the source, not the target.
  EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_TRUE(DeleteFileA(b.c_str()));
  EXPECT_FALSE(DeleteFileA(b.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA(dir_.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(BaseFile, CurrentDirectoryAndFullPaths) {
  char saved[4096];
  ASSERT_GT(GetCurrentDirectoryA(sizeof saved, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  char buf[4096];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  // The temp directory may be reached through a symbolic link, so the expected text is the
  // resolved path.
  char real[4096];
  ASSERT_NE(realpath(dir_.c_str(), real), nullptr);
  EXPECT_EQ(std::string(buf, n), real);
  EXPECT_EQ(GetCurrentDirectoryA(3, buf), n + 1);  // too small: the size needed

  struct Case {
    const char* path;
    std::string full;
    // Expected start of the last component, or nullptr where the full path ends in a slash.
    const char* file;
  } cases[] = {
      {"x.ini", std::string(real) + "/x.ini", "x.ini"},
      {"sub\\..\\.\\y\\ソ.txt", std::string(real) + "/y/ソ.txt", "ソ.txt"},
      {"/a/b/../c", "/a/c", "c"},
      {"/a/b/", "/a/b/", nullptr},
      {"/..", "/", nullptr},
  };
  for (const Case& c : cases) {
    // Starts as a non-null dummy, so a nullptr afterwards proves that the call stored it.
    LPSTR file = reinterpret_cast<LPSTR>(1);
    n = GetFullPathNameA(c.path, sizeof buf, buf, &file);
    EXPECT_EQ(std::string(buf, n), c.full) << c.path;
    if (c.file)
      EXPECT_STREQ(file, c.file) << c.path;
    else
      EXPECT_EQ(file, nullptr) << c.path;
  }
  // "/a/c" has 4 characters, and the size asked for includes the terminator: 5.
  EXPECT_EQ(GetFullPathNameA("/a/c", 2, buf, nullptr), 5u);

  SetLastError(0);
  EXPECT_FALSE(SetCurrentDirectoryA((dir_ + "/none").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(SetCurrentDirectoryA(saved));
}

TEST_F(BaseFile, WindowsSystemAndTempDirectories) {
  char buf[MAX_PATH];
  // The trailing separator must be dropped, or the lengths below would be one too large.
  base::SetWindowsDirectory((dir_ + "\\").c_str());
  EXPECT_EQ(GetWindowsDirectoryA(buf, sizeof buf), dir_.size());
  EXPECT_EQ(std::string(buf), dir_);
  EXPECT_EQ(GetSystemDirectoryA(buf, sizeof buf), dir_.size() + 9);
  EXPECT_EQ(std::string(buf), dir_ + "/system32");
  EXPECT_EQ(GetWindowsDirectoryA(buf, 4), dir_.size() + 1);

  // By default, the program's own configuration directory.
  const char* home = std::getenv("HOME");
  // Copied because a later setenv or unsetenv may invalidate the pointer from getenv.
  std::string savedHome = home ? home : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string savedConfig = config ? config : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // nullptr selects the default again. It depends on the environment, so this call follows each
  // change of the variables, including the final restore.
  base::SetWindowsDirectory(nullptr);
  GetWindowsDirectoryA(buf, sizeof buf);
  EXPECT_EQ(std::string(buf), "/cfg/platform_tests");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  base::SetWindowsDirectory(nullptr);
  GetWindowsDirectoryA(buf, sizeof buf);
  EXPECT_EQ(std::string(buf), "/home/someone/.config/platform_tests");
  // If the variable was not set at first, the unsetenv above has already restored that state.
  if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
  base::SetWindowsDirectory(nullptr);

  const char* tmp = std::getenv("TMPDIR");
  std::string savedTmp = tmp ? tmp : "";
  setenv("TMPDIR", "/var/tmp", 1);
  // The separator is appended and counted, the terminator is not: "/var/tmp/" is 9.
  EXPECT_EQ(GetTempPathA(sizeof buf, buf), 9u);
  EXPECT_STREQ(buf, "/var/tmp/");
  unsetenv("TMPDIR");
  GetTempPathA(sizeof buf, buf);
  EXPECT_STREQ(buf, "/tmp/");
  if (tmp) setenv("TMPDIR", savedTmp.c_str(), 1);
}
