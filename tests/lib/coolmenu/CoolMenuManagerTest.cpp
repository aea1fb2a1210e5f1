// Owner-drawn popups of a frame: images beside the items, embossed when disabled,
// accelerator names right-aligned, 3D check marks, access keys matched by the manager,
// and the items back to plain text when the menu loop ends.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"
#include "user/HandleCounts.h"
#include "vantle.h"

namespace {

// Image colours of the test toolbars, one picture each: a square on the button face.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 128, 0);

const UINT kToolbar = 7001, kSharing = 7002, kLarge = 7003, kSingle = 7004;
const UINT ID_NEW = 100, ID_OPEN = 101, ID_DEL = 102, ID_MORE = 103, ID_CUT = 104, ID_QUIT = 105,
           ID_CHAR = 106, ID_CHECKED = 110, ID_RADIO = 111, ID_PLAIN = 112, ID_NONE = 113;

// Resource data must outlive the module.
std::deque<std::vector<uint8_t>>& Kept() {
  static std::deque<std::vector<uint8_t>> kept;
  return kept;
}

void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, unsigned x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A 24-bit packed DIB of images side by side, each a square of its colour on light gray.
std::vector<uint8_t> ImageStrip(int cx, int cy, const std::vector<COLORREF>& colours) {
  int width = cx * static_cast<int>(colours.size());
  int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> v;
  Put32(v, 40);
  Put32(v, static_cast<unsigned>(width));
  Put32(v, static_cast<unsigned>(cy));
  Put16(v, 1);
  Put16(v, 24);
  for (int i = 0; i < 6; ++i) Put32(v, 0);
  for (int y = cy - 1; y >= 0; --y) {
    size_t row = v.size();
    for (int x = 0; x < width; ++x) {
      int ix = x % cx;
      bool inside = ix >= 3 && ix < cx - 3 && y >= 3 && y < cy - 3;
      COLORREF c = inside ? colours[static_cast<size_t>(x / cx)] : RGB(192, 192, 192);
      v.push_back(GetBValue(c));
      v.push_back(GetGValue(c));
      v.push_back(GetRValue(c));
    }
    v.resize(row + static_cast<size_t>(stride), 0);
  }
  return v;
}

std::vector<uint8_t> ToolbarData(int cx, int cy, const std::vector<UINT>& ids) {
  std::vector<uint8_t> v;
  Put16(v, 1);
  Put16(v, static_cast<unsigned>(cx));
  Put16(v, static_cast<unsigned>(cy));
  Put16(v, static_cast<unsigned>(ids.size()));
  for (UINT id : ids) Put16(v, id);
  return v;
}

void AddResource(LPCSTR type, UINT id, std::vector<uint8_t> data) {
  Kept().push_back(std::move(data));
  base::AddResource(AfxGetInstanceHandle(), type, MAKEINTRESOURCE(id), Kept().back().data(),
                    static_cast<DWORD>(Kept().back().size()));
}

void AddToolbar(UINT id, int cx, int cy, const std::vector<UINT>& ids, const std::vector<COLORREF>& colours) {
  AddResource(RT_TOOLBAR, id, ToolbarData(cx, cy, ids));
  AddResource(RT_BITMAP, id, ImageStrip(cx, cy, colours));
}

// The manager with its protected parts in reach.
class Manager : public CCoolMenuManager {
 public:
  using CCoolMenuManager::AppendAccelName;
  using CCoolMenuManager::GetButtonIndex;
  using CCoolMenuManager::LoadAccel;
  using CCoolMenuManager::m_images;
  using CCoolMenuManager::m_menusConverted;
  using CCoolMenuManager::m_sizeButton;
};

gfx::Pixel Px(COLORREF c) { return gfx::PixelFromColorref(c); }
gfx::Pixel Sys(int index) { return Px(GetSysColor(index)); }

struct PlainItem {
  UINT type, state, id;
  ULONG_PTR data;
  std::string text;
  bool operator==(const PlainItem&) const = default;
};

std::vector<PlainItem> Items(HMENU menu) {
  std::vector<PlainItem> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char buf[256] = "";
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    info.dwTypeData = buf;
    info.cch = sizeof buf;
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    bool owner = info.fType & MFT_OWNERDRAW;
    out.push_back(PlainItem{info.fType, info.fState, info.wID, info.dwItemData, owner ? "" : buf});
  }
  return out;
}

