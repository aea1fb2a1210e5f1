/*
 * Checks how a dialog moves values between variables and controls in both directions, and how it
 * refuses bad input. Each test puts its own exchange function into the dialog and calls
 * UpdateData, directly or through Read. A refused value brings up a message box inside UpdateData,
 * so the callback that reads and answers the box has to be queued beforehand. The second control
 * is bound to a counting window object, which shows when its text is really set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/CommonDialogTemplate.h"
#include "framework/Dialog.h"
#include "framework/WinApp.h"

namespace {

const int kField = 1100, kOther = 1101;

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// A control the dialog subclasses through DDX_Control, counting the texts it is given.
class CCountingEdit : public CWnd {
 public:
  int nSetText = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTEXT) ++nSetText;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// One field whose exchange each test chooses.
class CFieldDialog : public CDialog {
 public:
  std::function<void(CDataExchange*)> exchange;
  CCountingEdit m_other;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // Binding comes first, so a text the exchange writes to kOther already passes through m_other
    // and is counted. The exchange function is still empty while SetUp creates the dialog, and
    // calling an empty std::function would throw.
    DDX_Control(pDX, kOther, m_other);
    if (exchange) exchange(pDX);
  }
};

class FrameworkDialogExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // Built on the first SetUp and kept for the run; each test creates its own dialog from it.
    static commdlg::CommonDialogTemplate t = [] {
      commdlg::CommonDialogTemplate d(WS_POPUP | WS_CAPTION, 120, 60, "値");
      d.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 80, 12, kField, "EDIT", "");
      d.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 25, 80, 12, kOther, "EDIT", "");
      return d;
    }();
    ASSERT_TRUE(dlg_.CreateIndirect(t.Get()));
    field_ = ::GetDlgItem(dlg_.m_hWnd, kField);
  }
  void TearDown() override {
    dlg_.DestroyWindow();
    testwin::DestroyAll();
    CWnd::DeleteTempMap();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Reads the field with its text set to `text`; the message shown, if any, is answered.
  BOOL Read(const char* text, std::string* message) {
    SetWindowTextA(field_, text);
    message->clear();
    script::Headless().ScriptRun([message] {
      *message = TextOf(::GetDlgItem(GetActiveWindow(), 0xFFFF));
      script::Key(VK_RETURN);
    });
    // Returns only after the box, if one came up, has been answered, so the message text is
    // complete by then.
    BOOL ok = dlg_.UpdateData(TRUE);
    // No box came up, so the callback is still waiting. Left there, it would answer a later box
    // and write through a pointer to a string that may be gone.
    if (ok) script::Headless().ClearScript();
    return ok;
  }
  CWinApp app_{"Quillet"};
  CFieldDialog dlg_;
  HWND field_ = nullptr;
};

TEST_F(FrameworkDialogExchange, EachTypeReadsItsOwnNumbers) {
  struct Case {
    const char* name;
    std::function<void(CDataExchange*)> exchange;
    const char* text;
    const char* message;  // empty when the text is taken
    std::function<bool()> stored;
  };
  BYTE b = 0;
  short sh = 0;
  UINT u = 0;
  long l = 0;
  double d = 0;
  float f = 0;
  // Several texts sit at a limit of their type: 255 fits a BYTE and 256 does not. For double,
  // blanks around the number and an exponent are taken, so 1.5e3 gives 1500, while a decimal comma
  // is refused. The value -9000000000 needs a long wider than 32 bits.
  Case cases[] = {
      {"BYTE", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, b); }, "255", "", [&] { return b == 255; }},
      {"BYTE over", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, b); }, "256",
       "0 から 255 までの整数を入力してください。", [] { return true; }},
      {"short", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, sh); }, "-32768", "", [&] { return sh == -32768; }},
      {"short over", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, sh); }, "40000", "整数を入力してください。",
       [] { return true; }},
      {"UINT", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, u); }, "4294967295", "",
       [&] { return u == 4294967295u; }},
      {"UINT negative", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, u); }, "-1",
       "0 以上の整数を入力してください。", [] { return true; }},
      {"UINT letters", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, u); }, "x1", "整数を入力してください。",
       [] { return true; }},
      {"long", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, l); }, "-9000000000", "",
       [&] { return l == -9000000000L; }},
      {"double", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, d); }, " 1.5e3 ", "", [&] { return d == 1500.0; }},
      {"double letters", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, d); }, "1,5", "数値を入力してください。",
       [] { return true; }},
      {"float", [&](CDataExchange* pDX) { DDX_Text(pDX, kField, f); }, "0.25", "", [&] { return f == 0.25f; }},
      {"UINT range",
       [&](CDataExchange* pDX) {
         // The value is stored before its range is checked, so after 21 is refused the variable
         // holds 21 and not its former value.
         DDX_Text(pDX, kField, u);
         DDV_MinMaxUInt(pDX, u, 10, 20);
       },
       "21", "10 から 20 までの整数を入力してください。", [&] { return u == 21; }},
      {"long range",
       [&](CDataExchange* pDX) {
         DDX_Text(pDX, kField, l);
         DDV_MinMaxLong(pDX, l, -5, 5);
       },
       "-6", "-5 から 5 までの整数を入力してください。", [] { return true; }},
      {"double range",
       [&](CDataExchange* pDX) {
         DDX_Text(pDX, kField, d);
         DDV_MinMaxDouble(pDX, d, 0.5, 2.5);
       },
       "3", "0.5 から 2.5 までの数値を入力してください。", [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg_.exchange = c.exchange;
    std::string message;
    BOOL ok = Read(c.text, &message);
    EXPECT_EQ(ok, c.message[0] == '\0');
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(c.stored());
    // A refusal gives the focus back to the field at fault, so the user can correct it at once.
    if (!ok) {
      EXPECT_EQ(GetFocus(), field_);
    }
  }
}

TEST_F(FrameworkDialogExchange, NumbersAreWrittenOutAndControlsSubclassedOnce) {
  // Above 2147483647, so a signed conversion would print a negative number.
  UINT u = 4000000000u;
  double d = 0.1;
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, kField, u);
    DDX_Text(pDX, kOther, d);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(TextOf(field_), "4000000000");
  EXPECT_EQ(TextOf(::GetDlgItem(dlg_.m_hWnd, kOther)), "0.1");
  EXPECT_EQ(dlg_.m_other.m_hWnd, ::GetDlgItem(dlg_.m_hWnd, kOther));
  EXPECT_EQ(CWnd::FromHandlePermanent(dlg_.m_other.m_hWnd), &dlg_.m_other);
  // Later counts are compared with this one, because the test does not fix how often the text was
  // set up to here.
  int seen = dlg_.m_other.nSetText;
  EXPECT_GE(seen, 1);  // the text went through the subclassed control
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(dlg_.m_other.nSetText, seen);  // an unchanged text is not set again
  d = 2.5;
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(dlg_.m_other.nSetText, seen + 1);
}

// A control the exchange names but the dialog lacks is a fault of the program: the
// exchange fails and the user is told what could not be done.
TEST_F(FrameworkDialogExchange, AMissingControlFailsTheExchange) {
  int v = 7;
  dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 4242, v); };
  std::vector<std::string> messages;
  // One answer for each of the two UpdateData calls, queued in advance because each call blocks in
  // a box of its own.
  for (int i = 0; i < 2; ++i)
    script::Headless().ScriptRun([&messages] {
      messages.push_back(TextOf(::GetDlgItem(GetActiveWindow(), 0xFFFF)));
      script::Key(VK_RETURN);
    });
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
  EXPECT_FALSE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(messages, (std::vector<std::string>{"この操作はサポートされていません。", "この操作はサポートされていません。"}));
}

}  // namespace
