// The frame's decorations put together: where the bars lie, the hooks on the frame and
// their order, a start that fails halfway, the View menu's bars, what closing does
// first, the prompts of the system menu and of the toolbar, a floating toolbar's title,
// the toolbar's look once the menu bar leaves the row above it.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FrameTest.h"
#include "ResourceData.h"
#include "Script.h"
#include "base/Module.h"
#include "framework/DockBar.h"
#include "framework/FrameworkIds.h"
#include "framework/MiniDockFrameWnd.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "tray/TrayIconHook.h"
#include "user/HandleCounts.h"

namespace {

using frametest::FrameTest;
using frametest::Inside;
using frametest::TextOf;

// A hook that shows each message to a test before the window gets it.
class Probe : public CSubclassWnd {
 public:
  std::function<void(UINT, WPARAM, LPARAM)> onMessage;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (onMessage) onMessage(msg, wParam, lParam);
    return CSubclassWnd::WindowProc(msg, wParam, lParam);
  }
};

std::vector<CSubclassWnd*> Chain(HWND hWnd) {
  std::vector<CSubclassWnd*> hooks;
  for (CSubclassWnd* p = CSubclassWnd::GetFirstHook(hWnd); p != nullptr; p = p->GetNextHook()) hooks.push_back(p);
  return hooks;
}