HWND PopupWindow() { return FindWindowA("#32768", nullptr); }

// A system colour changed for the scope.
class SysColour {
 public:
  SysColour(int index, COLORREF colour) : index_(index), old_(GetSysColor(index)) {
    SetSysColors(1, &index_, &colour);
  }
  ~SysColour() { SetSysColors(1, &index_, &old_); }
  SysColour(const SysColour&) = delete;
  SysColour& operator=(const SysColour&) = delete;

 private:
  INT index_;
  COLORREF old_;
};

class CoolMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    static bool registered = false;
    if (!registered) {
      registered = true;
      AddToolbar(kToolbar, 16, 15, {ID_NEW, ID_OPEN, 0, ID_DEL}, {kRed, kBlue, kGreen});
      AddToolbar(kSharing, 16, 15, {ID_OPEN, ID_MORE}, {kGreen, kBlue});
      AddToolbar(kLarge, 24, 22, {ID_QUIT}, {kRed});
      AddResource(RT_BITMAP, kSingle, ImageStrip(16, 15, {kBlue, kGreen, kRed}));
    }
    frame_ = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame_->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 450, 350)));
    frame_->m_bAutoMenuEnable = FALSE;  // the test's commands have no handlers
    ACCEL accels[] = {{FVIRTKEY | FCONTROL, 'N', ID_NEW},
                      {FVIRTKEY, VK_DELETE, ID_DEL},
                      {FVIRTKEY | FSHIFT, VK_DELETE, ID_CUT},
                      {FVIRTKEY | FCONTROL, 'X', ID_CUT},
                      {FVIRTKEY | FALT | FCONTROL, 'Q', ID_QUIT},
                      {FVIRTKEY | FCONTROL | FSHIFT, VK_HOME, ID_MORE},
                      {0, 'a', ID_CHAR}};
    frame_->m_hAccelTable = CreateAcceleratorTableA(accels, sizeof accels / sizeof accels[0]);
    manager_.Install(frame_);
    script::Pump();
  }
  void TearDown() override {
    manager_.Install(nullptr);
    if (frame_ && frame_->GetSafeHwnd()) {
      DestroyAcceleratorTable(frame_->m_hAccelTable);
      frame_->m_hAccelTable = nullptr;
      frame_->DestroyWindow();
    }
    ReleaseCapture();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
    testwin::Reset();
  }

  // Opens the popup under the frame, runs `look` on it once the script gets there, and
  // closes it unless `look` chose; the command chosen.
  int Open(HMENU menu, std::function<void()> look) {
    script::Headless().ScriptRun([&] {
      look();
      if (PopupWindow() != nullptr) script::Key(VK_ESCAPE);
    });
    return TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr);
  }

  // An item's rectangle in the popup window's pixels.
  RECT ItemRect(HMENU menu, int i) {
    RECT wr, r;
    GetWindowRect(PopupWindow(), &wr);
    GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &r);
    OffsetRect(&r, -wr.left, -wr.top);
    return r;
  }
  const gfx::Surface& Pixels() { return script::Headless().Native(PopupWindow())->pixels; }
  int Count(const RECT& r, gfx::Pixel p) {
    const gfx::Surface& px = Pixels();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += px.At(x, y) == p;
    return n;
  }
  // The first and last column of an area holding a pixel of that colour; -1 for none.
  std::pair<int, int> Columns(const RECT& r, gfx::Pixel p) {
    const gfx::Surface& px = Pixels();
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (px.At(x, y) == p) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

  CWinApp app_{"CoolMenus"};
  CFrameWnd* frame_ = nullptr;
  Manager manager_;
};

