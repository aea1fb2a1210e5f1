/*
 * Builds toolbar, bitmap and string resources in memory and creates frames whose handlers leave a
 * trace that can be compared as text. kCommands ties the parts together: toolbar items are written
 * from it and ImageOf derives image numbers from it, zero marking a separator. NewFrame registers
 * the resources before creating the frame. After that, Idle sends the update messages and Pump
 * delivers input, which is how the frame's command handlers come to run.
 */
#include "BarTest.h"

#include <map>
#include <vector>

#include "Script.h"
#include "base/Module.h"
#include "framework/CmdUI.h"
#include "framework/CreateContext.h"

namespace bartest {

const UINT kCommands[kButtons] = {44000, 44001, 44002, 0,     44003, 44004, 44005,
                                  0,     44006, 44007, 0,     44008, 44009};

// Separators take no image, so the result is the number of real commands before the button. Button
// 4 has three commands and one separator ahead of it and gets image 3; button 3 is itself a
// separator and gets -1.
int ImageOf(int nButton) {
  int nImage = 0;
  for (int i = 0; i < nButton; ++i)
    if (kCommands[i] != 0) ++nImage;
  return kCommands[nButton] != 0 ? nImage : -1;
}

COLORREF ImageColor(int nImage) { return RGB(200, 10 + 20 * nImage, 60); }

std::string Prompt(UINT nCommand) { return "Prompt " + std::to_string(nCommand - kFirstCommand); }
std::string Tip(UINT nCommand) { return "Tip " + std::to_string(nCommand - kFirstCommand); }

namespace {

void AddWords(UINT nID, LPCSTR type, std::vector<WORD>& words) {
  base::AddResource(nullptr, type, MAKEINTRESOURCE(nID), words.data(),
                    static_cast<DWORD>(words.size() * sizeof(WORD)));
}

std::vector<WORD>& ToolbarWords(UINT nID, WORD wVersion, int nItems) {
  // Each id has its own vector, and map nodes stay put when later ids are added, so pointers
  // already registered remain valid.
  static std::map<UINT, std::vector<WORD>> data;
  std::vector<WORD>& words = data[nID];
  // The count written here ignores nItems, which is how a resource shorter than its header claims
  // is made.
  words = {wVersion, 16, 15, static_cast<WORD>(kButtons)};
  for (int i = 0; i < nItems; ++i) words.push_back(static_cast<WORD>(kCommands[i]));
  return words;
}

// A packed device-independent bitmap, 24 bits a pixel, bottom row first.
std::vector<BYTE>& ImageBitmap() {
  static std::vector<BYTE> dib;
  const int cx = 16 * 10, cy = 15;
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = cx;
  bih.biHeight = cy;
  bih.biPlanes = 1;
  bih.biBitCount = 24;
  const BYTE* p = reinterpret_cast<const BYTE*>(&bih);
  dib.assign(p, p + sizeof bih);
  // Bitmap rows must fill whole DWORDs; 160 * 3 = 480 bytes is a multiple of 4, so no padding is
  // written.
  for (int y = cy - 1; y >= 0; --y) {
    for (int x = 0; x < cx; ++x) {
      int nImage = x / 16, ix = x % 16;
      bool square = ix >= kSquare.left && ix < kSquare.right && y >= kSquare.top && y < kSquare.bottom;
      COLORREF c = square ? ImageColor(nImage) : RGB(192, 192, 192);
      dib.push_back(GetBValue(c));
      dib.push_back(GetGValue(c));
      dib.push_back(GetRValue(c));
    }
  }
  return dib;
}

void AddStrings() {
  static std::vector<WORD> block;
  // A string block holds sixteen counted texts, so the six ids past 44009 still need an entry, a
  // lone zero length.
  for (UINT nID = 44000; nID < 44016; ++nID) {
    std::string text = nID < 44010 ? Prompt(nID) + "\n" + Tip(nID) : "";
    block.push_back(static_cast<WORD>(text.size()));
    for (char ch : text) block.push_back(static_cast<WORD>(ch));
  }
  // Blocks are numbered id / 16 + 1; 44000 is 16 * 2750, so the loop above starts exactly at the
  // beginning of block 2751.
  base::AddResource(nullptr, RT_STRING, MAKEINTRESOURCE(44000 / 16 + 1), block.data(),
                    static_cast<DWORD>(block.size() * sizeof(WORD)));
}

}  // namespace

void AddResources() {
  static bool added = false;
  if (added) return;
  // AddStrings appends to a static block, so a second run would lengthen it and could move data
  // already registered.
  added = true;
  AddWords(kToolBar, RT_TOOLBAR, ToolbarWords(kToolBar, 1, kButtons));
  AddWords(kBadVersion, RT_TOOLBAR, ToolbarWords(kBadVersion, 2, kButtons));
  AddWords(kShort, RT_TOOLBAR, ToolbarWords(kShort, 1, 5));
  AddWords(kNoBitmap, RT_TOOLBAR, ToolbarWords(kNoBitmap, 1, kButtons));
  std::vector<BYTE>& dib = ImageBitmap();
  for (UINT nID : {kToolBar, kBadVersion, kShort})
    base::AddResource(nullptr, RT_BITMAP, MAKEINTRESOURCE(nID), dib.data(), static_cast<DWORD>(dib.size()));
  AddStrings();
}

IMPLEMENT_DYNCREATE(BarView, CView)

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(44000, 44009, OnCommand)
  ON_UPDATE_COMMAND_UI_RANGE(44000, 44009, OnUpdateCommand)
END_MESSAGE_MAP()

int BarFrame::OnCreate(LPCREATESTRUCT lpcs) {
  // The base call makes the view from the create context. Returning -1 makes window creation fail,
  // and NewFrame then returns null.
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  static const UINT indicators[] = {ID_SEPARATOR};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
  return 0;
}

void BarFrame::OnCommand(UINT nID) { strRan += static_cast<char>('0' + (nID - kFirstCommand)); }

void BarFrame::OnUpdateCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(disabled.find(static_cast<char>('0' + (pCmdUI->m_nID - kFirstCommand))) == std::string::npos);
}

BarFrame* NewFrame(int x, int y, int cx, int cy) {
  AddResources();
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(BarView);
  BarFrame* pFrame = new BarFrame;
  if (!pFrame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(x, y, x + cx, y + cy), nullptr,
                      nullptr, 0, &context))
    return nullptr;
  pFrame->InitialUpdateFrame(nullptr, FALSE);
  return pFrame;
}

void Idle(CFrameWnd* pFrame) {
  // SendMessageToDescendants leaves out the window it is called on, so the frame gets its own
  // message first.
  pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

void Pump() { script::PumpTranslated(); }

std::string S(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
std::string S(SIZE s) { return std::to_string(s.cx) + "x" + std::to_string(s.cy); }
std::string S(POINT p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// The conversion goes through screen coordinates, so pWnd need not be a child of pTo.
CRect RectIn(const CWnd* pWnd, const CWnd* pTo) {
  CRect rect;
  pWnd->GetWindowRect(&rect);
  pTo->ScreenToClient(&rect);
  return rect;
}

int OverlayPixels() {
  const gfx::Surface& overlay = script::Headless().ShownOverlay();
  int n = 0;
  for (int y = 0; y < overlay.Height(); ++y)
    for (int x = 0; x < overlay.Width(); ++x) n += overlay.Row(y)[x] != 0;
  return n;
}

}  // namespace bartest
