/*
 * These tests run the file open and save dialogs against a temporary folder, with the user's keys
 * and clicks prepared beforehand. The dialog calls are modal, so a test first queues its input and
 * callbacks, then makes the call, and checks the collected results after it returns. Callbacks
 * queued with Inside or ScriptRun run while the dialog is up and read its controls; further steps
 * are queued from within them once window handles or positions are known. The fixture's
 * OPENFILENAMEA record and its file_ buffer carry the request in and the chosen path out.
 */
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
#include "controls/comboboxapi.h"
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
  // Steps by whole characters, with the length taken from the first UTF-8 byte: あ starts with
  // 0xE3, which is below 0xF0, so three bytes go into one key press.
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The key code is the same for every character; the text passed with it is what gets typed.
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

// Alt stays down around the key, which makes it a control's access key instead of typed text.
void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

// The items of a list box, or of a combo box's list.
std::vector<std::string> ListItems(HWND list, bool combo = false) {
  std::vector<std::string> out;
  // A combo box and a list box answer different messages for the same questions, so the flag has
  // to match the kind of window passed.
  int n = static_cast<int>(SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[512] = "";
    SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> ComboItems(HWND combo) { return ListItems(combo, true); }

// The folder the dialog shows, as the dialog tells it.
std::string FolderOf(HWND dialog) {
  char path[MAX_PATH] = "";
  // The buffer's size goes in the first parameter and its address in the second.
  SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof path, reinterpret_cast<LPARAM>(path));
  return path;
}

// The text of the message box that is up, from its static text control.
std::string BoxText(HWND box) { return TextOf(GetDlgItem(box, 0xFFFF)); }

// A folder of its own under the temporary directory, removed with what the test made.
class TempTree {
 public:
  TempTree() {
    // A writable array is needed, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/commdlgXXXXXX";
    root_ = mkdtemp(pattern);
  }
  ~TempTree() {
    // Goes backwards so that a folder's contents are removed before the folder. A name that is a
    // file fails rmdir and goes to unlink; a name that was not created fails both without effect.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      std::string native = base::NativePath(it->c_str());
      if (rmdir(native.c_str()) != 0) unlink(native.c_str());
    }
    rmdir(root_.c_str());
  }
  const std::string& Root() const { return root_; }  // ASCII, so the same in CP932
  std::string Path(const std::string& cp932) const { return root_ + "/" + cp932; }
  void Folder(const std::string& cp932) {
    // The name is kept in the program's code page and converted by NativePath just for the system
    // call, here and in the destructor.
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

// Pairs of a shown name and a pattern, each closed by a zero. The literal's own terminator adds
// the second zero that ends the list.
const char kFilter[] = "Quillet(*.qlt)\0*.qlt\0テキスト(*.txt)\0*.txt\0すべてのファイル(*.*)\0*.*\0";

// Gives each test a fresh folder tree, an owner window and a filled record for the *.qlt type.
// Tests change the fields they need before calling the dialog.
class CommonDialogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
    char cwd[1024];
    // Remembered because the dialog may change the process's current directory.
    GetCurrentDirectoryA(sizeof cwd, cwd);
    cwd_ = cwd;
    tree_.Folder("b_sub");
    tree_.Folder("A_sub");
    // Missing from the lists the tests expect, so it checks that names starting with a dot are
    // left out.
    tree_.Folder(".hidden");
    tree_.File("x.qlt");
    // The capital extension checks that *.qlt matches regardless of case.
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
    // Done before tree_ is destroyed, so the next test does not start in a folder that has been
    // removed.
    SetCurrentDirectoryA(cwd_.c_str());
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Runs `inside` with the topmost dialog up, at this point of the script.
  void Inside(std::function<void(HWND dialog)> inside) {
    // The callback is copied, since it runs after Inside has returned. What it captures by
    // reference must live until the dialog call returns.
    script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
  }
  TempTree tree_;
  HWND owner_ = nullptr;
  std::string cwd_;
  // Read by the dialog as the starting name and overwritten with the chosen path.
  char file_[MAX_PATH] = "";
  OPENFILENAMEA ofn_{};
};

TEST_F(CommonDialogFile, ListsSubfoldersFirstThenTheFilesOfTheChosenType) {
  std::vector<std::string> qlt, txt, all;
  std::string caption, folderLine, okText;
  Inside([&](HWND d) {
    caption = TextOf(d);
    folderLine = FolderOf(d);
    okText = TextOf(GetDlgItem(d, IDOK));
    qlt = ListItems(GetDlgItem(d, lst1));
    EXPECT_EQ(ComboItems(GetDlgItem(d, cmb1)),
              (std::vector<std::string>{"Quillet(*.qlt)", "テキスト(*.txt)", "すべてのファイル(*.*)"}));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, edt1));
    EXPECT_TRUE(GetDlgItem(d, chx1));
  });
  // Alt+T moves to the list of types, and each Down then picks the next one and fills the list
  // again. This must be queued before the call below, which returns once Escape has closed the
  // dialog.
  AltKey('T');  // the file types
  script::Key(VK_DOWN);
  Inside([&](HWND d) { txt = ListItems(GetDlgItem(d, lst1)); });
  script::Key(VK_DOWN);
  Inside([&](HWND d) { all = ListItems(GetDlgItem(d, lst1)); });
  script::Key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  // Zero tells a cancelled dialog from one that failed.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(caption, "ファイルを開く");
  EXPECT_EQ(okText, "開く(&O)");
  EXPECT_EQ(folderLine, tree_.Root());
  EXPECT_EQ(qlt, (std::vector<std::string>{"A_sub", "b_sub", "x.qlt", "Y.QLT", "メモ.qlt"}));
  EXPECT_EQ(txt, (std::vector<std::string>{"A_sub", "b_sub", "notes.txt"}));
  // Folders come before files, and within both groups case is ignored: A_sub before b_sub, x.qlt
  // before Y.QLT.
  EXPECT_EQ(all, (std::vector<std::string>{"A_sub", "b_sub", "notes.txt", "x.qlt", "Y.QLT", "メモ.qlt"}));
  EXPECT_EQ(file_[0], '\0');
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A name without an extension gets qlt, and one with its own keeps it. The flag for a different
// extension is set for report.txt but not for new.QLT, since case does not count.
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
    // Otherwise the path from the previous case would be the starting name of this one.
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
    // Both offsets count from the start of file_: one to the name after the last slash, the other
    // to the character after the last dot.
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
  // Becomes x.qlt, which the fixture has created, so Enter brings up the question instead of
  // closing the dialog.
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
  // After the No, the name is still in the edit control, so Enter alone asks again, and Y then
  // accepts it.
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
  // The starting name is shown as given, without the default extension, and is still in the buffer
  // after the cancel.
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
  // Both names have the default extension added before the check, so the message shows the
  // completed path.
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
  // Each nested callback runs after the input queued before it, so it sees the dialog as that
  // input left it. The inner ones copy d, because the outer callback's parameter is gone by then.
  Inside([&](HWND d) {
    HWND list = GetDlgItem(d, lst1);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));  // [A_sub]
    // The item's rectangle is relative to the list, while clicks need screen positions; treating
    // it as two points converts both corners at once.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
    int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
    // Two clicks at the same point with no time between them make the double click.
    script::Click(x, y);
    script::Click(x, y);
    script::Headless().ScriptRun([&, d] {
      inside = ListItems(GetDlgItem(d, lst1));
      line = FolderOf(d);
      ClickOn(GetDlgItem(d, psh1));
      script::Headless().ScriptRun([&, d] {
        back = ListItems(GetDlgItem(d, lst1));
        // The click on the button took the focus from the edit control, so it is put back before
        // typing.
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
  // The parent folder again: two folders and three .qlt files.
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
  // A typed name that is a folder opens it and leaves the dialog up, so the next name is taken
  // relative to A_sub.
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
  // With no initial folder given, the path in file_ decides where the dialog starts, and the edit
  // control shows the name part alone.
  ofn_.lpstrInitialDir = nullptr;
  std::string name, line;
  // Starts as true so that the check at the end fails if the callback did not run.
  bool readOnlyBox = true;
  Inside([&](HWND d) {
    name = TextOf(GetDlgItem(d, edt1));
    line = FolderOf(d);
    readOnlyBox = GetDlgItem(d, chx1) != nullptr;
    // The whole text is selected so that typing replaces start.qlt instead of adding to it.
    SendMessageA(GetDlgItem(d, edt1), EM_SETSEL, 0, -1);
    // The folder part moves up one level and the pattern replaces the filter for the list; the
    // pattern itself stays in the edit control.
    Type("../*.txt");
    script::Key(VK_RETURN);
    script::Headless().ScriptRun([&, d] {
      EXPECT_EQ(ListItems(GetDlgItem(d, lst1)), (std::vector<std::string>{"A_sub", "b_sub", "notes.txt"}));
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
    // The click moved the focus to the check box; Alt+N brings it back to the file name.
    AltKey('N');
    Type("notes.txt");
    script::Key(VK_RETURN);
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_TRUE(ofn_.Flags & OFN_READONLY);
  EXPECT_EQ(std::string(file_), tree_.Path("notes.txt"));
}

TEST_F(CommonDialogFile, BadRecordsAndSmallBuffersFail) {
  // A fresh copy of the good record is taken for each case, so one fault at a time is tested.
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
  // The record is good apart from the buffer, so the dialog runs normally, and the failure comes
  // when the path has to be stored.
  Type("x");
  script::Key(VK_RETURN);
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  // The needed size, with the terminator, is left in the first two bytes of the buffer instead of
  // a path. It is copied out because tiny need not be aligned for a WORD.
  std::memcpy(&need, tiny, sizeof need);
  EXPECT_EQ(need, tree_.Path("x.qlt").size() + 1);
}

// Zero means success and a negative result a name that is no file, such as a folder or a wildcard.
// A positive result is the size needed: averyverylongname.txt has 21 characters, so 22 with the
// terminator, more than the 16 available.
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
    // Starting at -1 searches from the first item; the index is looked up so that the test does
    // not depend on the sort order.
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

  // Type splits its text as UTF-8, so the name is passed in that encoding, while the returned path
  // is compared in the program's code page.
  Type(script::Utf8(u8"日本語"));
  script::Key(VK_RETURN);
  ASSERT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(std::string(file_), tree_.Path("日本語.qlt"));
  EXPECT_EQ(std::string(file_ + ofn_.nFileExtension), "qlt");
}

}  // namespace

namespace {

COMBOBOXINFO InfoOf(HWND combo) {
  COMBOBOXINFO info{};
  // The size has to be filled in before the call, which uses it to recognise the record.
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  return info;
}

// The screen point of an item of a list box, or of a combo box's dropped list.
POINT ItemPoint(HWND list, int index) {
  // The centre is worked out in the list's own coordinates and then moved to the screen, where
  // script::Click expects it.
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &p);
  return p;
}

// The pixels of an item of a list box as its window last showed them.
struct ItemPixels {
  // The pixels are kept by the top-level window, not by the list. Both rectangles are therefore
  // held in screen coordinates, which lets At subtract one from the other.
  ItemPixels(HWND list, int index) : top(GetAncestor(list, GA_ROOT)) {
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    GetWindowRect(top, &origin);
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) n += At(x, y) == gfx::PixelFromColorref(c);
    return n;
  }
  // How far into the item the first pixel that is not the window colour lies.
  int Indent() const {
    // Columns are the outer loop, so the first hit is the leftmost one in any row; an item with
    // nothing drawn gives -1.
    for (int x = rect.left; x < rect.right; ++x)
      for (int y = rect.top; y < rect.bottom; ++y)
        if (At(x, y) != gfx::PixelFromColorref(GetSysColor(COLOR_WINDOW))) return x - rect.left;
    return -1;
  }
  gfx::Pixel At(int x, int y) const {
    // With the window's left edge at 100, screen position 150 is column 50 of its pixels.
    return script::Headless().Native(top)->pixels.At(x - origin.left, y - origin.top);
  }
  HWND top;
  RECT rect{};
  RECT origin{};
};

// Marks the folder picture: the tests count this colour to tell a folder's item from a file's.
const COLORREF kFolderYellow = RGB(255, 255, 0);

}  // namespace

TEST_F(CommonDialogFile, TheLookInListHoldsTheFoldersDownToThisOneIndentedAndOpensTheChosenOne) {
  ofn_.lpstrInitialDir = nullptr;
  // The closing slash makes the whole path a folder with no file name, so the dialog starts in
  // A_sub.
  std::snprintf(file_, sizeof file_, "%s/A_sub/", tree_.Root().c_str());
  std::string rootName = tree_.Root().substr(tree_.Root().rfind('/') + 1);
  std::vector<std::string> items, after, rootItems;
  std::vector<int> indents;
  int shown = -1;
  std::string chosen, kept, atRoot;
  // Starts as true, so the check that the parent button is disabled cannot pass without the
  // callback at the root having run.
  bool upAtRoot = true;
  Inside([&](HWND d) {
    HWND combo = GetDlgItem(d, cmb2);
    items = ComboItems(combo);
    shown = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    AltKey('I');
    script::Key(VK_F4);
    script::Headless().ScriptRun([&, d, combo] {
      HWND list = InfoOf(combo).hwndList;
      for (int i = 0; i < static_cast<int>(items.size()); ++i) indents.push_back(ItemPixels(list, i).Indent());
      // Up to the folder above, and Enter opens it.
      script::Key(VK_UP);
      script::Key(VK_RETURN);
      script::Headless().ScriptRun([&, d, combo] {
        chosen = FolderOf(d);
        after = ComboItems(combo);
        // Pointing elsewhere and giving up keeps the folder.
        script::Key(VK_F4);
        script::Key(VK_UP);
        // Escape closes the dropped list here, not the dialog, which is still used by the
        // callbacks that follow.
        script::Key(VK_ESCAPE);
        script::Headless().ScriptRun([&, d, combo] {
          kept = FolderOf(d);
          // The mouse picks the root.
          RECT wr;
          GetWindowRect(combo, &wr);
          script::Click(wr.left + 20, (wr.top + wr.bottom) / 2);
          script::Headless().ScriptRun([&, d, combo] {
            // Index 0 is the root, since the list runs from the top of the tree down to the
            // current folder.
            POINT root = ItemPoint(InfoOf(combo).hwndList, 0);
            script::Click(root.x, root.y);
            script::Headless().ScriptRun([&, d, combo] {
              atRoot = FolderOf(d);
              rootItems = ComboItems(combo);
              upAtRoot = IsWindowEnabled(GetDlgItem(d, psh1)) != FALSE;
              script::Key(VK_ESCAPE);
            });
          });
        });
      });
    });
  });
  ofn_.Flags = OFN_HIDEREADONLY;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(items, (std::vector<std::string>{"/", "tmp", rootName, "A_sub"}));
  // The last of the four entries is the current folder, so it is the selected one.
  EXPECT_EQ(shown, 3);
  // Each folder is drawn a step further in than the one above it.
  ASSERT_EQ(indents.size(), 4u);
  for (size_t i = 1; i < indents.size(); ++i) EXPECT_GT(indents[i], indents[i - 1]) << i;
  EXPECT_EQ(chosen, tree_.Root());
  EXPECT_EQ(after, (std::vector<std::string>{"/", "tmp", rootName}));
  EXPECT_EQ(kept, tree_.Root());
  EXPECT_EQ(atRoot, "/");
  EXPECT_EQ(rootItems, std::vector<std::string>{"/"});
  EXPECT_FALSE(upAtRoot);  // nothing lies above the root
}

TEST_F(CommonDialogFile, TheFolderIsShownInColumnsWithPicturesOfFoldersAndFiles) {
  // Enough names to overflow one column. They sort before the fixture's own files, so index 2,
  // after the two folders, is file100.qlt.
  for (int i = 0; i < 30; ++i) tree_.File("file" + std::to_string(100 + i) + ".qlt");
  RECT first{}, last{}, client{};
  int folderYellow = -1, fileYellow = -1, fileWhite = -1;
  Inside([&](HWND d) {
    HWND list = GetDlgItem(d, lst1);
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageA(list, LB_GETITEMRECT, n - 1, reinterpret_cast<LPARAM>(&last));
    GetClientRect(list, &client);
    folderYellow = ItemPixels(list, 0).Count(kFolderYellow);  // A_sub
    ItemPixels file(list, 2);  // the first file
    fileYellow = file.Count(kFolderYellow);
    fileWhite = file.Count(RGB(255, 255, 255));
    script::Key(VK_ESCAPE);
  });
  ofn_.Flags = OFN_HIDEREADONLY;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  // The items run down the list and on in further columns.
  EXPECT_EQ(first.left, 0);
  // An item further right than the first, yet not below the list's lower edge, shows that the
  // items went on in a new column.
  EXPECT_GT(last.left, first.left);
  EXPECT_LE(last.bottom, client.bottom);
  EXPECT_GT(folderYellow, 20);
  EXPECT_EQ(fileYellow, 0);
  EXPECT_GT(fileWhite, 20);
}

TEST_F(CommonDialogFile, BackspaceGoesUpATypedPathGoesThereAndTheMouseChoosesTheType) {
  ofn_.lpstrInitialDir = nullptr;
  std::snprintf(file_, sizeof file_, "%s/A_sub/", tree_.Root().c_str());
  std::string up, typed, nameAfter;
  std::vector<std::string> txt;
  Inside([&](HWND d) {
    HWND list = GetDlgItem(d, lst1);
    POINT item = ItemPoint(list, 0);
    // The click gives the list the focus; Backspace in the edit control would delete a character
    // instead of going up.
    script::Click(item.x, item.y);
    script::Key(VK_BACK);
    script::Headless().ScriptRun([&, d] {
      up = FolderOf(d);
      // Asks the dialog itself to move the focus, with TRUE meaning that the first parameter is a
      // window. The edit control's text gets selected this way, so the typing replaces it.
      SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, edt1)), TRUE);
      Type(tree_.Path("b_sub"));
      script::Key(VK_RETURN);
      script::Headless().ScriptRun([&, d] {
        typed = FolderOf(d);
        nameAfter = TextOf(GetDlgItem(d, edt1));
        SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, edt1)), TRUE);
        // Leads from b_sub back to the root of the tree, where notes.txt lies.
        Type("..");
        script::Key(VK_RETURN);
        // The type chosen with the mouse from the dropped list.
        HWND types = GetDlgItem(d, cmb1);
        RECT wr;
        GetWindowRect(types, &wr);
        // Five pixels in from the right edge is on the arrow, which drops the list.
        script::Click(wr.right - 5, (wr.top + wr.bottom) / 2);
        script::Headless().ScriptRun([&, d, types] {
          POINT text = ItemPoint(InfoOf(types).hwndList, 1);
          script::Click(text.x, text.y);
          script::Headless().ScriptRun([&, d] {
            txt = ListItems(GetDlgItem(d, lst1));
            SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, edt1)), TRUE);
            // Completed to notes.txt by the default extension, which this test sets to txt; with
            // the fixture's qlt the file would not be found.
            Type("notes");
            script::Key(VK_RETURN);
          });
        });
      });
    });
  });
  ofn_.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  ofn_.lpstrDefExt = "txt";
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(up, tree_.Root());
  EXPECT_EQ(typed, tree_.Path("b_sub"));
  EXPECT_EQ(nameAfter, "");
  EXPECT_EQ(txt, (std::vector<std::string>{"A_sub", "b_sub", "notes.txt"}));
  EXPECT_EQ(std::string(file_), tree_.Path("notes.txt"));
  // Filters are counted from 1, so the item at index 1 in the dropped list comes back as 2.
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
}
