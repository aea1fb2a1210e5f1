/*
 * Checks how paths are cut into drive, directory, name and extension, and how they are joined
 * again, with file names in CP932. Tables pair each input with its expected result, and the cases
 * after them cover null buffers, long parts and errors. In CP932 the second byte of a character
 * can equal a backslash, so the functions have to walk characters, not bytes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/mbstring.h"

TEST(BasePath, SplitpathTakesBothSeparatorsAndKeepsDoubleByteCharacters) {
  // The extension starts at the last dot after the last separator: "/usr/lib/x.tar.gz" gives
  // "x.tar" and ".gz", while the dot in "dir.d/file" stays in the directory. A drive needs a
  // letter before its colon, so "1:\\" counts as directory.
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
    // Left unset on purpose of the check: a part that is absent must still be written as an empty
    // string.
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

TEST(BasePath, SplitpathWithSizesTakesPartsOfAnyLengthOrFailsWhole) {
  // A directory far beyond the fixed buffers' 256 bytes comes back whole.
  std::string deep;
  // Seven characters and a number of one or two digits, forty times over, make 350 bytes.
  for (int i = 0; i < 40; ++i) deep += "/folder" + std::to_string(i);
  std::string path = deep + "/Quillet";
  // No part is longer than the path itself, so its size and one byte for the terminator suffice
  // for each buffer.
  std::vector<char> drive(path.size() + 1), dir(path.size() + 1), fname(path.size() + 1), ext(path.size() + 1);
  EXPECT_EQ(_splitpath_s(path.c_str(), drive.data(), drive.size(), dir.data(), dir.size(), fname.data(), fname.size(),
                         ext.data(), ext.size()),
            0);
  EXPECT_STREQ(drive.data(), "");
  EXPECT_EQ(std::string(dir.data()), deep + "/");
  EXPECT_STREQ(fname.data(), "Quillet");
  EXPECT_STREQ(ext.data(), "");

  // Parts not wanted are skipped; a part that does not fit empties every buffer.
  char shortDir[4] = "xyz", name[16] = "xyz", dot[8] = "xyz";
  EXPECT_EQ(_splitpath_s("C:\\d\\ソ表.ini", nullptr, 0, nullptr, 0, name, sizeof name, dot, sizeof dot), 0);
  EXPECT_STREQ(name, "ソ表");
  EXPECT_STREQ(dot, ".ini");
  // "/abcd/" needs seven bytes with its terminator and gets four. The name "f" would fit, yet it
  // is emptied too, so a caller never sees half a result.
  EXPECT_EQ(_splitpath_s("/abcd/f.c", nullptr, 0, shortDir, sizeof shortDir, name, sizeof name, nullptr, 0), ERANGE);
  EXPECT_STREQ(shortDir, "");
  EXPECT_STREQ(name, "");
  EXPECT_EQ(_splitpath_s(nullptr, nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0), EINVAL);
  // A null buffer is accepted only with size 0; a size of 3 contradicts it.
  EXPECT_EQ(_splitpath_s("f.c", nullptr, 3, nullptr, 0, name, sizeof name, nullptr, 0), EINVAL);
}

TEST(BasePath, MakepathAddsOnlyTheMissingPieces) {
  // The colon, the separator and the dot are added where they are missing and not doubled where
  // they are present. An absent directory brings no separator, so the last case is "f.c" and not
  // "/f.c".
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
  // The name is longer than the buffer, so the result is cut to leave room for the terminator.
  _makepath(path, nullptr, "d", longName.c_str(), nullptr);
  EXPECT_EQ(std::string(path).size(), static_cast<size_t>(_MAX_PATH - 1));
}
