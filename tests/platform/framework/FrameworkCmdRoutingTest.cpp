/*
 * Sends commands, update requests, control notifications and numbered messages to live windows and
 * checks which message map entry answers. The command handlers push a name into the shared g_ran,
 * which Run clears before it sends, so its content is the route of one command. That route goes
 * from the active view to the document, the frame and the application, and the fixture has to
 * build all four before a test can send anything. Control notifications are kept apart in the
 * frame's own list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "controls/tooltipapi.h"
#include "framework/View.h"
#include "framework/WinApp.h"

namespace {

// Which targets ran a command, in order.
std::vector<std::string> g_ran;

// The first three ids also have handlers further along the route, so a single name in g_ran proves
// that the route stopped at the first target that took the command.
enum : UINT {
  ID_ALL = 41001,       // every target has a handler
  ID_NOT_VIEW = 41002,  // document, frame, application
  ID_FRAME_APP = 41003,
  ID_APP_ONLY = 41004,
  ID_DISABLED = 41005,  // the view's update handler disables it; the frame runs it
  ID_CONTINUED = 41006, // the view passes the update on, the document disables it
  ID_EX = 41007,        // the frame's extended handler declines it; the application takes it
  ID_RANGE_FIRST = 41100,
  ID_RANGE_LAST = 41109,
  ID_NO_HANDLER = 41200,
  ID_UPDATE_ONLY = 41201,  // an update handler enables it, nothing runs it
  ID_CHILD = 300,
};

class RoutingDoc : public CDocument {
  DECLARE_DYNCREATE(RoutingDoc)

 public:
  UINT nRangeId = 0;

 protected:
  afx_msg void OnAll() { g_ran.push_back("doc"); }
  afx_msg void OnNotView() { g_ran.push_back("doc"); }
  afx_msg void OnUpdateContinued(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // Would leave a name in g_ran if the disabled command ran after all, which is what makes an
  // empty list a real result.
  afx_msg void OnContinued() { g_ran.push_back("doc"); }
  // One handler serves ten ids, 41100 to 41109, so it gets the id as an argument and stores it for
  // the test.
  afx_msg void OnRange(UINT nID) {
    nRangeId = nID;
    g_ran.push_back("doc-range");
  }
  // Checks the one id 41103 and unchecks the rest of the range, so the test can see that the
  // update object carries the id it was asked about.
  afx_msg void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->SetCheck(pCmdUI->m_nID == ID_RANGE_FIRST + 3); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingDoc, CDocument)

BEGIN_MESSAGE_MAP(RoutingDoc, CDocument)
  ON_COMMAND(ID_ALL, OnAll)
  ON_COMMAND(ID_NOT_VIEW, OnNotView)
  ON_UPDATE_COMMAND_UI(ID_CONTINUED, OnUpdateContinued)
  ON_COMMAND(ID_CONTINUED, OnContinued)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
  ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnUpdateRange)
END_MESSAGE_MAP()

class RoutingView : public CView {
  // The frame creates the view from the runtime class in the create context, which needs dynamic
  // creation; the document is made with new.
  DECLARE_DYNCREATE(RoutingView)

 public:
  void OnDraw(CDC*) override {}

 protected:
  afx_msg void OnAll() { g_ran.push_back("view"); }
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // Without ContinueRouting this entry would end the search, and the document's handler would not
  // get to disable the command.
  afx_msg void OnUpdateContinued(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(RoutingView, CView)

BEGIN_MESSAGE_MAP(RoutingView, CView)
  ON_COMMAND(ID_ALL, OnAll)
  ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(ID_CONTINUED, OnUpdateContinued)
END_MESSAGE_MAP()

class RoutingFrame : public CFrameWnd {
 public:
  std::vector<std::string> controls;

 protected:
  afx_msg void OnAll() { g_ran.push_back("frame"); }
  afx_msg void OnDisabled() { g_ran.push_back("frame"); }
  // Returning FALSE tells the route that the command was not taken, so it goes on to the
  // application although this handler ran.
  afx_msg BOOL OnEx(UINT) {
    g_ran.push_back("frame-declined");
    return FALSE;
  }
  afx_msg void OnUpdateOnly(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  afx_msg void OnChildClicked() { controls.push_back("clicked"); }
  afx_msg void OnChildChanged() { controls.push_back("changed"); }
  afx_msg void OnChildNotification(NMHDR* pNMHDR, LRESULT* pResult) {
    controls.push_back("notify:" + std::to_string(static_cast<int>(pNMHDR->code)));
    *pResult = 99;
  }
  DECLARE_MESSAGE_MAP()
};

// The first argument of ON_CONTROL and ON_NOTIFY is the notification code. Code 2 has an entry
// here and in ReflectingControl, which lets the test show that the control comes first.
BEGIN_MESSAGE_MAP(RoutingFrame, CFrameWnd)
  ON_COMMAND(ID_ALL, OnAll)
  ON_COMMAND(ID_NOT_VIEW, OnAll)
  ON_COMMAND(ID_FRAME_APP, OnAll)
  ON_COMMAND(ID_DISABLED, OnDisabled)
  ON_COMMAND_EX(ID_EX, OnEx)
  ON_UPDATE_COMMAND_UI(ID_UPDATE_ONLY, OnUpdateOnly)
  ON_CONTROL(0, ID_CHILD, OnChildClicked)
  ON_CONTROL(2, ID_CHILD, OnChildChanged)
  ON_NOTIFY(static_cast<UINT>(-12), ID_CHILD, OnChildNotification)
END_MESSAGE_MAP()

class RoutingApp : public CWinApp {
 protected:
  afx_msg void OnAll() { g_ran.push_back("app"); }
  afx_msg void OnEx() { g_ran.push_back("app"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
  ON_COMMAND(ID_ALL, OnAll)
  ON_COMMAND(ID_NOT_VIEW, OnAll)
  ON_COMMAND(ID_FRAME_APP, OnAll)
  ON_COMMAND(ID_APP_ONLY, OnAll)
  ON_COMMAND(ID_EX, OnEx)
END_MESSAGE_MAP()

// A control that takes one of its own notifications back from its parent.
class ReflectingControl : public CWnd {
 public:
  int nReflected = 0;
  int nNotifyReflected = 0;

 protected:
  // Once the control has an entry for its own notification, the parent's handler for the same code
  // is not called.
  afx_msg void OnReflectedChange() { ++nReflected; }
  afx_msg void OnReflectedNotify(NMHDR*, LRESULT* pResult) {
    ++nNotifyReflected;
    *pResult = 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingControl, CWnd)
  ON_CONTROL_REFLECT(2, OnReflectedChange)
  ON_NOTIFY_REFLECT(static_cast<UINT>(-13), OnReflectedNotify)
END_MESSAGE_MAP()

// Records what update handlers set, without a menu or window behind it.
class RecordingCmdUI : public CCmdUI {
 public:
  // -1 means that nothing called Enable, which the tests must tell apart from 0 for disabled and 1
  // for enabled.
  int nEnabled = -1;
  int nChecked = -1;
  void Enable(BOOL bOn) override {
    nEnabled = bOn ? 1 : 0;
    // Tells DoUpdate that a handler has decided. Without it, ID_UPDATE_ONLY would be disabled
    // again, as no command handler exists for it.
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int nCheck) override { nChecked = nCheck; }
};

class FrameworkCmdRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ran.clear();
    m_pDoc = new RoutingDoc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(RoutingView);
    context.m_pCurrentDoc = m_pDoc;
    m_pFrame = new RoutingFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "routing", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr,
                                 nullptr, 0, &context));
    // Makes the new view the active one, where the route starts. FALSE leaves the frame hidden.
    m_pFrame->InitialUpdateFrame(m_pDoc, FALSE);
    ASSERT_NE(m_pFrame->GetActiveView(), nullptr);
  }
  void TearDown() override {
    // The frame's end deletes the view, whose going deletes the document.
    if (m_pFrame != nullptr) m_pFrame->DestroyWindow();
    testwin::DestroyAll();
    CWnd::DeleteTempMap();
  }
  // The zero lParam marks the message as coming from a menu (wSource 0) or an accelerator (wSource
  // 1) and not from a control.
  std::vector<std::string> Run(UINT nID, WORD wSource = 0) {
    g_ran.clear();
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, wSource), 0);
    return g_ran;
  }

  RoutingApp m_app;
  RoutingDoc* m_pDoc = nullptr;
  RoutingFrame* m_pFrame = nullptr;
};

TEST_F(FrameworkCmdRouting, ACommandGoesToTheViewThenTheDocumentThenTheFrameThenTheApplication) {
  EXPECT_EQ(Run(ID_ALL), (std::vector<std::string>{"view"}));
  EXPECT_EQ(Run(ID_NOT_VIEW), (std::vector<std::string>{"doc"}));
  EXPECT_EQ(Run(ID_FRAME_APP), (std::vector<std::string>{"frame"}));
  EXPECT_EQ(Run(ID_APP_ONLY), (std::vector<std::string>{"app"}));
  // An extended handler that declines lets the route go on.
  EXPECT_EQ(Run(ID_EX), (std::vector<std::string>{"frame-declined", "app"}));
  EXPECT_EQ(Run(ID_RANGE_FIRST + 5), (std::vector<std::string>{"doc-range"}));
  EXPECT_EQ(m_pDoc->nRangeId, ID_RANGE_FIRST + 5u);
}

TEST_F(FrameworkCmdRouting, ADisabledCommandDoesNotRunFromAMenuOrAnAccelerator) {
  EXPECT_TRUE(Run(ID_DISABLED, 0).empty());
  EXPECT_TRUE(Run(ID_DISABLED, 1).empty());
  // Passed on by the view, disabled by the document.
  EXPECT_TRUE(Run(ID_CONTINUED, 1).empty());
  // The same handlers run when the update handlers let them.
  g_ran.clear();
  // Calling OnCmdMsg directly skips the update check that the frame makes on WM_COMMAND, so the
  // handler behind a disabled command can run.
  m_pFrame->OnCmdMsg(ID_DISABLED, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(g_ran, (std::vector<std::string>{"frame"}));
}

TEST_F(FrameworkCmdRouting, UpdateHandlersAnswerAlongTheSameRoute) {
  RecordingCmdUI state;
  state.m_nID = ID_CONTINUED;
  EXPECT_TRUE(state.DoUpdate(m_pFrame, FALSE));
  EXPECT_EQ(state.nEnabled, 0);

  RecordingCmdUI range;
  range.m_nID = ID_RANGE_FIRST + 3;
  EXPECT_TRUE(range.DoUpdate(m_pFrame, FALSE));
  EXPECT_EQ(range.nChecked, 1);
  range.m_nID = ID_RANGE_FIRST + 4;
  range.DoUpdate(m_pFrame, FALSE);
  EXPECT_EQ(range.nChecked, 0);
}

TEST_F(FrameworkCmdRouting, ItemsWithoutAHandlerAreDisabledOnlyWhenAsked) {
  struct Case {
    UINT nID;
    BOOL bDisableIfNoHandler;
    int nEnabled;
  } cases[] = {
      {ID_NO_HANDLER, TRUE, 0},    // nothing anywhere: disabled
      {ID_NO_HANDLER, FALSE, -1},  // left alone
      {ID_APP_ONLY, TRUE, 1},      // the application's handler counts
      {ID_UPDATE_ONLY, TRUE, 1},   // an update handler decides by itself
      {ID_DISABLED, TRUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nID);
    // A new object for each case, so that nEnabled starts at -1 and no answer carries over from
    // the case before.
    RecordingCmdUI state;
    state.m_nID = c.nID;
    state.DoUpdate(m_pFrame, c.bDisableIfNoHandler);
    EXPECT_EQ(state.nEnabled, c.nEnabled);
  }
}

TEST_F(FrameworkCmdRouting, ControlNotificationsReachTheParentUnlessTheControlTakesThemBack) {
  ReflectingControl control;
  ASSERT_TRUE(control.Create(nullptr, "c", WS_CHILD, CRect(0, 0, 10, 10), m_pFrame, ID_CHILD));
  LPARAM lControl = reinterpret_cast<LPARAM>(control.m_hWnd);
  // Code 0 has no entry in the control and goes to the frame. Code 2 is taken by the control, so
  // the frame's list stays at one entry and \"changed\" is missing.
  m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHILD, 0), lControl);
  m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHILD, 2), lControl);
  EXPECT_EQ(m_pFrame->controls, (std::vector<std::string>{"clicked"}));
  EXPECT_EQ(control.nReflected, 1);

  NMHDR nmhdr{control.m_hWnd, ID_CHILD, static_cast<UINT>(-12)};
  // The value that the handler writes to pResult comes back from SendMessage: 99 from the frame
  // for code -12, 7 from the control for code -13.
  EXPECT_EQ(m_pFrame->SendMessage(WM_NOTIFY, ID_CHILD, reinterpret_cast<LPARAM>(&nmhdr)), 99);
  nmhdr.code = static_cast<UINT>(-13);
  EXPECT_EQ(m_pFrame->SendMessage(WM_NOTIFY, ID_CHILD, reinterpret_cast<LPARAM>(&nmhdr)), 7);
  EXPECT_EQ(m_pFrame->controls, (std::vector<std::string>{"clicked", "notify:-12"}));
  EXPECT_EQ(control.nNotifyReflected, 1);
  control.DestroyWindow();
}

// Any message, by number or registered name.
const UINT g_nMsgRegistered = RegisterWindowMessageA("FrameworkCmdRouting.Registered");

class MessageTaker : public CWnd {
 protected:
  LRESULT OnPlain(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
  LRESULT OnRegistered(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
  DECLARE_MESSAGE_MAP()
};

// ON_REGISTERED_MESSAGE needs a variable, not a constant, because Windows assigns the number at
// run time and the map refers to the variable that holds it.
BEGIN_MESSAGE_MAP(MessageTaker, CWnd)
  ON_MESSAGE(WM_APP + 9, OnPlain)
  ON_REGISTERED_MESSAGE(g_nMsgRegistered, OnRegistered)
END_MESSAGE_MAP()

TEST(FrameworkCmdMessages, MessagesByNumberAndByRegisteredNameReachTheirHandlers) {
  MessageTaker wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "m", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Registered messages have numbers from 0xC000 up, and a failed registration gives 0, which this
  // line would catch.
  ASSERT_GE(g_nMsgRegistered, 0xC000u);
  EXPECT_EQ(wnd.SendMessage(WM_APP + 9, 3, 4), 7);
  EXPECT_EQ(wnd.SendMessage(g_nMsgRegistered, 21), 42);
  // Messages without an entry reach the window's default handling.
  EXPECT_EQ(wnd.SendMessage(WM_APP + 10, 1, 1), 0);
  wnd.DestroyWindow();
}

}  // namespace
