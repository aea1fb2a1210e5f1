/*
 * Runs a property sheet of three number pages, modal and modeless, and checks which pages get
 * made, read, applied and reset. A modal sheet blocks in DoModal, so the steps are queued first
 * and nested through Then, each level running after the keys and clicks queued by the one before
 * it. The pages count their own callbacks and write applied values to g_saved, which the tests
 * compare once the sheet has closed. A page's window is made when it is first shown, and an
 * unvisited page is neither applied nor reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "controls/CommonDialogTemplate.h"
#include "framework/PropertySheet.h"
#include "framework/WinApp.h"

namespace {

const int kValue = 1010;
const UINT kFirstPage = 4300;  // three page templates from here on

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

void Type(const std::string& text) {
  for (char c : text) script::Key('A', std::string(1, c));
}

void ClickOn(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A step that queues keys or clicks cannot see their effect itself; whatever depends on them
// belongs in a further Then queued after them.
void Then(std::function<void()> next) { script::Headless().ScriptRun(std::move(next)); }

// What the pages' OnApply wrote, one value per page.
int g_saved[3];

// A page with one number from 0 to 1024 that enables Apply when it is typed in.
class CNumberPage : public CPropertyPage {
 public:
  // The base class gets the id of the page's dialog template: 4300 for page 0, 4302 for page 2.
  explicit CNumberPage(int nIndex) : CPropertyPage(kFirstPage + nIndex), m_nIndex(nIndex) {}
  int m_nIndex;
  int m_nValue = 0;
  int nApply = 0, nReset = 0, nSetActive = 0, nKillActive = 0, nInit = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kValue, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 0, 1024);
  }
  BOOL OnInitDialog() override {
    ++nInit;
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    ++nSetActive;
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    ++nKillActive;
    return CPropertyPage::OnKillActive();
  }
  // Saves m_nValue as it stands, without UpdateData, because the field has been read and checked
  // before the page is applied.
  void OnOK() override {
    ++nApply;
    g_saved[m_nIndex] = m_nValue;
  }
  void OnReset() override { ++nReset; }
  afx_msg void OnValueChange() { SetModified(TRUE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNumberPage, CPropertyPage)
  ON_EN_CHANGE(kValue, OnValueChange)
END_MESSAGE_MAP()

class FrameworkDialogSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    static std::vector<commdlg::CommonDialogTemplate> templates = [] {
      std::vector<commdlg::CommonDialogTemplate> t;
      const char* captions[] = {"一般", "表示", "詳細"};
      for (const char* caption : captions) {
        t.emplace_back(WS_CHILD | WS_DISABLED | WS_CAPTION, 158, 59, caption);
        t.back().Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 8, 30, 12, kValue, "EDIT", "");
        t.back().Add(BS_AUTOCHECKBOX | WS_TABSTOP, 8, 30, 80, 12, 1011, "BUTTON", "チェック");
      }
      // Registration waits until the vector is full, because growing moves its elements. Returning
      // the vector leaves them in place, and being static it outlives each sheet.
      for (size_t i = 0; i < t.size(); ++i)
        base::AddResource(nullptr, RT_DIALOG, MAKEINTRESOURCE(kFirstPage + i), t[i].Get(), t[i].Size());
      return t;
    }();
    // Marks a page as not applied; the range check keeps -1 from being a typed value.
    for (int& v : g_saved) v = -1;
    for (int i = 0; i < 3; ++i) pages_[i].m_nValue = 10 * (i + 1);
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
    for (CNumberPage& p : pages_) sheet_.AddPage(&p);
  }
  void TearDown() override {
    testwin::DestroyAll();
    CWnd::DeleteTempMap();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  void ClickTab(int index) {
    HWND tab = sheet_.GetTabControl()->m_hWnd;
    RECT r;
    SendMessageA(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    // The item's rectangle is relative to the tab control, while the click needs screen
    // coordinates; a RECT converts as two points.
    MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
    script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Replaces the text of the page's field and types another.
  void Retype(CNumberPage& page, const std::string& text) {
    HWND edit = ::GetDlgItem(page.m_hWnd, kValue);
    // Focus and selection change at once but the keys are only queued, so nothing may move the
    // focus before they are worked through.
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    script::Key(VK_DELETE);
    Type(text);
  }
  CWinApp app_{"Quillet"};
  HWND owner_ = nullptr;
  CNumberPage pages_[3] = {CNumberPage(0), CNumberPage(1), CNumberPage(2)};
  // Declared after pages_, so it is destroyed first and does not outlive the pages it was given.
  CPropertySheet sheet_{"オプション", nullptr};
};

TEST_F(FrameworkDialogSheet, ApplyWaitsForAChangeAndCancelKeepsWhatWasApplied) {
  bool applyAtStart = true, applyAfterTyping = false, applyAfterApply = true;
  Then([&] {
    HWND apply = ::GetDlgItem(sheet_.m_hWnd, ID_APPLY_NOW);
    applyAtStart = IsWindowEnabled(apply);
    Retype(pages_[0], "12");
    // The handle is copied into the inner callbacks, as the local it comes from is gone when they
    // run. The other captures belong to the test and live until DoModal has returned.
    Then([&, apply] {
      applyAfterTyping = IsWindowEnabled(apply);
      ClickOn(apply);
      Then([&, apply] {
        applyAfterApply = IsWindowEnabled(apply);
        Retype(pages_[0], "99");
        script::Key(VK_ESCAPE);
      });
    });
  });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
  EXPECT_FALSE(applyAtStart);
  EXPECT_TRUE(applyAfterTyping);
  EXPECT_FALSE(applyAfterApply);
  EXPECT_EQ(g_saved[0], 12);  // written when Apply was pressed; Cancel takes nothing back
  EXPECT_EQ(pages_[0].nApply, 1);
  EXPECT_EQ(pages_[0].nReset, 1);
  for (int i : {1, 2}) {  // never shown: never made, applied or reset
    EXPECT_EQ(pages_[i].nInit, 0);
    EXPECT_EQ(pages_[i].nReset, 0);
    EXPECT_EQ(g_saved[i], -1);
  }
  EXPECT_EQ(sheet_.m_hWnd, nullptr);
  EXPECT_EQ(pages_[0].m_hWnd, nullptr);
}

TEST_F(FrameworkDialogSheet, OkAppliesThePagesThatWereShownAndOnlyThose) {
  Then([&] {
    Retype(pages_[0], "7");
    // Queued behind the typing, so the field of page 0 already holds 7 when the page is left.
    ClickTab(2);
    Then([&] {
      EXPECT_EQ(sheet_.GetActiveIndex(), 2);
      EXPECT_EQ(sheet_.GetActivePage(), &pages_[2]);
      Retype(pages_[2], "300");
      ClickOn(::GetDlgItem(sheet_.m_hWnd, IDOK));
    });
  });
  EXPECT_EQ(sheet_.DoModal(), IDOK);
  EXPECT_EQ(g_saved[0], 7);
  EXPECT_EQ(g_saved[1], -1);
  EXPECT_EQ(g_saved[2], 300);
  EXPECT_EQ(pages_[0].nApply, 1);
  EXPECT_EQ(pages_[1].nApply, 0);
  EXPECT_EQ(pages_[1].nInit, 0);
  EXPECT_EQ(pages_[2].nApply, 1);
  // Page 0 was read when it was left; page 2 when OK asked it first.
  EXPECT_EQ(pages_[0].nKillActive, 1);
  EXPECT_EQ(pages_[2].nKillActive, 1);
  EXPECT_EQ(pages_[0].m_nValue, 7);
}

TEST_F(FrameworkDialogSheet, ARefusedValueKeepsItsPageInFront) {
  std::string onLeaving, onOk;
  int frontAfterClick = -1;
  HWND focus = nullptr, field = nullptr;
  Then([&] {
    field = ::GetDlgItem(pages_[0].m_hWnd, kValue);
    Retype(pages_[0], "2000");
    ClickTab(1);
    // Runs while the message box is open and therefore the active window: 2000 is above 1024, so
    // the tab change is refused.
    Then([&] {
      onLeaving = TextOf(::GetDlgItem(GetActiveWindow(), 0xFFFF));
      script::Key(VK_RETURN);
      Then([&] {
        frontAfterClick = sheet_.GetActiveIndex();
        focus = GetFocus();
        ClickOn(::GetDlgItem(sheet_.m_hWnd, IDOK));
        Then([&] {
          onOk = TextOf(::GetDlgItem(GetActiveWindow(), 0xFFFF));
          script::Key(VK_RETURN);
          Then([&] {
            // The upper limit itself is taken, so Return can now close the sheet with OK.
            Retype(pages_[0], "1024");
            script::Key(VK_RETURN);
          });
        });
      });
    });
  });
  EXPECT_EQ(sheet_.DoModal(), IDOK);
  EXPECT_EQ(onLeaving, "0 から 1024 までの整数を入力してください。");
  EXPECT_EQ(onOk, onLeaving);
  EXPECT_EQ(frontAfterClick, 0);
  EXPECT_EQ(focus, field);
  EXPECT_EQ(pages_[1].nInit, 0);
  EXPECT_EQ(g_saved[0], 1024);
}

TEST_F(FrameworkDialogSheet, PagesTakeTheirDataAgainWhenTheyComeBack) {
  sheet_.SetTitle("Quillet", PSH_PROPTITLE);
  // Before the sheet exists this chooses the page it opens with. The refused index 5 leaves that
  // choice alone, as the active index of 1 shows later.
  EXPECT_TRUE(sheet_.SetActivePage(1));
  EXPECT_EQ(sheet_.GetActivePage(), &pages_[1]);
  EXPECT_FALSE(sheet_.SetActivePage(5));
  EXPECT_EQ(sheet_.GetPageCount(), 3);
  EXPECT_EQ(sheet_.GetPage(2), &pages_[2]);
  std::string caption, shownFirst, shownAgain;
  Then([&] {
    caption = TextOf(sheet_.m_hWnd);
    EXPECT_EQ(sheet_.GetActiveIndex(), 1);
    EXPECT_TRUE(sheet_.SetActivePage(&pages_[0]));
    shownFirst = TextOf(::GetDlgItem(pages_[0].m_hWnd, kValue));
    // Page 0 has to be left before its value is changed, since leaving reads the field and would
    // put 10 back over 555.
    EXPECT_TRUE(sheet_.SetActivePage(1));
    pages_[0].m_nValue = 555;  // changed by the program while the page is away
    EXPECT_TRUE(sheet_.SetActivePage(0));
    shownAgain = TextOf(::GetDlgItem(pages_[0].m_hWnd, kValue));
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
  EXPECT_EQ(caption, "Quilletのプロパティ");
  EXPECT_EQ(shownFirst, "10");
  EXPECT_EQ(shownAgain, "555");
  EXPECT_EQ(pages_[0].nInit, 1);
  EXPECT_EQ(pages_[0].nSetActive, 2);
  EXPECT_EQ(pages_[2].nInit, 0);
}

TEST_F(FrameworkDialogSheet, EndDialogGivesItsOwnAnswer) {
  Then([&] { sheet_.EndDialog(42); });
  EXPECT_EQ(sheet_.DoModal(), 42);
  // Ending the dialog directly resets the page that was shown, as Cancel does.
  EXPECT_EQ(pages_[0].nReset, 1);
}

TEST_F(FrameworkDialogSheet, AModelessSheetGetsItsKeysFromTheProgramsLoopAndGoesOnCancel) {
  ASSERT_TRUE(sheet_.Create(CWnd::FromHandle(owner_)));
  HWND hSheet = sheet_.m_hWnd;
  ASSERT_TRUE(hSheet);
  // The program's loop: every message passes the thread's PreTranslateMessage.
  auto loop = [this] {
    backend::HeadlessBackend& h = script::Headless();
    MSG m;
    for (;;) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (app_.PreTranslateMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      // Stops once message queue and script are both empty, so the checks after each loop() see
      // finished work.
      if (h.ScriptPending() == 0) break;
      h.Wait(0, "the program's loop");
    }
  };
  loop();
  EXPECT_EQ(sheet_.GetActivePage(), &pages_[0]);
  // Ctrl+Tab goes on from page 0 to page 1, so both have been shown and both are reset by Escape.
  script::KeyDown(VK_CONTROL);
  script::Key(VK_TAB);
  script::KeyUp(VK_CONTROL);
  loop();
  EXPECT_EQ(sheet_.GetActiveIndex(), 1);
  script::Key(VK_ESCAPE);
  loop();
  EXPECT_FALSE(IsWindow(hSheet));
  EXPECT_EQ(sheet_.m_hWnd, nullptr);
  EXPECT_EQ(pages_[0].nReset, 1);
  EXPECT_EQ(pages_[1].nReset, 1);
}

TEST_F(FrameworkDialogSheet, CancelToCloseTurnsOkIntoClose) {
  std::string ok;
  bool cancelEnabled = true;
  Then([&] {
    pages_[0].CancelToClose();
    ok = TextOf(::GetDlgItem(sheet_.m_hWnd, IDOK));
    cancelEnabled = IsWindowEnabled(::GetDlgItem(sheet_.m_hWnd, IDCANCEL));
    script::Key(VK_ESCAPE);  // nothing: Cancel is disabled
    script::Key(VK_RETURN);
  });
  // Had Escape closed the sheet, the answer would be IDCANCEL and page 0 would be reset instead of
  // applied.
  EXPECT_EQ(sheet_.DoModal(), IDOK);
  EXPECT_EQ(ok, "閉じる");
  EXPECT_FALSE(cancelEnabled);
  EXPECT_EQ(pages_[0].nReset, 0);
  EXPECT_EQ(pages_[0].nApply, 1);
}

}  // namespace
