#include <gtest/gtest.h>

#include <string>

#include "base/mbstring.h"

TEST(BasePath, SplitpathTakesBothSeparatorsAndKeepsDoubleByteCharacters) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\dir\\sub/file.txt", "C:", "\\dir\\sub/", "file", ".txt"},
      {"/usr/lib/x.tar.gz", "", "/usr/lib/", "x.tar", ".gz"},
      {"name", "", "", "name", ""},
      {"dir.d/file", "", "dir.d/", "file", ""},
      {".profile", "", "", "", ".profile"},
      {"1:\\x", "", "1:\\", "x", ""},
      // ソ = 83 5C and 表 = 95 5C end in '\' bytes that are not separators.
      {"ソフト\\表.ini", "", "ソフト\\", "表", ".ini"},
      {"d:ソ表", "d:", "", "ソ表", ""},
      {"a/b/", "", "a/b/", "", ""},
  };
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char fname[_MAX_FNAME];
  _splitpath("x/y/z.c", nullptr, nullptr, fname, nullptr);
  EXPECT_STREQ(fname, "z");
}

TEST(BasePath, MakepathAddsOnlyTheMissingPieces) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
    const char* path;
  } cases[] = {
      {"C", "dir", "file", "txt", "C:dir/file.txt"},
      {"C:", "\\dir\\", "file", ".txt", "C:\\dir\\file.txt"},
      {"", "a\\b", "f", ".e", "a\\b\\f.e"},
      {nullptr, "x/", "y", nullptr, "x/y"},
      {nullptr, "ソ", "f", "", "ソ/f"},  // the 5C ending ソ is no separator
      {nullptr, nullptr, "f", "c", "f.c"},
  };
  for (const Case& c : cases) {
    char path[_MAX_PATH];
    _makepath(path, c.drive, c.dir, c.fname, c.ext);
    EXPECT_STREQ(path, c.path);
  }
  std::string longName(400, 'n');
  char path[_MAX_PATH];
  _makepath(path, nullptr, "d", longName.c_str(), nullptr);
  EXPECT_EQ(std::string(path).size(), static_cast<size_t>(_MAX_PATH - 1));
}
