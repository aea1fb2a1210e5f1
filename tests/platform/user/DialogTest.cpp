/*
 * Builds dialog templates in memory and checks how dialogs made from them are laid out, take the
 * keyboard and end. Template writes the binary form, Modeless or DialogBoxIndirectParamA creates
 * the dialog, and TestDialogProc records each message in g_seen before handing it to g_dialog,
 * which a test sets before creating the dialog. Input is queued through script and runs later:
 * inside the modal loop, or in PumpDialog for a modeless dialog. Values that exist only at a
 * certain moment are therefore sampled by ScriptRun steps queued between the keys. The fixture
 * clears the shared globals around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "user/Metrics.h"

namespace {

// Class atoms as dialog templates encode them; Item writes one after the 0xFFFF mark in place of a
// class name.
const WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

// Writes a dialog template in memory, DLGTEMPLATE or DLGTEMPLATEEX.
class Template {
 public:
  // Writes the header up to the title and, with DS_SETFONT, the font. `points` and `face` are
  // ignored without that style, since the reader expects no font fields then. Texts are given in
  // CP932 and stored as UTF-16.
  Template(DWORD style, short x, short y, short cx, short cy, const char* title, WORD points = 0,
           const char* face = nullptr, bool extended = false)
      : extended_(extended) {
    // The extended form opens with version 1 and the mark 0xFFFF, then help id, extended style and
    // style. The plain form has style before extended style, so the order of the two is reversed
    // as well.
    if (extended) {
      Word(1);
      Word(0xFFFF);
      Dword(0);
      Dword(0);
      Dword(style);
    } else {
      Dword(style);
      Dword(0);
    }
    // Remembers where the item count lies, word 4 in the plain form and word 8 in the extended
    // one. It is an index because the vector may move its storage as it grows.
    count_ = words_.size();
    Word(0);
    for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    Word(0);  // no menu
    Word(0);  // the dialog class
    String(title);
    if (style & DS_SETFONT) {
      Word(points);
      if (extended) {
        // The extended form adds weight, italic and charset between the point size and the face
        // name.
        Word(FW_NORMAL);
        Word(0);  // italic, charset
      }
      String(face);
    }
  }
  // Appends one control and returns the template for further calls. Each item must start on a
  // DWORD boundary, so a zero word is added when the number of words so far is odd. Items become
  // children in the order they are added, which is the order Tab follows.
  Template& Item(DWORD style, short x, short y, short cx, short cy, DWORD id, WORD atom, const char* text) {
    while (words_.size() % 2) Word(0);
    // As in the header, the extended form puts help id and extended style ahead of the style.
    if (extended_) {
      Dword(0);
      Dword(0);
      Dword(style);
    } else {
      Dword(style);
      Dword(0);
    }
    for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    // The extended form keeps all 32 bits of the id and the plain one 16, so an id such as 70000
    // needs the extended form; cut to a word it would be 4464.
    if (extended_) Dword(id);
    else Word(static_cast<WORD>(id));
    // 0xFFFF says that an atom follows and not the text of a class name.
    Word(0xFFFF);
    Word(atom);
    String(text);
    // A zero size: the control gets no creation data.
    Word(0);
    // Raises the count in the header, without which the dialog would not read this item.
    ++words_[count_];
    return *this;
  }
  // Points into the vector, so the result is good only while the template lives and until the next
  // Item call.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  DWORD Size() const { return static_cast<DWORD>(words_.size() * 2); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  // Null is written as an empty string; either way the terminating zero is there, since the fields
  // after it are found by it.
  void String(const char* cp932) {
    for (char16_t c : mbcs::Utf16FromAnsi(cp932 ? cp932 : "")) Word(c);
    Word(0);
  }
  bool extended_;
  size_t count_ = 0;
  std::vector<WORD> words_;
};

// The dialog procedures of these tests call this, so each test says what it does.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_dialog;
// Holds messages from every dialog that uses TestDialogProc. A test clears it halfway when it
// needs to look only at what follows.
std::vector<MSG> g_seen;  // messages the dialog procedure saw, in order

// Records first, so even a message that ends the dialog is in the list. Returning FALSE leaves the
// message to the default dialog handling.
INT_PTR CALLBACK TestDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
  if (g_dialog) return g_dialog(hwnd, msg, wParam, lParam);
  return FALSE;
}

// Ends the dialog with the id of any command, as most dialogs do for their buttons.
INT_PTR EndOnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  // TRUE lets the dialog give the focus to its first tab stop.
  if (msg == WM_INITDIALOG) return TRUE;
  // The high word is the notification code. Edits send WM_COMMAND as well when they gain or lose
  // the focus, and those must not end the dialog.
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(hwnd, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The buttons clicked, by the BN_CLICKED commands the dialog procedure got.
std::vector<WPARAM> CommandsSeen() {
  std::vector<WPARAM> ids;
  for (const MSG& m : g_seen)
    if (m.message == WM_COMMAND && HIWORD(m.wParam) == BN_CLICKED) ids.push_back(LOWORD(m.wParam));
  return ids;
}

// Feeds the script to a modeless dialog the way a program's loop does.
void PumpDialog(HWND dialog) {
  // Empties the message queue, then lets the backend run more of the script, until both have
  // nothing left. The test must check sampled values only after this returns.
  backend::HeadlessBackend& h = script::Headless();
  MSG m;
  for (;;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Each message may destroy the dialog, so the window is checked again every time. A message
      // IsDialogMessageA has taken must not be dispatched a second time.
      if (IsWindow(dialog) && IsDialogMessageA(dialog, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Waiting with an empty script has nothing to wait for, so the loop ends here first.
    if (h.ScriptPending() == 0) break;
    h.Wait(0, "the test's dialog pump");
  }
}

// Shift is held down around the Tab, since the dialog reads its state to choose the direction.
void ShiftTab() {
  script::KeyDown(VK_SHIFT);
  script::Key(VK_TAB);
  script::KeyUp(VK_SHIFT);
}

// Converts the screen rectangle to the parent's client coordinates by treating it as two points,
// its top left and bottom right corners.
RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // g_seen and g_dialog are globals that outlive a test, so both are set afresh here.
    g_seen.clear();
    g_dialog = EndOnCommand;
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
    // One test turns the window manager on; the others expect it off.
    script::Headless().SetWindowManager(false);
    // A test's lambda may refer to its local variables, which are gone by now, so it must not stay
    // callable.
    g_dialog = nullptr;
  }
  // WM_INITDIALOG arrives inside the create call, so g_dialog has to be in place before this is
  // called.
  HWND Modeless(const Template& t) {
    HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, TestDialogProc, 0);
    script::Pump();
    return d;
  }
  HWND owner_ = nullptr;
};

// Runs the same dialog through both template forms and checks that sizes in dialog units become
// the same pixels.
TEST_F(Dialog, TemplatesPlaceTheirItemsInDialogUnitsOfTheirFont) {
  // The built-in 10-point font is 13 pixels high with 7-pixel characters: base units 7 and 13.
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "DLGTEMPLATEEX" : "DLGTEMPLATE");
    Template t(WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME | WS_VISIBLE, 10, 10, 200, 100, "単位",
               10, "ＭＳ Ｐゴシック", extended);
    // The id 70000 does not fit in a word, so reading back this control proves that the extended
    // form keeps the full id.
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 20, 50, 14, extended ? 70000 : 7000, kEdit, "abc");
    t.Item(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 143, 79, 50, 14, IDOK, kButton, "OK");
    HWND d = Modeless(t);
    ASSERT_TRUE(d);
    RECT client;
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, 350);  // 200 * 7 / 4
    EXPECT_EQ(client.bottom, 163);  // 100 * 13 / 8, rounded
    HWND edit = GetDlgItem(d, extended ? 70000 : 7000);
    ASSERT_TRUE(edit);
    RECT r = ChildRect(d, edit);
    // Position and size are each converted and rounded: 10 * 7 / 4 = 17.5 gives 18, 20 * 13 / 8 =
    // 32.5 gives 33, 50 * 7 / 4 = 87.5 gives 88 and 14 * 13 / 8 = 22.75 gives 23.
    EXPECT_EQ(r.left, 18);
    EXPECT_EQ(r.top, 33);
    EXPECT_EQ(r.right - r.left, 88);
    EXPECT_EQ(r.bottom - r.top, 23);
    // MapDialogRect converts the four edges, not a size. The bottom edge 34 * 13 / 8 = 55.25 gives
    // 55, one less than the control's own 33 + 23 = 56.
    RECT mapped{10, 20, 60, 34};
    ASSERT_TRUE(MapDialogRect(d, &mapped));
    EXPECT_EQ(mapped.left, 18);
    EXPECT_EQ(mapped.bottom, 55);
    char cls[16];
    GetClassNameA(edit, cls, sizeof cls);
    EXPECT_STREQ(cls, "EDIT");
    char text[16];
    GetWindowTextA(d, text, sizeof text);
    EXPECT_STREQ(text, "単位");
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font);
    // The low word is the id of the default button and the high word says that there is one.
    EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    DestroyWindow(d);
  }
}

TEST_F(Dialog, WithoutAFontTheSystemFontGivesTheUnits) {
  LONG units = GetDialogBaseUnits();
  Template t(WS_POPUP | WS_VISIBLE, 0, 0, 40, 16, "");
  HWND d = Modeless(t);
  RECT client;
  GetClientRect(d, &client);
  // MulDiv rounds to the nearest pixel, as the dialog's own conversion does; plain division would
  // cut the fraction off.
  EXPECT_EQ(client.right, MulDiv(40, LOWORD(units), 4));
  EXPECT_EQ(client.bottom, MulDiv(16, HIWORD(units), 8));
  EXPECT_GT(LOWORD(units), 0);
  EXPECT_GT(HIWORD(units), LOWORD(units));
  RECT notDialog{0, 0, 4, 8};
  // owner_ is an ordinary window with no dialog units of its own, so the call must refuse it.
  EXPECT_FALSE(MapDialogRect(owner_, &notDialog));
}

TEST_F(Dialog, InitDialogNamesTheFirstTabStopAndTrueFocusesIt) {
  // The label comes first but is no tab stop, so the edit after it is the control that
  // WM_INITDIALOG names.
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 60, "init");
  t.Item(WS_CHILD | WS_VISIBLE, 5, 5, 40, 10, 10, kStatic, "label");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 5, 20, 60, 12, 11, kEdit, "selected");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 40, 40, 14, 12, kButton, "b");
  HWND d = Modeless(t);
  ASSERT_TRUE(d);
  HWND edit = GetDlgItem(d, 11);
  ASSERT_FALSE(g_seen.empty());
  auto init = std::find_if(g_seen.begin(), g_seen.end(), [](const MSG& m) { return m.message == WM_INITDIALOG; });
  ASSERT_NE(init, g_seen.end());
  EXPECT_EQ(reinterpret_cast<HWND>(init->wParam), edit);
  EXPECT_EQ(GetFocus(), edit);
  // Start values that can't be the right answer, so a message that wrote nothing would fail the
  // checks. The eight letters of "selected" must all be selected, from 0 to 8.
  DWORD start = 1, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 8u);
  DestroyWindow(d);

  // FALSE leaves the focus where the procedure put it.
  g_dialog = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg != WM_INITDIALOG) return FALSE;
    SetFocus(GetDlgItem(hwnd, 12));
    return FALSE;
  };
  // The first tab stop is again the edit; the focus stays on item 12 because the procedure
  // returned FALSE after setting it.
  d = Modeless(t);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 12));
}

// Records what the owner and the dialog go through during a modal call and checks the order. The
// owner must be enabled before the dialog is hidden, or the activation would have no enabled owner
// to go to.
TEST_F(Dialog, TheModalLoopDisablesTheOwnerAndEnablesItBeforeTheDialogGoes) {
  // Has no WS_VISIBLE: showing the dialog is left to the modal call, which visibleInside checks.
  Template t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 120, 60, "modal");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 30, 40, 14, IDOK, kButton, "OK");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 60, 30, 40, 14, IDCANCEL, kButton, "キャンセル");
  struct Event {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
  };
  std::vector<Event> events;
  HWND dialog = nullptr;
  // Only listens. Returning false leaves each message to its normal handling. WM_ENTERIDLE reaches
  // the owner and carries the dialog's handle in lParam.
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (msg == WM_ENABLE || msg == WM_ENTERIDLE) events.push_back(Event{hwnd, msg, wParam});
    if (msg == WM_ENTERIDLE) dialog = reinterpret_cast<HWND>(lParam);
    return false;
  });
  g_dialog = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    // Hiding is recognised by the flag in WM_WINDOWPOSCHANGED and noted as a WM_SHOWWINDOW event,
    // so it can stand in the one list of events.
    if (msg == WM_WINDOWPOSCHANGED && (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW))
      events.push_back(Event{hwnd, WM_SHOWWINDOW, FALSE});
    if (msg == WM_DESTROY) events.push_back(Event{hwnd, WM_DESTROY, 0});
    return EndOnCommand(hwnd, msg, wParam, lParam);
  };
  std::vector<int> filterCodes;
  // A hook is a plain function pointer and its lambda can capture nothing, so it reaches the local
  // vector through this static pointer. The hook must be removed before the vector goes.
  static std::vector<int>* codes;
  codes = &filterCodes;
  HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
    codes->push_back(code);
    return 0;
  }, nullptr, GetCurrentThreadId());
  bool disabledInside = false, visibleInside = false;
  HWND activeInside = nullptr;
  script::Headless().ScriptRun([&] {
    disabledInside = !IsWindowEnabled(owner_);
    activeInside = GetActiveWindow();
    visibleInside = activeInside && IsWindowVisible(activeInside);
  });
  script::Key(VK_ESCAPE);
  // Returns only after the queued step and the Esc have run, so what they noted can be checked
  // from here on.
  INT_PTR result = DialogBoxIndirectParamA(nullptr, t.Get(), owner_, TestDialogProc, 0);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(disabledInside);
  EXPECT_TRUE(visibleInside);
  EXPECT_NE(activeInside, owner_);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_);
  EXPECT_FALSE(IsWindow(activeInside));
  ASSERT_FALSE(filterCodes.empty());
  for (int code : filterCodes) EXPECT_EQ(code, MSGF_DIALOGBOX);
  // Disabled, idle, enabled again, then hidden and destroyed.
  std::vector<UINT> order;
  for (const Event& e : events) order.push_back(e.msg);
  EXPECT_TRUE(testwin::InOrder(order, {WM_ENABLE, WM_ENTERIDLE, WM_ENABLE, WM_SHOWWINDOW, WM_DESTROY}));
  // The indexes below need at least three events.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].hwnd, owner_);
  EXPECT_EQ(events[0].wParam, static_cast<WPARAM>(FALSE));
  // The idle notice is the very next event after the owner was disabled, and its wParam says that
  // it comes from a dialog box.
  EXPECT_EQ(events[1].wParam, static_cast<WPARAM>(MSGF_DIALOGBOX));
  EXPECT_EQ(dialog, activeInside);
}

// Nothing in the script can end the dialog, so the wait throws where a real program would hang.
// The exception must name the loop that was waiting.
TEST_F(Dialog, AModalLoopOnAnEmptyScriptFailsNamingItself) {
  Template t(WS_POPUP | WS_CAPTION, 0, 0, 80, 40, "waits");
  try {
    DialogBoxIndirectParamA(nullptr, t.Get(), owner_, TestDialogProc, 0);
    ADD_FAILURE() << "the dialog returned";
  } catch (const backend::ScriptExhausted& e) {
    EXPECT_EQ(e.Waiter(), "the dialog box loop");
  }
}

TEST_F(Dialog, DialogBoxParamFindsItsTemplateAmongTheResources) {
  Template t(WS_POPUP | WS_CAPTION, 0, 0, 80, 40, "resource");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 20, 40, 14, IDOK, kButton, "OK");
  // The template is copied into no window yet; it is registered under 4711 for the modal call to
  // find. Size() must be given in bytes.
  base::AddResource(nullptr, RT_DIALOG, MAKEINTRESOURCE(4711), t.Get(), t.Size());
  script::Key(VK_RETURN);
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(4711), owner_, TestDialogProc, 0), IDOK);
  // A missing template gives -1 from the modal call and null from the modeless one. Neither needs
  // input, as the one key queued was used by the call above.
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(4712), owner_, TestDialogProc, 0), -1);
  EXPECT_EQ(CreateDialogParamA(GetModuleHandleA(nullptr), "NOSUCHDIALOG", owner_, TestDialogProc, 0), nullptr);
}

TEST_F(Dialog, TabAndShiftTabVisitTheEnabledVisibleTabStopsInOrder) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 120, "tabs");
  t.Item(WS_CHILD | WS_VISIBLE, 5, 5, 40, 10, 10, kStatic, "label");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 20, 60, 12, 2, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 40, 40, 14, 3, kButton, "A");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 50, 40, 40, 14, 4, kButton, "disabled");
  t.Item(WS_CHILD | WS_TABSTOP, 95, 40, 40, 14, 5, kButton, "hidden");
  t.Item(WS_CHILD | WS_VISIBLE, 140, 40, 40, 14, 6, kButton, "no stop");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 60, 60, 12, 7, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 80, 40, 14, IDOK, kButton, "OK");
  HWND d = Modeless(t);
  ASSERT_EQ(GetFocus(), GetDlgItem(d, 2));
  std::vector<int> visited;
  // Keys are only queued, so reading the focus right after script::Key would be too early. This
  // queues the reading as a step of its own behind the key.
  auto note = [&] { script::Headless().ScriptRun([&] { visited.push_back(GetDlgCtrlID(GetFocus())); }); };
  for (int i = 0; i < 4; ++i) {
    script::Key(VK_TAB);
    note();
  }
  for (int i = 0; i < 2; ++i) {
    ShiftTab();
    note();
  }
  PumpDialog(d);
  // From 2, Tab goes to 3, then skips the disabled 4, the hidden 5 and 6 without a tab stop to
  // reach 7, then OK, then wraps to 2. Shift+Tab goes back from 2 to OK and 7.
  std::vector<int> want = {3, 7, IDOK, 2, IDOK, 7};
  EXPECT_EQ(visited, want);
  // With no starting control the search gives the first tab stop going forward and the last one
  // going back. A window outside the dialog gives null.
  EXPECT_EQ(GetNextDlgTabItem(d, nullptr, FALSE), GetDlgItem(d, 2));
  EXPECT_EQ(GetNextDlgTabItem(d, nullptr, TRUE), GetDlgItem(d, IDOK));
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 3), FALSE), GetDlgItem(d, 7));
  EXPECT_EQ(GetNextDlgTabItem(d, owner_, FALSE), nullptr);
}

TEST_F(Dialog, EnterPressesTheDefaultOrFocusedPushButtonAndEscapeCancels) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 80, "enter");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12, 2, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 40, 40, 14, 100, kButton, "Go");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 40, 40, 14, 101, kButton, "Other");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 95, 40, 40, 14, IDCANCEL, kButton, "Cancel");
  // Accepts the default focus and ends nothing, so one dialog can take several commands and g_seen
  // keeps them all.
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(t);
  HWND go = GetDlgItem(d, 100), other = GetDlgItem(d, 101);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELRESULT(100, DC_HASDEFID));
  LONG_PTR otherStyle = 0, goStyle = 0;
  script::Key(VK_RETURN);  // in the edit: the default button
  script::Key(VK_TAB);
  script::Key(VK_TAB);
  // Queued between the second Tab and Enter, while "Other" has the focus. By the end of the pump
  // the styles may have changed again.
  script::Headless().ScriptRun([&] {
    otherStyle = GetWindowLongPtrA(other, GWL_STYLE) & BS_TYPEMASK;
    goStyle = GetWindowLongPtrA(go, GWL_STYLE) & BS_TYPEMASK;
  });
  script::Key(VK_RETURN);  // on "Other": that one
  script::Key(VK_ESCAPE);
  PumpDialog(d);
  // Enter in the edit presses Go, 100. Two Tabs lead past Go to Other, where Enter gives 101, and
  // Esc gives IDCANCEL.
  std::vector<WPARAM> want = {100, 101, IDCANCEL};
  EXPECT_EQ(CommandsSeen(), want);
  // The focused push button looks like the default one while it has the focus.
  EXPECT_EQ(otherStyle, BS_DEFPUSHBUTTON);
  EXPECT_EQ(goStyle, BS_PUSHBUTTON);
  for (const MSG& m : g_seen) {
    if (m.message == WM_COMMAND && HIWORD(m.wParam) == BN_CLICKED) {
      // The command carries the handle of the button that was pressed, even where a key in another
      // control caused it.
      EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), GetDlgItem(d, LOWORD(m.wParam)));
    }
  }

  // Without a default button Enter means IDOK.
  g_seen.clear();
  // Id 0 takes the default away: the query then answers plain 0, without the DC_HASDEFID mark.
  SendMessageA(d, DM_SETDEFID, 0, 0);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), 0);
  SetFocus(GetDlgItem(d, 2));
  script::Key(VK_RETURN);
  PumpDialog(d);
  std::vector<WPARAM> ok = {IDOK};
  EXPECT_EQ(CommandsSeen(), ok);
}

// Alt+N names a label, which can't take the focus, so it goes to edit 3 behind it. Label 4 has
// SS_NOPREFIX, which makes its "&Q" plain text, so Alt+Q leaves the focus on 3. Alt+W toggles the
// check box and moves there, and so the plain A can press Apply; hence the commands 7, then 6.
TEST_F(Dialog, AnAccessKeyOnALabelMovesToTheControlAfterIt) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, "keys");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12, 1, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE, 5, 25, 40, 10, 2, kStatic, "名前(&N):");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 25, 60, 12, 3, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 5, 45, 40, 10, 4, kStatic, "&Q literal");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 45, 60, 12, 5, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 70, 40, 14, 6, kButton, "&Apply");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 50, 70, 60, 14, 7, kButton, "&Wrap");
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(t);
  ASSERT_EQ(GetFocus(), GetDlgItem(d, 1));
  // Sampled after each combination, because the later keys move the focus on.
  HWND afterAltN = nullptr, afterAltQ = nullptr;
  script::KeyDown(VK_MENU);
  script::Key('N', "n");
  script::KeyUp(VK_MENU);
  script::Headless().ScriptRun([&] { afterAltN = GetFocus(); });
  script::KeyDown(VK_MENU);
  script::Key('Q', "q");
  script::KeyUp(VK_MENU);
  script::Headless().ScriptRun([&] { afterAltQ = GetFocus(); });
  script::KeyDown(VK_MENU);
  script::Key('W', "w");
  script::KeyUp(VK_MENU);
  // On a button, which takes no characters, a plain key is an access key too.
  script::Key('A', "a");
  PumpDialog(d);
  EXPECT_EQ(afterAltN, GetDlgItem(d, 3));
  EXPECT_EQ(afterAltQ, GetDlgItem(d, 3));
  EXPECT_EQ(IsDlgButtonChecked(d, 7), BST_CHECKED);
  std::vector<WPARAM> want = {7, 6};
  EXPECT_EQ(CommandsSeen(), want);
}

TEST_F(Dialog, ArrowKeysMoveWithinARadioGroupAndChooseTheButton) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, "radio");
  // WS_GROUP here opens the group and WS_GROUP on the check box closes it, so the arrow keys stay
  // among the three radio buttons.
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 5, 60, 12, 1, kButton, "one");
  t.Item(WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 20, 60, 12, 2, kButton, "two");
  t.Item(WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 35, 60, 12, 3, kButton, "three");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 5, 55, 60, 12, 4, kButton, "check");
  g_dialog = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    // Button 1 is checked before the focus is given out, so focus and check mark start on the same
    // button.
    if (msg == WM_INITDIALOG) CheckRadioButton(hwnd, 1, 3, 1);
    return msg == WM_INITDIALOG;
  };
  HWND d = Modeless(t);
  ASSERT_EQ(GetFocus(), GetDlgItem(d, 1));
  struct Seen {
    int focus;
    UINT checked[3];
  };
  std::vector<Seen> seen;
  // Samples focus and check marks together, as a queued step behind each key.
  auto note = [&] {
    script::Headless().ScriptRun([&] {
      seen.push_back(Seen{GetDlgCtrlID(GetFocus()),
                          {IsDlgButtonChecked(d, 1), IsDlgButtonChecked(d, 2), IsDlgButtonChecked(d, 3)}});
    });
  };
  script::Key(VK_DOWN);
  note();
  script::Key(VK_DOWN);
  note();
  script::Key(VK_DOWN);  // wraps within the group, not onto the check box
  note();
  script::Key(VK_UP);
  note();
  script::Key(VK_TAB);
  note();
  ShiftTab();  // back onto the checked radio button, the group's tab stop now
  note();
  PumpDialog(d);
  ASSERT_EQ(seen.size(), 6u);
  // Down three times gives 2, 3 and 1 by wrapping, Up wraps back to 3, Tab leaves for 4, and
  // Shift+Tab returns to 3, the checked one, not to 1.
  int focus[] = {2, 3, 1, 3, 4, 3};
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].focus, focus[i]);
    // Here the focus is on the check box, so it no longer says which radio button is checked.
    if (i == 4) continue;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(seen[i].checked[b], b + 1 == focus[i] ? 1u : 0u);
  }
  EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, 1), TRUE), GetDlgItem(d, 3));
  // The check box is alone in its group, so its next item is itself.
  EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, 4), FALSE), GetDlgItem(d, 4));
}

// Walks the edges of both ranges, 0 to 4294967295 unsigned and -2147483648 to 2147483647 signed.
// One step past an edge, or a letter after the digits, gives 0 with the flag FALSE, so the flag is
// what tells a failure from a real 0.
TEST_F(Dialog, GetDlgItemIntSaysWhenTheTextIsNoNumberInRange) {
  Template t(WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, "");
  t.Item(WS_CHILD | WS_VISIBLE, 5, 5, 60, 12, 1, kEdit, "");
  HWND d = Modeless(t);
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL ok;
  } cases[] = {
      {"123", FALSE, 123, TRUE},
      {"  42  ", TRUE, 42, TRUE},
      {"-17", TRUE, static_cast<UINT>(-17), TRUE},
      {"-17", FALSE, 0, FALSE},
      {"12a", FALSE, 0, FALSE},
      {"", FALSE, 0, FALSE},
      {"abc", TRUE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
      {"99999999999999999999", FALSE, 0, FALSE},
      {"2147483647", TRUE, 2147483647u, TRUE},
      {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE},
      {"-2147483649", TRUE, 0, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    SetDlgItemTextA(d, 1, c.text);
    // Neither TRUE nor FALSE, so a call that left the flag unwritten would fail the comparison.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, 1, &ok, c.isSigned), c.value);
    EXPECT_EQ(ok, c.ok);
  }
  // Starts as TRUE so that the missing control 99 has to write FALSE.
  BOOL ok = TRUE;
  EXPECT_EQ(GetDlgItemInt(d, 99, &ok, FALSE), 0u);
  EXPECT_FALSE(ok);
  char text[16];
  // The value travels as a UINT; the last argument decides how it is shown. The same bits without
  // it would read 4294967291.
  SetDlgItemInt(d, 1, static_cast<UINT>(-5), TRUE);
  GetDlgItemTextA(d, 1, text, sizeof text);
  EXPECT_STREQ(text, "-5");
  // 4000000000 is beyond the signed range, so a signed conversion would show a negative number.
  SetDlgItemInt(d, 1, 4000000000u, FALSE);
  GetDlgItemTextA(d, 1, text, sizeof text);
  EXPECT_STREQ(text, "4000000000");
}

TEST_F(Dialog, CheckRadioButtonChecksOneOfTheRangeOnly) {
  Template t(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, "");
  // All four buttons share one group, yet only ids 1 to 3 are passed below. Button 4 must keep its
  // mark, which shows that the range counts and not the group.
  for (int id = 1; id <= 4; ++id)
    t.Item(WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | (id == 1 ? WS_GROUP : 0), 5, static_cast<short>(id * 12), 60, 10,
           id, kButton, "r");
  t.Item(WS_CHILD | WS_VISIBLE | BS_3STATE, 5, 60, 60, 10, 5, kButton, "three");
  HWND d = Modeless(t);
  CheckDlgButton(d, 4, BST_CHECKED);
  EXPECT_TRUE(CheckRadioButton(d, 1, 3, 2));
  // Indexed by id - 1: button 2 was chosen and button 4 was checked beforehand.
  UINT want[] = {0, 1, 0, 1};
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(IsDlgButtonChecked(d, id), want[id - 1]) << id;
  CheckDlgButton(d, 5, BST_INDETERMINATE);
  EXPECT_EQ(IsDlgButtonChecked(d, 5), static_cast<UINT>(BST_INDETERMINATE));
  EXPECT_FALSE(CheckDlgButton(d, 42, BST_CHECKED));
}

// Shows the two ways a dialog procedure gives a result: through DWLP_MSGRESULT for ordinary
// messages, and directly for the colour messages.
TEST_F(Dialog, TheDialogProcedureAnswersThroughMsgResult) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The lambda captures nothing and reaches the brush through this static. It is set before the
  // dialog is created, because painting asks for the brush.
  static HBRUSH s_red;
  s_red = red;
  g_dialog = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    switch (msg) {
      case WM_INITDIALOG: return TRUE;
      case WM_NCHITTEST:
        // TRUE only says that the message was handled, so the real answer is stored in the window
        // first.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, HTCAPTION);
        return TRUE;
      // Colour messages are the exception: the returned brush itself is the answer.
      case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(s_red);
      case WM_COMMAND: return TRUE;
    }
    return FALSE;
  };
  Template t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 100, 60, "result");
  HWND d = Modeless(t);
  RECT r;
  GetClientRect(d, &r);
  // The middle of the client area would not count as caption by itself, so HTCAPTION can only come
  // from the procedure.
  POINT p{r.right / 2, r.bottom / 2};
  ClientToScreen(d, &p);
  EXPECT_EQ(SendMessageA(d, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCAPTION);
  EXPECT_EQ(SendMessageA(d, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(d)), reinterpret_cast<LRESULT>(red));
  HDC dc = GetDC(d);
  EXPECT_EQ(GetPixel(dc, r.right / 2, r.bottom / 2), RGB(255, 0, 0));  // the background is the answer's brush
  ReleaseDC(d, dc);
  EXPECT_EQ(GetWindowLongPtrA(d, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProc));
  SetWindowLongPtrA(d, DWLP_USER, 1234);
  EXPECT_EQ(GetWindowLongPtrA(d, DWLP_USER), 1234);

  // Closing asks for IDCANCEL.
  g_seen.clear();
  // The template has no Cancel button, yet closing still brings a command with IDCANCEL. The
  // procedure handles it without ending the dialog, so the window is still there afterwards.
  SendMessageA(d, WM_CLOSE, 0, 0);
  script::Pump();
  std::vector<WPARAM> want = {IDCANCEL};
  EXPECT_EQ(CommandsSeen(), want);
  EXPECT_TRUE(IsWindow(d));
  // The dialog goes before the brush, since it may still ask for the brush while it exists.
  DestroyWindow(d);
  DeleteObject(red);
}

TEST_F(Dialog, TabGoesThroughTheControlsOfAChildDialogInPlace) {
  Template outer(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 120, "outer");
  outer.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14, 1, kButton, "A");
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(outer);
  // DS_CONTROL makes the page part of the outer dialog. The checks below expect it to have gained
  // WS_EX_CONTROLPARENT, which the template doesn't give, and to have no caption.
  Template page(WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 30, 150, 60, "");
  page.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12, 2, kEdit, "");
  page.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 25, 40, 14, 3, kButton, "B");
  HWND inner = CreateDialogIndirectParamA(nullptr, page.Get(), d, TestDialogProc, 0);
  ASSERT_TRUE(inner);
  EXPECT_TRUE(GetWindowLongPtrA(inner, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_FALSE(GetWindowLongPtrA(inner, GWL_STYLE) & WS_CAPTION);
  SetFocus(GetDlgItem(d, 1));
  std::vector<int> visited;
  for (int i = 0; i < 3; ++i) {
    script::Key(VK_TAB);
    script::Headless().ScriptRun([&] { visited.push_back(GetDlgCtrlID(GetFocus())); });
  }
  PumpDialog(d);
  // From A, id 1, Tab enters the page at 2, goes to 3 and wraps to 1. The page itself never takes
  // the focus as a stop.
  std::vector<int> want = {2, 3, 1};
  EXPECT_EQ(visited, want);
  EXPECT_EQ(GetParent(GetDlgItem(inner, 2)), inner);
}

TEST_F(Dialog, AControlThatWantsTabsAndArrowsKeepsThem) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 80, "wants");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 40, 40, 14, 1, kButton, "A");
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(t);
  HWND custom = testwin::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 20, d, 2);
  // WM_GETDLGCODE is how the dialog asks a control which keys it wants before using them itself.
  testwin::SetHandler([custom](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (hwnd != custom || msg != WM_GETDLGCODE) return false;
    *result = DLGC_WANTTAB | DLGC_WANTARROWS;
    return true;
  });
  SetFocus(custom);
  // Cleared after the focus is set, so the log holds only what the two keys bring.
  testwin::ClearLog();
  script::Key(VK_TAB, "\t");
  script::Key(VK_DOWN);
  PumpDialog(d);
  EXPECT_EQ(GetFocus(), custom);
  std::vector<WPARAM> keys;
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == custom && (l.msg == WM_KEYDOWN || l.msg == WM_CHAR)) keys.push_back(l.wParam);
  // The Tab arrives as a key and as a character, while Down makes no character; had the dialog
  // used them, neither would be in the log.
  std::vector<WPARAM> want = {VK_TAB, '\t', VK_DOWN};
  EXPECT_EQ(keys, want);
}

TEST_F(Dialog, TheFocusComesBackToItsControlWhenTheDialogIsActivatedAgain) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 80, "again");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12, 1, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 25, 60, 12, 2, kEdit, "");
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(t);
  // Picks the second edit because a dialog that simply focused its first tab stop again would land
  // on 1.
  SetFocus(GetDlgItem(d, 2));
  SetActiveWindow(owner_);
  EXPECT_EQ(GetFocus(), owner_);
  SetActiveWindow(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 2));
}

// Two multi-line edits differ only in ES_WANTRETURN. Enter in the first presses Go and adds no
// line, and Enter in the second adds a line and presses nothing.
TEST_F(Dialog, AMultiLineEditTakesEnterOnlyWhenItWantsReturns) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 120, "lines");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 5, 5, 150, 30, 2, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 5, 40, 150, 30, 3,
         kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 80, 40, 14, 100, kButton, "Go");
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(t);
  ASSERT_EQ(GetFocus(), GetDlgItem(d, 2));
  script::Key(VK_RETURN, "\r");  // the default button
  script::Key(VK_TAB);            // Tab still leaves the edit
  script::Key('A', "a");
  script::Key(VK_RETURN, "\r");  // a new line
  PumpDialog(d);
  // Enter was pressed twice but gives one command; the other became the line break in the text
  // checked below.
  std::vector<WPARAM> want = {100};
  EXPECT_EQ(CommandsSeen(), want);
  char text[16];
  GetDlgItemTextA(d, 3, text, sizeof text);
  EXPECT_STREQ(text, "a\r\n");
  GetDlgItemTextA(d, 2, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(Dialog, ATemplatesMenuIsLoadedAboveTheClientArea) {
  // A menu template: its header, then one item, the last of its level.
  static const WORD menu[] = {0, 0, MF_STRING | MF_END, 100, u'F', u'i', u'l', u'e', 0};
  base::AddResource(nullptr, RT_MENU, MAKEINTRESOURCE(4720), menu, sizeof menu);
  std::vector<WORD> words;
  // Style and extended style take words 0 to 3, low word first.
  for (DWORD v : {static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_VISIBLE), 0u}) {
    words.push_back(LOWORD(v));
    words.push_back(HIWORD(v));
  }
  for (WORD w : {0, 0, 0, 80, 40}) words.push_back(w);  // no items, x, y, cx, cy
  // With five words before it, 0xFFFF is word 9 and the menu's number is word 10, the one replaced
  // further down.
  for (WORD w : {0xFFFF, 4720, 0, 0}) words.push_back(w);  // menu 4720, dialog class, no title
  HWND d = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                      owner_, TestDialogProc, 0);
  ASSERT_TRUE(d);
  HMENU bar = GetMenu(d);
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(GetMenuItemID(bar, 0), 100u);
  RECT client;
  GetClientRect(d, &client);
  LONG units = GetDialogBaseUnits();
  // The client area keeps the full 40 units of height, so the window has to be taller to make room
  // for the menu bar.
  EXPECT_EQ(client.bottom, MulDiv(40, HIWORD(units), 8));
  words[10] = 4721;  // a menu that does not exist: no dialog
  EXPECT_EQ(CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                       owner_, TestDialogProc, 0),
            nullptr);
}

TEST_F(Dialog, MovingTheFocusInAnInactiveDialogKeepsOneFocusedControl) {
  Template t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 80, "inactive");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12, 1, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 25, 60, 12, 2, kEdit, "");
  g_dialog = [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; };
  HWND d = Modeless(t);
  ASSERT_EQ(GetFocus(), GetDlgItem(d, 1));
  SetActiveWindow(owner_);
  // A TRUE in lParam says that wParam is the control's handle and not a direction. The dialog is
  // inactive at this point, and moving the focus into it must activate it.
  SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, 2)), TRUE);
  EXPECT_EQ(GetActiveWindow(), d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 2));
  // Each edit says when it gets and loses the focus: never two at once.
  int focused[3] = {0, 0, 0};
  for (const MSG& m : g_seen) {
    if (m.message != WM_COMMAND || LOWORD(m.wParam) > 2) continue;
    if (HIWORD(m.wParam) == EN_SETFOCUS) ++focused[LOWORD(m.wParam)];
    if (HIWORD(m.wParam) == EN_KILLFOCUS) --focused[LOWORD(m.wParam)];
    // Checked after each message and not just at the end, so a control that gained the focus
    // before the other lost it would be caught.
    EXPECT_LE(focused[1] + focused[2], 1);
  }
  EXPECT_EQ(focused[1], 0);
  EXPECT_EQ(focused[2], 1);
}

// While a modal dialog is up, clicks over a child of its disabled owner, then checks that the
// owner got no mouse input and that the dialog stays active, flashes, beeps once and still takes
// typing. Everything from the first ScriptRun to the Esc is queued before the modal call and runs
// inside it.
TEST_F(Dialog, AModalDialogsOwnerTakesNoInputAndAPressOnItBringsTheDialogBack) {
  Template t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 120, 60, "modal");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12, 1, kEdit, "");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 25, 60, 12, 2, kEdit, "");
  // A child of the owner, so the click tests that disabling the owner covers its children too. The
  // spot has to lie outside the dialog.
  HWND list = testwin::Create(WS_CHILD | WS_VISIBLE, 300, 250, 100, 50, owner_, 7);
  RECT lr;
  GetWindowRect(list, &lr);
  const POINT press{(lr.left + lr.right) / 2, (lr.top + lr.bottom) / 2};
  // Reads one pixel from the dialog's native surface, halfway across and just below the top frame,
  // where the caption's background shows. Coordinates are relative to the window.
  auto caption = [](HWND d) {
    RECT r;
    GetWindowRect(d, &r);
    return script::Headless().Native(d)->pixels.At((r.right - r.left) / 2, GetSystemMetrics(SM_CYDLGFRAME) + 9);
  };
  const gfx::Pixel active = gfx::PixelFromColorref(GetSysColor(COLOR_ACTIVECAPTION));
  const gfx::Pixel inactive = gfx::PixelFromColorref(GetSysColor(COLOR_INACTIVECAPTION));
  // Without a window manager the press changes no focus; with one the owner gets the
  // native focus first, as a click-to-focus manager gives it.
  for (bool manager : {false, true}) {
    SCOPED_TRACE(manager ? "with a window manager" : "without one");
    script::Headless().SetWindowManager(manager);
    g_dialog = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (msg == WM_INITDIALOG) {
        // Puts the focus on the second edit, so a return to the first tab stop could be told from
        // keeping the focus.
        SetFocus(GetDlgItem(hwnd, 2));
        return FALSE;
      }
      return EndOnCommand(hwnd, msg, wParam, lParam);
    };
    // Filled in by the queued steps through references and read after the modal call, so they are
    // declared inside the loop and start fresh for each pass.
    HWND dialog = nullptr, edit = nullptr;
    int beeps = 0;
    size_t seenBefore = 0, seenAfter = 0;
    std::vector<testwin::Logged> ownerInput;
    HWND activeAfter = nullptr, focusAfter = nullptr, topAfter = nullptr, nativeFocus = nullptr;
    std::vector<gfx::Pixel> flashes;
    std::string typed;
    // Takes the starting values once the dialog is up and before the click, so its opening doesn't
    // count.
    script::Headless().ScriptRun([&] {
      dialog = GetActiveWindow();
      edit = GetDlgItem(dialog, 2);
      beeps = user::BeepCount();
      seenBefore = g_seen.size();
      testwin::ClearLog();
    });
    script::Click(press.x, press.y);
    script::MouseMove(press.x + 5, press.y);
    script::Headless().ScriptRun([&] {
      // Keeps mouse messages, activation questions and caption presses that reached the owner or
      // its child; the list must stay empty.
      for (const testwin::Logged& l : testwin::Log())
        if ((l.hwnd == owner_ || l.hwnd == list) && ((l.msg >= WM_MOUSEFIRST && l.msg <= WM_MOUSELAST) ||
                                                     l.msg == WM_MOUSEACTIVATE || l.msg == WM_NCLBUTTONDOWN))
          ownerInput.push_back(l);
      activeAfter = GetActiveWindow();
      focusAfter = GetFocus();
      topAfter = script::Headless().Stacking().back();
      nativeFocus = script::Headless().FocusedNative();
      flashes.push_back(caption(dialog));
    });
    // One sample was taken right after the click and six more follow, each after advancing the
    // clock by 70, which makes the seven colours compared below.
    for (int i = 0; i < 6; ++i) {
      script::Advance(70);
      script::Headless().ScriptRun([&] { flashes.push_back(caption(dialog)); });
    }
    script::Key('X', "x");
    script::Headless().ScriptRun([&] {
      char text[16] = "";
      GetDlgItemTextA(dialog, 2, text, sizeof text);
      typed = text;
      // Taken before Esc is pressed, because closing the dialog deactivates it and that must not
      // count against it.
      seenAfter = g_seen.size();
    });
    script::Key(VK_ESCAPE);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.Get(), owner_, TestDialogProc, 0), IDCANCEL);
    // Stays null if the first queued step never ran or found no active window, and then the
    // comparisons below would mean nothing.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ownerInput.empty());
    EXPECT_EQ(activeAfter, dialog);
    EXPECT_EQ(focusAfter, edit);
    EXPECT_EQ(topAfter, dialog);
    EXPECT_EQ(nativeFocus, dialog);
    EXPECT_EQ(user::BeepCount(), beeps + 1);
    // The dialog's caption flashes three times and stays active.
    EXPECT_EQ(flashes, (std::vector<gfx::Pixel>{inactive, active, inactive, active, inactive, active, active}));
    EXPECT_EQ(typed, "x");
    // The dialog was never deactivated on the way.
    for (size_t i = seenBefore; i < seenAfter; ++i)
      if (g_seen[i].message == WM_ACTIVATE) {
        EXPECT_NE(LOWORD(g_seen[i].wParam), WA_INACTIVE);
      }
  }
}

}  // namespace