TEST_F(CoolMenus, ToolbarsGiveEachCommandTheFirstImageItIsGiven) {
  ASSERT_TRUE(manager_.LoadToolbar(kToolbar));
  ASSERT_TRUE(manager_.LoadToolbar(kSharing));
  // Refused, changing nothing: another image size, a toolbar that is not there.
  EXPECT_FALSE(manager_.LoadToolbar(kLarge));
  EXPECT_FALSE(manager_.LoadToolbar(4242));
  EXPECT_EQ(manager_.m_images.GetImageCount(), 5);
  UINT single[] = {200, ID_OPEN, 300};
  ASSERT_TRUE(manager_.AddSingleBitmap(kSingle, 3, single));
  EXPECT_FALSE(manager_.AddSingleBitmap(4243, 3, single));
  struct {
    UINT id;
    int image;
  } cases[] = {{ID_NEW, 0}, {ID_OPEN, 1}, {ID_DEL, 2}, {ID_MORE, 4}, {ID_QUIT, -1}, {200, 5}, {300, 6}};
  for (const auto& c : cases) EXPECT_EQ(manager_.GetButtonIndex(static_cast<WORD>(c.id)), c.image) << c.id;
  EXPECT_EQ(manager_.m_sizeButton, CSize(18, 17));
  // The toolbars come back in order after a change of colours; the single bitmap does not.
  frame_->SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(manager_.GetButtonIndex(ID_MORE), 4);
  EXPECT_EQ(manager_.GetButtonIndex(200), -1);
  UINT both[] = {kToolbar, kLarge};
  EXPECT_FALSE(manager_.LoadToolbars(both, 2));
}

TEST_F(CoolMenus, AcceleratorNamesAreWrittenAfterATab) {
  manager_.LoadAccel(frame_->m_hAccelTable);
  struct {
    UINT id;
    const char* text;
    const char* named;
    BOOL appended;
  } cases[] = {
      {ID_NEW, "&New", "&New\tCtrl+N", TRUE},
      {ID_NEW, "&New\tCtrl+Old", "&New\tCtrl+N", TRUE},
      {ID_DEL, "&Delete", "&Delete\tDel", TRUE},
      // The last entry of the table first.
      {ID_CUT, "Cu&t", "Cu&t\tCtrl+X, Shift+Del", TRUE},
      {ID_QUIT, "&Quit", "&Quit\tAlt+Ctrl+Q", TRUE},
      {ID_MORE, "&More", "&More\tCtrl+Shift+Home", TRUE},
      {ID_CHAR, "&Char", "&Char\ta", TRUE},
      // No accelerator: a written shortcut is cut all the same; a tab at the start stays.
      {ID_NONE, "&None\tF9", "&None", FALSE},
      {ID_NEW, "\tX", "\tX\tCtrl+N", TRUE},
  };
  for (const auto& c : cases) {
    CString text = c.text;
    EXPECT_EQ(manager_.AppendAccelName(text, c.id), c.appended) << c.text;
    EXPECT_STREQ(text, c.named) << c.text;
  }
}

