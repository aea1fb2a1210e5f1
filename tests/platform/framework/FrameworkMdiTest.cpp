// The multiple-document frame: documents of two types, each in its child frame; the bar
// shows the active child's type's menu and the frame's own when none is open, commands
// go to the active child's view first, and a new child takes the maximized state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceBytes.h"
#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MultiDocTemplate.h"
#include "framework/View.h"
#include "framework/WinApp.h"

namespace {

using resbytes::Bytes;

// Each id names both a menu and a string. The first belongs to the main frame, the other two to
// the document templates.
const UINT IDR_MAIN = 300;
const UINT IDR_TEXT = 301;
const UINT IDR_MEMO = 302;
const UINT ID_TEXT_CMD = 43003;
const UINT ID_MEMO_CMD = 43004;

// Builds a bar with a file popup, an optional middle popup and a window popup. A middleCmd of 0
// leaves the middle one out. The window popup has two items with windowNew and one without, and a
// later test counts on the two.
void AddMenu(UINT id, const std::u16string& middle, UINT middleCmd, bool windowNew) {
  const WORD kEnd = 0x80;
  Bytes menu;
  menu.Word(0).Word(0);
  menu.Popup(0, u"ファイル(&F)");
  menu.Item(kEnd, ID_FILE_NEW, u"新規(&N)");
  if (middleCmd) {
    menu.Popup(0, middle);
    menu.Item(kEnd, static_cast<WORD>(middleCmd), u"実行(&R)");
  }
  menu.Popup(kEnd, u"ウィンドウ(&W)");
  if (windowNew) menu.Item(0, ID_WINDOW_NEW, u"新しいウィンドウ(&N)");
  menu.Item(kEnd, ID_WINDOW_CASCADE, u"重ねて表示(&C)");
  menu.AddTo(RT_MENU, id);
}

void AddResources() {
  static bool added = false;
  if (added) return;
  added = true;
  AddMenu(IDR_MAIN, u"", 0, false);
  AddMenu(IDR_TEXT, u"編集(&E)", ID_TEXT_CMD, true);
  AddMenu(IDR_MEMO, u"メモ(&M)", ID_MEMO_CMD, false);
  // Strings 300 to 302: the frame's title, then the two types' document names.
  const std::u16string texts[16] = {u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"",
                                    u"MDI", u"\nテキスト\nテキスト", u"\nメモ\nメモ", u""};
  // Block 300 / 16 + 1 = 19 starts at id 288, so ids 300 to 302 are slots 12 to 14. That is why
  // twelve empty strings come first.
  Bytes().Strings(texts).AddTo(RT_STRING, IDR_MAIN / 16 + 1);
}

// Each entry is the handler's name and its document's title, so it shows which child's view ran
// the command and not just which command ran.
std::vector<std::string> g_ran;

class TextDoc : public CDocument {
  DECLARE_DYNCREATE(TextDoc)
};
// The templates create documents, frames and views from their runtime classes, so these classes
// need the dynamic creation macros.
IMPLEMENT_DYNCREATE(TextDoc, CDocument)

class MemoDoc : public CDocument {
  DECLARE_DYNCREATE(MemoDoc)
};
IMPLEMENT_DYNCREATE(MemoDoc, CDocument)

class TextView : public CView {
  DECLARE_DYNCREATE(TextView)

 public:
  void OnDraw(CDC*) override {}

 protected:
  afx_msg void OnText() { g_ran.push_back("text " + std::string(GetDocument()->GetTitle())); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TextView, CView)
BEGIN_MESSAGE_MAP(TextView, CView)
  ON_COMMAND(ID_TEXT_CMD, OnText)
END_MESSAGE_MAP()

class MemoView : public CView {
  DECLARE_DYNCREATE(MemoView)

 public:
  void OnDraw(CDC*) override {}

