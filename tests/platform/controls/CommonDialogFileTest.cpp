#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/FileSystem.h"
#include "controls/CommonDialogIds.h"
#include "controls/commdlgapi.h"
#include "controls/listboxapi.h"

namespace {

std::string TextOf(HWND hwnd) {
  char text[512] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

POINT CenterOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickOn(HWND hwnd) {
  POINT p = CenterOf(hwnd);
  script::Click(p.x, p.y);
}

// One key per character, each typing what it says.
void Type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[512] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// The text of the message box that is up, from its static text control.
std::string BoxText(HWND box) { return TextOf(GetDlgItem(box, 0xFFFF)); }

// A folder of its own under the temporary directory, removed with what the test made.
class TempTree {
 public:
  TempTree() {
    char pattern[] = "/tmp/commdlgXXXXXX";
    root_ = mkdtemp(pattern);
  }
  ~TempTree() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      std::string native = base::NativePath(it->c_str());
      if (rmdir(native.c_str()) != 0) unlink(native.c_str());
    }
    rmdir(root_.c_str());
  }
  const std::string& Root() const { return root_; }  // ASCII, so the same in CP932
  std::string Path(const std::string& cp932) const { return root_ + "/" + cp932; }
  void Folder(const std::string& cp932) {
    made_.push_back(Path(cp932));
    mkdir(base::NativePath(made_.back().c_str()).c_str(), 0755);
  }
  void File(const std::string& cp932) {
    made_.push_back(Path(cp932));
    if (FILE* f = std::fopen(base::NativePath(made_.back().c_str()).c_str(), "w")) std::fclose(f);
  }
  // Files the dialog was asked to make are not made by it; removed all the same.
  void Forget(const std::string& cp932) { made_.push_back(Path(cp932)); }

 private:
  std::string root_;
  std::vector<std::string> made_;
};

const char kFilter[] = "Quillet(*.qlt)\0*.qlt\0テキスト(*.txt)\0*.txt\0すべてのファイル(*.*)\0*.*\0";

class CommonDialogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
    char cwd[1024];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    cwd_ = cwd;
    tree_.Folder("b_sub");
    tree_.Folder("A_sub");
    tree_.Folder(".hidden");
    tree_.File("x.qlt");
    tree_.File("Y.QLT");
    tree_.File("notes.txt");
    tree_.File("メモ.qlt");
    tree_.File("A_sub/inner.qlt");
    file_[0] = '\0';
    ofn_ = OPENFILENAMEA{};
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = owner_;
    ofn_.lpstrFilter = kFilter;
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrInitialDir = tree_.Root().c_str();
    ofn_.lpstrDefExt = "qlt";
  }
  void TearDown() override {
    SetCurrentDirectoryA(cwd_.c_str());
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Runs `inside` with the topmost dialog up, at this point of the script.
  void Inside(std::function<void(HWND dialog)> inside) {
    script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
  }
  TempTree tree_;
  HWND owner_ = nullptr;
  std::string cwd_;
  char file_[MAX_PATH] = "";
  OPENFILENAMEA ofn_{};
};