TEST_F(CoolMenus, ItemsShowImagesChecksAndRightAlignedAcceleratorNames) {
  UINT toolbars[] = {kToolbar};
  ASSERT_TRUE(manager_.LoadToolbars(toolbars, 1));
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, ID_NEW, "&New");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, ID_OPEN, "&Open");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_CHECKED, ID_CHECKED, "&Checked");
  AppendMenuA(menu, MF_STRING | MF_CHECKED, ID_RADIO, "&Radio");
  SetMenuItemBitmaps(menu, ID_RADIO, MF_BYCOMMAND, nullptr, CCoolMenuManager::GetMFCDotBitmap());
  AppendMenuA(menu, MF_STRING, ID_PLAIN, "&Plain");
  AppendMenuA(menu, MF_STRING | MF_CHECKED, ID_DEL, "&Delete");
  const std::vector<PlainItem> before = Items(menu);
  const int box = manager_.m_sizeButton.cx;
  script::Key(VK_DOWN);  // the first item highlighted
  Open(menu, [&] {
    ASSERT_NE(PopupWindow(), nullptr);
    RECT item = ItemRect(menu, 0);
    RECT boxArea{item.left, item.top, item.left + box, item.bottom};
    RECT textArea{item.left + box + 1, item.top, item.right, item.bottom};
    // The image in its raised box at the left, the highlight after the box.
    EXPECT_GT(Count(boxArea, Px(kRed)), 50);
    EXPECT_EQ(Count(textArea, Px(kRed)), 0);
    EXPECT_GT(Count(boxArea, Sys(COLOR_BTNHIGHLIGHT)), 10);
    EXPECT_EQ(Pixels().At(item.left + box + 1, item.top + 1), Sys(COLOR_HIGHLIGHT));
    EXPECT_NE(Pixels().At(item.left + box - 2, item.top + 1), Sys(COLOR_HIGHLIGHT));
    // The accelerator name ends near the right edge, less one box.
    auto [first, last] = Columns(textArea, Sys(COLOR_HIGHLIGHTTEXT));
    EXPECT_GE(first, item.left + box + 2);
    EXPECT_LE(last, item.right - box);
    EXPECT_GE(last, item.right - box - 3);

    // Disabled: the image embossed in highlight and shadow, the text in gray.
    RECT gray = ItemRect(menu, 1);
    RECT grayBox{gray.left, gray.top, gray.left + box, gray.bottom};
    EXPECT_EQ(Count(grayBox, Px(kBlue)), 0);
    EXPECT_GT(Count(grayBox, Sys(COLOR_BTNSHADOW)), 50);
    EXPECT_GT(Count(grayBox, Sys(COLOR_BTNHIGHLIGHT)), 10);
    EXPECT_GT(Count(gray, Sys(COLOR_GRAYTEXT)), 10);
    EXPECT_EQ(Count(gray, Sys(COLOR_MENUTEXT)), 0);

    // A separator: half a menu line, an etched line through its middle.
    RECT sep = ItemRect(menu, 2);
    EXPECT_EQ(sep.bottom - sep.top, GetSystemMetrics(SM_CYMENU) / 2);
    int middle = sep.top + (sep.bottom - sep.top) / 2;
    EXPECT_EQ(Pixels().At(sep.left + 30, middle), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixels().At(sep.left + 30, middle + 1), Sys(COLOR_BTNHIGHLIGHT));

    // Checked without an image: the check mark in a sunken box on the light colour.
    RECT checked = ItemRect(menu, 3);
    RECT checkBox{checked.left, checked.top, checked.left + box, checked.bottom};
    int checkInk = Count(checkBox, Sys(COLOR_MENUTEXT)) + Count(checkBox, Px(RGB(0, 0, 0)));
    EXPECT_GT(checkInk, 5);
    EXPECT_GT(Count(checkBox, Sys(COLOR_3DLIGHT)), 20);
    EXPECT_GT(Count(checkBox, Sys(COLOR_BTNSHADOW)), 8);
    // The radio item's bitmap is the round dot: a few pixels, fewer than a check mark's.
    RECT radio = ItemRect(menu, 4);
    RECT radioBox{radio.left + 2, radio.top + 2, radio.left + box - 2, radio.bottom - 2};
    int dot = Count(radioBox, Px(RGB(0, 0, 0)));
    EXPECT_GE(dot, 8);
    EXPECT_LE(dot, 25);

    // Unchecked without an image: nothing in the box.
    RECT plain = ItemRect(menu, 5);
    RECT plainBox{plain.left, plain.top, plain.left + box, plain.bottom};
    EXPECT_EQ(Count(plainBox, Sys(COLOR_MENU)), box * (plain.bottom - plain.top));

    // Checked with an image, not selected: the light colour behind the image, sunken.
    RECT del = ItemRect(menu, 6);
    RECT delBox{del.left, del.top, del.left + box, del.bottom};
    EXPECT_GT(Count(delBox, Px(kGreen)), 50);
    EXPECT_GT(Count(delBox, Sys(COLOR_3DLIGHT)), 20);
  });
  // Plain items again when the loop ended, as they were but for the accelerator names.
  std::vector<PlainItem> after = Items(menu);
  std::vector<PlainItem> expected = before;
  expected[0].text = "&New\tCtrl+N";
  expected[6].text = "&Delete\tDel";
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(manager_.m_menusConverted.IsEmpty());
  DestroyMenu(menu);
}

