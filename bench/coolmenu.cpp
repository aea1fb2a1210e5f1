// Opening a popup of 20 items in the program's owner-drawn menus: the frame's hook turns
// the items into owner-drawn ones, each item is measured and drawn, and the items become
// plain text again when the menu closes; all of it must stay well under 2 ms. The first
// benchmark sends the frame the menu messages the menu loop sends, with the drawing on a
// memory DC; the second runs the whole menu loop, its popup window included.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuilletProgram.h"
#include "backend/headless/HeadlessBackend.h"

namespace {

// The commands of the program's two toolbars, most of them with images and accelerators,
// and a few without either.
const UINT kCommands[] = {ID_FILE_NEW,       ID_FILE_OPEN,  ID_FILE_SAVE,       0,
                          ID_EDIT_CLEAR,     ID_EDIT_COPY,  ID_EDIT_PASTE,      ID_EDIT_UNDO,
                          ID_EDIT_REDO,      ID_EDIT_FIND,  ID_EDIT_STOP_MONITOR, 0,
                          ID_EDIT_CLEAR_ALL, ID_VIEW_FONT,  ID_VIEW_TOPMOST,    ID_VIEW_FULLDRAG,
                          ID_VIEW_SNAP,      ID_VIEW_TOOLBAR, ID_APP_ABOUT,     ID_APP_EXIT};
static_assert(sizeof kCommands / sizeof kCommands[0] == 20);

HMENU MakePopup() {
  HMENU menu = CreatePopupMenu();
  int n = 0;
  for (UINT id : kCommands) {
    if (id == 0) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    ++n;
    std::string text = "項目の名前 " + std::to_string(n) + "(&" + static_cast<char>('A' + n) + ")";
    AppendMenuA(menu, MF_STRING, id, text.c_str());
  }
  return menu;
}

QuilletProgram& TheProgram() {
  static QuilletProgram* p = new QuilletProgram("coolmenubench");
  return *p;
}

// The frame's menu messages for one opening, drawn as the menu loop draws them, the
// second item highlighted.
void BM_OpenPopupMessages(benchmark::State& state) {
  QuilletProgram& p = TheProgram();
  HWND hFrame = p.pFrame->m_hWnd;
  HMENU menu = MakePopup();
  const int nItems = GetMenuItemCount(menu);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 30 * nItems);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  long nDrawn = 0;
  for (auto _ : state) {
    SendMessageA(hFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    int top = 0;
    for (int i = 0; i < nItems; ++i) {
      MENUITEMINFO info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_ID | MIIM_DATA | MIIM_STATE;
      GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_MENU;
      mis.itemID = info.wID;
      mis.itemData = info.dwItemData;
      SendMessageA(hFrame, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_MENU;
      dis.itemID = info.wID;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (i == 1 ? ODS_SELECTED : 0) | (info.fState & MFS_GRAYED ? ODS_GRAYED : 0) |
                      (info.fState & MFS_CHECKED ? ODS_CHECKED : 0);
      dis.hwndItem = reinterpret_cast<HWND>(menu);
      dis.hDC = dc;
      dis.itemData = info.dwItemData;
      dis.rcItem = RECT{0, top, 400, top + static_cast<int>(mis.itemHeight)};
      nDrawn += SendMessageA(hFrame, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)) != 0;
      top += static_cast<int>(mis.itemHeight);
    }
    SendMessageA(hFrame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    state.PauseTiming();
    p.app.OnIdle(1);  // the program's idle time after the menu frees the temporary objects
    state.ResumeTiming();
  }
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(nDrawn), benchmark::Counter::kAvgIterations);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyMenu(menu);
}
BENCHMARK(BM_OpenPopupMessages)->Unit(benchmark::kMicrosecond);

// The whole opening through TrackPopupMenu: the popup window made, laid out, painted
// through the frame's hook, and closed at once.
void BM_TrackPopup(benchmark::State& state) {
  QuilletProgram& p = TheProgram();
  backend::HeadlessBackend* headless = backend::Headless();
  HMENU menu = MakePopup();
  for (auto _ : state) {
    headless->ScriptRun([] { EndMenu(); });
    TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, p.pFrame->m_hWnd, nullptr);
    state.PauseTiming();
    p.app.OnIdle(1);
    state.ResumeTiming();
  }
  DestroyMenu(menu);
}
BENCHMARK(BM_TrackPopup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
