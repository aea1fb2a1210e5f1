#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/FileSystem.h"
#include "base/winbase.h"

namespace {

class BaseProfile : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/baseiniXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    base::SetWindowsDirectory(dir_.c_str());
  }
  void TearDown() override {
    base::SetWindowsDirectory(nullptr);
    nftw(dir_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static void Write(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  static std::string Read(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string s;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
  }
  static std::string Get(LPCSTR section, LPCSTR key, LPCSTR def, const std::string& file,
                         DWORD size = 256) {
    char buf[256];
    DWORD n = GetPrivateProfileStringA(section, key, def, buf, size, file.c_str());
    return std::string(buf, n);
  }
  std::string dir_;  // ASCII, so the same in CP932 and UTF-8
};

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
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, "dflt  ", file), c.want) << c.key;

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
  EXPECT_EQ(Get("general", nullptr, "x", file),
            "Name\0Quoted\0Single\0Half\0Empty\0count\0neg\0mixed\0plus\0"s);
  EXPECT_EQ(Get(nullptr, nullptr, "x", file), "General\0日本語\0ゾ\0"s);
  EXPECT_EQ(Get("Nowhere", nullptr, "x", file), "");

  char buf[64];
  EXPECT_EQ(GetPrivateProfileStringA("General", nullptr, "", buf, 10, file.c_str()), 8u);
  EXPECT_EQ(std::string(buf, 10), "Name\0Quo\0\0"s);
  EXPECT_EQ(GetPrivateProfileStringA("General", "Name", "", buf, 4, file.c_str()), 3u);
  EXPECT_STREQ(buf, "Qui");
  EXPECT_EQ(GetPrivateProfileStringA("General", "Name", "", buf, 1, file.c_str()), 0u);
  EXPECT_STREQ(buf, "");

  DWORD n = GetPrivateProfileSectionA("日本語", buf, sizeof buf, file.c_str());
  EXPECT_EQ(std::string(buf, n), "キー=値\0"s);
  n = GetPrivateProfileSectionA("General", buf, 20, file.c_str());
  EXPECT_EQ(n, 18u);
  EXPECT_EQ(std::string(buf, 20), "Name=Quillet\0Quote\0\0"s);
}

TEST_F(BaseProfile, MissingOrUnreadableFilesGiveTheDefaults) {
  std::string missing = Path("none.ini");
  EXPECT_EQ(Get("s", "k", "def", missing), "def");
  EXPECT_EQ(GetPrivateProfileIntA("s", "k", 77, missing.c_str()), 77u);
  EXPECT_EQ(Get(nullptr, nullptr, "x", missing), "");
  std::string directory = Path("dir.ini");
  mkdir(directory.c_str(), 0755);
  EXPECT_EQ(Get("s", "k", "def", directory), "def");
  EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", directory.c_str()));
  std::string noise = Path("noise.ini");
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
  EXPECT_TRUE(WritePrivateProfileStringA("A", "z", "3", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("b", "Y", "5", file.c_str()));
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
  std::string windir = dir_ + "/config/program";
  base::SetWindowsDirectory(windir.c_str());
  EXPECT_TRUE(WritePrivateProfileStringA("Old", "k", nullptr, "settings.ini"));  // nothing to delete
  EXPECT_EQ(Read(windir + "/settings.ini"), "<missing>");
  EXPECT_TRUE(WritePrivateProfileStringA("Window", "Left", "10", "settings.ini"));
  EXPECT_EQ(Read(windir + "/settings.ini"), "[Window]\nLeft=10\n");
  EXPECT_EQ(GetPrivateProfileIntA("window", "left", 0, "settings.ini"), 10u);

  // A CP932 path with '\' separators and 5C trail bytes (ソ, 表) reaches the disk as UTF-8.
  std::string cp932 = dir_ + "\\設定ソ表.ini";
  EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "値", cp932.c_str()));
  EXPECT_EQ(Read(dir_ + "/" + reinterpret_cast<const char*>(u8"設定ソ表.ini")), "[s]\nk=値\n");
}

TEST_F(BaseProfile, AFailedReplaceLeavesTheOldFileWhole) {
  std::string file = Path("safe.ini");
  const std::string before = "; keep me\n[S]\nk=old\n";
  Write(file, before);
  // The temporary file's name is taken by a directory, so the new text has nowhere to go.
  mkdir((file + ".tmp").c_str(), 0755);
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Read(file), before);
  rmdir((file + ".tmp").c_str());
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
  EXPECT_EQ(Read(file), "; keep me\n[S]\nk=new\n");
  EXPECT_EQ(access((file + ".tmp").c_str(), F_OK), -1);  // no temporary left behind
}

TEST_F(BaseProfile, ReadOnlyFilesAreNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::string file = Path("ro.ini");
  Write(file, "[S]\nk=old\n");
  chmod(file.c_str(), 0444);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Read(file), "[S]\nk=old\n");
}