TEST_F(CoolMenus, AHighlightedItemWithoutABoxIsHighlightedFromItsLeftEdge) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, ID_PLAIN, "&Plain");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, ID_NONE, "&Gray");
  script::Key(VK_DOWN);
  Open(menu, [&] {
    RECT item = ItemRect(menu, 0);
    EXPECT_EQ(Pixels().At(item.left, item.top + 1), Sys(COLOR_HIGHLIGHT));
    // A disabled item: its text embossed, a highlight copy under the gray.
    RECT gray = ItemRect(menu, 1);
    EXPECT_GT(Count(gray, Sys(COLOR_BTNHIGHLIGHT)), 5);
    EXPECT_GT(Count(gray, Sys(COLOR_GRAYTEXT)), 5);
  });
  DestroyMenu(menu);
}

TEST_F(CoolMenus, SelectedCheckedAndDisabledItemsAndTextsWithTheirOwnTab) {
  UINT toolbars[] = {kToolbar};
  ASSERT_TRUE(manager_.LoadToolbars(toolbars, 1));
  // The classic scheme's light colour is the menu's: told apart here.
  SysColour light(COLOR_3DLIGHT, RGB(224, 224, 160));
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING | MF_CHECKED, ID_DEL, "&Delete");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, ID_OPEN, "&Open");
  AppendMenuA(menu, MF_STRING, ID_NEW, "&New");
  AppendMenuA(menu, MF_STRING, ID_NEW, "&New\tCtrl+Old");
  AppendMenuA(menu, MF_STRING, ID_PLAIN, "&Plain");
  AppendMenuA(menu, MF_STRING, ID_PLAIN, "&Plain\tF9");
  AppendMenuA(menu, MF_STRING, ID_NONE, "\tF9");
  const int box = manager_.m_sizeButton.cx;
  auto boxOf = [&](const RECT& r) { return RECT{r.left, r.top, r.left + box, r.bottom}; };
  auto textOf = [&](const RECT& r) { return RECT{r.left + box + 1, r.top, r.right, r.bottom}; };
  // The pixels of an item's text area, to compare two items' drawing.
  auto textPixels = [&](int i) {
    RECT r = textOf(ItemRect(menu, i));
    std::vector<gfx::Pixel> px;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) px.push_back(Pixels().At(x, y));
    return px;
  };
  int emboss = 0;  // highlight-coloured pixels of the disabled, selected item's text
  auto disabledSelected = [&] {
    RECT gray = ItemRect(menu, 1);
    RECT text = textOf(gray);
    EXPECT_EQ(Pixels().At(gray.left + box + 1, gray.top + 1), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(Count(boxOf(gray), Px(kBlue)), 0);
    EXPECT_GT(Count(text, Sys(COLOR_GRAYTEXT)), 10);
    emboss = Count(text, Sys(COLOR_BTNHIGHLIGHT));
  };

  script::Headless().ScriptRun([&] {
    // Checked, not selected: the image on the light colour.
    RECT b = boxOf(ItemRect(menu, 0));
    EXPECT_GT(Count(b, Px(kGreen)), 50);
    EXPECT_GT(Count(b, Sys(COLOR_3DLIGHT)), 50);
  });
  script::Key(VK_DOWN);
  script::Headless().ScriptRun([&] {
    // Checked and selected: the image on the menu colour, the box still sunken (shadow
    // at the top left, highlight at the bottom right), the highlight one pixel after it.
    RECT del = ItemRect(menu, 0);
    RECT b = boxOf(del);
    int top = b.top + (del.bottom - del.top - manager_.m_sizeButton.cy) / 2;
    int bottom = top + manager_.m_sizeButton.cy - 1;
    EXPECT_GT(Count(b, Px(kGreen)), 50);
    EXPECT_EQ(Count(b, Sys(COLOR_3DLIGHT)), 0);
    EXPECT_EQ(Pixels().At(b.left + 3, b.top + (del.bottom - del.top) / 2), Sys(COLOR_MENU));
    EXPECT_EQ(Pixels().At(b.left + 5, top), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixels().At(b.left, top + 5), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixels().At(b.left + 5, bottom), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixels().At(b.right - 1, top + 5), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_NE(Pixels().At(b.right, del.top + 1), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixels().At(b.right + 1, del.top + 1), Sys(COLOR_HIGHLIGHT));

    // A text's own shortcut gives way to the accelerator's name, or goes when there is
    // none; a text that begins with its tab shows nothing.
    EXPECT_TRUE(textPixels(3) == textPixels(2));
    EXPECT_TRUE(textPixels(5) == textPixels(4));
    EXPECT_EQ(Count(textOf(ItemRect(menu, 6)), Sys(COLOR_MENUTEXT)), 0);
    EXPECT_GE(Columns(textOf(ItemRect(menu, 3)), Sys(COLOR_MENUTEXT)).second, ItemRect(menu, 3).right - box - 3);
  });
  script::Key(VK_DOWN);
  script::Headless().ScriptRun(disabledSelected);
  script::Key(VK_ESCAPE);
  TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr);
  // Gray on the highlight reads without the highlight copy under it.
  EXPECT_EQ(emboss, 0);

  // Where the gray equals the highlight, the text is embossed as when not selected.
  {
    SysColour gray(COLOR_GRAYTEXT, GetSysColor(COLOR_HIGHLIGHT));
    script::Key(VK_DOWN);
    script::Key(VK_DOWN);
    script::Headless().ScriptRun(disabledSelected);
    script::Key(VK_ESCAPE);
    TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr);
  }
  EXPECT_GT(emboss, 10);
  DestroyMenu(menu);
}

