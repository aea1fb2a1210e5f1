// CFile on the file system (errors, names in the code page, seeking, status) and CMemFile.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Child.h"
#include "framework/File.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/MemoryException.h"

namespace {

// Checks CFile against real files, comparing what it reports with what POSIX calls see, and
// CMemFile against plain memory. The CFile tests share a fixture that gives each test its own
// temporary directory and deletes it afterwards. Path names a file there for the framework, while
// NativePath gives the UTF-8 name on disk for stat, mkdir, chmod and mkfifo, so a test can set up
// or confirm a result without going through CFile. FileCause turns a thrown CFileException into a
// comparable number. The CMemFile tests need no directory and stand outside the fixture.
class FrameworkFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array is needed because mkdtemp replaces the X's in place; the finished name is
    // copied only after that.
    char szDir[] = "/tmp/fwfileXXXXXX";
    ASSERT_NE(mkdtemp(szDir), nullptr);
    m_strDir = szDir;
  }
  void TearDown() override {
    // The quotes keep the path a single word for the shell.
    std::string command = "rm -rf '" + m_strDir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  CString Path(LPCTSTR lpszName) const { return CString(m_strDir.c_str()) + "/" + lpszName; }
  std::string NativePath(const char* utf8Name) const { return m_strDir + "/" + utf8Name; }
  // Any stat failure counts as absent, not only a missing name.
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }

  // The cause of the CFileException the call throws, or -1.
  template <class F>
  static int FileCause(F call) {
    try {
      call();
    } catch (CFileException* e) {
      // The exception is thrown as a pointer, so the cause is copied out before Delete releases
      // the object. Other exception types pass through to the test.
      int nCause = e->m_cause;
      e->Delete();
      return nCause;
    }
    return -1;
  }

  std::string m_strDir;
};

