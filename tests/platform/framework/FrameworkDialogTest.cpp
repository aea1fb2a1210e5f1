/*
 * Runs modal and modeless dialogs with scripted keys and clicks and checks what reaches the
 * dialog's members. The fixture registers one dialog template as a resource and makes an owner
 * window. A test of a modal dialog queues its input through Inside before it calls DoModal,
 * because DoModal returns only once the dialog has ended. The queued step runs inside the modal
 * loop and stores what it sees in locals, which the test compares afterwards. Whatever has to wait
 * for the effect of queued keys goes into a further step, queued from within the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "controls/CommonDialogTemplate.h"
#include "framework/Dialog.h"
#include "framework/WinApp.h"

namespace {

const int kMinutes = 1001, kName = 1002, kAuto = 1003, kFirstRadio = 1004, kSecondRadio = 1005,
          kThirdRadio = 1006, kAction = 1007;
const UINT kResourceId = 4200;

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Sends one key event per UTF-8 character, so that no character is split between two events. The
// first byte gives the length: 長 starts with 0xE9, which is below 0xF0, so three bytes go
// together.
void Type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

void ClickOn(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Queues a step for a dialog that is opened later. The active window is asked for when the step
// runs, since the dialog does not exist yet when it is queued, and whatever the step captures by
// reference must outlive DoModal.
void Inside(std::function<void(HWND active)> inside) {
  script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
}

// The settings dialog of these tests: minutes 1 to 60, a name of at most 8 bytes, a
// check box, three radio buttons, and a button with a handler of its own.
commdlg::CommonDialogTemplate& SettingsTemplate() {
  static commdlg::CommonDialogTemplate t = [] {
    commdlg::CommonDialogTemplate d(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 120, "設定");
    d.Add(SS_LEFT, 7, 9, 40, 8, static_cast<DWORD>(-1), "STATIC", "間隔(&M):");
    d.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 40, 12, kMinutes, "EDIT", "");
    d.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 23, 80, 12, kName, "EDIT", "");
    d.Add(BS_AUTOCHECKBOX | WS_TABSTOP, 7, 40, 80, 10, kAuto, "BUTTON", "自動(&A)");
    // WS_GROUP on this button opens the radio group and WS_GROUP on the action button ends it.
    // DDX_Radio counts inside the group from 0, so 小 is 0, 中 is 1 and 大 is 2.
    d.Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 55, 40, 10, kFirstRadio, "BUTTON", "小");
    d.Add(BS_AUTORADIOBUTTON, 50, 55, 40, 10, kSecondRadio, "BUTTON", "中");
    d.Add(BS_AUTORADIOBUTTON, 93, 55, 40, 10, kThirdRadio, "BUTTON", "大");
    d.Add(BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 7, 75, 50, 14, kAction, "BUTTON", "動作");
    d.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 99, 50, 14, IDOK, "BUTTON", "OK");
    d.Add(BS_PUSHBUTTON | WS_TABSTOP, 143, 99, 50, 14, IDCANCEL, "BUTTON", "キャンセル");
    d.Get();
    return d;
  }();
  return t;
}

// The start values are what the tests expect to find in the controls: 30, 初期, a check mark, and
// radio index 1, the second button. The counters record how often each handler ran.
class CSettingsDialog : public CDialog {
 public:
  explicit CSettingsDialog(CWnd* pParent = nullptr) : CDialog(kResourceId, pParent) {}
  int m_nMinutes = 30;
  CString m_strName = "初期";
  int m_nAuto = 1;
  int m_nSize = 1;
  int m_nActions = 0;
  int m_nChanges = 0;
  int m_nKicks = 0;
  int m_nInits = 0;

 protected:
  // Serves both directions, members to controls at the start and controls to members on OK. Each
  // DDV_ call stands right after the DDX_ call of its control, because it checks the value
  // exchanged last.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kMinutes, m_nMinutes);
    DDV_MinMaxInt(pDX, m_nMinutes, 1, 60);
    DDX_Text(pDX, kName, m_strName);
    DDV_MaxChars(pDX, m_strName, 8);
    DDX_Check(pDX, kAuto, m_nAuto);
    DDX_Radio(pDX, kFirstRadio, m_nSize);
  }
  // The base call fills the controls through DoDataExchange, so an override that left it out would
  // show empty fields.
  BOOL OnInitDialog() override {
    ++m_nInits;
    return CDialog::OnInitDialog();
  }
  afx_msg void OnAction() { ++m_nActions; }
  afx_msg void OnNameChange() { ++m_nChanges; }
  // Answering 0 tells the modal loop that no more idle work is wanted before the next message.
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    ++m_nKicks;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsDialog, CDialog)
  ON_BN_CLICKED(kAction, OnAction)
  ON_EN_CHANGE(kName, OnNameChange)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class FrameworkDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    commdlg::CommonDialogTemplate& t = SettingsTemplate();
    base::AddResource(nullptr, RT_DIALOG, MAKEINTRESOURCE(kResourceId), t.Get(), t.Size());
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    // Drops the temporary wrappers that FromHandle made, such as the one for owner_. No pointer
    // from FromHandle may be kept beyond this.
    CWnd::DeleteTempMap();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  CWinApp app_{"Quillet"};
  HWND owner_ = nullptr;
};

TEST_F(FrameworkDialog, TheResourceTemplateRunsModallyWithItsDataPutIn) {
  CWnd* pOwner = CWnd::FromHandle(owner_);
  CSettingsDialog dlg(pOwner);
  std::string minutes, name, caption;
  bool ownerEnabled = true, autoChecked = false, secondChecked = false;
  HWND focus = nullptr, edit = nullptr;
  // The readings come before the clicks, so they show the data as it was put in. The input then
  // changes the action count from 0 to 1, the radio index from 1 to 2 and the check box from 1 to
  // 0.
  Inside([&](HWND d) {
    caption = TextOf(d);
    minutes = TextOf(GetDlgItem(d, kMinutes));
    name = TextOf(GetDlgItem(d, kName));
    autoChecked = IsDlgButtonChecked(d, kAuto) == BST_CHECKED;
    secondChecked = IsDlgButtonChecked(d, kSecondRadio) == BST_CHECKED;
    ownerEnabled = IsWindowEnabled(owner_);
    focus = GetFocus();
    edit = GetDlgItem(d, kMinutes);
    ClickOn(GetDlgItem(d, kAction));
    ClickOn(GetDlgItem(d, kThirdRadio));
    ClickOn(GetDlgItem(d, kAuto));
    script::Key(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(caption, "設定");
  EXPECT_EQ(minutes, "30");
  EXPECT_EQ(name, "初期");
  EXPECT_TRUE(autoChecked);
  EXPECT_TRUE(secondChecked);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(focus, edit);  // OnInitDialog answered TRUE: the first control
  EXPECT_EQ(dlg.m_nInits, 1);
  EXPECT_EQ(dlg.m_nActions, 1);
  EXPECT_EQ(dlg.m_nChanges, 0);  // the text put in by UpdateData reports no change
  EXPECT_GT(dlg.m_nKicks, 0);
  EXPECT_EQ(dlg.m_nSize, 2);
  EXPECT_EQ(dlg.m_nAuto, 0);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_);
}

TEST_F(FrameworkDialog, RefusedNumbersKeepTheDialogOpenWithTheFocusOnTheField) {
  struct Case {
    const char* typed;
    const char* message;  // null when accepted
    int minutesAfter;     // a number read is stored before its range is checked
  } cases[] = {
      {"0", "1 から 60 までの整数を入力してください。", 0},
      {"61", "1 から 60 までの整数を入力してください。", 61},
      {"abc", "整数を入力してください。", 30},
      {"12x", "整数を入力してください。", 30},
      {"", "整数を入力してください。", 30},
      {"1", nullptr, 1},
      {"60", nullptr, 60},
      {" 7 ", nullptr, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new dialog for each case starts again at 30 minutes, so a 30 in the table means that the
    // member was not touched.
    CSettingsDialog dlg;
    std::string message, caption;
    HWND focus = nullptr, field = nullptr;
    // Start values that cannot pass by accident: the test expects a selection start of 0, so
    // EM_GETSEL must really have answered.
    DWORD selStart = 1, selEnd = 0;
    bool stillOpen = false;
    Inside([&](HWND d) {
      field = GetDlgItem(d, kMinutes);
      SendMessageA(field, EM_SETSEL, 0, -1);
      script::Key(VK_DELETE);
      Type(c.typed);
      script::Key(VK_RETURN);
      if (!c.message) return;
      // Runs once Return has been handled and the message box is up. The box is then the active
      // window, which is why the dialog's own handle is captured as d.
      script::Headless().ScriptRun([&, d] {
        HWND box = GetActiveWindow();
        message = TextOf(GetDlgItem(box, 0xFFFF));
        caption = TextOf(box);
        script::Key(VK_RETURN);
        // Runs after the box has closed. Escape is needed because the refusal leaves the dialog
        // open, and DoModal would not return otherwise.
        script::Headless().ScriptRun([&, d] {
          stillOpen = IsWindowVisible(d) != FALSE;
          focus = GetFocus();
          SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
          script::Key(VK_ESCAPE);
        });
      });
    });
    int result = dlg.DoModal();
    if (c.message) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(message, c.message);
      EXPECT_EQ(caption, "Quillet");
      EXPECT_TRUE(stillOpen);
      EXPECT_EQ(focus, field);
      EXPECT_EQ(selStart, 0u);
      // The whole refused text is selected, ready to be typed over: 0 to 3 for "abc", 0 to 0 for
      // the empty text.
      EXPECT_EQ(selEnd, std::string(c.typed).size());
    } else {
      EXPECT_EQ(result, IDOK);
    }
    EXPECT_EQ(dlg.m_nMinutes, c.minutesAfter);
    script::Pump();
  }
}

TEST_F(FrameworkDialog, TextsAreLimitedAndCheckedForLength) {
  CSettingsDialog dlg;
  std::string message, typed;
  LRESULT limit = 0;
  Inside([&](HWND d) {
    HWND name = GetDlgItem(d, kName);
    // The limit was set by DDV_MaxChars when DoDataExchange filled the controls.
    limit = SendMessageA(name, EM_GETLIMITTEXT, 0, 0);
    SetFocus(name);
    SendMessageA(name, EM_SETSEL, 0, -1);
    // UTF-8 is what Type can cut into characters, while the field counts its own two-byte
    // characters: four of the six fill the 8 bytes.
    Type(script::Utf8(u8"長い名前です"));  // 12 bytes: typing stops at 8
    script::Headless().ScriptRun([&, name] {
      typed = TextOf(name);
      // The typing limit does not bind SetWindowText, so this is how an overlong text gets as far
      // as the check on OK.
      SetWindowTextA(name, "長い名前です");  // a program may put in more
      script::Key(VK_RETURN);
      script::Headless().ScriptRun([&] {
        message = TextOf(GetDlgItem(GetActiveWindow(), 0xFFFF));
        // The first key closes the message box, the second cancels the dialog behind it.
        script::Key(VK_RETURN);
        script::Key(VK_ESCAPE);
      });
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(limit, 8);
  EXPECT_EQ(typed, "長い名前");
  EXPECT_EQ(message, "8 文字以内で入力してください。");
  EXPECT_EQ(dlg.m_strName, "長い名前です");  // read before its check, as numbers are
  EXPECT_GT(dlg.m_nChanges, 0);  // typing is a change the map hears of
}

TEST_F(FrameworkDialog, AMemoryTemplateAndTheFocusHelpers) {
  CSettingsDialog dlg;
  ASSERT_TRUE(dlg.InitModalIndirect(SettingsTemplate().Get(), CWnd::FromHandle(owner_)));
  std::vector<int> focused;
  RECT mapped{};
  DWORD defId = 0;
  auto record = [&] { focused.push_back(GetDlgCtrlID(GetFocus())); };
  Inside([&](HWND d) {
    // The permanent map gives back the very object that DoModal was called on, not a temporary
    // wrapper.
    CDialog* pDlg = static_cast<CDialog*>(CWnd::FromHandlePermanent(d));
    ASSERT_EQ(pDlg, &dlg);
    record();
    dlg.NextDlgCtrl();
    record();
    dlg.PrevDlgCtrl();
    record();
    dlg.GotoDlgCtrl(dlg.GetDlgItem(kAuto));
    record();
    dlg.SetDefID(IDCANCEL);
    defId = dlg.GetDefID();
    // Four by eight dialog units are the average width and the height of one character of the
    // dialog's font, hence a result that is taller than wide.
    mapped = RECT{0, 0, 4, 8};
    dlg.MapDialogRect(&mapped);
    dlg.SetDlgItemText(kMinutes, "45");
    dlg.CheckRadioButton(kFirstRadio, kThirdRadio, kFirstRadio);
    EXPECT_EQ(dlg.GetCheckedRadioButton(kFirstRadio, kThirdRadio), kFirstRadio);
    EXPECT_EQ(dlg.GetDlgItemInt(kMinutes), 45u);
    dlg.EndDialog(77);
  });
  EXPECT_EQ(dlg.DoModal(), 77);
  EXPECT_EQ(focused, (std::vector<int>{kMinutes, kName, kMinutes, kAuto}));
  // The answer carries the id in its low word and a flag in its high word.
  EXPECT_EQ(LOWORD(defId), IDCANCEL);
  EXPECT_GT(mapped.right, 0);
  EXPECT_GT(mapped.bottom, mapped.right);
  EXPECT_EQ(dlg.m_nMinutes, 30);  // EndDialog without OnOK reads nothing
}

TEST_F(FrameworkDialog, AModelessDialogTakesItsKeysFromTheProgramsLoop) {
  CSettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(kResourceId, CWnd::FromHandle(owner_)));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(dlg.m_nInits, 1);
  EXPECT_EQ(TextOf(dlg.GetDlgItem(kMinutes)->m_hWnd), "30");
  // Tab reaches the dialog manager only through PreTranslateMessage.
  script::Key(VK_TAB);
  backend::HeadlessBackend& h = script::Headless();
  MSG m;
  // Plays the program's own message loop. A message that PreTranslateMessage has taken must not be
  // dispatched as well, and the loop ends only when the queue is empty and no scripted input is
  // pending.
  for (;;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (app_.PreTranslateMessage(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (h.ScriptPending() == 0) break;
    h.Wait(0, "the program's loop");
  }
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kName)->m_hWnd);
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(FrameworkDialog, AMissingTemplateFails) {
  // No resource is registered under this id, so there is no template to find; the second dialog is
  // given none at all.
  CDialog dlg(9999u);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(dlg.Create(9999u));
  CDialog none;
  EXPECT_EQ(none.DoModal(), -1);
  EXPECT_FALSE(none.InitModalIndirect(nullptr));
}

}  // namespace