TEST_F(CoolMenus, AccessKeysAreMatchedByTheManagerDoubleByteOnesIncluded) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "&Save");
  AppendMenuA(menu, MF_STRING, 2, "&Sort");
  AppendMenuA(menu, MF_STRING, 3, "&Stop");
  AppendMenuA(menu, MF_STRING, 4, "&Alone");
  AppendMenuA(menu, MF_STRING, 5, "全角(&Ａ)");
  AppendMenuA(menu, MF_STRING, 6, "Fish && Chips");  // the second "&" is the access key
  auto hilited = [&] {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
      if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
  };
  std::vector<int> seen;
  script::Key('S');
  script::Headless().ScriptRun([&] { seen.push_back(hilited()); });
  script::Key('S');
  script::Headless().ScriptRun([&] { seen.push_back(hilited()); });
  script::Key('S');
  script::Headless().ScriptRun([&] { seen.push_back(hilited()); });
  script::Key(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr), 0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

  // One match executes at once, in either case.
  script::Key('A');
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr), 4);
  // A full-width letter typed through the input method.
  script::ComposedText(script::Utf8(u8"Ａ"));
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr), 5);
  script::ComposedText("&");
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr), 6);
  EXPECT_TRUE(manager_.m_menusConverted.IsEmpty());
  DestroyMenu(menu);
}