 protected:
  afx_msg void OnMemo() { g_ran.push_back("memo " + std::string(GetDocument()->GetTitle())); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(MemoView, CView)
BEGIN_MESSAGE_MAP(MemoView, CView)
  ON_COMMAND(ID_MEMO_CMD, OnMemo)
END_MESSAGE_MAP()

class MdiApp : public CWinApp {};

class FrameworkMdi : public ::testing::Test {
 protected:
  void SetUp() override {
    AddResources();
    script::Headless().ClearScript();
    g_ran.clear();
    // The fixture hands both templates to m_app and does not delete them. It keeps the pointers to
    // open documents and to compare the shared menus.
    m_pText = new CMultiDocTemplate(IDR_TEXT, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(CMDIChildWnd),
                                    RUNTIME_CLASS(TextView));
    m_pMemo = new CMultiDocTemplate(IDR_MEMO, RUNTIME_CLASS(MemoDoc), RUNTIME_CLASS(CMDIChildWnd),
                                    RUNTIME_CLASS(MemoView));
    m_app.AddDocTemplate(m_pText);
    m_app.AddDocTemplate(m_pMemo);
    m_pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAIN));
    m_app.m_pMainWnd = m_pFrame;
    m_pFrame->ShowWindow(SW_SHOW);
    script::Pump();
  }
  void TearDown() override {
    // Cleared before the window goes, so that destroying it does not count as closing the
    // application's main window.
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
    testwin::DestroyAll();
    script::Headless().ClearScript();
  }
  // Returns whichever menu is on the frame now. Comparing it with a template's m_hMenuShared tells
  // which type's menu is showing.
  HMENU Bar() const { return ::GetMenu(m_pFrame->m_hWnd); }
  std::string Title(CWnd* pWnd) const {
    CString s;
    pWnd->GetWindowText(s);
    return static_cast<LPCTSTR>(s);
  }
  CMDIChildWnd* Active() const { return m_pFrame->MDIGetActive(); }
  // Needs an open child, because Active returns null when there is none.
  std::string ActiveDoc() const { return static_cast<LPCTSTR>(Active()->GetActiveDocument()->GetTitle()); }
  // The items of the bar's window menu that name children.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    HMENU window = m_pFrame->GetWindowMenuPopup(Bar());
    for (int i = 0; i < ::GetMenuItemCount(window); ++i) {
      // Ordinary commands and the separator, whose id is 0, lie below the first child id and are
      // skipped.
      if (::GetMenuItemID(window, i) < AFX_IDM_FIRST_MDICHILD) continue;
      char text[100] = "";
      ::GetMenuStringA(window, i, text, sizeof text, MF_BYPOSITION);
      out.push_back(text);
    }
    return out;
  }

  MdiApp m_app;
  CMultiDocTemplate* m_pText = nullptr;
  CMultiDocTemplate* m_pMemo = nullptr;
  CMDIFrameWnd* m_pFrame = nullptr;
};

TEST_F(FrameworkMdi, TheBarShowsTheActiveDocumentTypesMenuAndTheFramesOwnWithNone) {
  HMENU hMain = m_pFrame->m_hMenuDefault;
  ASSERT_NE(hMain, nullptr);
  EXPECT_EQ(Bar(), hMain);
  ASSERT_NE(m_pText->m_hMenuShared, nullptr);

  // A null path makes a new, untitled document. Its title is the type's name and a number counted
  // for each type separately, so the first memo is number 1 although a text document is already
  // open.
  m_pText->OpenDocumentFile(nullptr);
  EXPECT_EQ(Bar(), m_pText->m_hMenuShared);
  EXPECT_EQ(ActiveDoc(), "テキスト1");
  EXPECT_EQ(Title(Active()), "テキスト1");
  EXPECT_EQ(Title(m_pFrame), "テキスト1 - MDI");
  CMDIChildWnd* pText = Active();

  m_pMemo->OpenDocumentFile(nullptr);
  EXPECT_EQ(Bar(), m_pMemo->m_hMenuShared);
  EXPECT_EQ(ActiveDoc(), "メモ1");
  // The list follows into the new type's window menu and leaves the old one's.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 テキスト1", "&2 メモ1"}));
  // Only the menu's own two items are left, New Window and Cascade; the entries for the children
  // are gone.
  EXPECT_EQ(::GetMenuItemCount(m_pFrame->GetWindowMenuPopup(m_pText->m_hMenuShared)), 2);
  CMDIChildWnd* pMemo = Active();

  m_pText->OpenDocumentFile(nullptr);
  EXPECT_EQ(ActiveDoc(), "テキスト2");
  EXPECT_EQ(Bar(), m_pText->m_hMenuShared);
  m_pFrame->MDIActivate(pMemo);
  EXPECT_EQ(Bar(), m_pMemo->m_hMenuShared);
  EXPECT_EQ(Title(m_pFrame), "メモ1 - MDI");

  // Closing: each time the next child's type's menu, and the frame's own at the end.
  pMemo->SendMessage(WM_CLOSE);
  script::Pump();
  EXPECT_EQ(Bar(), m_pText->m_hMenuShared);
  // This closes the second text document. The memo was in front of it, so it became active when
  // the memo closed, and the first text document comes next.
  Active()->SendMessage(WM_CLOSE);
  EXPECT_EQ(Active(), pText);
  pText->SendMessage(WM_CLOSE);
  script::Pump();
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(Bar(), hMain);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Title(m_pFrame), "MDI");
  // Closing a document's last frame closes the document too, so the template has none left.
  EXPECT_EQ(m_pText->GetFirstDocPosition(), nullptr);
}

