/*
 * Runs property sheets, modal and modeless, whose pages share PageProc and record in g_pages what
 * they are told. A modal PropertySheetA returns only once its sheet is closed, so a test first
 * queues its input and callbacks on the script, then makes the call and checks the results. Inside
 * queues a callback that receives the active window as the sheet. Input sent from a callback is
 * queued in turn, so its effect is looked at in a further nested ScriptRun. Each modal script has
 * to end by closing the sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "controls/CommonDialogTemplate.h"
#include "controls/prshtapi.h"

namespace {

// The edit has this id on every page, so PageProc needs no case for each page.
const int kEdit = 100;

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Sends one key press per character, not per byte. The lead byte gives the length: "1" is one
// byte, while "一" starts with 0xE4 and takes three. The key code is the same throughout; the text
// passed with it carries the character.
void Type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

// The modifiers go down before Tab and come up after it, so they are held when Tab arrives. With
// back set, Shift turns the pages the other way.
void CtrlTab(bool back = false) {
  script::KeyDown(VK_CONTROL);
  if (back) script::KeyDown(VK_SHIFT);
  script::Key(VK_TAB);
  if (back) script::KeyUp(VK_SHIFT);
  script::KeyUp(VK_CONTROL);
}

// The position is read at the call but the click is only queued, so the window must already be
// where it will be clicked.
void ClickOn(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// As with ClickOn, the tab's place is taken now and the click comes later, when the script reaches
// it.
void ClickTab(HWND sheet, int index) {
  HWND tab = PropSheet_GetTabControl(sheet);
  RECT r;
  SendMessageA(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// What the pages were told, in order, and what they stored when they applied.
struct Event {
  int page;
  UINT code;  // a PSN_ code, or WM_INITDIALOG
  // From PSHNOTIFY. For PSN_APPLY it is TRUE when OK caused it.
  LPARAM lParam;
  bool operator==(const Event& o) const { return page == o.page && code == o.code && lParam == o.lParam; }
};

// The maps are keyed by the page's number, the lParam of its PROPSHEETPAGEA. A page without an
// entry in the answer maps answers 0, which lets the sheet go on.
struct PageState {
  std::vector<Event> events;
  std::map<int, std::string> applied;  // the edit's text at PSN_APPLY
  std::map<int, LRESULT> answerKillActive;
  std::map<int, LRESULT> answerApply;
};
// Shared by the page procedure and the tests; SetUp starts each test with an empty one.
PageState g_pages;

INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
    // The page structure is handed over only with WM_INITDIALOG, so its number is kept in the
    // window for later messages.
    SetWindowLongPtrA(page, DWLP_USER, psp->lParam);
    g_pages.events.push_back({static_cast<int>(psp->lParam), WM_INITDIALOG, 0});
    return TRUE;
  }
  int index = static_cast<int>(GetWindowLongPtrA(page, DWLP_USER));
  if (msg == WM_COMMAND && LOWORD(wParam) == kEdit && HIWORD(wParam) == EN_CHANGE) {
    // The page's parent is the sheet, which enables its Apply button on this call.
    PropSheet_Changed(GetParent(page), page);
    return TRUE;
  }
  if (msg != WM_NOTIFY) return FALSE;
  auto* n = reinterpret_cast<PSHNOTIFY*>(lParam);
  g_pages.events.push_back({index, n->hdr.code, n->lParam});
  LRESULT answer = 0;
  if (n->hdr.code == PSN_KILLACTIVE && g_pages.answerKillActive.count(index)) answer = g_pages.answerKillActive[index];
  if (n->hdr.code == PSN_APPLY) {
    char text[64] = "";
    GetDlgItemTextA(page, kEdit, text, sizeof text);
    // Stored before the answer is chosen, so a page that refuses to apply is recorded as well.
    g_pages.applied[index] = text;
    if (g_pages.answerApply.count(index)) answer = g_pages.answerApply[index];
  }
  // A dialog procedure returns a notification's result through DWLP_MSGRESULT, and TRUE only says
  // that it was handled. It is written each time, 0 included, so an earlier refusal cannot linger.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
  return TRUE;
}

std::vector<Event> Of(UINT code) {
  std::vector<Event> out;
  for (const Event& e : g_pages.events)
    if (e.code == code) out.push_back(e);
  return out;
}

class PropertySheets : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    g_pages = PageState{};
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
    const char* titles[] = {"一般", "詳細", "その他"};
    for (int i = 0; i < 3; ++i) {
      // The pages measure 180 by 90, 200 by 80 and 220 by 70 dialog units. The widest is thus not
      // the tallest, and the layout test can tell the two maxima apart.
      auto t = std::make_unique<commdlg::CommonDialogTemplate>(WS_CHILD | WS_CAPTION, static_cast<short>(180 + 20 * i),
                                                               static_cast<short>(90 - 10 * i), titles[i]);
      t->Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 10, 100, 12, kEdit, "EDIT", "");
      t->Add(BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 100, 10, 101, "BUTTON", "チェック");
      PROPSHEETPAGEA p{};
      p.dwSize = sizeof p;
      p.dwFlags = PSP_DLGINDIRECT;
      // Points to the template's data, so templates_ keeps the templates alive for as long as the
      // pages are used.
      p.pResource = t->Get();
      p.pfnDlgProc = PageProc;
      p.lParam = i;
      pages_.push_back(p);
      templates_.push_back(std::move(t));
    }
    header_ = PROPSHEETHEADERA{};
    header_.dwSize = sizeof header_;
    // Says that the pages come from the ppsp array and not as handles in phpage.
    header_.dwFlags = PSH_PROPSHEETPAGE;
    header_.hwndParent = owner_;
    header_.pszCaption = "オプション";
    header_.nPages = 3;
    // Taken after the last push_back, since growing the vector could move the array.
    header_.ppsp = pages_.data();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Must be called before the sheet runs, or from a callback while one does. The callback is
  // copied into the queue, and the sheet is looked up only when the script gets there. Several
  // calls run in order, with any input queued between them.
  void Inside(std::function<void(HWND sheet)> inside) {
    script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
  }
  HWND owner_ = nullptr;
  std::vector<std::unique_ptr<commdlg::CommonDialogTemplate>> templates_;
  std::vector<PROPSHEETPAGEA> pages_;
  PROPSHEETHEADERA header_{};
};

TEST_F(PropertySheets, ApplyWaitsForAChangeAndAppliesWithoutClosing) {
  bool before = true, afterChange = false, afterApply = true, stillOpen = false;
  Inside([&](HWND sheet) {
    before = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
    Type("12");  // the first page's edit has the focus
    // The sheet is captured by copy because the enclosing callback has returned, and its parameter
    // is gone, before this one runs. The test's own locals may be captured by reference, as the
    // test is still waiting in PropertySheetA.
    script::Headless().ScriptRun([&, sheet] {
      afterChange = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
      HWND page = PropSheet_GetCurrentPageHwnd(sheet);
      PropSheet_UnChanged(sheet, page);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
      // Marks the page changed again, because a disabled button would not take the click that
      // follows.
      PropSheet_Changed(sheet, page);
      ClickOn(GetDlgItem(sheet, ID_APPLY_NOW));
      script::Headless().ScriptRun([&, sheet] {
        afterApply = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
        stillOpen = IsWindowVisible(sheet);
        // Forgets the events of the Apply just made, so a PSN_APPLY found at the end could only
        // come from the Cancel.
        g_pages.events.clear();
        // The click on Apply took the focus away from the edit.
        SetFocus(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), kEdit));
        Type("34");  // changed again, then cancelled
        script::Key(VK_ESCAPE);
      });
    });
  });
  EXPECT_EQ(PropertySheetA(&header_), 1);  // the applied changes count as saved
  EXPECT_FALSE(before);
  EXPECT_TRUE(afterChange);
  EXPECT_FALSE(afterApply);
  EXPECT_TRUE(stillOpen);
  // The later "34" was never applied, so the text from the first Apply stands.
  EXPECT_EQ(g_pages.applied, (std::map<int, std::string>{{0, "12"}}));
  // Cancel resets the pages that exist and takes nothing back from what was applied.
  EXPECT_EQ(Of(PSN_RESET), (std::vector<Event>{{0, PSN_RESET, 0}}));
  EXPECT_TRUE(Of(PSN_APPLY).empty());
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(PropertySheets, ClicksOnAPageReachItsControlsThroughTheTabControl) {
  // The tab control lies above the page; only its tabs are its own.
  bool checked = false, tabFocused = true, secondShown = false;
  // The flags start with the values that would fail, so a callback that never ran is noticed too.
  Inside([&](HWND sheet) {
    HWND box = GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), 101);
    ClickOn(box);
    script::Headless().ScriptRun([&, sheet, box] {
      checked = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
      tabFocused = GetFocus() == PropSheet_GetTabControl(sheet);
      ClickTab(sheet, 1);
      script::Headless().ScriptRun([&, sheet] {
        // DWLP_USER holds the number PageProc stored, which tells that this is really the second
        // page.
        secondShown = PropSheet_GetCurrentPageHwnd(sheet) != nullptr &&
                      GetWindowLongPtrA(PropSheet_GetCurrentPageHwnd(sheet), DWLP_USER) == 1;
        script::Key(VK_ESCAPE);
      });
    });
  });
  PropertySheetA(&header_);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(tabFocused);
  EXPECT_TRUE(secondShown);
}

TEST_F(PropertySheets, OkAppliesEveryPageThatWasShownAndOnlyThose) {
  Inside([&](HWND sheet) {
    Type("a");
    // Jumps over page 1, which is therefore never created and must not turn up among the applied
    // pages.
    ClickTab(sheet, 2);
    script::Headless().ScriptRun([&, sheet] {
      // After a click on a tab the focus is not in the page, so the edit is given it before
      // typing.
      SetFocus(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), kEdit));
      Type("c");
      // Return presses OK, the default button.
      script::Key(VK_RETURN);
    });
  });
  EXPECT_EQ(PropertySheetA(&header_), 1);
  EXPECT_EQ(g_pages.applied, (std::map<int, std::string>{{0, "a"}, {2, "c"}}));
  std::vector<Event> created = Of(WM_INITDIALOG);
  EXPECT_EQ(created, (std::vector<Event>{{0, WM_INITDIALOG, 0}, {2, WM_INITDIALOG, 0}}));
  // The page on top is asked to be left first, then each created page applies, told it is OK.
  std::vector<Event> tail(g_pages.events.end() - 3, g_pages.events.end());
  // TRUE marks an OK; page 0 applies before page 2 although page 2 is on top.
  EXPECT_EQ(tail, (std::vector<Event>{{2, PSN_KILLACTIVE, 0}, {0, PSN_APPLY, TRUE}, {2, PSN_APPLY, TRUE}}));
  EXPECT_TRUE(Of(PSN_RESET).empty());
}

TEST_F(PropertySheets, PagesAreToldWhenTheyAreLeftAndShown) {
  std::vector<HWND> current;
  std::vector<int> tabs;
  auto look = [&](HWND sheet) {
    current.push_back(PropSheet_GetCurrentPageHwnd(sheet));
    tabs.push_back(static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0)));
  };
  // The looks and key presses queue up alternately, so each look sees the sheet after the keys
  // before it. The pages go 0, 1, back to 0, then round to 2.
  Inside(look);
  CtrlTab();
  Inside(look);
  CtrlTab(true);
  CtrlTab(true);  // wraps round to the last page
  Inside(look);
  Inside([&](HWND sheet) {
    // Takes effect within the call, so the new page can be looked at without another callback. The
    // null handle leaves the choice to the index.
    EXPECT_TRUE(PropSheet_SetCurSel(sheet, nullptr, 1));
    look(sheet);
    EXPECT_TRUE(IsWindowVisible(current.back()));
    EXPECT_FALSE(IsWindowVisible(current[0]));
    script::Key(VK_ESCAPE);
  });
  // Cancelled with nothing applied gives 0, unlike a Cancel after an Apply.
  EXPECT_EQ(PropertySheetA(&header_), 0);
  EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2, 1}));
  ASSERT_EQ(current.size(), 4u);
  EXPECT_NE(current[0], current[1]);
  EXPECT_NE(current[1], current[2]);
  EXPECT_EQ(current[1], current[3]);  // made once, shown again
  std::vector<Event> moves;
  for (const Event& e : g_pages.events)
    if (e.code == PSN_SETACTIVE || e.code == PSN_KILLACTIVE) moves.push_back(e);
  // A page is asked to leave before the next one is told it is active. Cancelling does not ask the
  // last page, so the list ends with a PSN_SETACTIVE.
  EXPECT_EQ(moves, (std::vector<Event>{{0, PSN_SETACTIVE, 0},
                                       {0, PSN_KILLACTIVE, 0},
                                       {1, PSN_SETACTIVE, 0},
                                       {1, PSN_KILLACTIVE, 0},
                                       {0, PSN_SETACTIVE, 0},
                                       {0, PSN_KILLACTIVE, 0},
                                       {2, PSN_SETACTIVE, 0},
                                       {2, PSN_KILLACTIVE, 0},
                                       {1, PSN_SETACTIVE, 0}}));
  // All three pages were created on the way, and each is reset whether or not it is on top.
  EXPECT_EQ(Of(PSN_RESET).size(), 3u);
}

TEST_F(PropertySheets, APageMayRefuseToBeLeft) {
  // Page 0 refuses to be left until the innermost callback clears this answer.
  g_pages.answerKillActive[0] = TRUE;
  int tabAfterClick = -1;
  HWND pageAfterClick = nullptr, firstPage = nullptr;
  bool openAfterOk = false;
  Inside([&](HWND sheet) {
    firstPage = PropSheet_GetCurrentPageHwnd(sheet);
    ClickTab(sheet, 1);
    CtrlTab();
    script::Headless().ScriptRun([&, sheet] {
      tabAfterClick = static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
      pageAfterClick = PropSheet_GetCurrentPageHwnd(sheet);
      ClickOn(GetDlgItem(sheet, IDOK));
      script::Headless().ScriptRun([&, sheet] {
        openAfterOk = IsWindowVisible(sheet);
        g_pages.answerKillActive.clear();
        ClickTab(sheet, 1);
        script::Key(VK_RETURN);
      });
    });
  });
  EXPECT_EQ(PropertySheetA(&header_), 1);
  EXPECT_EQ(tabAfterClick, 0);
  EXPECT_EQ(pageAfterClick, firstPage);
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(Of(PSN_KILLACTIVE).size(), 5u);  // the click, Ctrl+Tab, OK, the click, OK
  // Page 0 at the start and page 1 after the last click; a refused move does not make the old page
  // active anew.
  EXPECT_EQ(Of(PSN_SETACTIVE).size(), 2u);
  // Only the last OK gets as far as applying. The earlier one was stopped at PSN_KILLACTIVE.
  EXPECT_EQ(Of(PSN_APPLY).size(), 2u);
}

TEST_F(PropertySheets, AnInvalidPageStopsApplyingAndComesToTheFront) {
  struct Case {
    LRESULT answer;
    int frontAfter;
  } cases[] = {{PSNRET_INVALID, 0}, {PSNRET_INVALID_NOCHANGEPAGE, 1}};
  // Page 1 is on top when page 0 refuses. PSNRET_INVALID brings page 0 forward, while
  // PSNRET_INVALID_NOCHANGEPAGE leaves page 1 where it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    g_pages = PageState{};
    g_pages.answerApply[0] = c.answer;
    int front = -1;
    Inside([&](HWND sheet) {
      ClickTab(sheet, 1);
      script::Key(VK_RETURN);
      script::Headless().ScriptRun([&, sheet] {
        front = static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
        // Lets the second Return succeed and close the sheet, so that PropertySheetA can return.
        g_pages.answerApply.clear();
        script::Key(VK_RETURN);
      });
    });
    EXPECT_EQ(PropertySheetA(&header_), 1);
    EXPECT_EQ(front, c.frontAfter);
    // The first OK stopped at page 0; the second applied both.
    EXPECT_EQ(Of(PSN_APPLY).size(), 3u);
    script::Pump();
  }
}

TEST_F(PropertySheets, TheSheetIsLaidOutAroundItsLargestPage) {
  header_.dwFlags |= PSH_PROPTITLE | PSH_HASHELP;
  // The starting page is only 70 units high in its template, so finding it 90 high shows that
  // pages are stretched to the common size.
  header_.nStartPage = 2;
  std::string caption, help;
  RECT tab{}, page{}, ok{}, cancel{}, apply{}, client{};
  HWND owner = nullptr;
  int started = -1;
  Inside([&](HWND sheet) {
    caption = TextOf(sheet);
    owner = GetWindow(sheet, GW_OWNER);
    help = TextOf(GetDlgItem(sheet, IDHELP));
    started = static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
    GetWindowRect(PropSheet_GetTabControl(sheet), &tab);
    GetWindowRect(PropSheet_GetCurrentPageHwnd(sheet), &page);
    GetWindowRect(GetDlgItem(sheet, IDOK), &ok);
    GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancel);
    GetWindowRect(GetDlgItem(sheet, ID_APPLY_NOW), &apply);
    GetClientRect(sheet, &client);
    // Brought to screen coordinates, like the window rectangles it is compared with below.
    MapWindowPoints(sheet, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT largest{0, 0, 220, 90};  // the widest page's width, the tallest page's height
    // Turns dialog units into pixels by the sheet's own font.
    MapDialogRect(sheet, &largest);
    EXPECT_EQ(page.right - page.left, largest.right);
    EXPECT_EQ(page.bottom - page.top, largest.bottom);
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(PropertySheetA(&header_), 0);
  // PSH_PROPTITLE adds the words after the caption given in the header.
  EXPECT_EQ(caption, "オプションのプロパティ");
  EXPECT_EQ(help, "ヘルプ(&H)");
  EXPECT_EQ(owner, owner_);
  EXPECT_EQ(started, 2);
  EXPECT_GT(page.top, tab.top + 10);  // below the row of tabs
  EXPECT_GE(page.left, tab.left);
  EXPECT_LE(page.right, tab.right);
  EXPECT_LE(page.bottom, tab.bottom);
  EXPECT_GT(ok.top, tab.bottom);
  EXPECT_EQ(ok.top, apply.top);
  EXPECT_LT(ok.right, cancel.left);
  EXPECT_LT(cancel.right, apply.left);
  EXPECT_LE(apply.right, client.right);
  EXPECT_GE(tab.left, client.left);
}

TEST_F(PropertySheets, PagesFromResourcesTitlesAndNoApplyButton) {
  // Static because the resource stays registered after the test and refers to this data. The flag
  // keeps a repeated run from adding it twice.
  static commdlg::CommonDialogTemplate resource(WS_CHILD | WS_CAPTION, 150, 60, "資源");
  static bool added = false;
  if (!added) {
    resource.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 10, 100, 12, kEdit, "EDIT", "");
    const DLGTEMPLATE* data = resource.Get();
    base::AddResource(nullptr, RT_DIALOG, MAKEINTRESOURCE(4100), data, resource.Size());
    added = true;
  }
  PROPSHEETPAGEA fromResource{};
  // The shorter, older size of the structure must be accepted as well.
  fromResource.dwSize = PROPSHEETPAGEA_V1_SIZE;
  // Without PSP_DLGINDIRECT the template is named as a dialog resource.
  fromResource.pszTemplate = MAKEINTRESOURCE(4100);
  fromResource.pfnDlgProc = PageProc;
  fromResource.lParam = 7;
  PROPSHEETPAGEA titled = pages_[1];
  // The given title replaces the template's "詳細" on the tab.
  titled.dwFlags |= PSP_USETITLE;
  titled.pszTitle = "名前付き";
  HPROPSHEETPAGE handles[] = {CreatePropertySheetPageA(&fromResource), CreatePropertySheetPageA(&titled)};
  ASSERT_TRUE(handles[0]);
  ASSERT_TRUE(handles[1]);
  // Replaces the fixture's flags, so PSH_PROPSHEETPAGE is off and the pages are read as handles
  // from phpage.
  header_.dwFlags = PSH_NOAPPLYNOW;
  header_.phpage = handles;
  header_.nPages = 2;
  std::vector<std::string> titles;
  // Starts as something other than null, so the null expected later must come from the lookup.
  HWND apply = reinterpret_cast<HWND>(1);
  Inside([&](HWND sheet) {
    HWND tab = PropSheet_GetTabControl(sheet);
    for (int i = 0; i < 2; ++i) {
      char text[32] = "";
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      titles.push_back(text);
    }
    apply = GetDlgItem(sheet, ID_APPLY_NOW);
    script::Key(VK_RETURN);
  });
  EXPECT_EQ(PropertySheetA(&header_), 1);
  EXPECT_EQ(titles, (std::vector<std::string>{"資源", "名前付き"}));
  EXPECT_EQ(apply, nullptr);
  // Page 7 alone was created. The second tab had its title all the same, so titles do not wait for
  // the dialogs.
  EXPECT_EQ(Of(WM_INITDIALOG), (std::vector<Event>{{7, WM_INITDIALOG, 0}}));
}

// Each case starts from the good header and spoils one field, so the failure has a single cause.
// No page may be created on the way.
TEST_F(PropertySheets, BadHeadersFail) {
  PROPSHEETHEADERA bad = header_;
  bad.dwSize = 8;
  EXPECT_EQ(PropertySheetA(&bad), -1);
  bad = header_;
  bad.nPages = 0;
  EXPECT_EQ(PropertySheetA(&bad), -1);
  bad = header_;
  // Meant to be the handle of no existing window.
  bad.hwndParent = reinterpret_cast<HWND>(0x7FFF1234);
  EXPECT_EQ(PropertySheetA(&bad), -1);
  EXPECT_EQ(PropertySheetA(nullptr), -1);
  PROPSHEETPAGEA small = pages_[0];
  small.dwSize = 12;
  EXPECT_EQ(CreatePropertySheetPageA(&small), nullptr);
  EXPECT_FALSE(DestroyPropertySheetPage(nullptr));
  EXPECT_TRUE(g_pages.events.empty());
}

TEST_F(PropertySheets, AModelessSheetTakesItsKeysThroughItsOwnMessage) {
  header_.dwFlags |= PSH_MODELESS;
  // A modeless sheet returns its window at once instead of a result.
  HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&header_));
  ASSERT_TRUE(IsWindow(sheet));
  // Stands in for a program's message loop. The sheet sees each message first, and one it takes
  // must not be dispatched again. The loop ends when both the message queue and the script are
  // empty, so the checks after it see all input handled.
  auto loop = [sheet] {
    backend::HeadlessBackend& h = script::Headless();
    MSG m;
    for (;;) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // The window is tested first because a message may arrive after the sheet is gone.
        if (IsWindow(sheet) && PropSheet_IsDialogMessage(sheet, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      if (h.ScriptPending() == 0) break;
      h.Wait(0, "the modeless sheet's loop");
    }
  };
  loop();
  EXPECT_TRUE(IsWindowVisible(sheet));
  EXPECT_TRUE(IsWindowEnabled(owner_));  // the owner stays usable
  CtrlTab();
  loop();
  EXPECT_EQ(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0), 1);
  script::Key(VK_RETURN);
  loop();
  // Closed: no page is current any more, and the program destroys the window.
  EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), nullptr);
  EXPECT_EQ(Of(PSN_APPLY).size(), 2u);
  // OK only ended the sheet; its window lasts until this call.
  EXPECT_TRUE(DestroyWindow(sheet));
}

TEST_F(PropertySheets, CtrlTabTurnsThePagesOfTheInnermostSheet) {
  int inner = -1, outerAfter = -1;
  Inside([&](HWND outer) {
    PROPSHEETHEADERA second = header_;
    second.hwndParent = outer;
    second.pszCaption = "内側";
    // Queued while the outer sheet's callback is running and before the inner sheet opens, so it
    // finds the inner one active.
    Inside([&](HWND sheet) {
      CtrlTab();
      script::Headless().ScriptRun([&, sheet] {
        inner = static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETCURSEL, 0, 0));
        script::Key(VK_ESCAPE);
      });
    });
    // Runs the inner sheet to its end inside the outer one's callback. The lines after it see the
    // outer sheet alone again.
    EXPECT_EQ(PropertySheetA(&second), 0);
    outerAfter = static_cast<int>(SendMessageA(PropSheet_GetTabControl(outer), TCM_GETCURSEL, 0, 0));
    CtrlTab();  // the outer sheet still turns its own pages afterwards
    script::Headless().ScriptRun([&, outer] {
      EXPECT_EQ(SendMessageA(PropSheet_GetTabControl(outer), TCM_GETCURSEL, 0, 0), 1);
      script::Key(VK_ESCAPE);
    });
  });
  EXPECT_EQ(PropertySheetA(&header_), 0);
  EXPECT_EQ(inner, 1);
  // The inner Ctrl+Tab left the outer sheet on its first page.
  EXPECT_EQ(outerAfter, 0);
}

// What the sheet shows of its current page, as the screen got it, with the pixels of
// one control of the page left out.
std::vector<gfx::Pixel> PageShown(HWND sheet, int leftOut) {
  HWND page = PropSheet_GetCurrentPageHwnd(sheet);
  RECT area, skip;
  GetWindowRect(page, &area);
  GetWindowRect(GetDlgItem(page, leftOut), &skip);
  return script::Shown(sheet, area, skip);
}

TEST_F(PropertySheets, ThePageStaysDrawnWhenTheTabControlDrawsItselfAgain) {
  std::vector<gfx::Pixel> before, afterClick, afterRedraw;
  Inside([&](HWND sheet) {
    ClickTab(sheet, 1);  // the tab control has the focus now
    script::Headless().ScriptRun([&, sheet] {
      before = PageShown(sheet, 101);
      // Changes the box and takes the focus from the tab control. The box is left out of the
      // comparison, so everything else on the page must stay the same.
      ClickOn(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), 101));
      script::Headless().ScriptRun([&, sheet] {
        afterClick = PageShown(sheet, 101);
        // The tab control lies above the page, so redrawing all of it, background included, could
        // paint over the page.
        InvalidateRect(PropSheet_GetTabControl(sheet), nullptr, TRUE);
        script::Headless().ScriptRun([&, sheet] {
          afterRedraw = PageShown(sheet, 101);
          script::Key(VK_ESCAPE);
        });
      });
    });
  });
  PropertySheetA(&header_);
  ASSERT_FALSE(before.empty());
  // The edit and the background are there as they were.
  EXPECT_GT(std::count(before.begin(), before.end(), gfx::PixelFromColorref(GetSysColor(COLOR_WINDOW))), 100);
  EXPECT_TRUE(afterClick == before);
  EXPECT_TRUE(afterRedraw == before);
}

}  // namespace