TEST_F(CoolMenus, ItemsOfOthersAndTheSystemCommandsKeepTheirLook) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_OWNERDRAW, 1, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x1234)));
  AppendMenuA(menu, MF_OWNERDRAW, 2, nullptr);
  AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close");
  AppendMenuA(menu, MF_STRING, 3, "&Mine");
  int measured = 0;
  // What the manager leaves alone reaches the frame.
  struct Counter : CSubclassWnd {
    int* n;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
      if (msg == WM_MEASUREITEM) {
        ++*n;
        reinterpret_cast<LPMEASUREITEMSTRUCT>(l)->itemHeight = 10;
        reinterpret_cast<LPMEASUREITEMSTRUCT>(l)->itemWidth = 10;
        return TRUE;
      }
      return CSubclassWnd::WindowProc(msg, w, l);
    }
  } counter;
  counter.n = &measured;
  counter.HookWindow(static_cast<HWND>(nullptr));
  manager_.Install(nullptr);
  counter.HookWindow(frame_);
  manager_.Install(frame_);
  Open(menu, [&] {
    std::vector<PlainItem> items = Items(menu);
    EXPECT_EQ(items[0].data, 0x1234u);
    EXPECT_EQ(items[1].data, 0u);
    EXPECT_NE(items[2].type & MFT_OWNERDRAW, 0u);
    EXPECT_NE(items[3].type & MFT_OWNERDRAW, 0u);
  });
  EXPECT_EQ(measured, 2);
  // In the system menu, the system's commands keep their plain look.
  HMENU system = GetSystemMenu(frame_->m_hWnd, FALSE);
  ASSERT_NE(system, nullptr);
  AppendMenuA(system, MF_STRING, 7, "&Own");
  std::vector<PlainItem> seen;
  script::KeyDown(VK_MENU);
  script::Key(VK_SPACE);
  script::KeyUp(VK_MENU);
  script::Headless().ScriptRun([&] { seen = Items(system); });
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  script::Pump();
  ASSERT_FALSE(seen.empty());
  for (const PlainItem& item : seen)
    EXPECT_EQ((item.type & MFT_OWNERDRAW) != 0, item.id < 0xF000) << item.id;
  counter.HookWindow(static_cast<HWND>(nullptr));
  DestroyMenu(menu);
}

TEST_F(CoolMenus, OpeningAndClosingAPopupLeavesNothingBehind) {
  UINT toolbars[] = {kToolbar, kSharing};
  ASSERT_TRUE(manager_.LoadToolbars(toolbars, 2));
  // Every kind of item: images, disabled ones embossed, accelerator names, check marks
  // drawn from the system's bitmap and from the radio dot, separators.
  HMENU menu = CreatePopupMenu();
  const UINT ids[] = {ID_NEW, ID_OPEN, ID_DEL, ID_MORE, ID_CUT, ID_QUIT, ID_CHAR, ID_CHECKED, ID_RADIO, ID_PLAIN};
  for (int i = 0; i < 20; ++i) {
    UINT id = ids[i % 10];
    if (i % 7 == 6) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (i % 5 == 1 ? MF_GRAYED : 0) | (i % 4 == 3 ? MF_CHECKED : 0);
    AppendMenuA(menu, flags, id, ("&Item " + std::to_string(i)).c_str());
  }
  SetMenuItemBitmaps(menu, ID_RADIO, MF_BYCOMMAND, nullptr, CCoolMenuManager::GetMFCDotBitmap());
  script::Key(VK_DOWN);  // a highlighted item too
  int opened = 0;
  auto cycle = [&] {
    script::Headless().ScriptRun([&] {
      opened += PopupWindow() != nullptr;
      EndMenu();
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, frame_->m_hWnd, nullptr);
    app_.OnIdle(1);  // the temporary objects of the handle maps go at idle time
  };
  // The first opening makes what lasts: the menu font, the radio dot.
  cycle();
  ASSERT_EQ(opened, 1);
  const user::HandleCounts before = user::CountHandles();
  const size_t heapBefore = mallinfo2().uordblks;
  const int kCycles = 10000;
  for (int i = 0; i < kCycles; ++i) cycle();
  EXPECT_EQ(opened, kCycles + 1);
  EXPECT_EQ(user::CountHandles(), before);
  // The items' records are no handles: one kept per item would be megabytes by now.
  EXPECT_LT(mallinfo2().uordblks, heapBefore + 16 * 1024);
  EXPECT_TRUE(manager_.m_menusConverted.IsEmpty());
  DestroyMenu(menu);
}

}  // namespace
