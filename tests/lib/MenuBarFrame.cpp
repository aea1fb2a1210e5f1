/*
 * Builds a menu and a toolbar resource in memory, registers them with the module, and creates a
 * frame that docks a menu bar and a toolbar made from them. NewFrame registers the resources
 * before it creates the window, because both the window's menu and the bars in OnCreate are looked
 * up by id. From then on the frame logs commands and opened popups in its public vectors, which a
 * test reads after Pump or from a callback queued with Then.
 */
#include "MenuBarFrame.h"

#include <cstdint>
#include <deque>

#include "Script.h"
#include "base/Module.h"
#include "base/mbstring.h"
#include "framework/CmdUI.h"
#include "framework/Menu.h"

namespace menubartest {

namespace {

struct Item {
  const char* text;
  // Whether an item is a popup is decided by items alone; PutItems never writes the id of one that
  // has them.
  UINT id;  // 0 with items: a popup
  std::vector<Item> items;
};

// The top-level order must match kFile to kHelp, which Popup and TitleRect use as positions.
const std::vector<Item> kMenuItems = {
    {"ﾌｧｲﾙ(&F)", 0, {{"新規(&N)", ID_NEW, {}}, {"終了(&X)", ID_EXIT, {}}}},
    {"編集(&E)",
     0,
     {{"削除(&D)", ID_DELETE, {}},
      {"並び替え(&S)", 0, {{"昇順(&U)", ID_ASCENDING, {}}, {"降順(&D)", ID_DESCENDING, {}}}},
      {"ｺﾋﾟｰ(&C)", ID_COPY, {}}}},
    {"表示(&V)", 0, {{"ﾂｰﾙ ﾊﾞｰ(&T)", ID_TOOLBAR, {}}}},
    {"実行(&R)", ID_RUN, {}},
    {"ﾍﾙﾌﾟ(&H)", 0, {{"情報(&A)", ID_ABOUT, {}}}},
};

// Low byte first, as resource data is laid out; bits above the sixteenth are dropped.
void PutWord(std::vector<uint8_t>& v, unsigned w) {
  v.push_back(static_cast<uint8_t>(w));
  v.push_back(static_cast<uint8_t>(w >> 8));
}

// Menu template items in the standard format: flags, the id of a command, the text in
// UTF-16, then a popup's own items.
void PutItems(std::vector<uint8_t>& v, const std::vector<Item>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    const bool popup = !it.items.empty();
    // MF_END closes each nested list, so a popup that comes last carries both flags: ﾍﾙﾌﾟ gets
    // 0x10 | 0x80 = 0x90 and no id, then its only item 情報 gets 0x80 and the id 500.
    PutWord(v, (popup ? MF_POPUP : 0) | (i + 1 == items.size() ? MF_END : 0));
    if (!popup) PutWord(v, it.id);
    for (char16_t c : mbcs::Utf16FromAnsi(it.text)) PutWord(v, c);
    PutWord(v, 0);
    if (popup) PutItems(v, it.items);
  }
}

// Resource data must outlive the module.
const std::vector<uint8_t>& Kept(std::vector<uint8_t> data) {
  // A deque, since push_back leaves references to earlier elements valid.
  static std::deque<std::vector<uint8_t>> kept;
  kept.push_back(std::move(data));
  return kept.back();
}

void Add(LPCSTR type, UINT id, const std::vector<uint8_t>& data) {
  base::AddResource(AfxGetInstanceHandle(), type, MAKEINTRESOURCE(id), data.data(), static_cast<DWORD>(data.size()));
}

// Three buttons of 16 x 15 on a plain gray strip.
void AddToolBar() {
  std::vector<uint8_t> bar;
  // Version, button width and height, count, then the ids of 新規, 終了 and 削除.
  for (unsigned w : {1u, 16u, 15u, 3u, 100u, 101u, 200u}) PutWord(bar, w);
  Add(RT_TOOLBAR, kToolBar, Kept(bar));
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = 48;
  bih.biHeight = 15;
  bih.biPlanes = 1;
  bih.biBitCount = 24;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&bih);
  std::vector<uint8_t> dib(p, p + sizeof bih);
  // A row takes 48 * 3 = 144 bytes, already a multiple of four, so the 15 rows need no padding.
  dib.resize(dib.size() + 48 * 3 * 15, 192);
  Add(RT_BITMAP, kToolBar, Kept(dib));
}

}  // namespace

void AddResources() {
  static bool added = false;
  if (added) return;
  added = true;
  std::vector<uint8_t> menu;
  // The template header: version 0 and no extra header bytes before the items.
  PutWord(menu, 0);
  PutWord(menu, 0);
  PutItems(menu, kMenuItems);
  Add(RT_MENU, kMenu, Kept(menu));
  AddToolBar();
}

BEGIN_MESSAGE_MAP(Frame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_INITMENUPOPUP()
  ON_COMMAND_RANGE(ID_NEW, ID_ABOUT, OnAnyCommand)
END_MESSAGE_MAP()

int Frame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // Read before the menu bar is made, while the window still has its own menu.
  hOwnMenu = ::GetMenu(m_hWnd);
  // Kept as LoadFrame keeps it, so that the window goes with it once the bar took its place.
  m_hMenuDefault = hOwnMenu;
  if (!m_wndMenuBar.CreateEx(this, 0x50402804, CRect(0, 0, 0, 0), IDW_MENUBAR) || !m_wndMenuBar.LoadMenuBar(kMenu))
    return -1;
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(kToolBar))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  m_wndMenuBar.EnableDockingEx(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndMenuBar);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  m_wndMenuBar.SetWindowText("ﾒﾆｭｰ ﾊﾞｰ");
  return 0;
}

BOOL Frame::PreTranslateMessage(MSG* pMsg) {
  if (m_wndMenuBar.TranslateFrameMessage(pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL Frame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Stored before the base class dispatches, so it is already set when OnAnyCommand runs.
  lastCommandParam = lParam;
  return CFrameWnd::OnCommand(wParam, lParam);
}

void Frame::OnAnyCommand(UINT nID) { ran.push_back(nID); }

void Frame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  if (!bSysMenu) opened.push_back(pPopupMenu->m_hMenu);
  CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

CRect Frame::TitleRect(int nTitle) {
  // A copy, so the conversion to screen coordinates leaves the bar's own rectangle alone.
  CRect rect = m_wndMenuBar.Element(nTitle)->rect;
  m_wndMenuBar.ClientToScreen(&rect);
  return rect;
}

Frame* NewFrame(int x, int y, int cx, int cy) {
  AddResources();
  Frame* pFrame = new Frame;
  // The frame gets its own menu, which the bar takes the place of.
  if (!pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(x, y, x + cx, y + cy), nullptr,
                      MAKEINTRESOURCE(kMenu)))
    return nullptr;
  pFrame->RecalcLayout();
  Pump();
  return pFrame;
}

void Pump() { script::PumpTranslated(); }

void Then(std::function<void()> f) { script::Headless().ScriptRun(std::move(f)); }

HWND PopupWindow() {
  // The system's window class for popup menus; a hidden one counts as none.
  HWND hwnd = FindWindowA("#32768", nullptr);
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

std::string S(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace menubartest