TEST_F(CommonDialogFile, ListsSubfoldersFirstThenTheFilesOfTheChosenType) {
  std::vector<std::string> qlt, txt, all;
  std::string caption, folderLine, okText;
  Inside([&](HWND d) {
    caption = TextOf(d);
    folderLine = TextOf(GetDlgItem(d, stc1));
    okText = TextOf(GetDlgItem(d, IDOK));
    qlt = ListItems(GetDlgItem(d, lst1));
    EXPECT_EQ(ListItems(GetDlgItem(d, lst2)),
              (std::vector<std::string>{"Quillet(*.qlt)", "テキスト(*.txt)", "すべてのファイル(*.*)"}));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, edt1));
    EXPECT_TRUE(GetDlgItem(d, chx1));
  });
  AltKey('T');  // the file types
  script::Key(VK_DOWN);
  Inside([&](HWND d) { txt = ListItems(GetDlgItem(d, lst1)); });
  script::Key(VK_DOWN);
  Inside([&](HWND d) { all = ListItems(GetDlgItem(d, lst1)); });
  script::Key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(caption, "ファイルを開く");
  EXPECT_EQ(okText, "開く(&O)");
  EXPECT_EQ(folderLine, tree_.Root());
  EXPECT_EQ(qlt, (std::vector<std::string>{"[A_sub]", "[b_sub]", "x.qlt", "Y.QLT", "メモ.qlt"}));
  EXPECT_EQ(txt, (std::vector<std::string>{"[A_sub]", "[b_sub]", "notes.txt"}));
  EXPECT_EQ(all, (std::vector<std::string>{"[A_sub]", "[b_sub]", "notes.txt", "x.qlt", "Y.QLT", "メモ.qlt"}));
  EXPECT_EQ(file_[0], '\0');
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(CommonDialogFile, TypedNamesAreTakenRelativeToTheFolderWithTheDefaultExtension) {
  struct Case {
    std::string typed;
    std::string path;
    bool extensionDifferent;
  } cases[] = {
      {"report", tree_.Path("report.qlt"), false},
      {"report.txt", tree_.Path("report.txt"), true},
      {"A_sub/fresh", tree_.Path("A_sub/fresh.qlt"), false},
      {tree_.Path("b_sub/abs"), tree_.Path("b_sub/abs.qlt"), false},
      {"b_sub/../new.QLT", tree_.Path("new.QLT"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    file_[0] = '\0';
    char title[64] = "";
    ofn_.lpstrFileTitle = title;
    ofn_.nMaxFileTitle = sizeof title;
    ofn_.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    Type(c.typed);
    script::Key(VK_RETURN);
    ASSERT_TRUE(GetSaveFileNameA(&ofn_));
    EXPECT_EQ(std::string(file_), c.path);
    std::string name = c.path.substr(c.path.rfind('/') + 1);
    EXPECT_EQ(std::string(file_ + ofn_.nFileOffset), name);
    EXPECT_EQ(std::string(file_ + ofn_.nFileExtension), name.substr(name.rfind('.') + 1));
    EXPECT_EQ(std::string(title), name);
    EXPECT_EQ((ofn_.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent);
    EXPECT_EQ(ofn_.nFilterIndex, 1u);
    script::Pump();
  }
}

TEST_F(CommonDialogFile, SavingOverAnExistingFileAsksFirst) {
  ofn_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  std::string firstText, firstCaption;
  bool yesNo = false;
  bool stillOpen = false;
  Type("x");
  script::Key(VK_RETURN);
  Inside([&](HWND box) {
    firstText = BoxText(box);
    firstCaption = TextOf(box);
    yesNo = GetDlgItem(box, IDNO) && GetDlgItem(box, IDYES);
  });
  script::Key('N', "n");
  Inside([&](HWND d) {
    stillOpen = GetDlgItem(d, lst1) != nullptr;
    EXPECT_EQ(GetFocus(), GetDlgItem(d, edt1));
  });
  script::Key(VK_RETURN);
  script::Key('Y', "y");
  ASSERT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(firstText, tree_.Path("x.qlt") + " は既に存在します。\n上書きしますか?");
  EXPECT_EQ(firstCaption, "名前を付けて保存");
  EXPECT_TRUE(yesNo);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(std::string(file_), tree_.Path("x.qlt"));
}

TEST_F(CommonDialogFile, CancelLeavesTheRecordAndAnswersFalse) {
  std::strcpy(file_, "start");
  std::string shown;
  Inside([&](HWND d) {
    shown = TextOf(GetDlgItem(d, edt1));
    ClickOn(GetDlgItem(d, IDCANCEL));
  });
  EXPECT_FALSE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(shown, "start");
  EXPECT_STREQ(file_, "start");
  script::Key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogFile, NamesThatMustExistAreCheckedWithAMessage) {
  struct Case {
    DWORD flags;
    std::string typed;
    std::string message;
  } cases[] = {
      {OFN_FILEMUSTEXIST, "missing", tree_.Path("missing.qlt") + "\nファイルが見つかりません。\nファイル名を確認して再実行してください。"},
      {OFN_PATHMUSTEXIST, "nowhere/file", tree_.Path("nowhere/file.qlt") + "\nパスが存在しません。\nパスが正しいかどうか確認してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ofn_.Flags = c.flags;
    std::string message;
    Type(c.typed);
    script::Key(VK_RETURN);
    Inside([&](HWND box) { message = BoxText(box); });
    script::Key(VK_RETURN);  // OK on the message
    // The name was refused: the dialog is still there, the name selected for retyping.
    Type("x");
    script::Key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileNameA(&ofn_));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(std::string(file_), tree_.Path("x.qlt"));
    script::Pump();
  }
}

TEST_F(CommonDialogFile, FoldersOpenByDoubleClickTypedNameOrTheParentButton) {
  std::vector<std::string> inside, back;
  std::string line;
  Inside([&](HWND d) {
    HWND list = GetDlgItem(d, lst1);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));  // [A_sub]
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
    int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
    script::Click(x, y);
    script::Click(x, y);
    script::Headless().ScriptRun([&, d] {
      inside = ListItems(GetDlgItem(d, lst1));
      line = TextOf(GetDlgItem(d, stc1));
      ClickOn(GetDlgItem(d, psh1));
      script::Headless().ScriptRun([&, d] {
        back = ListItems(GetDlgItem(d, lst1));
        SetFocus(GetDlgItem(d, edt1));
        Type("b_sub");
        script::Key(VK_RETURN);
        Type("made");
        script::Key(VK_RETURN);
      });
    });
  });
  ofn_.Flags = OFN_HIDEREADONLY;
  ASSERT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(inside, std::vector<std::string>{"inner.qlt"});
  EXPECT_EQ(line, tree_.Path("A_sub"));
  EXPECT_EQ(back.size(), 5u);
  EXPECT_EQ(std::string(file_), tree_.Path("b_sub/made.qlt"));
  // Without OFN_NOCHANGEDIR the current directory follows the dialog.
  char cwd[1024];
  GetCurrentDirectoryA(sizeof cwd, cwd);
  EXPECT_EQ(std::string(cwd), tree_.Path("b_sub"));
}

TEST_F(CommonDialogFile, NoChangeDirKeepsTheCurrentDirectory) {
  SetCurrentDirectoryA("/");
  ofn_.Flags = OFN_NOCHANGEDIR;
  Type("A_sub");
  script::Key(VK_RETURN);
  Type("inner");
  script::Key(VK_RETURN);
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(std::string(file_), tree_.Path("A_sub/inner.qlt"));
  char cwd[1024];
  GetCurrentDirectoryA(sizeof cwd, cwd);
  EXPECT_STREQ(cwd, "/");
}

TEST_F(CommonDialogFile, AStartingPathChoosesTheFolderAndAWildcardTheFilter) {
  std::snprintf(file_, sizeof file_, "%s/A_sub/start.qlt", tree_.Root().c_str());
  ofn_.lpstrInitialDir = nullptr;
  std::string name, line;
  bool readOnlyBox = true;
  Inside([&](HWND d) {
    name = TextOf(GetDlgItem(d, edt1));
    line = TextOf(GetDlgItem(d, stc1));
    readOnlyBox = GetDlgItem(d, chx1) != nullptr;
    SendMessageA(GetDlgItem(d, edt1), EM_SETSEL, 0, -1);
    Type("../*.txt");
    script::Key(VK_RETURN);
    script::Headless().ScriptRun([&, d] {
      EXPECT_EQ(ListItems(GetDlgItem(d, lst1)), (std::vector<std::string>{"[A_sub]", "[b_sub]", "notes.txt"}));
      EXPECT_EQ(TextOf(GetDlgItem(d, edt1)), "*.txt");
      script::Key(VK_ESCAPE);
    });
  });
  ofn_.Flags = OFN_HIDEREADONLY;
  ofn_.lpstrTitle = "書き出し";
  EXPECT_FALSE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(name, "start.qlt");
  EXPECT_EQ(line, tree_.Path("A_sub"));
  EXPECT_FALSE(readOnlyBox);
}

TEST_F(CommonDialogFile, TheReadOnlyBoxIsReportedInTheFlags) {
  ofn_.Flags = OFN_FILEMUSTEXIST;
  Inside([&](HWND d) {
    ClickOn(GetDlgItem(d, chx1));
    AltKey('N');
    Type("notes.txt");
    script::Key(VK_RETURN);
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_TRUE(ofn_.Flags & OFN_READONLY);
  EXPECT_EQ(std::string(file_), tree_.Path("notes.txt"));
}

TEST_F(CommonDialogFile, BadRecordsAndSmallBuffersFail) {
  OPENFILENAMEA bad = ofn_;
  bad.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  bad = ofn_;
  bad.hwndOwner = reinterpret_cast<HWND>(0x7FFF1234);
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_DIALOGFAILURE));
  bad = ofn_;
  bad.Flags = OFN_ENABLEHOOK;
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
  EXPECT_FALSE(GetOpenFileNameA(nullptr));

  char tiny[8] = "";
  bad = ofn_;
  bad.lpstrFile = tiny;
  bad.nMaxFile = sizeof tiny;
  Type("x");
  script::Key(VK_RETURN);
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  std::memcpy(&need, tiny, sizeof need);
  EXPECT_EQ(need, tree_.Path("x.qlt").size() + 1);
}

TEST_F(CommonDialogFile, FileTitles) {
  char title[16];
  EXPECT_EQ(GetFileTitleA("/tmp/dir/メモ.qlt", title, sizeof title), 0);
  EXPECT_STREQ(title, "メモ.qlt");
  EXPECT_EQ(GetFileTitleA("C:\\dir\\name.txt", title, sizeof title), 0);
  EXPECT_STREQ(title, "name.txt");
  EXPECT_EQ(GetFileTitleA("/tmp/averyverylongname.txt", title, sizeof title), 22);
  EXPECT_EQ(GetFileTitleA("/tmp/dir/", title, sizeof title), -1);
  EXPECT_EQ(GetFileTitleA("*.txt", title, sizeof title), -1);
}

TEST_F(CommonDialogFile, JapaneseNamesStayInTheProgramsCodePage) {
  ofn_.Flags = OFN_HIDEREADONLY;
  Inside([&](HWND d) {
    HWND list = GetDlgItem(d, lst1);
    int i = static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("メモ.qlt")));
    ASSERT_GE(i, 0);
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(std::string(file_), tree_.Path("メモ.qlt"));
  EXPECT_EQ(std::string(file_ + ofn_.nFileOffset), "メモ.qlt");

  Type(script::Utf8(u8"日本語"));
  script::Key(VK_RETURN);
  ASSERT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(std::string(file_), tree_.Path("日本語.qlt"));
  EXPECT_EQ(std::string(file_ + ofn_.nFileExtension), "qlt");
}

}  // namespace
