// The menu bar of an MDI frame on the headless backend: the window menu's numbered list
// of children, the maximized child's icon and caption buttons, menus switched per
// document type, and a frame that never gets a menu of its own again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../platform/ResourceBytes.h"
#include "Script.h"
#include "TestWindow.h"
#include "framework/Document.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/Menu.h"
#include "framework/MultiDocTemplate.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "vantle.h"

namespace {

using resbytes::Bytes;

// The frame's own menu and two document types with menus; the note type has none and
// keeps whatever menu is on show.
const UINT IDR_MAIN = 7320, IDR_TEXT = 7321, IDR_MEMO = 7322, IDR_NOTE = 7323;
const UINT ID_TEXT_CMD = 43103, ID_MEMO_CMD = 43104;
// Title positions of the text type's menu.
enum { kFile, kEdit, kWindow };

void AddMenu(UINT id, const std::u16string& middle, UINT middleCmd) {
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
  menu.Item(0, ID_WINDOW_NEW, u"新しいウィンドウ(&N)");
  menu.Item(kEnd, ID_WINDOW_CASCADE, u"重ねて表示(&C)");
  menu.AddTo(RT_MENU, id);
}

void AddResources() {
  static bool added = false;
  if (added) return;
  added = true;
  AddMenu(IDR_MAIN, u"", 0);
  AddMenu(IDR_TEXT, u"編集(&E)", ID_TEXT_CMD);
  AddMenu(IDR_MEMO, u"メモ(&M)", ID_MEMO_CMD);
  // The string block that holds the frame's title and the three types' names.
  const UINT nBlock = IDR_MAIN / 16;
  std::u16string texts[16];
  texts[IDR_MAIN % 16] = u"MDI";
  texts[IDR_TEXT % 16] = u"\nテキスト\nテキスト";
  texts[IDR_MEMO % 16] = u"\nメモ\nメモ";
  texts[IDR_NOTE % 16] = u"\nノート\nノート";
  Bytes().Strings(texts).AddTo(RT_STRING, nBlock + 1);
}

class Doc : public CDocument {
  DECLARE_DYNCREATE(Doc)
};
IMPLEMENT_DYNCREATE(Doc, CDocument)

class View : public CView {
  DECLARE_DYNCREATE(View)

 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(View, CView)

class Bar : public CMenuBar {
 public:
  using CMenuBar::Element;
  using CMenuBar::GetItemCount;
  using CMenuBar::m_hLastActiveChild;
  using CMenuBar::m_hMenu;
  using CMenuBar::m_hWindowMenu;
  using CMenuBar::m_pChildButtons;
  using CMenuBar::m_pChildIcon;
};

// Builds its bars as Quillet's frame does, and hands every message to the bar first.
class Frame : public CMDIFrameWnd {
 public:
  Bar m_wndMenuBar;
  // System menus that opened (WM_INITMENUPOPUP).
  std::vector<HMENU> sysOpened;

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (m_wndMenuBar.TranslateFrameMessage(pMsg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndMenuBar.CreateEx(this, 0x50402804, CRect(0, 0, 0, 0), IDW_MENUBAR) ||
        !m_wndMenuBar.LoadMenuBar(IDR_MAIN))
      return -1;
    m_wndMenuBar.EnableDockingEx(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndMenuBar);
    return 0;
  }
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    if (bSysMenu) sysOpened.push_back(pPopupMenu->m_hMenu);
    CMDIFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Frame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

class MenuBarMdi : public ::testing::Test {
 protected:
  void SetUp() override {
    AddResources();
    testwin::Reset();
    script::Headless().ClearScript();
    text_ = new CMultiDocTemplate(IDR_TEXT, RUNTIME_CLASS(Doc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(View));
    memo_ = new CMultiDocTemplate(IDR_MEMO, RUNTIME_CLASS(Doc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(View));
    note_ = new CMultiDocTemplate(IDR_NOTE, RUNTIME_CLASS(Doc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(View));
    app_.AddDocTemplate(text_);
    app_.AddDocTemplate(memo_);
    app_.AddDocTemplate(note_);
    frame_ = new Frame;
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAIN));
    app_.m_pMainWnd = frame_;
    frame_->MoveWindow(0, 0, 700, 500);
    frame_->ShowWindow(SW_SHOW);
    bar_ = &frame_->m_wndMenuBar;
    script::MouseMove(900, 700);
    Step();
  }
  void TearDown() override {
    app_.m_pMainWnd = nullptr;
    if (frame_->GetSafeHwnd() != nullptr) frame_->DestroyWindow();
    ReleaseCapture();
    script::Headless().ClearScript();
    testwin::DestroyAll();
    testwin::Reset();
  }

  // Dispatches what is queued, then the idle update of the frame's bars as the message
  // loop runs it; the frame has no menu at any time.
  void Step() {
    script::PumpTranslated();
    EXPECT_EQ(::GetMenu(frame_->m_hWnd), nullptr);
    frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    bar_->UpdateWindow();
    EXPECT_EQ(::GetMenu(frame_->m_hWnd), nullptr);
  }
  CMDIChildWnd* Open(CMultiDocTemplate* pTemplate) {
    pTemplate->OpenDocumentFile(nullptr);
    EXPECT_EQ(::GetMenu(frame_->m_hWnd), nullptr);
    Step();
    return Active();
  }
  CMDIChildWnd* Active(BOOL* pbMaximized = nullptr) const { return frame_->MDIGetActive(pbMaximized); }
  // The middle of a bar element on the screen.
  CPoint Middle(const CRect& inBar) const {
    CRect r = inBar;
    bar_->ClientToScreen(&r);
    return r.CenterPoint();
  }
  // Opens the bar's title at nTitle with a click, runs f while it is open and closes it.
  void WhileOpen(int nTitle, std::function<void()> f) {
    const CPoint pt = Middle(bar_->Element(nTitle + 1)->rect);
    script::Click(pt.x, pt.y);
    script::Headless().ScriptRun(std::move(f));
    script::Key(VK_ESCAPE);
    script::Key(VK_ESCAPE);
    Step();
  }
  // A popup's items: "-" for a separator, " *" after a checked item.
  static std::vector<std::string> Items(HMENU hMenu) {
    std::vector<std::string> out;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
      const UINT st = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
      if (st & MF_SEPARATOR) {
        out.push_back("-");
        continue;
      }
      char text[100] = "";
      ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      out.push_back(std::string(text) + ((st & MF_CHECKED) ? " *" : ""));
    }
    return out;
  }
  std::vector<std::string> WindowMenuWhenOpened() {
    std::vector<std::string> items;
    WhileOpen(kWindow, [&] { items = Items(bar_->m_hWindowMenu); });
    return items;
  }
  static std::string Title(CWnd* pWnd) {
    CString s;
    pWnd->GetWindowText(s);
    return static_cast<LPCTSTR>(s);
  }

