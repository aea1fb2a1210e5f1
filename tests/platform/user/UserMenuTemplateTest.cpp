/*
 * Builds binary menu templates in memory and checks the menus that LoadMenuIndirectA and LoadMenuA
 * make of them. A small chained writer lays out the standard and the extended format, and the
 * resulting bytes are either passed directly or registered as resources of a module made up for
 * the tests. One sample menu and its checker are shared by the direct, resource and window class
 * tests. Damaged templates go through resources, whose registered size tells the loader where the
 * data ends.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "base/Module.h"

namespace {

// Writes menu templates the way the resource compiler lays them out.
class Template {
 public:
  // Low byte first, whatever the host's byte order: 0x0104 becomes 04 01. Returning the object
  // lets calls be chained in layout order.
  Template& Word(WORD w) {
    bytes.push_back(static_cast<BYTE>(w));
    bytes.push_back(static_cast<BYTE>(w >> 8));
    return *this;
  }
  // The low word comes first, so 0x00020001 becomes 01 00 02 00.
  Template& Dword(DWORD d) { return Word(static_cast<WORD>(d)).Word(static_cast<WORD>(d >> 16)); }
  // Adds the terminating zero word itself; an empty text is that word alone.
  Template& Text(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    return Word(0);
  }
  // Pads relative to the start of the template: 10 bytes grow to 12, while 12 stay as they are.
  Template& Align() {
    while (bytes.size() % 4) bytes.push_back(0);
    return *this;
  }
  // Standard format.
  Template& Item(WORD option, WORD id, const std::u16string& text) { return Word(option).Word(id).Text(text); }
  // A popup has no id word, unlike a plain item. The items written next belong to it, up to and
  // including the one marked MF_END.
  Template& Popup(WORD option, const std::u16string& text) { return Word(option | MF_POPUP).Text(text); }
  // Extended format.
  Template& ExItem(DWORD type, DWORD state, DWORD id, WORD resInfo, const std::u16string& text) {
    // From an aligned start, the fixed fields take 14 bytes and "&View" with its terminator 12, so
    // 26 are padded to 28. In resInfo, 0x01 marks a popup and 0x80 the last item of its level.
    Align().Dword(type).Dword(state).Dword(id).Word(resInfo).Text(text).Align();
    if (resInfo & 0x01) Dword(0);  // help id of a popup
    return *this;
  }
  std::vector<BYTE> bytes;
};

// The standard sample: &File { &New 100, separator, E&xit 101 (grayed) }, 編集(&E) { 全て(&A) 200 (checked) }.
std::vector<BYTE> Standard() {
  Template t;
  // Version 0 and offset 0: the items follow directly after these four bytes.
  t.Word(0).Word(0);
  t.Popup(0, u"&File");
  t.Item(0, 100, u"&New\tCtrl+N");
  t.Item(0, 0, u"");
  t.Item(MF_GRAYED | MF_END, 101, u"E&xit");
  // This MF_END closes the top level. The popup's own items still follow and need an end mark of
  // their own.
  t.Popup(MF_END, u"編集(&E)");
  t.Item(MF_CHECKED | MF_END, 200, u"全て(&A)");
  return t.bytes;
}

// The buffer starts empty, so a failed lookup gives an empty string. It is larger than the 255
// bytes a text is cut to, so a cut seen by a test does not come from here.
std::string Text(HMENU menu, UINT pos) {
  char buf[300] = "";
  GetMenuStringA(menu, pos, buf, sizeof buf, MF_BYPOSITION);
  return buf;
}

// Registered on first use and then shared by the tests in this process, so each test has to use
// resource ids of its own.
HMODULE TestModule() {
  static HMODULE module = base::RegisterBuiltinModule("menutemplates.dll", {});
  return module;
}

// Resource data must outlive the module.
const std::vector<BYTE>& Keep(std::vector<BYTE> data) {
  // Appending to a deque leaves references to earlier elements valid, so references handed out
  // before still hold.
  static std::deque<std::vector<BYTE>> kept;
  kept.push_back(std::move(data));
  return kept.back();
}

void AddMenuResource(WORD id, std::vector<BYTE> data) {
  const std::vector<BYTE>& d = Keep(std::move(data));
  base::AddResource(TestModule(), RT_MENU, MAKEINTRESOURCE(id), d.data(), static_cast<DWORD>(d.size()));
}

// An ASSERT in here leaves only this helper; the calling test goes on.
void ExpectStandardSample(HMENU menu) {
  ASSERT_TRUE(IsMenu(menu));
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(Text(menu, 0), "&File");
  EXPECT_EQ(Text(menu, 1), "編集(&E)");
  HMENU file = GetSubMenu(menu, 0);
  HMENU edit = GetSubMenu(menu, 1);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 100u);
  EXPECT_EQ(Text(file, 0), "&New\tCtrl+N");
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  // Compared for equality, which also shows that the template's MF_END mark does not end up in the
  // item's state.
  EXPECT_EQ(GetMenuState(file, 101, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  ASSERT_EQ(GetMenuItemCount(edit), 1);
  EXPECT_EQ(Text(edit, 0), "全て(&A)");
  // Looked up from the top menu: a search by command also goes through the submenus.
  EXPECT_EQ(GetMenuState(menu, 200, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
}

}  // namespace

TEST(UserMenuTemplate, StandardTemplatesBuildNestedMenusWithCp932Texts) {
  std::vector<BYTE> data = Standard();
  // Only a pointer is passed, without a size, so the data has to end properly by its own marks.
  HMENU menu = LoadMenuIndirectA(data.data());
  ExpectStandardSample(menu);
  DestroyMenu(menu);
}

TEST(UserMenuTemplate, ExtendedTemplatesKeepTypesStatesAndPopupIds) {
  Template t;
  // Version 1. The offset of 4 counts from the end of the offset word and so skips the help id
  // that follows it.
  t.Word(1).Word(4).Dword(0);
  t.ExItem(MFT_STRING, 0, 300, 0x01, u"&View");
  t.ExItem(MFT_STRING | MFT_RADIOCHECK, MFS_CHECKED | MFS_DEFAULT, 301, 0, u"&Large");
  t.ExItem(MFT_SEPARATOR, 0, 0, 0, u"");
  // Both a popup and the last item of View. Item 303 then closes this submenu, and 304 the top
  // level.
  t.ExItem(MFT_STRING, MFS_GRAYED, 302, 0x01 | 0x80, u"&More");
  t.ExItem(MFT_STRING, 0, 303, 0x80, u"Deep");
  t.ExItem(MFT_STRING | MFT_RIGHTJUSTIFY, 0, 304, 0x80, u"&Help");
  HMENU menu = LoadMenuIndirectA(t.bytes.data());
  ASSERT_TRUE(IsMenu(menu));
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  HMENU view = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(view), 3);
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfoA(view, 0, TRUE, &info));
  // MFT_STRING is zero, so only the radio check flag remains.
  EXPECT_EQ(info.fType, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(info.fState, static_cast<UINT>(MFS_CHECKED | MFS_DEFAULT));
  EXPECT_EQ(info.wID, 301u);
  EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &info));
  EXPECT_EQ(info.wID, 300u);  // a popup keeps its own id in this format
  HMENU more = GetSubMenu(view, 2);
  ASSERT_EQ(GetMenuItemCount(more), 1);
  EXPECT_EQ(GetMenuItemID(more, 0), 303u);
  EXPECT_EQ(GetMenuState(menu, 304, MF_BYCOMMAND), static_cast<UINT>(MF_RIGHTJUSTIFY));
  DestroyMenu(menu);
}

TEST(UserMenuTemplate, LoadMenuReadsMenuResourcesOfAModule) {
  AddMenuResource(1, Standard());
  HMENU menu = LoadMenuA(TestModule(), MAKEINTRESOURCE(1));
  ExpectStandardSample(menu);
  DestroyMenu(menu);
  SetLastError(0);
  // Id 2 must stay unregistered in the shared module for this lookup to fail.
  EXPECT_EQ(LoadMenuA(TestModule(), MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadMenuA(TestModule(), "NOSUCHMENU"), nullptr);
}

TEST(UserMenuTemplate, MalformedResourcesFailWithNull) {
  std::vector<BYTE> good = Standard();
  Template noEnd;  // the last item of the top level lacks MF_END
  noEnd.Word(0).Word(0).Item(0, 1, u"a").Item(0, 2, u"b");
  Template badVersion;
  badVersion.Word(7).Word(0).Item(MF_END, 1, u"a");
  Template badOffset;
  badOffset.Word(0).Word(200).Item(MF_END, 1, u"a");
  Template unterminated;
  unterminated.Word(0).Word(0).Word(MF_END).Word(1).Word('a').Word('b');
  Template openSubmenu;  // a submenu whose items never end
  // The popup itself is the last of its level, so the missing end mark is the one inside the
  // submenu.
  openSubmenu.Word(0).Word(0).Popup(MF_END, u"p").Item(0, 1, u"a");
  Template exTruncated;
  exTruncated.Word(1).Word(4).Dword(0).ExItem(0, 0, 5, 0x01 | 0x80, u"Popup");
  struct Case {
    const char* what;
    std::vector<BYTE> data;
  } cases[] = {
      {"a header cut short", {0, 0, 0}},
      {"an item cut in its text", std::vector<BYTE>(good.begin(), good.begin() + 7)},
      {"the last text cut short", std::vector<BYTE>(good.begin(), good.end() - 4)},
      {"a submenu that runs off the end", openSubmenu.bytes},
      {"a level without its last item", noEnd.bytes},
      {"an unknown version", badVersion.bytes},
      {"an offset past the end", badOffset.bytes},
      {"a text without its terminator", unterminated.bytes},
      {"an extended popup without items", exTruncated.bytes},
  };
  // The nine cases take ids 10 to 18 and the empty menu 19, clear of the ids 1 and 40 used by
  // other tests.
  WORD id = 10;
  for (const Case& c : cases) {
    AddMenuResource(id, c.data);
    SetLastError(0);
    EXPECT_EQ(LoadMenuA(TestModule(), MAKEINTRESOURCE(id)), nullptr) << c.what;
    // Which error is reported is left open; it only has to be set.
    EXPECT_NE(GetLastError(), 0u) << c.what;
    ++id;
  }
  // A header with no items is an empty menu.
  AddMenuResource(id, {0, 0, 0, 0});
  HMENU empty = LoadMenuA(TestModule(), MAKEINTRESOURCE(id));
  ASSERT_TRUE(IsMenu(empty));
  EXPECT_EQ(GetMenuItemCount(empty), 0);
  DestroyMenu(empty);
}

TEST(UserMenuTemplate, TemplateTextsAreCutTo255Bytes) {
  Template t;
  t.Word(0).Word(0).Item(MF_END, 1, std::u16string(300, u'x'));
  HMENU menu = LoadMenuIndirectA(t.bytes.data());
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(Text(menu, 0), std::string(255, 'x'));
  DestroyMenu(menu);
}

TEST(UserMenuTemplate, AWindowTakesItsClassMenuAndDestroysItsMenuWithIt) {
  AddMenuResource(40, Standard());
  testwin::Reset();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = TestModule();
  // The class names the menu resource; a window created without a menu of its own loads it.
  wc.lpszMenuName = MAKEINTRESOURCE(40);
  wc.lpszClassName = "MenuTemplateFrame";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND frame = CreateWindowExA(0, "MenuTemplateFrame", "f", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                               nullptr, TestModule(), nullptr);
  ASSERT_NE(frame, nullptr);
  HMENU menu = GetMenu(frame);
  ExpectStandardSample(menu);
  // A menu given at creation wins over the class menu.
  HMENU own = CreateMenu();
  AppendMenuA(own, MF_STRING, 9, "Own");
  HWND other = CreateWindowExA(0, "MenuTemplateFrame", "g", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, own,
                               TestModule(), nullptr);
  EXPECT_EQ(GetMenu(other), own);
  DestroyWindow(frame);
  DestroyWindow(other);
  // Destroying a window destroys the menu attached to it, whether loaded from the class or passed
  // in, so there is no DestroyMenu here.
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(own));
  // Comes after both windows are gone, because a class cannot be unregistered while windows of it
  // exist.
  UnregisterClassA("MenuTemplateFrame", TestModule());
}