std::set<HWND> WindowsOfThisThread() {
  std::set<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM l) {
        reinterpret_cast<std::set<HWND>*>(l)->insert(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

CRect WindowRectIn(CWnd* pWnd, CWnd* pIn) {
  CRect r;
  pWnd->GetWindowRect(&r);
  pIn->ScreenToClient(&r);
  return r;
}

class MainFrameDecorations : public FrameTest {
 protected:
  // Names the hooks of a chain by what installed them.
  std::vector<std::string> Names(const std::vector<CSubclassWnd*>& hooks) {
    CMainFrame* f = Frame();
    std::vector<std::string> names;
    for (CSubclassWnd* p : hooks) {
      auto* tray = dynamic_cast<CTrayIconHook*>(p);
      names.push_back(tray != nullptr && tray->m_pTrayIcon == &f->m_trayIcon  ? "tray icon"
                      : p == &f->m_fullDragger                                ? "full dragger"
                      : p == &f->m_stateSaver                                 ? "state saver"
                      : p == &f->m_wndScrollPane.m_ownerHook                  ? "pane owner hook"
                      : p == &f->m_wndScrollPane.m_barHook                    ? "pane bar hook"
                      : p == &f->m_menuManager                                ? "menu manager"
                      : dynamic_cast<CMenuBarFrameHook*>(p) != nullptr         ? "menu bar"
                                                                              : "another hook");
    }
    return names;
  }

  std::string Message() { return static_cast<LPCTSTR>(Frame()->m_wndScrollPane.m_strMessage); }
};

TEST_F(MainFrameDecorations, TheBarsLieTopToBottomWithTheirIdsStylesAndTitle) {
  Start(nullptr);
  CMainFrame* f = Frame();
  CFlatToolBar& tool = f->m_wndToolBar;
  CStatusBar& status = f->m_wndStatusBar;
  EXPECT_EQ(tool.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
  EXPECT_EQ(status.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
  EXPECT_EQ(tool.GetStyle() & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(tool.GetBarStyle() & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC),
            static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC));
  EXPECT_EQ(status.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
  EXPECT_EQ(TextOf(tool.m_hWnd), "ｽﾀﾝﾀﾞｰﾄﾞ");
  EXPECT_EQ(static_cast<int>(tool.SendMessage(TB_BUTTONCOUNT)), static_cast<int>(ToolbarButtons(IDR_MAINFRAME).size()));

  // The toolbar in the top dock bar, the status bar along the bottom, the view between.
  CRect client;
  f->GetClientRect(&client);
  ASSERT_NE(tool.m_pDockBar, nullptr);
  EXPECT_EQ(tool.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  CRect top = WindowRectIn(tool.m_pDockBar, f), bar = WindowRectIn(&status, f), view = WindowRectIn(View(), f);
  EXPECT_EQ(top.top, client.top);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.left, client.left);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(view.top, top.bottom);
  EXPECT_EQ(view.bottom, bar.top);
}

TEST_F(MainFrameDecorations, TheFramesHooksRunNewestFirst) {
  Start(nullptr);
  EXPECT_EQ(Names(Chain(Frame()->m_hWnd)),
            (std::vector<std::string>{"tray icon", "full dragger", "state saver", "pane owner hook", "menu manager",
                                      "menu bar"}));
  EXPECT_EQ(Names(Chain(Frame()->m_wndStatusBar.m_hWnd)), (std::vector<std::string>{"pane bar hook"}));
}

TEST_F(MainFrameDecorations, AStepThatFailsEndsTheStartWithTheFrameworksMessageAndLeavesNothingBehind) {
  // A start and an end first, so that what the process keeps once made is there before
  // the counting begins.
  Start(nullptr);
  Frame()->DestroyWindow();
  Quit();
  Inside([](HWND) { script::Key(VK_RETURN); });
  AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
  struct Case {
    const char* name;
    LPCSTR type;
    UINT id;
  } cases[] = {
      {"the main menu", RT_MENU, IDR_MAINFRAME},
      {"the toolbar's buttons", RT_TOOLBAR, IDR_MAINFRAME},
      {"the toolbar's images", RT_BITMAP, IDR_MAINFRAME},
      {"the menu images' buttons", RT_TOOLBAR, IDR_MENUIMAGES},
      {"the menu images' pictures", RT_BITMAP, IDR_MENUIMAGES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRSRC hRes = FindResourceA(nullptr, MAKEINTRESOURCE(c.id), c.type);
    ASSERT_NE(hRes, nullptr);
    const void* data = LockResource(LoadResource(nullptr, hRes));
    DWORD size = SizeofResource(nullptr, hRes);
    const std::set<HWND> windows = WindowsOfThisThread();
    const user::HandleCounts handles = user::CountHandles();
    app_ = std::make_unique<frametest::TestApp>(IniPath());
    g_bFirstActivation = TRUE;

    ASSERT_TRUE(base::RemoveResource(nullptr, c.type, MAKEINTRESOURCE(c.id)));
    std::vector<std::string> prompts;
    Inside([&](HWND box) {
      prompts.push_back(apptest::MessageBoxPrompt(box));
      script::Key(VK_RETURN);
    });
    BOOL started = app_->Start();
    script::Pump();
    Quit();
    base::AddResource(nullptr, c.type, MAKEINTRESOURCE(c.id), data, size);

    EXPECT_FALSE(started);
    EXPECT_EQ(app_->m_pMainWnd, nullptr);
    EXPECT_EQ(prompts, (std::vector<std::string>{"新しいドキュメントを作成できませんでした。"}));
    EXPECT_EQ(WindowsOfThisThread(), windows);
    EXPECT_EQ(user::CountHandles(), handles);
  }
}

TEST_F(MainFrameDecorations, TheViewMenusBarCommandsHideAndShowTheBars) {
  Start(nullptr);
  struct Case {
    UINT command;
    CControlBar* bar;
  } cases[] = {
      {ID_VIEW_TOOLBAR, &Frame()->m_wndToolBar},
      {ID_VIEW_STATUS_BAR, &Frame()->m_wndStatusBar},
  };
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  HMENU view = GetSubMenu(menu, 2);
  // Whether the item is checked while the popup is open from the frame.
  auto checked = [&](UINT command) {
    bool result = false;
    Inside([&](HWND) {
      result = (GetMenuState(view, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
      script::Key(VK_ESCAPE);
    });
    CRect at;
    Frame()->GetWindowRect(&at);
    TrackPopupMenu(view, TPM_RETURNCMD, at.left + 50, at.top + 60, 0, Frame()->m_hWnd, nullptr);
    return result;
  };
  CRect shown = WindowRectIn(View(), Frame());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(c.bar->IsWindowVisible());
    EXPECT_TRUE(checked(c.command));
    Frame()->SendMessage(WM_COMMAND, c.command);
    script::Pump();
    EXPECT_FALSE(c.bar->IsWindowVisible());
    EXPECT_FALSE(checked(c.command));
    // The view takes the room the bar left.
    EXPECT_GT(WindowRectIn(View(), Frame()).Height(), shown.Height());
    Frame()->SendMessage(WM_COMMAND, c.command);
    script::Pump();
    EXPECT_TRUE(c.bar->IsWindowVisible());
    EXPECT_TRUE(checked(c.command));
    EXPECT_EQ(WindowRectIn(View(), Frame()), shown);
  }
  DestroyMenu(menu);
}

// A probe put between the frame's hooks and its own procedure sees the close after the
// hooks have done their part and before the frame does its own.
TEST_F(MainFrameDecorations, ClosingWritesThePlacementThenTheFontThenAsksToSave) {
  Start(nullptr);
  View()->InsertText(0, "unsaved");
  ASSERT_TRUE(Doc()->IsModified());
  std::vector<CSubclassWnd*> hooks = Chain(Frame()->m_hWnd);
  for (CSubclassWnd* hook : hooks) hook->HookWindow(static_cast<HWND>(nullptr));
  Probe probe;
  std::string beforeTheFrame = "(never)", atTheQuestion = "(never)";
  probe.onMessage = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_CLOSE) beforeTheFrame = Ini();
  };
  probe.HookWindow(Frame()->m_hWnd);
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)->HookWindow(Frame()->m_hWnd);
  ASSERT_EQ(Chain(Frame()->m_hWnd).size(), hooks.size() + 1);

  Inside([&](HWND) {
    atTheQuestion = Ini();
    script::Key(VK_ESCAPE);
  });
  Frame()->SendMessage(WM_CLOSE);
  script::Pump();
  EXPECT_NE(beforeTheFrame.find("AppWindowSize="), std::string::npos) << beforeTheFrame;
  EXPECT_EQ(beforeTheFrame.find("FontFace="), std::string::npos) << beforeTheFrame;
  EXPECT_NE(atTheQuestion.find("AppWindowSize="), std::string::npos) << atTheQuestion;
  EXPECT_NE(atTheQuestion.find("FontFace="), std::string::npos) << atTheQuestion;
  // Cancelled at the question: the window stays.
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->IsWindowVisible());
}

TEST_F(MainFrameDecorations, BrowsingTheSystemMenuShowsEachCommandsPrompt) {
  Start(nullptr);
  Probe probe;
  UINT browsed = 0;
  probe.onMessage = [&](UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_MENUSELECT && (HIWORD(wParam) & MF_SYSMENU) && !(HIWORD(wParam) & MF_POPUP))
      browsed = LOWORD(wParam);
  };
  probe.HookWindow(Frame()->m_hWnd);
  HMENU sys = ::GetSystemMenu(Frame()->m_hWnd, FALSE);
  ASSERT_NE(sys, nullptr);
  std::set<UINT> items;
  for (int i = 0; i < GetMenuItemCount(sys); ++i)
    if (UINT id = GetMenuItemID(sys, i); id != 0 && id != static_cast<UINT>(-1)) items.insert(id);
  ASSERT_FALSE(items.empty());

  std::vector<std::pair<UINT, std::string>> shown;
  script::KeyDown(VK_MENU);
  script::Key(VK_SPACE);
  script::KeyUp(VK_MENU);
  for (int i = 0; i < GetMenuItemCount(sys); ++i) {
    Inside([&](HWND) { shown.emplace_back(browsed, Message()); });
    script::Key(VK_DOWN);
  }
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  script::Pump();

  std::set<UINT> seen;
  for (const auto& [id, message] : shown) {
    SCOPED_TRACE(id);
    ASSERT_GE(id, static_cast<UINT>(SC_SIZE));
    seen.insert(id);
    EXPECT_EQ(message, LoadedString(AFX_IDS_SCSIZE + (id - SC_SIZE) / 16));
  }
  EXPECT_EQ(seen, items);
}

TEST_F(MainFrameDecorations, ThePointerOverAButtonSlidesItsPromptInAndShowsItsTooltip) {
  Start(nullptr);
  CFlatToolBar& tool = Frame()->m_wndToolBar;
  int index = tool.CommandToIndex(ID_FILE_NEW);
  ASSERT_GE(index, 0);
  CRect item;
  tool.GetItemRect(index, &item);
  tool.ClientToScreen(&item);
  script::MouseMove(item.CenterPoint().x, item.CenterPoint().y);
  script::Advance(310);
  apptest::RunLoop(*app_);
  const PromptAndTip strings = SplitPrompt(LoadedString(ID_FILE_NEW));
  EXPECT_EQ(Message(), strings.prompt);
  EXPECT_NE(Frame()->m_wndScrollPane.m_hThread, nullptr);

  script::Advance(GetDoubleClickTime());
  apptest::RunLoop(*app_);
  HWND tip = reinterpret_cast<HWND>(tool.SendMessage(TB_GETTOOLTIPS));
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(IsWindowVisible(tip));
  char text[80] = "";
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ASSERT_TRUE(SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  ti.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(std::string(text), strings.tip);
  script::MouseMove(1, 1);
  script::Advance(1000);
  apptest::RunLoop(*app_);
}

// Each popup of the main menu opened from the frame: an item whose command has a picture
// in either toolbar resource shows it in the box at its left; any other item's box is
// empty, but for a check mark.
TEST_F(MainFrameDecorations, MenuItemsShowTheImagesOfTheirCommands) {
  Start(nullptr);
  std::set<UINT> withImages;
  for (UINT id : {IDR_MAINFRAME, IDR_MENUIMAGES})
    for (UINT command : ToolbarButtons(id))
      if (command != 0) withImages.insert(command);
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  const gfx::Pixel face = gfx::PixelFromColorref(GetSysColor(COLOR_MENU));
  // The toolbars' 16-pixel images with an edge on each side.
  const int box = 18;
  int shown = 0;
  for (int p = 0; p < GetMenuItemCount(menu); ++p) {
    HMENU popup = GetSubMenu(menu, p);
    Inside([&](HWND) {
      HWND window = FindWindowA("#32768", nullptr);
      ASSERT_NE(window, nullptr);
      RECT wr;
      GetWindowRect(window, &wr);
      const gfx::Surface& pixels = script::Headless().Native(window)->pixels;
      for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        UINT id = GetMenuItemID(popup, i);
        UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) continue;
        SCOPED_TRACE("popup " + std::to_string(p) + " item " + std::to_string(i));
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(nullptr, popup, static_cast<UINT>(i), &r));
        OffsetRect(&r, -wr.left, -wr.top);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.left + box; ++x) ink += pixels.At(x, y) != face;
        bool image = id != static_cast<UINT>(-1) && withImages.count(id) != 0;
        if (image) {
          EXPECT_GT(ink, 30) << id;
          ++shown;
        } else if (!(state & MF_CHECKED)) {
          EXPECT_EQ(ink, 0) << id;
        }
      }
      script::Key(VK_ESCAPE);
    });
    CRect at;
    Frame()->GetWindowRect(&at);
    TrackPopupMenu(popup, TPM_RETURNCMD, at.left + 50, at.top + 60, 0, Frame()->m_hWnd, nullptr);
  }
  // Every command of the main menu that has a picture: ten of the main toolbar's and three
  // of the others.
  EXPECT_EQ(shown, 13);
  DestroyMenu(menu);
}

