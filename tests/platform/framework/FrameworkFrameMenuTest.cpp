/*
 * Checks how a frame window loads its menu, accelerators and title from resources and keeps its
 * menu items current. The resources are built in memory, and each fixture test loads a new
 * MenuFrame from them. Tests either send WM_INITMENUPOPUP and read the menu back, or script keys
 * and run a message loop, after which g_ran holds the ids of the commands that ran. The last test
 * needs no frame and covers who owns a menu handle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ResourceBytes.h"
#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/RecentFileList.h"
#include "framework/WinApp.h"

namespace {

const UINT IDR_FRAME = 128;
const UINT ID_HANDLED = 42001;    // the frame runs it
const UINT ID_UNHANDLED = 42002;  // nothing runs it
const UINT ID_CHECKED = 42003;    // handled; its update handler checks it and renames it
const UINT ID_GATED = 42004;      // handled, but only while the test allows it
const UINT ID_HIDDEN = 42005;     // handled but in no menu; only while allowed
const UINT ID_SUB_FIRST = 42006;  // first item of a cascade, with no handler

using resbytes::Bytes;
using resbytes::Keep;

// SetUp calls this for each fixture test, so the static flag keeps the resources from being added
// twice in one process.
void AddFrameResources() {
  static bool added = false;
  if (added) return;
  added = true;
  // Menu: ファイル(&F) { 実行 ID_HANDLED, 未実装 ID_UNHANDLED, チェック ID_CHECKED, separator,
  // 最近使ったファイル ID_FILE_MRU_FILE1, サブ { ID_SUB_FIRST } , 許可 ID_GATED }.
  Bytes menu;
  // The end flag marks the last item of its level: on ID_SUB_FIRST it closes the cascade, on
  // ID_GATED the file popup. That popup's seven items have positions 0 to 6, and the tests read 2,
  // 4 and 5 by position, so an item inserted before those shifts them.
  const WORD kEnd = 0x80;
  menu.Word(0).Word(0);
  menu.Popup(kEnd, u"ファイル(&F)");
  menu.Item(0, ID_HANDLED, u"実行(&R)");
  menu.Item(0, ID_UNHANDLED, u"未実装(&U)");
  menu.Item(0, ID_CHECKED, u"チェック(&C)");
  menu.Item(0, 0, u"");
  menu.Item(0, ID_FILE_MRU_FILE1, u"最近使ったファイル");
  menu.Popup(0, u"サブ(&S)");
  menu.Item(kEnd, ID_SUB_FIRST, u"中身");
  menu.Item(kEnd, ID_GATED, u"許可(&G)");
  size_t nMenu = menu.data.size();
  base::AddResource(nullptr, RT_MENU, MAKEINTRESOURCE(IDR_FRAME), Keep(menu.data), static_cast<DWORD>(nMenu));
  // Accelerators: Ctrl+G ID_GATED, Ctrl+H ID_HIDDEN, Ctrl+R ID_HANDLED.
  const WORD kVirtKey = 0x01, kControl = 0x08;
  Bytes accel;
  accel.Word(kVirtKey | kControl).Word('G').Word(ID_GATED).Word(0);
  accel.Word(kVirtKey | kControl).Word('H').Word(ID_HIDDEN).Word(0);
  accel.Word(kVirtKey | kControl | 0x80).Word('R').Word(ID_HANDLED).Word(0);
  size_t nAccel = accel.data.size();
  base::AddResource(nullptr, RT_ACCELERATOR, MAKEINTRESOURCE(IDR_FRAME), Keep(accel.data),
                    static_cast<DWORD>(nAccel));
  // String 128, the frame's: its first part is the title.
  Bytes strings;
  std::u16string title = u"Quillet\n\nQuillet";
  strings.Word(static_cast<WORD>(title.size()));
  for (char16_t c : title) strings.Word(c);
  // A string block holds 16 strings. Id 128 is slot 0 of block 128 / 16 + 1 = 9, so the title
  // comes first and 15 zero lengths fill the rest.
  for (int i = 1; i < 16; ++i) strings.Word(0);
  size_t nStrings = strings.data.size();
  base::AddResource(nullptr, RT_STRING, MAKEINTRESOURCE(IDR_FRAME / 16 + 1), Keep(strings.data),
                    static_cast<DWORD>(nStrings));
}

std::vector<UINT> g_ran;

class MenuFrame : public CFrameWnd {
 public:
  BOOL bAllowed = FALSE;

 protected:
  afx_msg void OnHandled() { g_ran.push_back(ID_HANDLED); }
  afx_msg void OnChecked() { g_ran.push_back(ID_CHECKED); }
  afx_msg void OnGated() { g_ran.push_back(ID_GATED); }
  afx_msg void OnHidden() { g_ran.push_back(ID_HIDDEN); }
  afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(1);
    pCmdUI->SetText("チェック済み(&C)");
  }
  // Serves both ID_GATED and ID_HIDDEN, so one flag switches the menu item and the
  // accelerator-only command together.
  afx_msg void OnUpdateAllowed(CCmdUI* pCmdUI) { pCmdUI->Enable(bAllowed); }
  DECLARE_MESSAGE_MAP()
};

// ID_UNHANDLED and ID_SUB_FIRST have no entry here, and the tests of automatic disabling rely on
// that. ID_HANDLED has no update handler, so having a command handler is enough to keep it
// enabled.
BEGIN_MESSAGE_MAP(MenuFrame, CFrameWnd)
  ON_COMMAND(ID_HANDLED, OnHandled)
  ON_COMMAND(ID_CHECKED, OnChecked)
  ON_COMMAND(ID_GATED, OnGated)
  ON_COMMAND(ID_HIDDEN, OnHidden)
  ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
  ON_UPDATE_COMMAND_UI(ID_GATED, OnUpdateAllowed)
  ON_UPDATE_COMMAND_UI(ID_HIDDEN, OnUpdateAllowed)
END_MESSAGE_MAP()

class FrameworkFrameMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    AddFrameResources();
    script::Headless().ClearScript();
    g_ran.clear();
    m_pFrame = new MenuFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_FRAME, WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE));
    m_app.m_pMainWnd = m_pFrame;
    m_pFrame->SetForegroundWindow();
    m_pFrame->SetFocus();
    script::Pump();
  }
  void TearDown() override {
    // In MFC, destroying the application's main window posts a quit message. Clearing the pointer
    // first keeps that message away from the next test.
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
    testwin::DestroyAll();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  HMENU FilePopup() { return GetSubMenu(GetMenu(m_pFrame->m_hWnd), 0); }
  // SendMessage returns only once the frame has handled the message, so callers can read the
  // updated items at once.
  void InitPopup() { m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(FilePopup()), 0); }
  // GetMenuState returns all bits set for an id it cannot find, so a flag test on a missing item
  // comes out non-zero.
  UINT StateOf(UINT nID) { return GetMenuState(FilePopup(), nID, MF_BYCOMMAND); }
  std::string TextAt(UINT nPos) {
    char szText[256] = "";
    GetMenuStringA(FilePopup(), nPos, szText, sizeof szText, MF_BYPOSITION);
    return szText;
  }
  // The program's loop: the application translates before dispatching.
  void RunKeys() {
    // Empties the queue, then waits for the next scripted input, and returns once the queue is
    // empty and no script is pending. A message that PreTranslateMessage takes, such as an
    // accelerator key, is not dispatched as well.
    backend::HeadlessBackend& h = script::Headless();
    MSG msg;
    for (;;) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (m_app.PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (h.ScriptPending() == 0) return;
      h.Wait(0, "the test's message loop");
    }
  }
  static void CtrlKey(UINT vk) {
    script::KeyDown(VK_CONTROL);
    script::Key(vk);
    script::KeyUp(VK_CONTROL);
  }

  CWinApp m_app{"Quillet"};
  MenuFrame* m_pFrame = nullptr;
};

TEST_F(FrameworkFrameMenu, TheFrameTakesItsMenuAcceleratorsAndTitleFromItsResource) {
  ASSERT_NE(GetMenu(m_pFrame->m_hWnd), nullptr);
  EXPECT_EQ(m_pFrame->m_hMenuDefault, GetMenu(m_pFrame->m_hWnd));
  EXPECT_NE(m_pFrame->m_hAccelTable, nullptr);
  EXPECT_EQ(m_pFrame->GetDefaultAccelerator(), m_pFrame->m_hAccelTable);
  EXPECT_STREQ(m_pFrame->m_strTitle, "Quillet");
  CString strTitle;
  m_pFrame->GetWindowText(strTitle);
  EXPECT_STREQ(strTitle, "Quillet");
  // A frame whose resource has no menu is not made.
  MenuFrame* pOther = new MenuFrame;
  // Id 129 has no menu resource. pOther is not used after the call, because a failed MFC frame
  // creation deletes the object.
  EXPECT_FALSE(pOther->LoadFrame(IDR_FRAME + 1));
}

TEST_F(FrameworkFrameMenu, OpeningAPopupUpdatesItsItemsAndDisablesThoseNobodyHandles) {
  InitPopup();
  EXPECT_EQ(StateOf(ID_HANDLED) & MF_GRAYED, 0u);
  EXPECT_NE(StateOf(ID_UNHANDLED) & MF_GRAYED, 0u);
  EXPECT_NE(StateOf(ID_CHECKED) & MF_CHECKED, 0u);
  EXPECT_EQ(TextAt(2), "チェック済み(&C)");
  EXPECT_NE(StateOf(ID_GATED) & MF_GRAYED, 0u);
  // A cascade is never disabled through its first item.
  EXPECT_EQ(GetMenuState(FilePopup(), 5, MF_BYPOSITION) & MF_GRAYED, 0u);
  m_pFrame->bAllowed = TRUE;
  InitPopup();
  EXPECT_EQ(StateOf(ID_GATED) & MF_GRAYED, 0u);

  m_pFrame->m_bAutoMenuEnable = FALSE;
  // The earlier passes left this item grayed. It is enabled by hand so that the next pass shows
  // whether the frame still disables it.
  EnableMenuItem(FilePopup(), ID_UNHANDLED, MF_ENABLED);
  InitPopup();
  EXPECT_EQ(StateOf(ID_UNHANDLED) & MF_GRAYED, 0u);
}

TEST_F(FrameworkFrameMenu, TheRecentFileItemsReplaceThePlaceholderWhileThereAreAny) {
  // Without a list the placeholder stays, disabled.
  InitPopup();
  EXPECT_EQ(TextAt(4), "最近使ったファイル");
  EXPECT_NE(StateOf(ID_FILE_MRU_FILE1) & MF_GRAYED, 0u);

  // A list with room for four names but none in it must act like no list at all.
  m_app.LoadStdProfileSettings(4);
  InitPopup();
  EXPECT_EQ(TextAt(4), "最近使ったファイル");
  EXPECT_NE(StateOf(ID_FILE_MRU_FILE1) & MF_GRAYED, 0u);

  m_app.AddToRecentFileList("/data/old & new.qlt");
  m_app.AddToRecentFileList("/home/user/projects/quillet/history.qlt");
  InitPopup();
  int nCount = GetMenuItemCount(FilePopup());
  // The placeholder gives way to two file items: 7 - 1 + 2 = 8.
  EXPECT_EQ(nCount, 8);
  // The file added last is listed first. Long paths are shortened in the middle, and an ampersand
  // in a name is doubled so that the menu shows it instead of underlining a letter.
  EXPECT_EQ(TextAt(4), "&1 /home/.../quillet/history.qlt");
  EXPECT_EQ(TextAt(5), "&2 /data/old && new.qlt");
  EXPECT_EQ(GetMenuItemID(FilePopup(), 4), static_cast<UINT>(ID_FILE_MRU_FILE1));
  EXPECT_EQ(GetMenuItemID(FilePopup(), 5), static_cast<UINT>(ID_FILE_MRU_FILE2));
  EXPECT_EQ(StateOf(ID_FILE_MRU_FILE1) & MF_GRAYED, 0u);
  EXPECT_EQ(StateOf(ID_FILE_MRU_FILE2) & MF_GRAYED, 0u);
  // The items after them were updated as well.
  EXPECT_NE(StateOf(ID_GATED) & MF_GRAYED, 0u);

  // Shrinking the list takes the extra item away again.
  m_app.m_pRecentFileList->Remove(1);
  InitPopup();
  EXPECT_EQ(GetMenuItemCount(FilePopup()), 7);
  EXPECT_EQ(TextAt(4), "&1 /home/.../quillet/history.qlt");
  EXPECT_EQ(GetMenuState(FilePopup(), ID_FILE_MRU_FILE2, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(FrameworkFrameMenu, AnAcceleratorForADisabledCommandDoesNothing) {
  CtrlKey('R');
  CtrlKey('G');
  // ID_HIDDEN is in no menu, so no item state can block it; its update handler has to be asked.
  CtrlKey('H');
  RunKeys();
  EXPECT_EQ(g_ran, (std::vector<UINT>{ID_HANDLED}));
  m_pFrame->bAllowed = TRUE;
  g_ran.clear();
  CtrlKey('G');
  CtrlKey('H');
  RunKeys();
  EXPECT_EQ(g_ran, (std::vector<UINT>{ID_GATED, ID_HIDDEN}));
}

TEST(FrameworkFrameMenuObjects, MenuObjectsWrapHandlesAndDestroyTheMenusTheyHold) {
  HMENU hMenu;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    hMenu = menu.m_hMenu;
    EXPECT_EQ(CMenu::FromHandle(hMenu), &menu);
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, 10, "一"));
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, 20, "二"));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(1), 20u);
    CString strText;
    menu.GetMenuString(20, strText, MF_BYCOMMAND);
    EXPECT_STREQ(strText, "二");
    menu.CheckMenuItem(10, MF_CHECKED);
    EXPECT_NE(menu.GetMenuState(10, MF_BYCOMMAND) & MF_CHECKED, 0u);
  }
  // The CMenu went out of scope while still holding the handle, so its destructor destroyed the
  // menu.
  EXPECT_FALSE(IsMenu(hMenu));

  CMenu popup;
  popup.CreatePopupMenu();
  // After Detach the handle has no permanent object, and FromHandle makes a temporary one.
  // Deleting the temporary objects leaves the menu alive, so the test destroys it itself and must
  // not use pTemp again.
  HMENU hHeld = popup.Detach();
  EXPECT_EQ(CMenu::FromHandlePermanent(hHeld), nullptr);
  CMenu* pTemp = CMenu::FromHandle(hHeld);
  ASSERT_NE(pTemp, nullptr);
  EXPECT_EQ(pTemp->m_hMenu, hHeld);
  CMenu::DeleteTempMap();
  EXPECT_TRUE(IsMenu(hHeld));
  DestroyMenu(hHeld);
  // A handle whose menu is gone gets no wrapper, and Attach refuses it.
  EXPECT_EQ(CMenu::FromHandle(hHeld), nullptr);
  CMenu none;
  EXPECT_FALSE(none.Attach(hHeld));
}

}  // namespace
