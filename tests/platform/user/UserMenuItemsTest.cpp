/*
 * Checks the functions that build, query and change menus, mostly through their return values and
 * without any scripted input. Many tests start from the same sample menu with one submenu and
 * address its items either by position or by command id, the two ways of lookup that most of these
 * functions share. Lookup by command also searches submenus, and a parent menu owns its submenus,
 * so destroying the parent destroys them too. The last test needs real windows, since a system
 * menu belongs to a window.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWindow.h"

namespace {

// A popup "&File" menu: New (1), Open (2, grayed), separator, Recent (submenu: 10, 11), Exit (3).
struct Sample {
  // Both handles are created before the constructor body runs. Once recent is attached, menu owns
  // it.
  HMENU menu = CreatePopupMenu();
  HMENU recent = CreatePopupMenu();
  Sample() {
    AppendMenuA(recent, MF_STRING, 10, "One");
    AppendMenuA(recent, MF_STRING | MF_CHECKED, 11, "Two");
    AppendMenuA(menu, MF_STRING, 1, "&New\tCtrl+N");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Open");
    // The separator takes up position 2, so Recent is at position 3 and Exit at position 4.
    // Positions and command ids therefore differ: command 3 is Exit, position 3 is Recent.
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    AppendMenuA(menu, MF_STRING, 3, "E&xit");
  }
  // Destroys recent as well if it is still attached, so a test must not leave it detached without
  // destroying it.
  ~Sample() { DestroyMenu(menu); }
};

std::string Text(HMENU menu, UINT item, UINT flags) {
  // The filler text has five characters, so a call that fails with 0 and leaves the buffer alone
  // is caught by the length check below.
  char buf[512] = "unset";
  int n = GetMenuStringA(menu, item, buf, sizeof buf, flags);
  EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
  return buf;
}

}  // namespace

TEST(UserMenuItems, ItemsAreFoundByPositionAndByCommandThroughSubmenus) {
  Sample s;
  EXPECT_EQ(GetMenuItemCount(s.menu), 5);
  EXPECT_EQ(GetMenuItemID(s.menu, 0), 1u);
  // An item that opens a submenu gives the same result as a position that does not exist;
  // GetSubMenu tells the two apart.
  EXPECT_EQ(GetMenuItemID(s.menu, 3), 0xFFFFFFFFu);  // opens a submenu
  EXPECT_EQ(GetMenuItemID(s.menu, 9), 0xFFFFFFFFu);
  EXPECT_EQ(GetSubMenu(s.menu, 3), s.recent);
  EXPECT_EQ(GetSubMenu(s.menu, 0), nullptr);
  EXPECT_EQ(Text(s.menu, 1, MF_BYCOMMAND), "&New\tCtrl+N");
  EXPECT_EQ(Text(s.menu, 4, MF_BYPOSITION), "E&xit");
  EXPECT_EQ(Text(s.menu, 11, MF_BYCOMMAND), "Two");  // in the submenu
  // With no buffer the call returns the full length without the terminator: "&New" is 4, the tab 1
  // and "Ctrl+N" 6, together 11.
  EXPECT_EQ(GetMenuStringA(s.menu, 1, nullptr, 0, MF_BYCOMMAND), 11);
  // Five bytes hold four characters and the terminator, so the text is cut to "&New" and the
  // result counts the characters copied.
  char small[5];
  EXPECT_EQ(GetMenuStringA(s.menu, 1, small, sizeof small, MF_BYCOMMAND), 4);
  EXPECT_STREQ(small, "&New");
}

TEST(UserMenuItems, GetMenuStateReportsFlagsAndTheSizeOfSubmenus) {
  Sample s;
  // MF_STRING and MF_ENABLED are both 0, so a plain enabled item has state 0. Failure has to be
  // told by 0xFFFFFFFF instead.
  EXPECT_EQ(GetMenuState(s.menu, 1, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenuState(s.menu, 2, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  // The number 2 means Open by command but the separator by position.
  EXPECT_EQ(GetMenuState(s.menu, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  // For a submenu the item count sits above the low eight flag bits: two items give 2 << 8 =
  // 0x200, and with MF_POPUP (0x10) the state is 0x210.
  EXPECT_EQ(GetMenuState(s.menu, 3, MF_BYPOSITION), static_cast<UINT>((2 << 8) | MF_POPUP));
  EXPECT_EQ(GetMenuState(s.menu, 11, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(s.menu, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST(UserMenuItems, InsertModifyRemoveAndDelete) {
  Sample s;
  // The new item goes in front of the one named. Command 3 was at position 4, so item 4 takes that
  // position and Exit moves to 5.
  ASSERT_TRUE(InsertMenuA(s.menu, 3, MF_BYCOMMAND | MF_STRING, 4, "Before exit"));
  EXPECT_EQ(GetMenuItemID(s.menu, 4), 4u);
  ASSERT_TRUE(InsertMenuA(s.menu, 0, MF_BYPOSITION | MF_STRING, 5, "First"));
  EXPECT_EQ(GetMenuItemID(s.menu, 0), 5u);
  // Position -1 means the end of the menu.
  ASSERT_TRUE(InsertMenuA(s.menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 6, "Last"));
  EXPECT_EQ(GetMenuItemID(s.menu, GetMenuItemCount(s.menu) - 1), 6u);
  // By command, the item goes into the submenu that holds the command.
  ASSERT_TRUE(InsertMenuA(s.menu, 11, MF_BYCOMMAND | MF_STRING, 12, "One and a half"));
  EXPECT_EQ(GetMenuItemCount(s.recent), 3);
  // Inserted in front of command 11, the new item makes the submenu 10, 12, 11.
  EXPECT_EQ(GetMenuItemID(s.recent, 1), 12u);
  EXPECT_FALSE(InsertMenuA(s.menu, 77, MF_BYCOMMAND | MF_STRING, 13, "Nowhere"));

  // ModifyMenu replaces the whole item, id included, so command 21 is found from here on and
  // command 1 is not.
  ASSERT_TRUE(ModifyMenuA(s.menu, 1, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 21, "Renamed"));
  EXPECT_EQ(Text(s.menu, 21, MF_BYCOMMAND), "Renamed");
  EXPECT_EQ(GetMenuState(s.menu, 21, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(s.menu, 1, MF_BYCOMMAND), 0xFFFFFFFFu);

  // RemoveMenu keeps the submenu alive, DeleteMenu destroys it.
  HMENU recent = s.recent;
  // The insertions above have moved Recent, so it is searched for by its handle. Starting at the
  // item count, which is no valid position, makes RemoveMenu fail if the search finds nothing.
  int at = GetMenuItemCount(s.menu);
  for (int i = 0; i < GetMenuItemCount(s.menu); ++i)
    if (GetSubMenu(s.menu, i) == recent) at = i;
  ASSERT_TRUE(RemoveMenu(s.menu, static_cast<UINT>(at), MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(recent));
  // Attaching the submenu again gives it an owner, so the deletion of this item can destroy it.
  ASSERT_TRUE(AppendMenuA(s.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Again"));
  ASSERT_TRUE(DeleteMenu(s.menu, static_cast<UINT>(GetMenuItemCount(s.menu) - 1), MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(recent));
  EXPECT_FALSE(DeleteMenu(s.menu, 999, MF_BYCOMMAND));
}

TEST(UserMenuItems, ModifyingAPopupItemDestroysTheSubmenuItOpened) {
  Sample s;
  HMENU recent = s.recent;
  // Replacing the item drops its link to the submenu, and the submenu is destroyed with it. This
  // is unlike RemoveMenu, which leaves it to the caller.
  ASSERT_TRUE(ModifyMenuA(s.menu, 3, MF_BYPOSITION | MF_STRING, 30, "Plain"));
  EXPECT_FALSE(IsMenu(recent));
  EXPECT_EQ(GetMenuItemID(s.menu, 3), 30u);
}

TEST(UserMenuItems, DestroyMenuDestroysSubmenusAndHandlesGoStale) {
  HMENU top = CreateMenu();
  HMENU sub = CreatePopupMenu();
  HMENU subsub = CreatePopupMenu();
  AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(subsub), "Deeper");
  AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Top");
  // Destruction goes down through all levels: top takes sub, and sub takes subsub.
  ASSERT_TRUE(DestroyMenu(top));
  EXPECT_FALSE(IsMenu(top));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(IsMenu(subsub));
  EXPECT_FALSE(DestroyMenu(top));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  // A new menu never answers to an old handle.
  HMENU fresh = CreatePopupMenu();
  EXPECT_NE(fresh, top);
  EXPECT_NE(fresh, sub);
  DestroyMenu(fresh);
}

TEST(UserMenuItems, InvalidHandlesGiveTheFailureResults) {
  // Neither handle came from a create call; they are plain numbers cast to the handle types.
  HMENU bad = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x12345));
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x3FFFFFF0));
  char buf[8] = "x";
  // The structure is filled in properly, so the item info calls below can fail only because of the
  // menu handle.
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID;
  EXPECT_FALSE(IsMenu(bad));
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(window)));
  // The failure value depends on the function: -1 for counts, 0xFFFFFFFF for ids and states, and
  // FALSE, 0 or null for the rest. A caller cannot test them all in the same way.
  EXPECT_EQ(GetMenuItemCount(bad), -1);
  EXPECT_EQ(GetMenuItemID(bad, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuState(bad, 0, MF_BYPOSITION), 0xFFFFFFFFu);
  EXPECT_EQ(GetSubMenu(bad, 0), nullptr);
  EXPECT_EQ(GetMenuStringA(bad, 0, buf, sizeof buf, MF_BYPOSITION), 0);
  EXPECT_FALSE(AppendMenuA(bad, MF_STRING, 1, "x"));
  EXPECT_FALSE(InsertMenuA(bad, 0, MF_BYPOSITION, 1, "x"));
  EXPECT_FALSE(ModifyMenuA(bad, 0, MF_BYPOSITION, 1, "x"));
  EXPECT_FALSE(RemoveMenu(bad, 0, MF_BYPOSITION));
  EXPECT_FALSE(DeleteMenu(bad, 0, MF_BYPOSITION));
  EXPECT_FALSE(GetMenuItemInfoA(bad, 0, TRUE, &info));
  EXPECT_FALSE(SetMenuItemInfoA(bad, 0, TRUE, &info));
  EXPECT_FALSE(InsertMenuItemA(bad, 0, TRUE, &info));
  EXPECT_EQ(CheckMenuItem(bad, 0, MF_BYPOSITION | MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_EQ(EnableMenuItem(bad, 0, MF_BYPOSITION | MF_GRAYED), -1);
  EXPECT_FALSE(CheckMenuRadioItem(bad, 0, 1, 0, MF_BYPOSITION));
  EXPECT_FALSE(SetMenuDefaultItem(bad, 0, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(bad, TRUE, 0), 0xFFFFFFFFu);
  EXPECT_FALSE(SetMenuItemBitmaps(bad, 0, MF_BYPOSITION, nullptr, nullptr));
  RECT r;
  EXPECT_FALSE(GetMenuItemRect(nullptr, bad, 0, &r));
  EXPECT_EQ(MenuItemFromPoint(nullptr, bad, POINT{0, 0}), -1);
  EXPECT_FALSE(TrackPopupMenu(bad, 0, 0, 0, 0, window, nullptr));
  EXPECT_FALSE(SetMenu(window, nullptr));
  EXPECT_EQ(GetMenu(window), nullptr);
  EXPECT_FALSE(DrawMenuBar(window));
  EXPECT_EQ(GetSystemMenu(window, FALSE), nullptr);
  // A submenu must be a menu.
  HMENU good = CreatePopupMenu();
  EXPECT_FALSE(AppendMenuA(good, MF_POPUP, reinterpret_cast<UINT_PTR>(bad), "x"));
  // The refused item must not leave a partial entry behind.
  EXPECT_EQ(GetMenuItemCount(good), 0);
  // The menu is valid here, so the error code has to name the window.
  EXPECT_FALSE(TrackPopupMenu(good, 0, 0, 0, 0, window, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyMenu(good);
}

TEST(UserMenuItems, MenuItemInfoReadsAndWritesEachPart) {
  Sample s;
  char buf[64];
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  ASSERT_TRUE(GetMenuItemInfoA(s.menu, 1, FALSE, &info));
  EXPECT_EQ(info.cch, 11u);  // asked with no buffer: the length
  // The first call overwrote cch with the text length, so it has to be set back to the buffer size
  // before text is fetched.
  info.dwTypeData = buf;
  info.cch = sizeof buf;
  info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(s.menu, 3, TRUE, &info));
  EXPECT_STREQ(buf, "&Recent");
  EXPECT_EQ(info.cch, 7u);
  EXPECT_EQ(info.hSubMenu, s.recent);
  EXPECT_EQ(info.fType, static_cast<UINT>(MFT_STRING));
  EXPECT_EQ(info.dwItemData, 0u);

  MENUITEMINFOA set{};
  set.cbSize = sizeof set;
  // The members named in fMask are the ones written. The id changes from 1 to 40 in the same call,
  // which is why the item is read back by position 0.
  set.fMask = MIIM_STATE | MIIM_DATA | MIIM_FTYPE | MIIM_STRING | MIIM_ID;
  set.fState = MFS_CHECKED | MFS_DEFAULT;
  set.dwItemData = 0xABCD;
  set.fType = MFT_RADIOCHECK;
  set.dwTypeData = const_cast<LPSTR>("&Changed");
  set.wID = 40;
  ASSERT_TRUE(SetMenuItemInfoA(s.menu, 1, FALSE, &set));
  MENUITEMINFOA back{};
  back.cbSize = sizeof back;
  // MIIM_TYPE fetches the text here, since MIIM_STRING is not in the mask.
  back.fMask = MIIM_STATE | MIIM_DATA | MIIM_FTYPE | MIIM_ID | MIIM_TYPE;
  back.dwTypeData = buf;
  back.cch = sizeof buf;
  ASSERT_TRUE(GetMenuItemInfoA(s.menu, 0, TRUE, &back));
  EXPECT_EQ(back.fState, static_cast<UINT>(MFS_CHECKED | MFS_DEFAULT));
  EXPECT_EQ(back.dwItemData, 0xABCDu);
  EXPECT_EQ(back.fType, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(back.wID, 40u);
  EXPECT_STREQ(buf, "&Changed");

  // The old structure size, without hbmpItem, is accepted; other sizes are not.
  MENUITEMINFOA old{};
  old.cbSize = offsetof(MENUITEMINFOA, hbmpItem);
  old.fMask = MIIM_ID;
  EXPECT_TRUE(GetMenuItemInfoA(s.menu, 0, TRUE, &old));
  EXPECT_EQ(old.wID, 40u);
  // Matches neither the full structure nor the older, shorter one.
  old.cbSize = 12;
  EXPECT_FALSE(GetMenuItemInfoA(s.menu, 0, TRUE, &old));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // MIIM_TYPE does not mix with the masks that replaced it.
  set.fMask = MIIM_TYPE | MIIM_STRING;
  EXPECT_FALSE(SetMenuItemInfoA(s.menu, 0, TRUE, &set));
}

TEST(UserMenuItems, InsertMenuItemBuildsSeparatorsSubmenusAndOwnerDrawnItems) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  // One structure serves all three insertions. Members left over from an earlier step are ignored
  // because fMask does not name them: the third item does not pick up the submenu handle, for
  // example.
  info.fMask = MIIM_FTYPE;
  info.fType = MFT_SEPARATOR;
  ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &info));
  info.fMask = MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = const_cast<LPSTR>("Sub");
  info.hSubMenu = sub;
  // Also inserted at position 0, so it pushes the separator to position 1. With the owner-drawn
  // item added at the end, the order is Sub, separator, item 7.
  ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &info));
  info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
  info.fType = MFT_OWNERDRAW;
  info.wID = 7;
  info.dwItemData = 77;
  ASSERT_TRUE(InsertMenuItemA(menu, 99, TRUE, &info));  // past the end: appended
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetSubMenu(menu, 0), sub);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), static_cast<UINT>(MF_OWNERDRAW));
  // Destroying the menu also destroys sub, which was attached through the structure.
  DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(sub));
}

TEST(UserMenuItems, CheckEnableAndRadioReturnWhatWasThere) {
  Sample s;
  // The return value is the state before the call: unchecked the first time, checked the second.
  EXPECT_EQ(CheckMenuItem(s.menu, 1, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(s.menu, 1, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(s.menu, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(EnableMenuItem(s.menu, 2, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  // MF_DISABLED without MF_GRAYED is a state of its own, and GetMenuState reports it as such.
  EXPECT_EQ(EnableMenuItem(s.menu, 2, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(s.menu, 2, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  EXPECT_EQ(EnableMenuItem(s.menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);

  HMENU radio = CreatePopupMenu();
  for (UINT id = 100; id < 104; ++id) AppendMenuA(radio, MF_STRING, id, "r");
  // An ordinary check mark is set first, so the radio call has something in its range to clear.
  CheckMenuItem(radio, 100, MF_CHECKED);
  ASSERT_TRUE(CheckMenuRadioItem(radio, 100, 102, 101, MF_BYCOMMAND));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  // Items 100 to 102 form the range and 101 is chosen. Item 103 lies outside and must keep its
  // state.
  struct Want {
    UINT id;
    bool checked;
  } want[] = {{100, false}, {101, true}, {102, false}, {103, false}};
  for (const Want& w : want) {
    ASSERT_TRUE(GetMenuItemInfoA(radio, w.id, FALSE, &info));
    EXPECT_EQ((info.fState & MFS_CHECKED) != 0, w.checked) << w.id;
    EXPECT_EQ((info.fType & MFT_RADIOCHECK) != 0, w.checked) << w.id;
  }
  // By position; the checked item must lie in the range.
  ASSERT_TRUE(CheckMenuRadioItem(radio, 2, 3, 3, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(radio, 103, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // Positions 2 and 3 are items 102 and 103. Item 101 is at position 1, outside this range, so its
  // mark from the earlier call stays.
  EXPECT_EQ(GetMenuState(radio, 101, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // Position 3 is not within 0 to 1, so the call fails.
  EXPECT_FALSE(CheckMenuRadioItem(radio, 0, 1, 3, MF_BYPOSITION));
  DestroyMenu(radio);
}

TEST(UserMenuItems, DefaultItemIsOnePerMenuAndCanBeSoughtInSubmenus) {
  Sample s;
  EXPECT_EQ(GetMenuDefaultItem(s.menu, FALSE, 0), 0xFFFFFFFFu);
  ASSERT_TRUE(SetMenuDefaultItem(s.menu, 1, FALSE));
  // The last argument selects lookup by position, so this is Exit, command 3. It takes the default
  // away from command 1.
  ASSERT_TRUE(SetMenuDefaultItem(s.menu, 4, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(s.menu, FALSE, 0), 3u);
  EXPECT_EQ(GetMenuDefaultItem(s.menu, TRUE, 0), 4u);
  EXPECT_EQ(GetMenuState(s.menu, 1, MF_BYCOMMAND) & MF_DEFAULT, 0u);
  // A disabled default counts only when asked for.
  ASSERT_TRUE(SetMenuDefaultItem(s.menu, 2, FALSE));
  // Open is grayed, so it is passed over unless GMDI_USEDISABLED is given.
  EXPECT_EQ(GetMenuDefaultItem(s.menu, FALSE, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuDefaultItem(s.menu, FALSE, GMDI_USEDISABLED), 2u);
  // A default that opens a submenu leads into it when asked to.
  ASSERT_TRUE(SetMenuDefaultItem(s.menu, 3, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(s.menu, TRUE, 0), 3u);
  // The submenu has no default of its own yet, so the answer is still the item that opens it. Once
  // item 11 is made its default, the same flag leads to 11.
  EXPECT_EQ(GetMenuDefaultItem(s.menu, TRUE, GMDI_GOINTOPOPUPS), 3u);
  ASSERT_TRUE(SetMenuDefaultItem(s.recent, 11, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(s.menu, FALSE, GMDI_GOINTOPOPUPS), 11u);
  // An item of -1 clears the default.
  ASSERT_TRUE(SetMenuDefaultItem(s.menu, static_cast<UINT>(-1), TRUE));
  EXPECT_EQ(GetMenuDefaultItem(s.menu, TRUE, 0), 0xFFFFFFFFu);
  EXPECT_FALSE(SetMenuDefaultItem(s.menu, 55, FALSE));
}

TEST(UserMenuItems, TextsLongerThan255BytesAreCutWithoutSplittingACharacter) {
  HMENU menu = CreatePopupMenu();
  std::string ascii(300, 'a');
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += "あ";  // two bytes each in CP932
  // Holds only if the character takes two bytes in this source's encoding; 150 of them then make
  // 300. The byte counts below depend on it.
  ASSERT_EQ(wide.size(), 300u);
  AppendMenuA(menu, MF_STRING, 1, ascii.c_str());
  AppendMenuA(menu, MF_STRING, 2, wide.c_str());
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  // The third text goes in through the item structure, so that way in is shown to have the same
  // limit.
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<LPSTR>(ascii.c_str());
  InsertMenuItemA(menu, 2, TRUE, &info);
  // Larger than the limit, so any cut comes from the menu and not from this buffer.
  char buf[400];
  EXPECT_EQ(GetMenuStringA(menu, 0, buf, sizeof buf, MF_BYPOSITION), 255);
  EXPECT_EQ(std::string(buf), std::string(255, 'a'));
  // Byte 255 would be the first half of the 128th character, so the text stops after 127 whole
  // characters, 254 bytes.
  EXPECT_EQ(GetMenuStringA(menu, 1, buf, sizeof buf, MF_BYPOSITION), 254);
  EXPECT_EQ(std::string(buf), wide.substr(0, 254));
  EXPECT_EQ(GetMenuStringA(menu, 2, buf, sizeof buf, MF_BYPOSITION), 255);
  DestroyMenu(menu);
}

TEST(UserMenuItems, CheckMarkDimensionsAreTheSystemMetrics) {
  LONG d = GetMenuCheckMarkDimensions();
  // The width is in the low word and the height in the high word.
  EXPECT_EQ(LOWORD(d), GetSystemMetrics(SM_CXMENUCHECK));
  EXPECT_EQ(HIWORD(d), GetSystemMetrics(SM_CYMENUCHECK));
}

TEST(UserMenuItems, TheSystemMenuIsAPerWindowCopyThatCanBeReverted) {
  testwin::Reset();
  HWND frame = testwin::Create(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
  HWND dialog = testwin::Create(WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 200, 100);
  HMENU sys = GetSystemMenu(frame, FALSE);
  ASSERT_NE(sys, nullptr);
  // Repeated calls return the same handle, so changes made through one are seen through the other.
  EXPECT_EQ(GetSystemMenu(frame, FALSE), sys);
  struct Want {
    UINT id;
    // The entries are in menu order. The one with id 0 and an empty text stands for the separator
    // at position 5.
    const char* text;
  } want[] = {{SC_RESTORE, "元のサイズに戻す(&R)"}, {SC_MOVE, "移動(&M)"},     {SC_SIZE, "サイズ変更(&S)"},
              {SC_MINIMIZE, "最小化(&N)"},          {SC_MAXIMIZE, "最大化(&X)"}, {0, ""},
              {SC_CLOSE, "閉じる(&C)\tAlt+F4"}};
  // Must hold before the loop, which uses the menu's own count to index the table.
  ASSERT_EQ(GetMenuItemCount(sys), static_cast<int>(std::size(want)));
  for (int i = 0; i < GetMenuItemCount(sys); ++i) {
    EXPECT_EQ(GetMenuItemID(sys, i), want[i].id) << i;
    EXPECT_EQ(Text(sys, static_cast<UINT>(i), MF_BYPOSITION), want[i].text) << i;
  }
  EXPECT_EQ(GetMenuState(sys, 5, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), static_cast<UINT>(SC_CLOSE));
  // A window that cannot be sized, minimized or maximized is offered less.
  HMENU small = GetSystemMenu(dialog, FALSE);
  ASSERT_NE(small, sys);
  // The dialog has no sizing border and no minimize or maximize box, which leaves Move, a
  // separator and Close.
  EXPECT_EQ(GetMenuItemCount(small), 3);
  EXPECT_EQ(GetMenuItemID(small, 0), static_cast<UINT>(SC_MOVE));
  EXPECT_EQ(GetMenuItemID(small, 2), static_cast<UINT>(SC_CLOSE));
  // Changes stay with the copy until it is reverted.
  DeleteMenu(sys, SC_MOVE, MF_BYCOMMAND);
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(frame, FALSE)), 6);
  // Reverting returns null and destroys the changed copy, so the old handle must not be used
  // again. The next call with FALSE makes a new menu with all seven items.
  EXPECT_EQ(GetSystemMenu(frame, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(frame, FALSE)), 7);
  // The copy goes with its window.
  HMENU last = GetSystemMenu(frame, FALSE);
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(last));
  testwin::DestroyAll();
}
