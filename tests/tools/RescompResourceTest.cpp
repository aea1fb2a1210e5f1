// The resources of data/sample.rc, compiled into this test program by the build, read
// back through the platform's resource calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutBuilder.h"
#include "TempFolder.h"
#include "base/Module.h"
#include "base/winbase.h"
#include "data/sample.h"
#include "gdi/wingdi.h"
#include "user/winuser.h"

namespace {

constexpr DWORD kSetFont = 0x40;      // DS_SETFONT
constexpr DWORD kModalFrame = 0x80;   // DS_MODALFRAME
constexpr DWORD kAutoHScroll = 0x80;  // ES_AUTOHSCROLL
constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;

// Copies a resource's bytes out of the running program. A missing resource gives an empty vector,
// so comparing it with expected bytes fails as an ordinary mismatch.
std::vector<uint8_t> Resource(LPCSTR type, LPCSTR name) {
  HRSRC res = FindResourceA(nullptr, name, type);
  if (!res) return {};
  auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, res)));
  return std::vector<uint8_t>(data, data + SizeofResource(nullptr, res));
}

// Reads a slice of a source file to compare with what the compiler embedded; the default count
// runs to the end of the file. A `from` beyond the end makes substr throw.
std::vector<uint8_t> DataFile(const char* name, size_t from = 0, size_t count = std::string::npos) {
  std::string bytes = ReadFileBytes(std::string(RESCOMP_DATA) + "/" + name).substr(from, count);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The length comes from LoadStringA's return value, which is 0 for an id without a string, so such
// an id reads as "".
std::string StringOf(UINT id) {
  char buffer[256];
  int n = LoadStringA(nullptr, id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

TEST(RescompResource, StringsLoadBackAsTheSameCp932Literals) {
  EXPECT_EQ(StringOf(IDS_APP_TITLE), "クリップボード履歴");
  EXPECT_EQ(StringOf(IDS_COPIED), "「%s」をコピーしました\n\"終了\"");
  // Either form of the wave dash is CP932's 0x8160; the resource holds the one that
  // converts back to it.
  EXPECT_EQ(StringOf(IDS_WAVE), "10〜20");
  EXPECT_EQ(StringOf(IDS_WAVE), "10～20");
  EXPECT_EQ(StringOf(IDS_LAST), "last\\slot");
  // An id between defined strings is an empty slot in its block and must load as nothing.
  EXPECT_EQ(StringOf(IDS_APP_TITLE + 1), "");
}

// String id n lives in block n / 16 + 1, at slot n % 16, and an unused slot is a single zero
// count. Each block must therefore hold exactly sixteen entries: here one empty, one text and
// fourteen empty.
TEST(RescompResource, StringBlocksHoldSixteenCountedStrings) {
  LayoutBuilder first;
  first.Word(0).Counted(u"クリップボード履歴");
  for (int i = 2; i < 16; ++i) first.Word(0);
  EXPECT_EQ(Resource(RT_STRING, MAKEINTRESOURCE(1)), first.Bytes());

  LayoutBuilder second;
  // Slots 1 and 2 of block 2 are ids 17 and 18.
  second.Word(0).Counted(u"「%s」をコピーしました\n\"終了\"").Counted(u"10\uFF5E20");
  for (int i = 3; i < 16; ++i) second.Word(0);
  EXPECT_EQ(Resource(RT_STRING, MAKEINTRESOURCE(2)), second.Bytes());

  // The top of the id range: 65535 / 16 + 1 is block 4096, and 65535 % 16 is slot 15, so fifteen
  // empty slots come first.
  LayoutBuilder last;
  for (int i = 0; i < 15; ++i) last.Word(0);
  last.Counted(u"last\\slot");
  EXPECT_EQ(Resource(RT_STRING, MAKEINTRESOURCE(4096)), last.Bytes());
  // A block in which no id is used is left out altogether, not written as sixteen zeros.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(3), RT_STRING), nullptr);
}

// Nesting is carried by flags alone: 0x10 opens a popup, whose items follow directly, and 0x80
// closes the current level. A popup has no id word, so its text comes straight after the flags.
TEST(RescompResource, MenuTemplateMarksPopupsAndTheLastItemOfEachLevel) {
  LayoutBuilder m;
  m.Word(0).Word(0);
  m.Word(0x10).Text(u"ファイル(&F)");
  m.Word(0).Word(ID_EDIT_COPY).Text(u"コピー(&C)\tCtrl+C");
  m.Word(0x01).Word(ID_EDIT_PASTE).Text(u"貼り付け(&P)\tCtrl+V");
  // A separator is an item whose flags, id and text are all empty.
  m.Word(0).Word(0).Text(u"");
  m.Word(0x10).Text(u"表示(&V)");
  m.Word(0x08 | 0x80).Word(ID_VIEW_TOOLBAR).Text(u"ツールバー(&T)");
  // The toolbar item above closed the inner popup, so this 0x80 closes the outer one, and the help
  // item's closes the menu bar.
  m.Word(0x80).Word(ID_APP_EXIT).Text(u"終了(&X)");
  m.Word(0x40 | 0x02 | 0x80).Word(ID_HELP_INDEX).Text(u"ヘルプ(&H)");
  EXPECT_EQ(Resource(RT_MENU, MAKEINTRESOURCE(IDR_MAINFRAME)), m.Bytes());
}

// Bit 0x01 marks a virtual key; without it the key is a character, so "^C" becomes 3 and 'q' stays
// lower case. Only the last entry carries 0x80, which is how a reader finds the end of the table.
TEST(RescompResource, AcceleratorEntries) {
  struct Entry {
    uint16_t flags, key, id;
  } entries[] = {
      {0x00, 3, ID_EDIT_COPY},              // "^C"
      {0x01 | 0x08 | 0x02, VK_INSERT, ID_EDIT_COPY},
      {0x01 | 0x08, 'V', ID_EDIT_PASTE},    // a lower-case virtual key is its capital
      {0x10, 'q', ID_APP_EXIT},
      {0x01 | 0x10, VK_F4, ID_APP_EXIT},
      {0x01 | 0x04 | 0x80, 0x41, ID_HELP_INDEX},
  };
  LayoutBuilder a;
  // The trailing zero word pads each entry to 8 bytes.
  for (const Entry& e : entries) a.Word(e.flags).Word(e.key).Word(e.id).Word(0);
  EXPECT_EQ(Resource(RT_ACCELERATOR, MAKEINTRESOURCE(IDR_MAINFRAME)), a.Bytes());
}

TEST(RescompResource, DialogTemplateWithFontAndEveryItemAligned) {
  LayoutBuilder d;
  // The font bit in the style announces the point size and face name that follow the caption;
  // without it a reader would take those words for the first item.
  d.Dword(kModalFrame | WS_POPUP | WS_CAPTION | WS_SYSMENU | kSetFont).Dword(WS_EX_TOOLWINDOW);
  // The 7 is the item count and must match the number of item() calls below. The two zero words
  // before the caption mean no menu and the default class.
  d.Word(7).Word(0).Word(0).Word(180).Word(60).Word(0).Word(0).Text(u"オプション");
  d.Word(9).Text(u"ＭＳ Ｐゴシック");
  // Starts an item and returns the builder so the caller can append class, text and creation data.
  // Aligning comes first because the variable-length strings before it can end at any even offset.
  auto item = [&](DWORD style, DWORD exStyle, int x, int y, int cx, int cy, uint16_t id) -> LayoutBuilder& {
    d.AlignDword().Dword(style).Dword(exStyle);
    return d.Word(static_cast<uint16_t>(x)).Word(static_cast<uint16_t>(y)).Word(static_cast<uint16_t>(cx)).Word(static_cast<uint16_t>(cy)).Word(id);
  };
  // The id 0xFFFF is -1 cut to 16 bits. The next 0xFFFF says that the class is a predefined atom,
  // here 0x82 for a static, and the final zero word says there is no creation data.
  item(kChildVisible | WS_GROUP, 0, 7, 9, 40, 8, 0xFFFF).Word(0xFFFF).Word(0x82).Text(u"名前(&N):").Word(0);
  item(kChildVisible | WS_BORDER | WS_TABSTOP | kAutoHScroll, 0, 50, 7, 120, 14, IDC_NAME)
      .Word(0xFFFF).Word(0x81).Text(u"").Word(0);
  item(kChildVisible | WS_TABSTOP | 3, 0, 7, 26, 100, 10, IDC_WRAP).Word(0xFFFF).Word(0x80).Text(u"折り返す(&W)").Word(0);
  item(kChildVisible | WS_TABSTOP | 1, 0, 66, 40, 50, 14, 1).Word(0xFFFF).Word(0x80).Text(u"OK").Word(0);
  item(kChildVisible, 0, 122, 40, 50, 14, 2).Word(0xFFFF).Word(0x80).Text(u"キャンセル").Word(0);
  // The title can be an ordinal too: 0xFFFF and the icon's id stand where the text would be.
  item(kChildVisible | 3, 0, 150, 5, 0, 0, 0xFFFF).Word(0xFFFF).Word(0x82).Word(0xFFFF).Word(IDI_TINY).Word(0);
  // A class without a predefined atom is written out by name.
  item(kChildVisible | WS_TABSTOP | 1, WS_EX_STATICEDGE, 7, 40, 50, 12, IDC_LEVEL)
      .Text(u"msctls_trackbar32").Text(u"").Word(0);
  EXPECT_EQ(Resource(RT_DIALOG, MAKEINTRESOURCE(IDD_OPTIONS)), d.Bytes());
}

// With no font bit the header stops after the empty caption: 18 fixed bytes and three zero words
// make 24, so the first item needs no padding.
TEST(RescompResource, DialogWithoutStyleOrFontTakesTheDefaults) {
  LayoutBuilder d;
  d.Dword(WS_POPUP | WS_BORDER | WS_SYSMENU).Dword(0).Word(1).Word(10).Word(20).Word(100).Word(40);
  d.Word(0).Word(0).Text(u"");
  d.AlignDword().Dword(kChildVisible | WS_GROUP | 1).Dword(0).Word(0).Word(10).Word(100).Word(8).Word(0xFFFF);
  d.Word(0xFFFF).Word(0x82).Text(u"Quillet").Word(0);
  EXPECT_EQ(Resource(RT_DIALOG, MAKEINTRESOURCE(IDD_ABOUT)), d.Bytes());
}

TEST(RescompResource, ToolbarListsButtonsWithZeroForSeparators) {
  LayoutBuilder t;
  // The count of 4 includes the separator.
  t.Word(1).Word(16).Word(15).Word(4).Word(ID_EDIT_COPY).Word(ID_EDIT_PASTE).Word(0).Word(ID_APP_EXIT);
  EXPECT_EQ(Resource(RT_TOOLBAR, MAKEINTRESOURCE(IDR_MAINFRAME)), t.Bytes());
}

TEST(RescompResource, BitmapIsTheFileWithoutItsHeaderAndLoads) {
  // The 14 bytes left out are the bitmap file header, which a resource does not store.
  EXPECT_EQ(Resource(RT_BITMAP, MAKEINTRESOURCE(IDR_MAINFRAME)), DataFile("tiny.bmp", 14));
  // A null instance would ask for the system's bitmaps.
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  DeleteObject(bitmap);
}

// The icon's images take ids 1 and 2 and the cursor's 3, in the order the script
// names them.
TEST(RescompResource, IconGroupListsEachImageByItsOwnId) {
  LayoutBuilder g;
  g.Word(0).Word(1).Word(2);
  // An entry matches the icon file's directory entry, except that it ends in a 16-bit resource id
  // instead of a 32-bit file offset.
  g.Byte(2).Byte(2).Byte(0).Byte(0).Word(1).Word(32).Dword(64).Word(1);
  // The PNG image's directory entry leaves planes and depth 0.
  g.Byte(1).Byte(1).Byte(0).Byte(0).Word(1).Word(32).Dword(70).Word(2);
  EXPECT_EQ(Resource(RT_GROUP_ICON, MAKEINTRESOURCE(IDI_TINY)), g.Bytes());
  // The file's directory takes 6 + 2 * 16 = 38 bytes, so the first image starts there, and 38 + 64
  // = 102 is where the second begins.
  EXPECT_EQ(Resource(RT_ICON, MAKEINTRESOURCE(1)), DataFile("tiny.ico", 38, 64));
  EXPECT_EQ(Resource(RT_ICON, MAKEINTRESOURCE(2)), DataFile("tiny.ico", 102, 70));

  // At its own size, which shows which image was read.
  auto icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_TINY), IMAGE_ICON, 0, 0, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  BITMAP color{};
  ASSERT_NE(GetObjectA(info.hbmColor, sizeof color, &color), 0);
  EXPECT_EQ(color.bmWidth, 2);
  // GetIconInfo hands over new bitmaps, which the caller deletes separately from the icon.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

TEST(RescompResource, CursorImagesStartWithTheHotSpot) {
  LayoutBuilder g;
  // Cursor entries store width and height as words where icons use bytes. The size of 68 is the 64
  // image bytes plus the two hot-spot words.
  g.Word(0).Word(2).Word(1).Word(2).Word(4).Word(1).Word(1).Dword(68).Word(3);
  EXPECT_EQ(Resource(RT_GROUP_CURSOR, MAKEINTRESOURCE(IDC_POINTER)), g.Bytes());
  LayoutBuilder image;
  // A cursor file keeps the hot spot in its directory entry; the resource moves it in front of the
  // image, which starts at 6 + 16 = 22 with one entry.
  image.Word(1).Word(0).Raw(DataFile("tiny.cur", 22, 64));
  EXPECT_EQ(Resource(RT_CURSOR, MAKEINTRESOURCE(3)), image.Bytes());

  auto cursor =
      static_cast<HCURSOR>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDC_POINTER), IMAGE_CURSOR, 0, 0, 0));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.yHotspot, 0u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyCursor(cursor);
}