  CWinApp app_{"MenuBarMdi"};
  CMultiDocTemplate* text_ = nullptr;
  CMultiDocTemplate* memo_ = nullptr;
  CMultiDocTemplate* note_ = nullptr;
  Frame* frame_ = nullptr;
  Bar* bar_ = nullptr;
};

const std::vector<std::string> kWindowCommands = {"新しいウィンドウ(&N)", "重ねて表示(&C)"};

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MenuBarMdi, TheWindowMenuListsTheChildrenInZOrderOnceHoweverOftenItOpens) {
  CMDIChildWnd* pFirst = Open(text_);
  Open(text_);
  Open(text_);
  // The first one brought to the top.
  frame_->MDIActivate(pFirst);
  Step();
  ASSERT_EQ(bar_->m_hMenu, text_->m_hMenuShared);
  const std::vector<std::string> three =
      Plus(kWindowCommands, {"-", "&1  テキスト1 *", "&2  テキスト3", "&3  テキスト2"});
  EXPECT_EQ(WindowMenuWhenOpened(), three);
  EXPECT_EQ(WindowMenuWhenOpened(), three);
  // An item's id is its child's: choosing it brings that child.
  const HMENU hWindow = bar_->m_hWindowMenu;
  const UINT nLast = ::GetMenuItemID(hWindow, ::GetMenuItemCount(hWindow) - 1);
  frame_->SendMessage(WM_COMMAND, nLast);
  Step();
  EXPECT_EQ(Title(Active()), "テキスト2");

  // No upper limit: the tenth is numbered 10.
  for (int i = 0; i < 7; ++i) Open(text_);
  const std::vector<std::string> items = WindowMenuWhenOpened();
  ASSERT_EQ(items.size(), kWindowCommands.size() + 11);
  EXPECT_EQ(std::count(items.begin(), items.end(), "-"), 1);
  EXPECT_EQ(items[kWindowCommands.size() + 1], "&1  テキスト10 *");
  EXPECT_EQ(items.back(), "&10  テキスト3");
}

TEST_F(MenuBarMdi, TheClientsOwnListInAPopupOnShowGivesWayToTheBars) {
  // The last child gone, the frame's own menu is on show: the client keeps its list in
  // that menu's window popup.
  Open(text_)->SendMessage(WM_CLOSE);
  Step();
  ASSERT_EQ(bar_->m_hMenu, frame_->m_hMenuDefault);
  // A type without a menu of its own leaves it on show.
  Open(note_);
  Open(note_);
  ASSERT_EQ(bar_->m_hMenu, frame_->m_hMenuDefault);
  // Before it opens: the client's list, in the order of the ids.
  EXPECT_EQ(Items(::GetSubMenu(frame_->m_hMenuDefault, 1)),
            Plus(kWindowCommands, {"-", "&1 ノート1", "&2 ノート2 *"}));
  // The main menu has no middle title: the window menu is the second.
  std::vector<std::string> items;
  WhileOpen(kEdit, [&] { items = Items(bar_->m_hWindowMenu); });
  EXPECT_EQ(items, Plus(kWindowCommands, {"-", "&1  ノート2 *", "&2  ノート1"}));
}

TEST_F(MenuBarMdi, AMaximizedChildShowsItsIconFirstAndTheButtonsLastAfterTheNextIdleUpdate) {
  CMDIChildWnd* pChild = Open(text_);
  const int nLast = bar_->GetItemCount() - 1;
  ASSERT_EQ(bar_->Element(0), bar_->m_pChildIcon);
  ASSERT_EQ(bar_->Element(nLast), bar_->m_pChildButtons);
  EXPECT_TRUE(bar_->m_pChildIcon->state & MES_HIDDEN);
  EXPECT_TRUE(bar_->m_pChildButtons->state & MES_HIDDEN);

  pChild->MDIMaximize();
  Step();
  const CChildIconElement* pIcon = bar_->m_pChildIcon;
  const CChildButtonsElement* pButtons = bar_->m_pChildButtons;
  EXPECT_FALSE(pIcon->state & MES_HIDDEN);
  EXPECT_FALSE(pButtons->state & MES_HIDDEN);
  EXPECT_EQ(pIcon->rect.Size(), CSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
  // The titles follow the icon; the buttons stand beyond the last title, at the bar's end.
  EXPECT_LE(pIcon->rect.right, bar_->Element(1)->rect.left);
  CRect client;
  bar_->GetClientRect(&client);
  const CRect& close = pButtons->buttonRects[CChildButtonsElement::kClose];
  const CRect& restore = pButtons->buttonRects[CChildButtonsElement::kRestore];
  const CRect& minimize = pButtons->buttonRects[CChildButtonsElement::kMinimize];
  EXPECT_GT(minimize.left, bar_->Element(nLast - 1)->rect.right);
  EXPECT_LE(close.right, client.right);
  EXPECT_GT(close.right, client.right - 20);
  EXPECT_EQ(restore.right, close.left - 2);
  EXPECT_EQ(minimize.right, restore.left);
  EXPECT_EQ(pButtons->rect, CRect(minimize.left, minimize.top, close.right, close.bottom));

  pChild->MDIRestore();
  Step();
  EXPECT_TRUE(pIcon->state & MES_HIDDEN);
  EXPECT_TRUE(pButtons->state & MES_HIDDEN);
  EXPECT_TRUE(pIcon->rect.IsRectEmpty());
  EXPECT_EQ(bar_->Element(1)->rect.left, 0);
}

TEST_F(MenuBarMdi, TheCaptionButtonsActOnTheChildWhenReleasedOnThem) {
  struct Case {
    int nButton;
    bool bBackOn;  // moved off and back on before the release
    bool bActs;
  } cases[] = {
      {CChildButtonsElement::kMinimize, true, true},
      {CChildButtonsElement::kRestore, true, true},
      {CChildButtonsElement::kClose, true, true},
      {CChildButtonsElement::kMinimize, false, false},
      {CChildButtonsElement::kClose, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.nButton << " back on " << c.bBackOn);
    CMDIChildWnd* pChild = Open(text_);
    pChild->MDIMaximize();
    Step();
    // The child's window object goes with its window when it is closed.
    const HWND hChild = pChild->m_hWnd;
    CChildButtonsElement* pButtons = bar_->m_pChildButtons;
    const CPoint on = Middle(pButtons->buttonRects[c.nButton]);
    const CPoint off(on.x, on.y + 40);
    script::MouseDown(on.x, on.y);
    Step();
    EXPECT_EQ(pButtons->nPressed, c.nButton);
    EXPECT_TRUE(pButtons->bPressedInside);
    EXPECT_EQ(::GetCapture(), bar_->m_hWnd);
    script::MouseMove(off.x, off.y);
    Step();
    EXPECT_FALSE(pButtons->bPressedInside);
    const CPoint release = c.bBackOn ? on : off;
    if (c.bBackOn) {
      script::MouseMove(on.x, on.y);
      Step();
      EXPECT_TRUE(pButtons->bPressedInside);
    }
    script::MouseUp(release.x, release.y);
    Step();
    // What the button did may have brought another menu, and with it new elements.
    ASSERT_NE(bar_->m_pChildButtons, nullptr);
    EXPECT_EQ(bar_->m_pChildButtons->nPressed, -1);
    EXPECT_EQ(::GetCapture(), nullptr);
    if (!c.bActs) {
      EXPECT_TRUE(::IsZoomed(hChild));
    } else if (c.nButton == CChildButtonsElement::kClose) {
      EXPECT_FALSE(::IsWindow(hChild));
    } else if (c.nButton == CChildButtonsElement::kMinimize) {
      EXPECT_TRUE(::IsIconic(hChild));
    } else {
      EXPECT_FALSE(::IsZoomed(hChild));
      EXPECT_FALSE(::IsIconic(hChild));
    }
    if (::IsWindow(hChild)) {
      ::SendMessage(hChild, WM_CLOSE, 0, 0);
      Step();
    }
  }
}

TEST_F(MenuBarMdi, TheIconIsTheChildsClassSmallIconOrTheLogoAndOpensItsSystemMenu) {
  const HICON hSmall = ::LoadIcon(nullptr, IDI_APPLICATION);
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ::DefMDIChildProcA;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = "MenuBarMdiIcon";
  wc.hIconSm = hSmall;
  ::RegisterClassEx(&wc);
  wc.lpszClassName = "MenuBarMdiNoIcon";
  wc.hIconSm = nullptr;
  ::RegisterClassEx(&wc);
  // Both bring the same menu, as two children of one type do.
  text_->LoadTemplate();
  auto create = [&](LPCTSTR lpszClass) {
    auto* pChild = new CMDIChildWnd;
    pChild->m_hMenuShared = text_->m_hMenuShared;
    EXPECT_TRUE(pChild->Create(lpszClass, "文書", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 200, 150),
                               frame_));
    Step();
    return pChild;
  };
  CMDIChildWnd* pWithIcon = create("MenuBarMdiIcon");
  pWithIcon->MDIMaximize();
  Step();
  ASSERT_EQ(bar_->m_hMenu, text_->m_hMenuShared);
  EXPECT_EQ(bar_->m_pChildIcon->hIcon, hSmall);
  const CMenuBarElement* pTitle = bar_->Element(1);

  // The new child takes the maximized state; the same menu keeps the elements.
  CMDIChildWnd* pWithout = create("MenuBarMdiNoIcon");
  BOOL bMaximized = FALSE;
  ASSERT_EQ(Active(&bMaximized), pWithout);
  ASSERT_TRUE(bMaximized);
  EXPECT_EQ(bar_->Element(1), pTitle);
  EXPECT_EQ(bar_->m_hLastActiveChild, pWithout->m_hWnd);
  EXPECT_EQ(bar_->m_pChildIcon->hIcon, ::LoadIcon(nullptr, IDI_WINLOGO));
  frame_->MDIActivate(pWithIcon);
  Step();
  EXPECT_EQ(bar_->Element(1), pTitle);
  EXPECT_EQ(bar_->m_pChildIcon->hIcon, hSmall);

  // A click on the icon opens the active child's system menu, whose Close closes it.
  const CPoint icon = Middle(bar_->m_pChildIcon->rect);
  const HWND hChild = pWithIcon->m_hWnd;
  script::Click(icon.x, icon.y);
  script::Headless().ScriptRun([&] {
    EXPECT_NE(::FindWindowA("#32768", nullptr), nullptr);
    ASSERT_FALSE(frame_->sysOpened.empty());
    EXPECT_EQ(Items(frame_->sysOpened.back()), Items(::GetSystemMenu(hChild, FALSE)));
  });
  script::Key('C');
  Step();
  EXPECT_FALSE(::IsWindow(hChild));
}

TEST_F(MenuBarMdi, ASecondDocumentTypeSwitchesTheBarsMenu) {
  CMDIChildWnd* pText = Open(text_);
  EXPECT_EQ(bar_->m_hMenu, text_->m_hMenuShared);
  CMDIChildWnd* pMemo = Open(memo_);
  EXPECT_EQ(bar_->m_hMenu, memo_->m_hMenuShared);
  auto title = [&](int i) { return static_cast<const CMenuTitleElement*>(bar_->Element(i + 1))->text; };
  EXPECT_EQ(title(kEdit), "メモ(&M)");
  frame_->MDIActivate(pText);
  Step();
  EXPECT_EQ(bar_->m_hMenu, text_->m_hMenuShared);
  EXPECT_EQ(title(kEdit), "編集(&E)");
  EXPECT_EQ(bar_->m_hWindowMenu, ::GetSubMenu(text_->m_hMenuShared, kWindow));
  // The last one gone, the frame's own.
  pText->SendMessage(WM_CLOSE);
  Step();
  pMemo->SendMessage(WM_CLOSE);
  Step();
  EXPECT_EQ(bar_->m_hMenu, frame_->m_hMenuDefault);
  EXPECT_EQ(bar_->GetItemCount(), 2 + 2);
}

}  // namespace