TEST_F(MainFrameDecorations, AFloatingToolbarIsTitledStandard) {
  Start(nullptr);
  CFlatToolBar& tool = Frame()->m_wndToolBar;
  Frame()->FloatControlBar(&tool, CPoint(200, 200));
  script::Pump();
  ASSERT_TRUE(tool.IsFloating());
  CFrameWnd* pMini = tool.GetParentFrame();
  ASSERT_NE(pMini, Frame());
  ASSERT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
  pMini->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_EQ(TextOf(pMini->m_hWnd), "ｽﾀﾝﾀﾞｰﾄﾞ");
  Frame()->DockControlBar(&tool);
  script::Pump();
  EXPECT_FALSE(tool.IsFloating());
}

// The menu bar floated or docked on the left, the toolbar moves up into the first row and
// shows there what it showed in the second: nothing stays on the screen of what lay where
// it now is. Of its rectangle, the rows the bar above or the dock bar's edge covers are
// left out.
TEST_F(MainFrameDecorations, TheToolbarMovedUpWhenTheMenuBarLeavesLooksAsBefore) {
  struct Case {
    const char* name;
    std::function<void(CMainFrame*)> leave;
  } cases[] = {
      {"floated", [](CMainFrame* f) { f->FloatControlBar(&f->m_wndMenuBar, CPoint(300, 300)); }},
      {"docked on the left", [](CMainFrame* f) { f->DockControlBar(&f->m_wndMenuBar, AFX_IDW_DOCKBAR_LEFT); }},
  };
  Start(nullptr);
  CMainFrame* f = Frame();
  CFlatToolBar& tool = f->m_wndToolBar;
  CRect second, menu;
  tool.GetWindowRect(&second);
  f->m_wndMenuBar.GetWindowRect(&menu);
  ASSERT_GE(menu.bottom, second.top);
  const int covered = menu.bottom - second.top;
  second.top = menu.bottom;
  const std::vector<gfx::Pixel> before = script::Shown(f->m_hWnd, second, RECT{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.leave(f);
    script::Pump();
    ASSERT_EQ(tool.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
    CRect first;
    tool.GetWindowRect(&first);
    CPoint dock(0, 0);
    tool.m_pDockBar->ClientToScreen(&dock);
    ASSERT_LT(first.top, second.top);
    ASSERT_GE(covered, dock.y - first.top);
    first.top += covered;
    ASSERT_EQ(first.Size(), second.Size());
    std::vector<gfx::Pixel> after = script::Shown(f->m_hWnd, first, RECT{});
    ASSERT_EQ(after.size(), before.size());
    int differ = 0;
    for (size_t i = 0; i < after.size(); ++i) differ += after[i] != before[i];
    EXPECT_EQ(differ, 0);
    f->DockControlBar(&f->m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
    f->DockControlBar(&tool, AFX_IDW_DOCKBAR_TOP);
    script::Pump();
  }
}

}  // namespace