TEST_F(FrameworkFileTest, OpenFailuresReportTheirCause) {
  struct Case {
    CString path;
    UINT nFlags;
    int nCause;
    int nErrno;
  };
  ASSERT_EQ(mkdir(NativePath("sub").c_str(), 0755), 0);
  // The errno is ENOENT for both a missing file and a missing directory, so only m_cause tells
  // them apart. The last row needs a refusal from CFile itself, since a POSIX open for reading
  // accepts a directory.
  const Case cases[] = {
      {Path("missing.txt"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
      {Path("nodir/missing.txt"), CFile::modeRead, CFileException::badPath, ENOENT},
      {Path("nodir/new.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
       ENOENT},
      {Path("sub"), CFile::modeRead, CFileException::accessDenied, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<LPCTSTR>(c.path));
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path, c.nFlags, &error));
    EXPECT_EQ(error.m_cause, c.nCause);
    EXPECT_EQ(error.m_lOsError, c.nErrno);
    EXPECT_EQ(error.m_strFileName, c.path);
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  }
  // The constructor has no return value to fail with, so it throws where Open returns FALSE.
  EXPECT_EQ(FileCause([&] { CFile file(Path("missing.txt"), CFile::modeRead); }),
            CFileException::fileNotFound);
  CFile file;
  // The error argument is optional; without it the failure still comes back as FALSE rather than
  // as an exception.
  EXPECT_FALSE(file.Open(Path("missing.txt"), CFile::modeRead));
}

TEST_F(FrameworkFileTest, ReadWriteSeekAndLength) {
  CFile file(Path("data.bin"), CFile::modeCreate | CFile::modeReadWrite);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  EXPECT_EQ(file.GetPosition(), 10u);
  // Four back from position 10 is 6, so the 16-byte read below gets just bytes 6 to 9. The zeroed
  // buffer ends the string for the comparison.
  EXPECT_EQ(file.Seek(-4, CFile::current), 6);
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "6789");
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buf, 3), 3u);
  // Only three bytes were overwritten and the buffer still holds the old '9' after them, hence the
  // explicit length.
  EXPECT_EQ(std::string(buf, 3), "012");
  EXPECT_EQ(file.SeekToEnd(), 10u);
  file.SetLength(4);
  EXPECT_EQ(file.GetLength(), 4u);
  EXPECT_EQ(FileCause([&] { file.Seek(-100, CFile::begin); }), CFileException::badSeek);
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  // Closing a second time must be harmless: an exception here would fail the test.
  file.Close();

  // Creating truncates unless told not to.
  CFile keep(Path("data.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
  // The 4 bytes are those left by SetLength above.
  EXPECT_EQ(keep.GetLength(), 4u);
  keep.Close();
  CFile trunc(Path("data.bin"), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(trunc.GetLength(), 0u);
}

TEST_F(FrameworkFileTest, WritingToAFullDiskThrowsDiskFull) {
  CFile full;
  // On Linux, /dev/full opens normally but fails each write with ENOSPC, so the error appears at
  // Write and not at Open.
  ASSERT_TRUE(full.Open("/dev/full", CFile::modeWrite));
  EXPECT_EQ(FileCause([&] { full.Write("x", 1); }), CFileException::diskFull);
  full.Abort();
  EXPECT_EQ(full.m_hFile, CFile::hFileNull);
}

TEST_F(FrameworkFileTest, CodePageNamesAndBothSeparators) {
  // ソ ends in the byte '\': it must survive as part of the name.
  CString strPath = CString(m_strDir.c_str()) + "\\ソフト.txt";
  CFile file(strPath, CFile::modeCreate | CFile::modeWrite);
  file.Write("x", 1);
  // These bytes are the UTF-8 form of the same name, so the file must be converted from the code
  // page on its way to disk.
  EXPECT_TRUE(Exists(NativePath("\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.txt")));
  EXPECT_EQ(file.GetFileName(), CString("ソフト.txt"));
  EXPECT_EQ(file.GetFileTitle(), CString("ソフト"));
  // Right counts bytes: three double-byte characters and ".txt" make 10.
  EXPECT_EQ(file.GetFilePath().Right(10), CString("ソフト.txt"));
  file.Close();

  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(strPath, status));
  EXPECT_EQ(status.m_size, 1);
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  EXPECT_GT(status.m_mtime, 0);
  EXPECT_FALSE(CFile::GetStatus(Path("missing"), status));
  ASSERT_TRUE(CFile::GetStatus(CString(m_strDir.c_str()), status));
  EXPECT_EQ(status.m_attribute & CFile::directory, CFile::directory);
}

TEST_F(FrameworkFileTest, ReadOnlyFilesShowInTheirStatus) {
  { CFile file(Path("ro.txt"), CFile::modeCreate | CFile::modeWrite); }
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Path("ro.txt"), status));
  EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);
  // Clearing the write bits must be enough to set readOnly. The status checks come before the
  // return for root, so they hold for that user too.
  ASSERT_EQ(chmod(NativePath("ro.txt").c_str(), 0444), 0);
  ASSERT_TRUE(CFile::GetStatus(Path("ro.txt"), status));
  EXPECT_EQ(status.m_attribute & CFile::readOnly, CFile::readOnly);
  CFile opened(Path("ro.txt"), CFile::modeRead);
  ASSERT_TRUE(opened.GetStatus(status));
  EXPECT_EQ(status.m_attribute & CFile::readOnly, CFile::readOnly);
  EXPECT_EQ(CString(status.m_szFullName), opened.GetFilePath());

  if (geteuid() == 0) return;  // root may write anything
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(Path("ro.txt"), CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
}

TEST_F(FrameworkFileTest, RenameAndRemove) {
  { CFile file(Path("a.txt"), CFile::modeCreate | CFile::modeWrite); }
  { CFile file(Path("b.txt"), CFile::modeCreate | CFile::modeWrite); }
  // Renaming never replaces a file.
  EXPECT_EQ(FileCause([&] { CFile::Rename(Path("a.txt"), Path("b.txt")); }),
            CFileException::accessDenied);
  // This also shows that the refused rename left a.txt in place.
  CFile::Rename(Path("a.txt"), Path("c.txt"));
  EXPECT_FALSE(Exists(NativePath("a.txt")));
  EXPECT_TRUE(Exists(NativePath("c.txt")));
  CFile::Remove(Path("c.txt"));
  EXPECT_FALSE(Exists(NativePath("c.txt")));
  EXPECT_EQ(FileCause([&] { CFile::Remove(Path("c.txt")); }), CFileException::fileNotFound);
  EXPECT_EQ(FileCause([&] { CFile::Rename(Path("none"), Path("d.txt")); }),
            CFileException::fileNotFound);
}

