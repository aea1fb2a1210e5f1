/*
 * Checks reading and writing of .ini files through the profile calls, using real files in a
 * temporary folder. A test writes raw text, calls the functions, and compares either the values
 * returned or the exact bytes left on disk. The fixture also makes that folder the Windows
 * directory, which is where a bare file name such as "settings.ini" is looked up. The later tests
 * look at the folder itself: permissions, links and leftover files show how a write replaces the
 * old file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Child.h"
#include "Files.h"
#include "base/FileSystem.h"
#include "base/winbase.h"

namespace {

using files::Read;
using files::Write;

class BaseProfile : public testing::Test {
 protected:
  void SetUp() override { base::SetWindowsDirectory(dir_.c_str()); }
  // The Windows directory is a setting of the whole process, so it is reset before another test
  // can inherit this test's folder.
  void TearDown() override { base::SetWindowsDirectory(nullptr); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> Names() const { return folder_.Names(); }
  // Keeps the zero bytes inside a list, because the string is built from the returned count. The
  // size may be lowered to force a cut but must not exceed the 256 bytes of the buffer.
  static std::string Get(LPCSTR section, LPCSTR key, LPCSTR def, const std::string& file,
                         DWORD size = 256) {
    char buf[256];
    DWORD n = GetPrivateProfileStringA(section, key, def, buf, size, file.c_str());
    return std::string(buf, n);
  }
  // Must stay declared before dir_, which is initialised from it.
  files::TempFolder folder_;
  const std::string dir_ = folder_.Path();  // ASCII, so the same in CP932 and UTF-8
};

// The second [general] repeats the first section in another case, and its "Name=second" must never
// be returned. The line without '=' is not a key, and the header with blanks around and inside its
// brackets must still be found.
const char* kSample =
    "; settings\n"
    "[General]\n"
    "Name =  Quillet  \n"
    "Quoted = \"  spaced  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Empty=\n"
    "count=42\n"
    "neg=-17\n"
    "mixed=12abc\n"
    "plus=+8\n"
    "garbage line here\n"
    "[general]\n"
    "Name=second\n"
    "  [ 日本語 ]  \n"
    "キー=値\n"
    "[ゾ]\n"  // 83 5D: its trail byte is ']'
    "k=v\n";

}  // namespace

TEST_F(BaseProfile, ReadsValuesByTheWindowsRules) {
  std::string file = Path("a.ini");
  Write(file, kSample);
  // Case and surrounding blanks are ignored in section and key. One matching pair of quotes is
  // removed and the blanks inside it are kept, but the lone quote of "Half" stays. A key with an
  // empty value gives "", not the default.
  struct Case {
    const char* section;
    const char* key;
    const char* want;
  } cases[] = {
      {"General", "Name", "Quillet"},  {"GENERAL", "name", "Quillet"},
      {" General ", " Name ", "Quillet"},
      {"General", "Quoted", "  spaced  "}, {"General", "Single", "x"},
      {"General", "Half", "\"open"},      {"General", "Empty", ""},
      {"General", "Missing", "dflt"},     {"General", "garbage line here", "dflt"},
      {"Nowhere", "Name", "dflt"},        {"日本語", "キー", "値"},
      {"ゾ", "k", "v"},
  };
  // The default is passed with two trailing blanks and expected without them.
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, "dflt  ", file), c.want) << c.key;

  // Digits are read up to the first other character, so "12abc" gives 12 and "Quillet" gives 0. An
  // empty value counts as missing and gives the default 5.
  struct IntCase {
    const char* key;
    int want;
  } ints[] = {{"count", 42}, {"neg", -17}, {"mixed", 12}, {"plus", 8},
              {"Name", 0},   {"Empty", 5}, {"Missing", 5}};
  for (const IntCase& c : ints)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("General", c.key, 5, file.c_str())), c.want) << c.key;
}

TEST_F(BaseProfile, ListsKeysSectionsAndEntries) {
  std::string file = Path("a.ini");
  Write(file, kSample);
  using namespace std::string_literals;
  // Each name ends in a zero byte, which the std::string literal keeps and a plain C string would
  // lose. "Name" appears once although the repeated section has it too.
  EXPECT_EQ(Get("general", nullptr, "x", file),
            "Name\0Quoted\0Single\0Half\0Empty\0count\0neg\0mixed\0plus\0"s);
  EXPECT_EQ(Get(nullptr, nullptr, "x", file), "General\0日本語\0ゾ\0"s);
  EXPECT_EQ(Get("Nowhere", nullptr, "x", file), "");

  char buf[64];
  // A cut list keeps two bytes for its double terminator: of 10 bytes, 8 hold "Name", a zero and
  // "Quo".
  EXPECT_EQ(GetPrivateProfileStringA("General", nullptr, "", buf, 10, file.c_str()), 8u);
  EXPECT_EQ(std::string(buf, 10), "Name\0Quo\0\0"s);
  // A single value needs just one terminator, so 4 bytes hold three characters.
  EXPECT_EQ(GetPrivateProfileStringA("General", "Name", "", buf, 4, file.c_str()), 3u);
  EXPECT_STREQ(buf, "Qui");
  EXPECT_EQ(GetPrivateProfileStringA("General", "Name", "", buf, 1, file.c_str()), 0u);
  EXPECT_STREQ(buf, "");

  DWORD n = GetPrivateProfileSectionA("日本語", buf, sizeof buf, file.c_str());
  EXPECT_EQ(std::string(buf, n), "キー=値\0"s);
  n = GetPrivateProfileSectionA("General", buf, 20, file.c_str());
  // "Name=Quillet" and its zero take 13 bytes and "Quote" takes 5, which leaves the last two of
  // the 20 for the double terminator.
  EXPECT_EQ(n, 18u);
  EXPECT_EQ(std::string(buf, 20), "Name=Quillet\0Quote\0\0"s);
}

TEST_F(BaseProfile, MissingOrUnreadableFilesGiveTheDefaults) {
  std::string missing = Path("none.ini");
  EXPECT_EQ(Get("s", "k", "def", missing), "def");
  EXPECT_EQ(GetPrivateProfileIntA("s", "k", 77, missing.c_str()), 77u);
  EXPECT_EQ(Get(nullptr, nullptr, "x", missing), "");
  // A folder under the file's name can be neither read nor written as a profile: reads fall back
  // to the default and writes fail.
  std::string directory = Path("dir.ini");
  mkdir(directory.c_str(), 0755);
  EXPECT_EQ(Get("s", "k", "def", directory), "def");
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", directory.c_str()));
  std::string noise = Path("noise.ini");
  // The "[" without a closing bracket opens no section, so the list of sections stays empty.
  Write(noise, "\x01\x02 random\nk=v\n[\n= x\n");
  EXPECT_EQ(Get("s", "k", "def", noise), "def");  // k=v lies in no section
  EXPECT_EQ(Get(nullptr, nullptr, "x", noise), "");
}

TEST_F(BaseProfile, WritingKeepsEveryOtherLine) {
  std::string file = Path("keep.ini");
  Write(file,
        "; top comment\r\n"
        "[A]\r\n"
        "x=1\r\n"
        "\r\n"
        "; about B\r\n"
        "[B]\r\n"
        "y = 2\r\n"
        "junk\r\n");
  // A new key goes after the last entry of its section, before the blank line and the comment that
  // lead to the next one.
  EXPECT_TRUE(WritePrivateProfileStringA("A", "z", "3", file.c_str()));
  // Replaces "y = 2" in place: the key keeps the spelling it has in the file, and the blanks
  // around '=' go.
  EXPECT_TRUE(WritePrivateProfileStringA("b", "Y", "5", file.c_str()));
  // A section that does not exist yet is appended at the end, with the CRLF line ends the file
  // already uses.
  EXPECT_TRUE(WritePrivateProfileStringA("C", "k", "v w", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("a", "X", "9", file.c_str()));
  EXPECT_EQ(Read(file),
            "; top comment\r\n"
            "[A]\r\n"
            "x=9\r\n"
            "z=3\r\n"
            "\r\n"
            "; about B\r\n"
            "[B]\r\n"
            "y=5\r\n"
            "junk\r\n"
            "[C]\r\n"
            "k=v w\r\n");
  EXPECT_EQ(Get("c", "K", "", file), "v w");

  // A null value deletes the key, and deleting an absent key still succeeds. A null key deletes
  // the whole section up to the next header, so "; about B" goes along with [A].
  EXPECT_TRUE(WritePrivateProfileStringA("B", "y", nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("B", "absent", nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(Read(file),
            "; top comment\r\n"
            "[B]\r\n"
            "junk\r\n"
            "[C]\r\n"
            "k=v w\r\n");
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", file.c_str()));
}

TEST_F(BaseProfile, FirstWriteMakesTheFileInTheWindowsDirectory) {
  // Neither of these two folders exists yet. A deletion must not create the file, while the first
  // real write makes the folders as well.
  std::string windir = dir_ + "/config/program";
  base::SetWindowsDirectory(windir.c_str());
  EXPECT_TRUE(WritePrivateProfileStringA("Old", "k", nullptr, "settings.ini"));  // nothing to delete
  EXPECT_EQ(Read(windir + "/settings.ini"), "<missing>");
  EXPECT_TRUE(WritePrivateProfileStringA("Window", "Left", "10", "settings.ini"));
  // A new file gets plain LF line ends, unlike the CRLF file above, whose style was kept.
  EXPECT_EQ(Read(windir + "/settings.ini"), "[Window]\nLeft=10\n");
  EXPECT_EQ(GetPrivateProfileIntA("window", "left", 0, "settings.ini"), 10u);

  // A CP932 path with '\' separators and 5C trail bytes (ソ, 表) reaches the disk as UTF-8.
  std::string cp932 = dir_ + "\\設定ソ表.ini";
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "値", cp932.c_str()));
  EXPECT_EQ(Read(dir_ + "/" + reinterpret_cast<const char*>(u8"設定ソ表.ini")), "[s]\nk=値\n");
}

// What a write of the file answers when an unprivileged user makes it: "" for FALSE
// with the error expected.
std::string RefusedAs(DWORD error, const std::string& file) {
  // The write runs in a child process because root passes permission checks, and giving up
  // privileges here would affect the tests that follow. Any other outcome comes back as text, so a
  // failed comparison shows what happened.
  return child::Run(
      [&]() -> std::string {
        if (WritePrivateProfileStringA("S", "k", "new", file.c_str())) return "written";
        if (GetLastError() != error) return "error " + std::to_string(GetLastError());
        return "";
      },
      {.unprivileged = true});
}

TEST_F(BaseProfile, AFailedReplaceLeavesTheOldFileWhole) {
  std::string file = Path("safe.ini");
  const std::string before = "; keep me\n[S]\nk=old\n";
  Write(file, before);
  // The file may be written, but its folder takes no temporary file for the new text.
  chmod(file.c_str(), 0666);
  chmod(dir_.c_str(), 0555);
  EXPECT_EQ(RefusedAs(ERROR_ACCESS_DENIED, file), "");
  EXPECT_EQ(Read(file), before);
  // Makes the folder writable again, so that the same write now succeeds and shows that the folder
  // was the obstacle.
  chmod(dir_.c_str(), 0700);
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
  EXPECT_EQ(Read(file), "; keep me\n[S]\nk=new\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"safe.ini"}));  // no temporary left behind
}

TEST_F(BaseProfile, ReadOnlyFilesAreNotReplaced) {
  std::string file = Path("ro.ini");
  Write(file, "[S]\nk=old\n");
  // Replacing a file by rename needs rights on the folder alone, so the mode of the file has to be
  // checked separately.
  chmod(file.c_str(), 0444);
  // The folder would let the file be replaced; the file itself says no.
  chmod(dir_.c_str(), 0777);
  EXPECT_EQ(RefusedAs(ERROR_ACCESS_DENIED, file), "");
  EXPECT_EQ(Read(file), "[S]\nk=old\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ro.ini"}));
}

TEST_F(BaseProfile, ALineBreakInASectionKeyOrValueIsRefusedAndNothingWritten) {
  std::string file = Path("Quillet.ini");
  const std::string before = "[Recent File List]\nFile1=/data/a.qlt\n";
  Write(file, before);
  // Written as they stand, these texts would become lines of their own: the first value would add
  // a [General] section with an AutoSave key. A carriage return alone is refused as well.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Recent File List", "File1", "/data/x\n[General]\nAutoSave=1"},
      {"Recent File List", "File1", "/data/x\r[General]"},
      {"Recent File List", "File1\r\nAutoSave", "1"},
      {"General]\n[View", "Snap", "0"},
      {"Recent File List\n", "File1", nullptr},  // a deletion too
      {"Recent File List\r", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, file.c_str())) << c.section;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The same arguments must not create a file either, which the list of names below confirms.
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, Path("new.ini").c_str()));
  }
  EXPECT_EQ(Read(file), before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Quillet.ini"}));
}

TEST_F(BaseProfile, TheReplacedFileKeepsItsModeAndALinkBesideItRedirectsNothing) {
  std::string file = Path("Quillet.ini");
  Write(file, "[S]\nk=old\n");
  chmod(file.c_str(), 0600);
  Write(Path("victim"), "precious");
  // Occupies the obvious temporary name with a link. A write that opened "Quillet.ini.tmp" would
  // follow it and overwrite the victim.
  ASSERT_EQ(symlink(Path("victim").c_str(), (file + ".tmp").c_str()), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
  EXPECT_EQ(Read(file), "[S]\nk=new\n");
  EXPECT_EQ(Read(Path("victim")), "precious");
  struct stat st;
  // lstat does not follow links, so it would show if the file had been replaced by one.
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The owner-only mode must carry over to the new file, or private settings would become readable
  // to others.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // Written through a link, the file it names changes and the link stays.
  ASSERT_EQ(symlink("Quillet.ini", Path("linked.ini").c_str()), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "linked", Path("linked.ini").c_str()));
  ASSERT_EQ(lstat(Path("linked.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read(file), "[S]\nk=linked\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Quillet.ini", "Quillet.ini.tmp", "linked.ini", "victim"}));
}
