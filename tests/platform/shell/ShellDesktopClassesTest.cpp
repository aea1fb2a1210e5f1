/*
 * Checks that HKEY_CLASSES_ROOT answers for web pages from the desktop's own settings. Each
 * fixture test writes mimeapps.list and .desktop files under a temporary root, to which the XDG
 * variables point, and then reads the .htm and htmlfile keys through the registry functions. The
 * last test needs no files and feeds Exec lines straight to the function that turns them into
 * commands.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/winbase.h"
#include "base/winreg.h"
#include "shell/DesktopClasses.h"

namespace {

// A desktop of its own: XDG folders in a temporary directory, put back afterwards.
class DesktopClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/desktopclassesXXXXXX";
    // mkdtemp replaces the X's in place, so the template must be a writable array.
    root_ = mkdtemp(tmpl);
    for (const char* v : kVars) {
      const char* old = getenv(v);
      // The flag tells an unset variable from one set to an empty string, so that TearDown can
      // restore either. Entries stand in the order of kVars.
      saved_.push_back(old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string()));
    }
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ + "/etc").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ + "/share").c_str(), 1);
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].first) setenv(kVars[i], saved_[i].second.c_str(), 1);
      else unsetenv(kVars[i]);
    }
    std::string cmd = "rm -rf '" + root_ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
  }
  // Creates each missing folder below root_ and then replaces the file. For
  // "share/applications/web.desktop" the search starts past root_ and its slash, making share and
  // then share/applications; a folder that already exists just makes mkdir fail, which is ignored.
  void Write(const std::string& rel, const std::string& text) {
    std::string path = root_ + "/" + rel;
    for (size_t s = path.find('/', root_.size() + 1); s != std::string::npos; s = path.find('/', s + 1))
      mkdir(path.substr(0, s).c_str(), 0700);
    std::ofstream(path) << text;
  }
  // Reads a key's default value. Failure and an empty value both give "", so a caller who must
  // tell them apart passes result.
  static std::string Default(const char* subKey, LONG* result = nullptr) {
    char buf[260] = "";
    LONG size = sizeof buf;
    LONG r = RegQueryValueA(HKEY_CLASSES_ROOT, subKey, buf, &size);
    if (result) *result = r;
    return r == ERROR_SUCCESS ? buf : "";
  }

  static constexpr const char* kVars[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
  std::string root_;
  std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(DesktopClasses, WebPagesOpenWithTheDesktopsDefaultBrowser) {
  // Three things must be passed over here: the added association, the entry whose .desktop file
  // does not exist, and, in the file below, the localized Exec[ja] line.
  Write("config/mimeapps.list",
        "[Added Associations]\ntext/html=other.desktop\n"
        "[Default Applications]\ntext/html=missing.desktop;web.desktop;\n");
  Write("share/applications/web.desktop",
        "[Desktop Entry]\nName=Web\nExec[ja]=wrong %u\nExec=/opt/web/bin/browser --new-window %u --class Web\n");
  EXPECT_EQ(Default(".htm"), "htmlfile");
  // The key is found whatever its case, the program gets quotes, and %u becomes the quoted "%1"
  // with the later arguments kept.
  EXPECT_EQ(Default("HTMLFILE\\Shell\\Open\\Command"), "\"/opt/web/bin/browser\" --new-window \"%1\" --class Web");

  // The user's own choice comes before the system's.
  Write("data/applications/mine.desktop", "[Desktop Entry]\nExec=mybrowser %U\n");
  // This overwrites the earlier list, so the next query must see the changed file and not a
  // remembered answer.
  Write("config/mimeapps.list", "[Default Applications]\ntext/html=mine.desktop\n");
  EXPECT_EQ(Default("htmlfile\\shell\\open\\command"), "\"mybrowser\" \"%1\"");
}

TEST_F(DesktopClasses, HttpLinksStandInForWebPagesAndIdsMayNameSubfolders) {
  // No list names text/html, so the http handler is used. Its id vendor-web.desktop is found as
  // vendor/web.desktop, the dash standing for a folder.
  Write("etc/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=vendor-web.desktop\n");
  Write("share/applications/vendor/web.desktop", "[Desktop Entry]\nExec=vendorweb %u\n");
  EXPECT_EQ(Default("htmlfile\\shell\\open\\command"), "\"vendorweb\" \"%1\"");
}

TEST_F(DesktopClasses, WithoutADefaultThereIsNoClassAndNothingCanBeWritten) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  LONG r = 0;
  EXPECT_EQ(Default(".htm", &r), "");
  EXPECT_EQ(r, ERROR_FILE_NOT_FOUND);

  Write("config/mimeapps.list", "[Default Applications]\ntext/html=web.desktop\n");
  Write("share/applications/web.desktop", "[Desktop Entry]\nExec=web %u\n");
  // The key exists by now, so it is the write access that is refused, not the name.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_SET_VALUE, &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A closed handle must be recognised as such and not closed twice.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(DesktopClasses, ValuesAnswerTheSizeTheyNeed) {
  Write("config/mimeapps.list", "[Default Applications]\ntext/html=web.desktop\n");
  Write("share/applications/web.desktop", "[Desktop Entry]\nExec=web %u\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "htmlfile\\shell", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  LONG size = 0;
  // A null buffer asks for the size alone.
  EXPECT_EQ(RegQueryValueA(key, "open\\command", nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 11);  // "web" "%1" with its terminator
  char small[4] = "xyz";
  size = sizeof small;
  // On a short buffer the size in, 4, is replaced by the size needed, 11, so a caller can allocate
  // and ask again.
  EXPECT_EQ(RegQueryValueA(key, "open\\command", small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 11);
  // A key with sub-keys but no default value of its own reads as empty.
  char buf[16] = "x";
  size = sizeof buf;
  EXPECT_EQ(RegQueryValueA(key, nullptr, buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "");
  DWORD type = 0, n = sizeof buf;
  // Unlike the missing default value above, a missing named value is an error.
  EXPECT_EQ(RegQueryValueExA(key, "NoSuchValue", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &n),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// The program is always quoted, and a document code such as %u or %F becomes "%1". The codes %i,
// %c and %k vanish, so --name=%c leaves --name=, and %% gives a single percent sign. A line
// without a document code gets no "%1", and an unclosed quote or an empty line gives an empty
// command.
TEST(DesktopExecLine, BecomesACommandLineWithThePlaceOfTheDocument) {
  struct Case {
    const char* exec;
    const char* command;
  } cases[] = {
      {"browser %u", "\"browser\" \"%1\""},
      {"\"/opt/My Browser/b\" --private-window %U", "\"/opt/My Browser/b\" --private-window \"%1\""},
      {"b --icon %i --name=%c %k %F", "\"b\" --icon --name= \"%1\""},
      {"b 100%% --say \"a \\\"quoted\\\" word\"", "\"b\" 100% --say \"a \\\"quoted\\\" word\""},
      {"b\\sc", "\"b\" c"},  // the escape for a space comes before the split
      {"b", "\"b\""},
      {"b \"unterminated", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::CommandFromExec(c.exec), c.command) << c.exec;
}

}  // namespace