TEST_F(FrameworkFileTest, OpeningAPipeDoesNotWaitForItsOtherEnd) {
  CString strPipe = Path("pipe");
  ASSERT_EQ(mkfifo(NativePath("pipe").c_str(), 0600), 0);
  // A child that waits in the open is ended by its deadline.
  EXPECT_EQ(child::Run(
                [&]() -> std::string {
                  // Both ends are opened by this one process, so an open that waited for the other
                  // end could never finish.
                  CFile reader;
                  if (!reader.Open(strPipe, CFile::modeRead)) return "not opened";
                  // Once open, the pipe is read as usual: a read waits for the writer.
                  if (fcntl(static_cast<int>(reader.m_hFile), F_GETFL) & O_NONBLOCK) return "reads would not wait";
                  // The reader has to be open first: a non-blocking open for writing fails with
                  // ENXIO while a pipe has no reader.
                  CFile writer(strPipe, CFile::modeWrite);
                  writer.Write("abc", 3);
                  writer.Close();
                  char buf[8];
                  // The bytes stay in the pipe after the writer closes, because the reader still
                  // holds it open. The read asks for 8 and gets the 3 available.
                  UINT nRead = reader.Read(buf, sizeof buf);
                  return nRead == 3 ? "" : "read " + std::to_string(nRead);
                },
                {.deadlineSeconds = 5}),
            "");
}

TEST(FrameworkMemFileTest, GrowsAndSeeks) {
  CMemFile file(16);
  file.Write("abc", 3);
  // Seeking past the end is allowed. The write at offset 10 makes the length 11 and the gap, bytes
  // 3 to 9, reads as zeros.
  EXPECT_EQ(file.Seek(10, CFile::begin), 10);
  file.Write("z", 1);
  EXPECT_EQ(file.GetLength(), 11u);
  file.SeekToBegin();
  char buf[11];
  EXPECT_EQ(file.Read(buf, sizeof buf), 11u);
  EXPECT_EQ(std::string(buf, 11), std::string("abc\0\0\0\0\0\0\0z", 11));
  std::string big(100000, 'q');
  file.Write(big.data(), static_cast<UINT>(big.size()));
  // The read left the position at 11, so the block is appended: 11 + 100000.
  EXPECT_EQ(file.GetLength(), 100011u);
  file.SetLength(5);
  EXPECT_EQ(file.GetLength(), 5u);
  // Shortening pulls the position back from 100011 to the new end.
  EXPECT_EQ(file.GetPosition(), 5u);
  bool bBadSeek = false;
  try {
    // Six back from the end at 5 would be offset -1.
    file.Seek(-6, CFile::end);
  } catch (CFileException* e) {
    bBadSeek = e->m_cause == CFileException::badSeek;
    e->Delete();
  }
  EXPECT_TRUE(bBadSeek);
}

TEST(FrameworkMemFileTest, AttachedBuffers) {
  BYTE fixed[4] = {'w', 'x', 'y', 'z'};
  // With no growth size given, the array's contents count as the file's data and its size is the
  // limit.
  CMemFile file(fixed, sizeof fixed);
  EXPECT_EQ(file.GetLength(), 4u);
  char buf[4];
  EXPECT_EQ(file.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "wxyz");
  file.SeekToBegin();
  file.Write("WX", 2);
  EXPECT_EQ(fixed[1], 'X');
  bool bFull = false;
  try {
    // The position is 2 of 4, so three bytes do not fit. The failure is a CMemoryException, not a
    // CFileException.
    file.Write("123", 3);
  } catch (CMemoryException* e) {
    bFull = true;
    e->Delete();
  }
  EXPECT_TRUE(bFull);
  EXPECT_EQ(file.Detach(), fixed);
  EXPECT_EQ(file.GetLength(), 0u);

  // A growable buffer of the caller's starts empty and moves as it grows.
  BYTE* pOwn = static_cast<BYTE*>(std::malloc(2));
  file.Attach(pOwn, 2, 8);
  EXPECT_EQ(file.GetLength(), 0u);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  // Detach hands ownership back. After growth pOwn may be stale, so only the returned pointer may
  // be used and freed.
  BYTE* pGrown = file.Detach();
  EXPECT_EQ(std::memcmp(pGrown, "0123456789", 10), 0);
  std::free(pGrown);
}

}  // namespace