TEST(RescompResource, RawDataFromItemsOrAFileAndNamedResources) {
  LayoutBuilder r;
  // Items are packed without alignment or terminators: 2 + 4 + 1 + 1 + 2 = 10 bytes.
  r.Word(1).Dword(0x12345678).Byte('a').Byte('b').Text(u"c", false);
  EXPECT_EQ(Resource(RT_RCDATA, MAKEINTRESOURCE(IDR_DATA)), r.Bytes());
  // Names compare without case.
  EXPECT_EQ(Resource(RT_RCDATA, "logo"), DataFile("tiny.bmp"));
}

TEST(RescompResource, ResourcesBelongToTheModuleThatLinkedThem) {
  HMODULE exe = GetModuleHandleA(nullptr);
  EXPECT_EQ(FindResourceA(exe, MAKEINTRESOURCE(IDR_MAINFRAME), RT_MENU),
            FindResourceA(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME), RT_MENU));
  // The address of a platform function identifies the library that contains it.
  HMODULE platform = base::ModuleFromAddress(reinterpret_cast<const void*>(&FindResourceA));
  // Were both the same module, the lookup below would find the menu, so the test stops here.
  ASSERT_NE(platform, exe);
  EXPECT_EQ(FindResourceA(platform, MAKEINTRESOURCE(IDR_MAINFRAME), RT_MENU), nullptr);
}
