/*
 * Checks how a CWnd object and its window handle are tied together and how messages travel between
 * them. The tests create, attach or subclass a window, send it messages, and compare what the
 * handlers recorded with what the window's own procedure logged. Small CWnd subclasses with public
 * fields do the recording, each wired up by its message map. The handle map is state shared
 * between tests, as are the test windows and their log, so the fixture clears them around each
 * test. A handle has to be copied before its object lets go of it, because the tests go on to ask
 * whether the window still exists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "framework/HandleMap.h"
#include "framework/ThreadState.h"
#include "framework/Wnd.h"

namespace {

// Gives each test an empty window log and no leftover windows. Teardown destroys the windows first
// and then drops the temporary CWnd objects, so no temporary object from one test can be found
// under a handle in the next.
class FrameworkWnd : public ::testing::Test {
 protected:
  void SetUp() override { testwin::Reset(); }
  void TearDown() override {
    testwin::DestroyAll();
    CWnd::DeleteTempMap();
    testwin::Reset();
  }
  // Reads the procedure currently installed on the window, which is how the tests tell a
  // subclassed window from one that is merely attached.
  static WNDPROC ProcOf(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWL_WNDPROC));
  }
};

// Records what it sees from its own creation on, and whether it was cleaned up.
class CreationWatcher : public CWnd {
 public:
  std::vector<UINT> seen;
  // Holds m_hWnd as it was when the message at the same index in seen arrived. An entry that is
  // null would mean a message reached the object before its handle was set.
  std::vector<HWND> handleAtMessage;
  int nPostNcDestroy = 0;
  int nCreateResult = 0;
  BOOL bPreSubclassed = FALSE;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recording comes before the base call because the base may change m_hWnd while it handles the
    // message, as happens when the window is destroyed.
    seen.push_back(message);
    handleAtMessage.push_back(m_hWnd);
    return CWnd::WindowProc(message, wParam, lParam);
  }

 protected:
  void PreSubclassWindow() override { bPreSubclassed = TRUE; }
  void PostNcDestroy() override { ++nPostNcDestroy; }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    // The base handler runs first and its failure wins. Otherwise nCreateResult decides: 0 lets
    // the creation go on, and -1 makes Windows destroy the half-made window and the create call
    // fail.
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    return nCreateResult;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CreationWatcher, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(FrameworkWnd, AWindowBeingCreatedAttachesToItsObjectBeforeItsFirstMessage) {
  CreationWatcher wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "w", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                           100, nullptr, nullptr));
  ASSERT_FALSE(wnd.seen.empty());
  // Every message, the very first included, reached the object with its handle known.
  for (HWND h : wnd.handleAtMessage) EXPECT_EQ(h, wnd.m_hWnd);
  EXPECT_NE(std::find(wnd.seen.begin(), wnd.seen.end(), static_cast<UINT>(WM_NCCREATE)), wnd.seen.end());
  EXPECT_TRUE(testwin::InOrder(wnd.seen, {WM_NCCREATE, WM_CREATE}));
  EXPECT_TRUE(wnd.bPreSubclassed);
  EXPECT_EQ(ProcOf(wnd.m_hWnd), AfxGetAfxWndProc());
  // The class's own procedure is kept for the default handling.
  EXPECT_EQ(wnd.m_pfnSuper, reinterpret_cast<WNDPROC>(&DefWindowProcA));
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  // DestroyWindow sets m_hWnd to null, so the handle is kept here for the two lookups that follow.
  HWND hWnd = wnd.m_hWnd;
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(wnd.nPostNcDestroy, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(FrameworkWnd, ACreationThatFailsInOnCreateCleansUpOnce) {
  CreationWatcher wnd;
  // Must be set before CreateEx, since WM_CREATE is sent from inside that call.
  wnd.nCreateResult = -1;
  EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(wnd.nPostNcDestroy, 1);
  // A class that does not exist fails before any window: the clean-up still runs once.
  CreationWatcher orphan;
  // No window means no WM_NCDESTROY, so here the count of 1 has to come from CreateEx itself and
  // not from a message.
  EXPECT_FALSE(orphan.CreateEx(0, "NoSuchClass", "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(orphan.nPostNcDestroy, 1);
}

TEST_F(FrameworkWnd, UnknownWindowsGetATemporaryObjectThatIdleTimeDeletes) {
  HWND hWnd = testwin::Create(WS_POPUP, 0, 0, 50, 50);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  CWnd* pTemp = CWnd::FromHandle(hWnd);
  ASSERT_NE(pTemp, nullptr);
  EXPECT_EQ(pTemp->m_hWnd, hWnd);
  // A second lookup gives the same temporary object, not a new one for the same handle.
  EXPECT_EQ(CWnd::FromHandle(hWnd), pTemp);
  EXPECT_EQ(AfxMapHWND()->LookupTemporary(hWnd), pTemp);
  // Idle time frees them; the window itself stays.
  AfxLockTempMaps();
  // Taking the lock and releasing it again stands in for idle time: the release that brings the
  // count back to zero clears the temporary maps. From here on pTemp points to a deleted object
  // and may only be compared, not followed.
  EXPECT_TRUE(AfxUnlockTempMaps());
  EXPECT_EQ(AfxMapHWND()->LookupTemporary(hWnd), nullptr);
  EXPECT_TRUE(IsWindow(hWnd));
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  // A value that names no window gets no temporary object, so callers have to be ready for null
  // even when the handle they passed was not null.
  EXPECT_EQ(CWnd::FromHandle(reinterpret_cast<HWND>(0x7ffff0)), nullptr);
}

TEST_F(FrameworkWnd, AttachAndDetachMoveAHandleInAndOutOfTheMap) {
  HWND hWnd = testwin::Create(WS_POPUP, 0, 0, 50, 50);
  CWnd wnd;
  EXPECT_FALSE(wnd.Attach(nullptr));
  EXPECT_FALSE(wnd.Attach(reinterpret_cast<HWND>(0x7ffff0)));
  ASSERT_TRUE(wnd.Attach(hWnd));
  EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
  // One handle has one object, and one object one handle.
  CWnd other;
  EXPECT_FALSE(other.Attach(hWnd));
  HWND hWnd2 = testwin::Create(WS_POPUP, 0, 0, 50, 50);
  // The refusal comes from wnd already holding hWnd; hWnd2 itself is free and valid.
  EXPECT_FALSE(wnd.Attach(hWnd2));
  // Attaching does not subclass: the messages still go to the window's own procedure.
  EXPECT_NE(ProcOf(hWnd), AfxGetAfxWndProc());
  // Detach leaves the window alive and the object empty. Without it, wnd would take the window
  // with it at the end of the test.
  EXPECT_EQ(wnd.Detach(), hWnd);
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  EXPECT_TRUE(IsWindow(hWnd));
}

TEST_F(FrameworkWnd, AnObjectThatGoesTakesItsWindowWithIt) {
  HWND hWnd;
  {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    hWnd = wnd.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// Passes WM_APP messages to Default and records nothing itself: the subclassed window's
// own procedure (the test window's log) shows what Default passed on.
class DefaultPasser : public CWnd {
 public:
  HWND hTarget = nullptr;

 protected:
  // Sends a second message from inside the handling of the first. Default takes no arguments and
  // passes on the message being handled, so the framework has to put the outer message back once
  // the inner one returns. Otherwise Default would pass on WM_APP + 2 with 30 and 40 a second
  // time.
  LRESULT OnOuter(WPARAM, LPARAM) {
    ::SendMessageA(m_hWnd, WM_APP + 2, 30, 40);
    return Default();
  }
  LRESULT OnInner(WPARAM, LPARAM) { return Default(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DefaultPasser, CWnd)
  ON_MESSAGE(WM_APP + 1, OnOuter)
  ON_MESSAGE(WM_APP + 2, OnInner)
END_MESSAGE_MAP()

TEST_F(FrameworkWnd, SubclassingRoutesThroughTheMapAndDefaultPassesTheCurrentMessage) {
  HWND hWnd = testwin::Create(WS_POPUP, 0, 0, 50, 50);
  WNDPROC original = ProcOf(hWnd);
  DefaultPasser wnd;
  ASSERT_TRUE(wnd.SubclassWindow(hWnd));
  EXPECT_EQ(wnd.m_pfnSuper, original);
  // Clears away what creating and subclassing the window logged, so that the loop below sees the
  // two messages under test.
  testwin::ClearLog();
  ::SendMessageA(hWnd, WM_APP + 1, 10, 20);
  std::vector<testwin::Logged> passed;
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == hWnd && l.msg >= WM_APP) passed.push_back(l);
  // The inner message is logged first because OnOuter sends it before calling Default: WM_APP + 2
  // with 30, then WM_APP + 1 with 10 and 20.
  ASSERT_EQ(passed.size(), 2u);
  EXPECT_EQ(passed[0].msg, WM_APP + 2u);
  EXPECT_EQ(passed[0].wParam, 30u);
  EXPECT_EQ(passed[1].msg, WM_APP + 1u);
  EXPECT_EQ(passed[1].wParam, 10u);
  EXPECT_EQ(passed[1].lParam, 20);
  EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
  EXPECT_EQ(ProcOf(hWnd), original);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(FrameworkWnd, SubclassDlgItemFindsTheChildById) {
  HWND hParent = testwin::Create(WS_POPUP, 0, 0, 100, 100);
  HWND hChild = testwin::Create(WS_CHILD, 0, 0, 10, 10, hParent, 42);
  CWnd parent;
  ASSERT_TRUE(parent.Attach(hParent));
  CWnd child;
  // A failed search leaves child without a handle, which is why the same object can be used for
  // the next call.
  EXPECT_FALSE(child.SubclassDlgItem(43, &parent));
  ASSERT_TRUE(child.SubclassDlgItem(42, &parent));
  EXPECT_EQ(child.m_hWnd, hChild);
  EXPECT_EQ(ProcOf(hChild), AfxGetAfxWndProc());
  // Both objects give up their handles before they go out of scope, since a CWnd that still holds
  // a window destroys it.
  child.UnsubclassWindow();
  parent.Detach();
}

// Records the arguments each handler was given.
class Cracker : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  // Builds "name:a,b,c", with 0 for arguments the handler does not have. OnMove with -5 and -7
  // gives "move:-5,-7,0", so the expected strings need three numbers in each case.
  void Note(const char* name, long long a = 0, long long b = 0, long long c = 0) {
    calls.push_back(std::string(name) + ":" + std::to_string(a) + "," + std::to_string(b) + "," +
                    std::to_string(c));
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) { Note("size", nType, cx, cy); }
  afx_msg void OnMove(int x, int y) { Note("move", x, y); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { Note("ldown", nFlags, point.x, point.y); }
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // Packs the point into one number because Note has a single slot left: 100, 200 becomes 100 *
    // 10000 + 200 = 1000200.
    Note("wheel", nFlags, zDelta, pt.x * 10000 + pt.y);
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Note("key", nChar, nRepCnt, nFlags); }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The hit test code is turned back into an int so that a negative code such as HTERROR shows
    // as -2 and not as a large unsigned number.
    Note("cursor", pWnd == this, static_cast<int>(nHitTest), message);
    return TRUE;
  }
  afx_msg UINT OnNcHitTest(CPoint point) {
    Note("hittest", point.x, point.y);
    // HTTRANSPARENT is -1, and the handler returns it as a UINT. The sender must still get -1, so
    // where LRESULT is wider than UINT the dispatch has to keep the sign.
    return static_cast<UINT>(HTTRANSPARENT);
  }
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Note("activate", nState, pWndOther == nullptr, bMinimized);
  }
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    Note("menuselect", nItemID, nFlags, hSysMenu == nullptr);
  }
  afx_msg void OnTimer(UINT nIDEvent) { Note("timer", nIDEvent); }
  afx_msg void OnCaptureChanged(CWnd* pWnd) { Note("capture", pWnd != nullptr && pWnd->m_hWnd == m_hWnd); }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { Note("show", bShow, nStatus); }
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { Note("syscommand", nID, lParam); }
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu*) {
    Note("menuchar", nChar, nFlags);
    return MAKELRESULT(3, 2);
  }
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    // The null test comes first because strcmp cannot take a null pointer.
    Note("setting", uFlags, lpszSection != nullptr && std::strcmp(lpszSection, "intl") == 0);
  }
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) { Note("context", pWnd == this, pos.x, pos.y); }
  afx_msg BOOL OnNcActivate(BOOL bActive) {
    Note("ncactivate", bActive);
    return FALSE;
  }
  // Notes nothing, so its table entry has a null call string and is checked by its result alone.
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Cracker, CWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_SETCURSOR()
  ON_WM_NCHITTEST()
  ON_WM_ACTIVATE()
  ON_WM_MENUSELECT()
  ON_WM_TIMER()
  ON_WM_CAPTURECHANGED()
  ON_WM_SHOWWINDOW()
  ON_WM_SYSCOMMAND()
  ON_WM_MENUCHAR()
  ON_WM_SETTINGCHANGE()
  ON_WM_CONTEXTMENU()
  ON_WM_NCACTIVATE()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

TEST_F(FrameworkWnd, HandlersGetTheirArgumentsTakenApartAsTheirSignaturesSay) {
  Cracker wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  HWND h = wnd.m_hWnd;
  // One message with the packed values sent, the result expected back and the text Note should
  // have built. For example, MK_LBUTTON | MK_SHIFT is 1 | 4 = 5 and the low word of the position
  // is -3, giving "ldown:5,-3,12"; coordinates must be read as signed words or -3 would appear as
  // 65533.
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    const char* call;
  } cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), 0, "size:2,640,480"},
      {WM_MOVE, 0, MAKELPARAM(-5, -7), 0, "move:-5,-7,0"},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 12), 0, "ldown:5,-3,12"},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -240), MAKELPARAM(100, 200), TRUE, "wheel:8,-240,1000200"},
      {WM_KEYDOWN, VK_DOWN, MAKELPARAM(3, 0x150), 0, "key:40,3,336"},
      {WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(static_cast<WORD>(HTERROR), WM_LBUTTONDOWN), TRUE,
       "cursor:1,-2,513"},
      {WM_NCHITTEST, 0, MAKELPARAM(-20, 30), HTTRANSPARENT, "hittest:-20,30,0"},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, 0, "activate:2,1,1"},
      {WM_MENUSELECT, MAKEWPARAM(57600, 0x80), 0, 0, "menuselect:57600,128,1"},
      {WM_TIMER, 77, 0, 0, "timer:77,0,0"},
      {WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h), 0, "capture:1,0,0"},
      {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, 0, "show:1,3,0"},
      {WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(1, 2), 0, "syscommand:61536,131073,0"},
      {WM_MENUCHAR, MAKEWPARAM('x', 0x10), 0, MAKELRESULT(3, 2), "menuchar:120,16,0"},
      {WM_SETTINGCHANGE, 42, reinterpret_cast<LPARAM>("intl"), 0, "setting:42,1,0"},
      {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(-1, -1), 0, "context:1,-1,-1"},
      {WM_NCACTIVATE, TRUE, 0, FALSE, "ncactivate:1,0,0"},
      {WM_GETDLGCODE, 0, 0, DLGC_WANTALLKEYS, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    wnd.calls.clear();
    // All cases share one window. The handlers do not call their base versions, so SC_CLOSE is
    // noted without closing the window and the later cases still have a target.
    EXPECT_EQ(::SendMessageA(h, c.msg, c.wParam, c.lParam), c.result);
    if (c.call != nullptr) {
      ASSERT_EQ(wnd.calls.size(), 1u);
      EXPECT_EQ(wnd.calls[0], c.call);
    }
  }
  wnd.DestroyWindow();
}

// The control-colour messages reach OnCtlColor as WM_CTLCOLOR with the type, and a
// control that answers for itself gets them reflected.
class ColourParent : public CWnd {
 public:
  std::vector<UINT> types;
  // A system colour index plus one, cast to a brush handle, is the Windows form for naming a
  // system colour. The test only compares these values, and this one differs from the child's.
  HBRUSH hParentBrush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    types.push_back(nCtlColor);
    // The base call is what offers the message to the control: it reflects it to the child's
    // CtlColor and returns the brush given there, if there is one.
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    // The child's brush is used for list boxes only; for other types the parent's own brush
    // replaces whatever the base returned.
    return hbr != nullptr && nCtlColor == CTLCOLOR_LISTBOX ? hbr : hParentBrush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourParent, CWnd)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class ColourChild : public CWnd {
 public:
  // Starts at a value that is no CTLCOLOR_ type, so a reflection that never came cannot pass for
  // one that did.
  UINT nReflectedType = 0xFFFF;
  HBRUSH hOwnBrush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));

 protected:
  afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    nReflectedType = nCtlColor;
    // Returning null means the control has no answer and leaves the choice to the parent.
    return nCtlColor == CTLCOLOR_LISTBOX ? hOwnBrush : nullptr;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourChild, CWnd)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(FrameworkWnd, ControlColoursGoToTheParentOrBackToTheControl) {
  ColourParent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  ColourChild child;
  ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD, CRect(0, 0, 10, 10), &parent, 5));
  HDC hDC = GetDC(child.m_hWnd);
  // The control's own handler answers for a list box colour.
  LRESULT lResult = ::SendMessageA(parent.m_hWnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hDC),
                                   reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(lResult), child.hOwnBrush);
  EXPECT_EQ(child.nReflectedType, static_cast<UINT>(CTLCOLOR_LISTBOX));
  // It gives no brush for a static's colour: the parent decides.
  lResult = ::SendMessageA(parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(lResult), parent.hParentBrush);
  EXPECT_EQ(child.nReflectedType, static_cast<UINT>(CTLCOLOR_STATIC));
  // The parent's handler ran for both messages, including the one the child answered, because the
  // reflection starts from the parent's base call.
  EXPECT_EQ(parent.types, (std::vector<UINT>{CTLCOLOR_LISTBOX, CTLCOLOR_STATIC}));
  ReleaseDC(child.m_hWnd, hDC);
  parent.DestroyWindow();
}

TEST_F(FrameworkWnd, GeneratedClassesAreRegisteredOncePerSetOfValues) {
  HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
  // Each name is copied into a string at once, since MFC documents the returned pointer as one to
  // a static buffer that a later call may overwrite.
  std::string first = AfxRegisterWndClass(CS_DBLCLKS, hArrow);
  std::string again = AfxRegisterWndClass(CS_DBLCLKS, hArrow);
  std::string other = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW, hArrow);
  std::string plain = AfxRegisterWndClass(CS_DBLCLKS);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(first.rfind("Afx:", 0), 0u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_NE(first, plain);
  WNDCLASSA wc;
  ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), first.c_str(), &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.hCursor, hArrow);
}

TEST_F(FrameworkWnd, StyleChangesReportWhetherAnythingChangedAndRecalculateTheFrameWhenAsked) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP | WS_BORDER, 0, 0, 80, 60, nullptr,
                           nullptr));
  EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
  EXPECT_TRUE(wnd.ModifyStyle(WS_BORDER, 0));
  EXPECT_EQ(wnd.GetStyle() & WS_BORDER, 0u);
  CRect client;
  wnd.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 80 - 2);  // not recalculated without SWP_FRAMECHANGED
  // Puts the style back without recalculating, so that the next call has a real change to make; a
  // call that changes nothing returns FALSE, as the first one above shows.
  EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
  EXPECT_TRUE(wnd.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED));
  wnd.GetClientRect(&client);
  // With the frame recalculated, the one-pixel border on each side is gone and the client area has
  // the full 80.
  EXPECT_EQ(client.Width(), 80);
  wnd.DragAcceptFiles();
  EXPECT_NE(wnd.GetExStyle() & WS_EX_ACCEPTFILES, 0u);
  wnd.DragAcceptFiles(FALSE);
  EXPECT_EQ(wnd.GetExStyle() & WS_EX_ACCEPTFILES, 0u);
  wnd.DestroyWindow();
}

TEST_F(FrameworkWnd, RelativesAreFoundThroughTheWindowTree) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  CWnd middle;
  ASSERT_TRUE(middle.Create(nullptr, "m", WS_CHILD, CRect(0, 0, 100, 100), &top, 1));
  HWND hLeaf = testwin::Create(WS_CHILD, 0, 0, 10, 10, middle.m_hWnd, 7);
  CWnd* pLeaf = CWnd::FromHandle(hLeaf);
  EXPECT_EQ(pLeaf->GetTopLevelParent(), &top);
  EXPECT_EQ(pLeaf->GetParent(), &middle);
  // The search goes below the direct children: the leaf is a child of middle, not of top.
  EXPECT_EQ(top.GetDescendantWindow(7)->m_hWnd, hLeaf);
  // Only permanent objects when asked: the leaf has none.
  EXPECT_EQ(top.GetDescendantWindow(7, TRUE), nullptr);
  EXPECT_EQ(top.GetDescendantWindow(1, TRUE), &middle);
  EXPECT_EQ(pLeaf->GetParentFrame(), nullptr);
  EXPECT_EQ(top.GetDlgItem(1), &middle);
  CString strText;
  middle.SetWindowText("日本語のテキスト");
  middle.GetWindowText(strText);
  EXPECT_STREQ(strText, "日本語のテキスト");
  // The length counts bytes, not characters, so it agrees with strlen on this double-byte text.
  EXPECT_EQ(middle.GetWindowTextLength(), static_cast<int>(std::strlen("日本語のテキスト")));
  top.DestroyWindow();
}

// Counts one private message, to see which windows SendMessageToDescendants reaches.
class Counter : public CWnd {
 public:
  int nCount = 0;

 protected:
  LRESULT OnCount(WPARAM, LPARAM) {
    ++nCount;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Counter, CWnd)
  ON_MESSAGE(WM_APP + 5, OnCount)
END_MESSAGE_MAP()

TEST_F(FrameworkWnd, MessagesToDescendantsReachTheWholeTreeOrOnlyItsObjects) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  Counter child, grandchild;
  ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD, CRect(0, 0, 50, 50), &top, 1));
  HWND hPlain = testwin::Create(WS_CHILD, 0, 0, 10, 10, top.m_hWnd, 2);
  ASSERT_TRUE(grandchild.Create(nullptr, "g", WS_CHILD, CRect(0, 0, 10, 10), &child, 3));
  testwin::ClearLog();
  // The last two arguments are depth and permanent objects only. With both TRUE the message goes
  // down to the grandchild but skips hPlain, which has no CWnd of its own.
  top.SendMessageToDescendants(WM_APP + 5, 0, 0, TRUE, TRUE);
  EXPECT_EQ(child.nCount, 1);
  EXPECT_EQ(grandchild.nCount, 1);
  EXPECT_EQ(testwin::Count(hPlain, WM_APP + 5), 0);
  // With both FALSE it stops at the direct children but includes hPlain: child goes from 1 to 2,
  // grandchild stays at 1, and hPlain logs its first.
  top.SendMessageToDescendants(WM_APP + 5, 0, 0, FALSE, FALSE);
  EXPECT_EQ(child.nCount, 2);
  EXPECT_EQ(grandchild.nCount, 1);
  EXPECT_EQ(testwin::Count(hPlain, WM_APP + 5), 1);
  top.DestroyWindow();
}

}  // namespace