TEST_F(FrameworkMdi, CommandsGoToTheActiveChildsViewFirst) {
  m_pText->OpenDocumentFile(nullptr);
  m_pMemo->OpenDocumentFile(nullptr);
  m_pFrame->SendMessage(WM_COMMAND, ID_MEMO_CMD);
  // The memo view is active and has no handler for this command, so it is dropped. After MDINext
  // the same command reaches the text view, which is why three commands leave two entries.
  m_pFrame->SendMessage(WM_COMMAND, ID_TEXT_CMD);
  m_pFrame->MDINext();
  m_pFrame->SendMessage(WM_COMMAND, ID_TEXT_CMD);
  EXPECT_EQ(g_ran, (std::vector<std::string>{"memo メモ1", "text テキスト1"}));
  // The arrangements are there while a child is.
  struct Probe : CCmdUI {
    // Keeps the last value passed to Enable. It is TRUE after the first update, so the later FALSE
    // can only come from a new Enable call.
    BOOL enabled = FALSE;
    void Enable(BOOL bOn) override {
      enabled = bOn;
      CCmdUI::Enable(bOn);
    }
  } probe;
  probe.m_nID = ID_WINDOW_CASCADE;
  probe.DoUpdate(m_pFrame, TRUE);
  EXPECT_TRUE(probe.enabled);
  while (CMDIChildWnd* pChild = Active()) pChild->SendMessage(WM_CLOSE);
  // With all children closed the command has no one to enable it, and the TRUE argument asks for
  // it to be disabled in that case.
  probe.DoUpdate(m_pFrame, TRUE);
  EXPECT_FALSE(probe.enabled);
}

TEST_F(FrameworkMdi, ANewWindowOnADocumentNumbersBothFrames) {
  m_pText->OpenDocumentFile(nullptr);
  CMDIChildWnd* pFirst = Active();
  m_pFrame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
  script::Pump();
  CMDIChildWnd* pSecond = Active();
  ASSERT_NE(pSecond, pFirst);
  EXPECT_EQ(pSecond->GetActiveDocument(), pFirst->GetActiveDocument());
  // The numbers appear only while the document has more than one frame. Once the second is closed,
  // the first loses its suffix again.
  EXPECT_EQ(Title(pFirst), "テキスト1:1");
  EXPECT_EQ(Title(pSecond), "テキスト1:2");
  // Closing one frame leaves the document open in the other.
  pSecond->SendMessage(WM_CLOSE);
  script::Pump();
  EXPECT_EQ(Active(), pFirst);
  EXPECT_EQ(Title(pFirst), "テキスト1");
}

TEST_F(FrameworkMdi, ANewChildTakesTheMaximizedStateAndTheButtonsMoveToItsMenu) {
  m_pText->OpenDocumentFile(nullptr);
  Active()->MDIMaximize();
  script::Pump();
  BOOL bMaximized = FALSE;
  m_pFrame->MDIGetActive(&bMaximized);
  EXPECT_TRUE(bMaximized);
  // Counted while the child is maximized, so it includes four added items, the child's icon and
  // its buttons: 3 + 4 = 7. The checks for nText - 4 below therefore expect the three popups
  // alone.
  int nText = ::GetMenuItemCount(Bar());
  m_pMemo->OpenDocumentFile(nullptr);
  script::Pump();
  // Reset so that a TRUE below comes from the second call and not from the first.
  bMaximized = FALSE;
  CMDIChildWnd* pMemo = m_pFrame->MDIGetActive(&bMaximized);
  EXPECT_TRUE(bMaximized);
  EXPECT_TRUE(pMemo->IsZoomed());
  // The memo menu holds the icon and the buttons, the text menu no longer.
  EXPECT_EQ(Bar(), m_pMemo->m_hMenuShared);
  // The icon is the first item and opens the child's own system menu; the close button is the
  // last.
  EXPECT_EQ(::GetSubMenu(Bar(), 0), ::GetSystemMenu(pMemo->m_hWnd, FALSE));
  EXPECT_EQ(::GetMenuItemID(Bar(), ::GetMenuItemCount(Bar()) - 1), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(::GetMenuItemCount(m_pText->m_hMenuShared), nText - 4);
  // A system command from the bar reaches the child, not the frame.
  m_pFrame->SendMessage(WM_COMMAND, SC_RESTORE);
  EXPECT_FALSE(pMemo->IsZoomed());
  EXPECT_FALSE(m_pFrame->IsIconic());
  // Restoring the child takes the icon and buttons off the memo menu, which has three popups like
  // the text menu.
  EXPECT_EQ(::GetMenuItemCount(Bar()), nText - 4);
}

}  // namespace
