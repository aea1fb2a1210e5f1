/*
 * Turns the items of a hooked frame's popups into owner-drawn ones and back. WindowProc drives it:
 * when a popup opens, the accelerators are loaded and ConvertMenu hangs a record on the items;
 * measuring, drawing and access key handling work from that record; the end of the menu loop
 * converts the listed menus back and frees the records. Toolbars have to be loaded before a popup
 * opens, since a record keeps the image index found at conversion. The images share one list, so
 * the first bitmap loaded sets the size for later toolbars.
 */
#include "coolmenu/CoolMenuManager.h"

#include <cstring>
#include <unordered_set>

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/ModuleChain.h"
#include "framework/ToolBarResource.h"
#include "framework/Wnd.h"
#include "win32.h"

IMPLEMENT_DYNAMIC(CCoolMenuManager, CSubclassWnd)

int CCoolMenuManager::bTRACE = 0;

namespace {

const DWORD kSignature = 0x3064696D;  // "mid0"
// Counts the terminator, so ConvertMenu reads and writes at most 255 characters of an item's text.
const int kTextBuffer = 256;
const DWORD kEmbossRop = 0xB8074A;    // the brush where the source is black, else the target

// The record a converted item carries as its item data.
struct CoolMenuItem {
  DWORD fSignature = kSignature;
  // DrawMenuText splits this at the tab, and OnMenuChar looks for the ampersand in it.
  CString text;
  // The type at conversion, owner-draw bit included; measuring and drawing test it for
  // MFT_SEPARATOR.
  UINT fType = 0;
  // Index into m_images, or -1 for a command without an image, which leaves the place to a check
  // mark.
  int iButton = -1;
};

// Every record alive, so that item data of someone else is recognised without reading
// through it.
std::unordered_set<const void*>& Records() {
  static std::unordered_set<const void*> records;
  return records;
}

// Records are made here alone: one missing from the set would pass for foreign item data, and its
// item would be left as it is.
CoolMenuItem* NewRecord() {
  CoolMenuItem* p = new CoolMenuItem;
  Records().insert(p);
  return p;
}

// The address leaves the set before the memory is freed; a stale entry would let RecordOf read
// through a dangling pointer.
void DeleteRecord(CoolMenuItem* p) {
  Records().erase(p);
  delete p;
}

// Null stands for both no data and foreign data; ConvertMenu tells them apart by testing
// dwItemData for 0 itself.
CoolMenuItem* RecordOf(ULONG_PTR data) {
  const void* p = reinterpret_cast<const void*>(data);
  if (p == nullptr || Records().count(p) == 0) return nullptr;
  CoolMenuItem* item = reinterpret_cast<CoolMenuItem*>(data);
  return item->fSignature == kSignature ? item : nullptr;
}

// Upper case of the letters a to z only, on signed bytes as menus compare them.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Keeps a DC's selected object for the scope.
class Selected {
 public:
  // GDI does not delete a bitmap or brush that is still selected, so the functions below end this
  // object's scope before they delete what it selected.
  Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~Selected() { ::SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

CCoolMenuManager::CCoolMenuManager()
    : m_bShowImages(TRUE),
      m_bAccelText(TRUE),
      m_bDisabledDrawState(FALSE),
      m_bDisabledColor(FALSE),
      m_pFrame(nullptr),
      m_pAccelTable(nullptr),
      m_sizeImage(0, 0),
      m_sizeButton(0, 0) {
  // The dot bitmap is the framework's and is shared, so this changes radio items beyond this
  // manager; a second manager just draws the same dot again.
  FixMFCDotBitmap();
}

CCoolMenuManager::~CCoolMenuManager() {
  while (!m_menusConverted.IsEmpty()) ConvertMenu(CMenu::FromHandle(m_menusConverted.RemoveHead()), 0, FALSE, FALSE);
  // The menus are restored first because ConvertMenu still uses the accelerator table that Destroy
  // frees. In a destructor the virtual call runs this class's Destroy, not an override.
  Destroy();
  // The cast picks the HWND overload; a bare nullptr would fit the window pointer one as well.
  HookWindow(static_cast<HWND>(nullptr));
}

void CCoolMenuManager::Install(CFrameWnd* pFrame) {
  // Borrowed, not owned; OnInitMenuPopup asks it for its accelerator table when a popup opens.
  m_pFrame = pFrame;
  HookWindow(pFrame);
}

void CCoolMenuManager::Destroy() {
  m_images.DeleteImageList();
  m_mapCmdToImage.RemoveAll();
  // A zero size marks the image list as not created, so the next LoadToolbar or AddSingleBitmap
  // makes it anew.
  m_sizeImage = CSize(0, 0);
  m_sizeButton = CSize(0, 0);
  m_toolbarIDs.RemoveAll();
  m_fontMenu.DeleteObject();
  DestroyAccel();
}

void CCoolMenuManager::Refresh() {
  CUIntArray ids;
  // Destroy clears m_toolbarIDs and LoadToolbar fills it again, so the loop has to run over a
  // copy.
  ids.Copy(m_toolbarIDs);
  Destroy();
  for (int i = 0; i < ids.GetSize(); ++i) LoadToolbar(ids[i]);
}

// ---- Images ----

BOOL CCoolMenuManager::LoadToolbars(const UINT* arID, int n) {
  BOOL bOk = TRUE;
  // LoadToolbar stands left of && so that it still runs for the remaining ids after one has
  // failed.
  for (int i = 0; i < n; ++i) bOk = LoadToolbar(arID[i]) && bOk;
  return bOk;
}

BOOL CCoolMenuManager::LoadToolbar(UINT nID) {
  LPCTSTR name = MAKEINTRESOURCE(nID);
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_BITMAP);
  HRSRC hRsrc = ::FindResourceA(hInst, name, RT_BITMAP);
  HBITMAP hbm = hRsrc != nullptr ? AfxLoadSysColorBitmap(hInst, hRsrc) : nullptr;
  if (hbm == nullptr) return FALSE;
  AFX_TOOLBARRESOURCE toolbar;
  BOOL bOk = AfxLoadToolBarResource(name, toolbar);
  if (bOk && m_sizeImage == CSize(0, 0)) {
    m_sizeImage = CSize(toolbar.wWidth, toolbar.wHeight);
    // One pixel of margin on each side, where OnDrawItem puts the button's edge: a 16 by 15 image
    // gets an 18 by 17 button.
    m_sizeButton = CSize(m_sizeImage.cx + 2, m_sizeImage.cy + 2);
    bOk = m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_MASK, 0, 10);
  } else if (bOk) {
    // One image size for every bitmap of the list.
    bOk = m_sizeImage == CSize(toolbar.wWidth, toolbar.wHeight);
  }
  // Index of the first image about to be added, so it must be read before Add. With 5 images in
  // the list and items 101, 0, 102, the commands map to 5 and 6: the separator 0 uses up no index.
  int next = bOk ? m_images.GetImageCount() : -1;
  // The load has mapped the bitmap's grey to the current button face colour, which therefore
  // serves as the transparent one. This is why a change of system colours calls for a reload.
  if (bOk) bOk = m_images.Add(hbm, ::GetSysColor(COLOR_BTNFACE)) >= 0;
  ::DeleteObject(hbm);
  if (!bOk) return FALSE;
  for (UINT id : toolbar.items) {
    if (id == 0) continue;
    int image;
    if (!m_mapCmdToImage.Lookup(static_cast<WORD>(id), image)) m_mapCmdToImage[static_cast<WORD>(id)] = next;
    // Every button has its picture in the bitmap, also one whose command has one already.
    ++next;
  }
  // Recorded on success only, so Refresh does not try a toolbar again that failed here.
  m_toolbarIDs.Add(nID);
  return TRUE;
}

BOOL CCoolMenuManager::AddSingleBitmap(UINT nBitmapID, UINT n, UINT* nID) {
  HBITMAP hbm = static_cast<HBITMAP>(
      ::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCE(nBitmapID), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  if (hbm == nullptr) return FALSE;
  // With no toolbar loaded yet, this fixes the size; a later LoadToolbar with images of another
  // size is then refused.
  if (m_sizeImage == CSize(0, 0)) {
    m_sizeImage = CSize(16, 15);
    m_sizeButton = CSize(18, 17);
    m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_MASK, 0, 10);
  }
  int next = m_images.GetImageCount();
  BOOL bOk = m_images.Add(hbm, ::GetSysColor(COLOR_BTNFACE)) >= 0;
  ::DeleteObject(hbm);
  if (!bOk) return FALSE;
  for (UINT i = 0; i < n; ++i) {
    WORD id = static_cast<WORD>(nID[i]);
    int image;
    if (id == 0 || m_mapCmdToImage.Lookup(id, image)) continue;
    m_mapCmdToImage[id] = next++;
  }
  return TRUE;
}

int CCoolMenuManager::GetButtonIndex(WORD nID) {
  int image;
  return m_mapCmdToImage.Lookup(nID, image) ? image : -1;
}

// ---- Accelerators ----

void CCoolMenuManager::LoadAccel(HACCEL hAccel) {
  DestroyAccel();
  if (hAccel == nullptr) return;
  // With a null buffer the call copies nothing and returns the number of entries.
  int n = ::CopyAcceleratorTableA(hAccel, nullptr, 0);
  if (n <= 0) return;
  m_pAccelTable = new ACCEL[n];
  ::CopyAcceleratorTableA(hAccel, m_pAccelTable, n);
  // Each entry's command becomes the distance back to the previous entry of the same
  // command, so that the last entry, which the map holds, leads through all of them.
  for (int i = 0; i < n; ++i) {
    ACCEL* pAccel = &m_pAccelTable[i];
    ACCEL* pPrev = nullptr;
    // Read before the next line replaces the map's entry; the distance is stored last because it
    // overwrites the command id. Entries for commands 5, 7, 5 get the distances 0, 0, 2: the map
    // leads command 5 to the third entry, 2 back is the first, and its 0 ends the chain.
    m_mapCmdToAccel.Lookup(pAccel->cmd, pPrev);
    m_mapCmdToAccel[pAccel->cmd] = pAccel;
    pAccel->cmd = pPrev != nullptr ? static_cast<WORD>(pAccel - pPrev) : 0;
  }
}

void CCoolMenuManager::DestroyAccel() {
  // The map's values point into the array, so both go together. Deleting a null table does
  // nothing, which lets LoadAccel call this before the first load.
  m_mapCmdToAccel.RemoveAll();
  delete[] m_pAccelTable;
  m_pAccelTable = nullptr;
}

// Gives the command's last table entry, from which AppendAccelName walks back.
ACCEL* CCoolMenuManager::GetAccel(WORD nID) {
  ACCEL* pAccel = nullptr;
  return m_mapCmdToAccel.Lookup(nID, pAccel) ? pAccel : nullptr;
}

CString CCoolMenuManager::GetVirtualKeyName(const CString strVirtKey) const {
  // Without the extended-key bit the editing keys are named as the keypad's.
  static const struct {
    const char* keypad;
    const char* menu;
  } kNames[] = {{"Num 7", "Home"}, {"Num 1", "End"}, {"Num 9", "PgUp"},
                {"Num 3", "PgDn"}, {"Num 0", "Ins"}, {"Num Del", "Del"}};
  for (const auto& name : kNames)
    if (strVirtKey == name.keypad) return name.menu;
  return strVirtKey;
}

BOOL CCoolMenuManager::AppendAccelName(CString& sItemName, UINT nID) {
  int iTab = sItemName.Find('\t');
  // Old names are cut first, because the same text can come through here at several openings and
  // again on restoring: "Save\tCtrl+S" shrinks to "Save" before the names are added, so they do
  // not pile up.
  if (iTab > 0) sItemName = sItemName.Left(iTab);
  ACCEL* pAccel = GetAccel(static_cast<WORD>(nID));
  if (pAccel == nullptr) return FALSE;
  BOOL bFirst = TRUE;
  for (;;) {
    sItemName += bFirst ? "\t" : ", ";
    bFirst = FALSE;
    if (pAccel->fVirt & FALT) sItemName += "Alt+";
    if (pAccel->fVirt & FCONTROL) sItemName += "Ctrl+";
    if (pAccel->fVirt & FSHIFT) sItemName += "Shift+";
    if (pAccel->fVirt & FVIRTKEY) {
      char name[64];
      // GetKeyNameText takes the scan code from bits 16 to 23, so a code of 0x1F becomes 0x1F0000.
      // Bit 24, the extended-key flag, stays clear, hence the renaming in GetVirtualKeyName.
      LONG lParam = static_cast<LONG>(::MapVirtualKeyA(pAccel->key, 0) << 16);
      ::GetKeyNameTextA(lParam, name, sizeof name);
      sItemName += GetVirtualKeyName(name);
    } else {
      sItemName += static_cast<char>(pAccel->key & 0xFF);
    }
    // Distance 0 marks the command's first entry. The names come out in reverse table order:
    // entries Ctrl+S and then F2 give "F2, Ctrl+S".
    if (pAccel->cmd == 0) break;
    pAccel -= pAccel->cmd;
  }
  return TRUE;
}

// ---- Messages ----

LRESULT CCoolMenuManager::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SYSCOLORCHANGE:
    case WM_WININICHANGE:
      // Images carry mapped system colours and the font comes from the user's settings, so both
      // are dropped and made again; the message still goes on to the frame.
      Refresh();
      break;
    case WM_MEASUREITEM:
      // FALSE means the item carries no record of this manager's kind, and the message goes on as
      // usual.
      if (OnMeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (OnDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam))) return TRUE;
      break;
    case WM_INITMENUPOPUP:
      // The frame first brings the items' states and texts up to date.
      CSubclassWnd::WindowProc(msg, wParam, lParam);
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
      // The message was already handed on above; falling through would deliver it twice.
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      break;
    case WM_MENUCHAR: {
      LONG lr = OnMenuChar(static_cast<UINT>(static_cast<signed char>(LOBYTE(wParam))), HIWORD(wParam),
                           CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
      // Neither MNC_EXECUTE nor MNC_SELECT is zero, so a match on item 0 still differs from no
      // match.
      if (lr != 0) return lr;
      break;
    }
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}

void CCoolMenuManager::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu) {
  if (m_bAccelText && m_pFrame != nullptr) {
    // Loaded again at each opening, so a frame that has switched tables shows its current keys. If
    // the frame has none, the table loaded earlier stays.
    if (HACCEL hAccel = m_pFrame->GetDefaultAccelerator()) LoadAccel(hAccel);
  }
  ConvertMenu(pMenu, nIndex, bSysMenu, m_bShowImages);
}

void CCoolMenuManager::OnMenuSelect(UINT, UINT nFlags, HMENU hSysMenu) {
  // The menu loop has ended.
  if (hSysMenu == nullptr && nFlags == 0xFFFF) {
    // Converting in this direction adds nothing to the list, so the loop ends.
    while (!m_menusConverted.IsEmpty())
      ConvertMenu(CMenu::FromHandle(m_menusConverted.RemoveHead()), 0, FALSE, FALSE);
  }
}

// Works in both directions and may run repeatedly on one menu. With bShowButtons it makes plain
// items owner-drawn and moves their text into a record; without, it writes the text back and frees
// the record. fMask collects what has to be written, so an item already in the wanted form is not
// set again.
void CCoolMenuManager::ConvertMenu(CMenu* pMenu, UINT, BOOL bSysMenu, BOOL bShowButtons) {
  if (pMenu == nullptr) return;
  HMENU hMenu = pMenu->m_hMenu;
  int nItems = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < nItems; ++i) {
    char buf[kTextBuffer];
    buf[0] = '\0';
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    info.dwTypeData = buf;
    info.cch = sizeof buf;
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info)) continue;
    CoolMenuItem* pmi = RecordOf(info.dwItemData);
    if (info.dwItemData != 0 && pmi == nullptr) continue;  // someone else's item
    // Owner-drawn without a record here: its own painter relies on that flag, so it must stay.
    if ((info.fType & MFT_OWNERDRAW) && pmi == nullptr) continue;
    // System commands have ids from 0xF000 up; in the system menu they keep the system's own
    // drawing.
    if (bSysMenu && info.wID >= 0xF000) continue;
    UINT fMask = 0;
    if (bShowButtons) {
      if (!(info.fType & MFT_OWNERDRAW)) {
        CString text = (info.fType & MFT_SEPARATOR) ? CString() : CString(buf);
        info.fType |= MFT_OWNERDRAW;
        fMask |= MIIM_TYPE;
        // An item may have lost the owner-draw flag and still carry its record. That record is
        // reused and takes the new text; a second one would leave the first without an owner.
        if (pmi == nullptr) {
          pmi = NewRecord();
          pmi->fType = info.fType;
          pmi->iButton = GetButtonIndex(static_cast<WORD>(info.wID));
          info.dwItemData = reinterpret_cast<ULONG_PTR>(pmi);
          fMask |= MIIM_DATA;
        }
        pmi->text = text;
      }
      // A popup can open several times in one menu loop but is listed, and so restored, once.
      if (m_menusConverted.Find(hMenu) == nullptr) m_menusConverted.AddHead(hMenu);
      if (m_pAccelTable != nullptr && m_bAccelText && !(pmi->fType & MFT_SEPARATOR))
        AppendAccelName(pmi->text, info.wID);
      // An owner-drawn item's type data is the record; its text lives there.
      info.dwTypeData = reinterpret_cast<LPSTR>(pmi);
    } else {
      CString text;
      if (info.fType & MFT_OWNERDRAW) {
        info.fType &= ~MFT_OWNERDRAW;
        fMask |= MIIM_TYPE;
        text = pmi->text;
      } else {
        text = buf;
      }
      if (pmi != nullptr) {
        info.dwItemData = 0;
        fMask |= MIIM_DATA;
        // The text was copied out above, so the record can go now; the write below clears the
        // item's pointer to it.
        DeleteRecord(pmi);
      }
      // Also reached when images are switched off: a plain item then gets its accelerator names,
      // and is written only if it has some.
      if (m_pAccelTable != nullptr && m_bAccelText && !(info.fType & MFT_SEPARATOR) &&
          AppendAccelName(text, info.wID))
        fMask |= MIIM_TYPE;
      if (fMask & MIIM_TYPE) {
        // strncpy adds no terminator when the text fills the space, hence the explicit one.
        std::strncpy(buf, text, sizeof buf - 1);
        buf[sizeof buf - 1] = '\0';
        info.dwTypeData = (info.fType & MFT_SEPARATOR) ? nullptr : buf;
        info.cch = static_cast<UINT>(std::strlen(buf));
      }
    }
    if (fMask != 0) {
      info.fMask = fMask;
      ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info);
    }
  }
}

// ---- Measuring and drawing ----

CFont* CCoolMenuManager::GetMenuFont() {
  // Made on first use and kept until Destroy, so Refresh is what brings in a changed menu font.
  if (m_fontMenu.m_hObject == nullptr) {
    NONCLIENTMETRICSA info{};
    info.cbSize = sizeof info;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof info, &info, 0);
    m_fontMenu.CreateFontIndirect(&info.lfMenuFont);
  }
  return &m_fontMenu;
}

BOOL CCoolMenuManager::OnMeasureItem(LPMEASUREITEMSTRUCT lpms) {
  if (lpms == nullptr || lpms->CtlType != ODT_MENU) return FALSE;
  CoolMenuItem* pmi = RecordOf(lpms->itemData);
  if (pmi == nullptr) return FALSE;
  if (pmi->fType & MFT_SEPARATOR) {
    // Half a menu line high; OnDrawItem puts the etched line in the middle of it.
    lpms->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) >> 1);
    lpms->itemWidth = 0;
    return TRUE;
  }
  // The message brings no DC, so the screen's is used, with the font DrawMenuText selects later;
  // another font would give the wrong width.
  HDC hdc = ::GetDC(nullptr);
  CRect rc(0, 0, 0, 0);
  {
    Selected font(hdc, GetMenuFont()->m_hObject);
    ::DrawTextA(hdc, pmi->text, pmi->text.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
  }
  ::ReleaseDC(nullptr, hdc);
  int cy = rc.Height() > ::GetSystemMetrics(SM_CYMENU) ? rc.Height() : ::GetSystemMetrics(SM_CYMENU);
  lpms->itemHeight = static_cast<UINT>(cy);
  // The system adds the width of a check mark to what an owner-drawn item asks for.
  lpms->itemWidth = static_cast<UINT>(rc.Width() + 2 * m_sizeButton.cx + 4 - ::GetSystemMetrics(SM_CXMENUCHECK));
  return TRUE;
}

void CCoolMenuManager::FillSolid(CDC& dc, const CRect& rc, COLORREF color) {
  // Declared before the selection, so the brush is destroyed after it has left the DC.
  CBrush brush;
  brush.CreateSolidBrush(color);
  Selected selected(dc.m_hDC, brush.m_hObject);
  dc.PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
}

BOOL CCoolMenuManager::OnDrawItem(LPDRAWITEMSTRUCT lpds) {
  if (lpds == nullptr || lpds->CtlType != ODT_MENU) return FALSE;
  CoolMenuItem* pmi = RecordOf(lpds->itemData);
  if (pmi == nullptr) return FALSE;
  CDC& dc = *CDC::FromHandle(lpds->hDC);
  const CRect rcItem(lpds->rcItem);
  if (pmi->fType & MFT_SEPARATOR) {
    CRect rc(rcItem.left, rcItem.top + rcItem.Height() / 2, rcItem.right, rcItem.bottom);
    dc.DrawEdge(&rc, EDGE_ETCHED, BF_TOP);
    return TRUE;
  }
  const BOOL bDisabled = (lpds->itemState & ODS_GRAYED) != 0;
  const BOOL bSelected = (lpds->itemState & ODS_SELECTED) != 0;
  const BOOL bChecked = (lpds->itemState & ODS_CHECKED) != 0;
  // The button takes the item's left end and is centred in height: 17 pixels in an item of 21
  // leave 2 above.
  CRect rcButton(rcItem.TopLeft(), m_sizeButton);
  rcButton.OffsetRect(0, (rcItem.Height() - rcButton.Height()) / 2);
  BOOL bHaveButton = FALSE;

  if (pmi->iButton >= 0) {
    bHaveButton = TRUE;
    CPoint p(rcButton.left + (rcButton.Width() - m_sizeImage.cx) / 2,
             rcButton.top + (rcButton.Height() - m_sizeImage.cy) / 2);
    if (!bDisabled) {
      FillSolid(dc, rcButton, ::GetSysColor(bChecked && !bSelected ? COLOR_3DLIGHT : COLOR_MENU));
      // Checked wins over selected: a checked button looks pressed in even while selected, one
      // that is merely selected is raised.
      if (bSelected || bChecked) {
        CRect rc = rcButton;
        dc.DrawEdge(&rc, bChecked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
      m_images.Draw(&dc, pmi->iButton, p, ILD_TRANSPARENT);
    } else if (m_bDisabledDrawState) {
      // ExtractIcon creates a new icon, so it has to be destroyed after drawing.
      HICON hIcon = m_images.ExtractIcon(pmi->iButton);
      ::DrawStateA(dc.m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, p.x, p.y, 0, 0,
                   DST_ICON | DSS_DISABLED);
      ::DestroyIcon(hIcon);
    } else {
      DrawEmbossed(dc, pmi->iButton, p);
    }
  } else {
    // For menus, hwndItem holds the menu handle and itemID the command, hence the lookup by
    // command below instead of by position.
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    ::GetMenuItemInfoA(reinterpret_cast<HMENU>(lpds->hwndItem), lpds->itemID, FALSE, &info);
    if (bChecked || info.hbmpUnchecked != nullptr)
      bHaveButton = Draw3DCheckmark(dc, rcButton, bSelected, bChecked ? info.hbmpChecked : info.hbmpUnchecked);
  }

  COLORREF crBack = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_MENU);
  // An item that has just lost the selection must be painted over too, which ODA_SELECT without
  // ODS_SELECTED reports. The fill starts right of the button, which is already drawn.
  if (bSelected || lpds->itemAction == ODA_SELECT) {
    CRect rc = rcItem;
    if (bHaveButton) rc.left += rcButton.Width() + 1;
    FillSolid(dc, rc, crBack);
  }
  CRect rcText(rcItem.left + rcButton.Width() + 2, rcItem.top, rcItem.right - rcButton.Width(), rcItem.bottom);
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF crText = ::GetSysColor(bDisabled ? COLOR_GRAYTEXT : bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  // Grey text gets a light copy one pixel down and right, drawn first so that the grey lies on
  // top. A selected item goes without it, unless grey equals the highlight colour and the text
  // would vanish.
  if (bDisabled && (!bSelected || crText == crBack)) {
    CRect rc = rcText;
    rc.OffsetRect(1, 1);
    DrawMenuText(dc, rc, pmi->text, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  DrawMenuText(dc, rcText, pmi->text, crText);
  dc.SetBkMode(oldMode);
  return TRUE;
}

void CCoolMenuManager::DrawMenuText(CDC& dc, CRect rc, CString text, COLORREF color) {
  Selected font(dc.m_hDC, GetMenuFont()->m_hObject);
  CString left = text;
  CString right;
  int iTab = text.Find('\t');
  // "Save\tCtrl+S" gives Save at the left and Ctrl+S against the right edge of the same rectangle.
  if (iTab >= 0) {
    left = text.Left(iTab);
    right = text.Mid(iTab + 1);
  }
  COLORREF oldColor = dc.SetTextColor(color);
  dc.DrawText(left, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (iTab > 0) dc.DrawText(right, &rc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  dc.SetTextColor(oldColor);
}

void CCoolMenuManager::DrawEmbossed(CDC& dc, int nImage, CPoint p) {
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(m_images, &cx, &cy);
  HDC hdcMem = ::CreateCompatibleDC(dc.m_hDC);
  // On a monochrome bitmap the image ends up as black and white; with m_bDisabledColor it keeps
  // its colours, and the raster operation mixes brush and target bit by bit.
  HBITMAP hbm = m_bDisabledColor ? ::CreateCompatibleBitmap(dc.m_hDC, cx, cy) : ::CreateBitmap(cx, cy, 1, 1, nullptr);
  {
    Selected bitmap(hdcMem, hbm);
    ::PatBlt(hdcMem, 0, 0, cx, cy, WHITENESS);
    ::ImageList_Draw(m_images, nImage, hdcMem, 0, 0, ILD_TRANSPARENT);
    // A monochrome source's black takes the text colour and its white the background:
    // black and white keep the operation's meaning.
    COLORREF oldBk = dc.SetBkColor(RGB(255, 255, 255));
    COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    HBRUSH light = ::CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT));
    HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    // The light copy goes down one pixel and right one, then the shadow copy over it, which makes
    // the image look engraved. The old brush returns before the two are deleted.
    HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, light);
    ::BitBlt(dc.m_hDC, p.x + 1, p.y + 1, cx, cy, hdcMem, 0, 0, kEmbossRop);
    ::SelectObject(dc.m_hDC, shadow);
    ::BitBlt(dc.m_hDC, p.x, p.y, cx, cy, hdcMem, 0, 0, kEmbossRop);
    ::SelectObject(dc.m_hDC, oldBrush);
    ::DeleteObject(light);
    ::DeleteObject(shadow);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
  }
  ::DeleteObject(hbm);
  ::DeleteDC(hdcMem);
}

BOOL CCoolMenuManager::Draw3DCheckmark(CDC& dc, const CRect& rc, BOOL bSelected, HBITMAP hbmCheck) {
  HBITMAP hbmLoaded = nullptr;
  // The system's check mark stands in when the item has no bitmap. It is remembered apart because
  // only this one may be deleted below; the item's own bitmap is still in use by the menu.
  if (hbmCheck == nullptr) hbmCheck = hbmLoaded = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(OBM_CHECK));
  BITMAP bm{};
  ::GetObjectA(hbmCheck, sizeof bm, &bm);
  int cx = bm.bmWidth, cy = bm.bmHeight;
  // A box of 18 and a bitmap of 13 give dx 2, so the whole bitmap is drawn 2 pixels in. A box of
  // 10 and a bitmap of 14 give -2, so copying starts 2 pixels into the bitmap.
  int dx = (rc.Width() - cx) / 2, dy = (rc.Height() - cy) / 2;
  CRect target = rc;
  CPoint source(-dx, -dy);
  // A box narrower than the bitmap shows the bitmap's middle.
  const BOOL bRoomy = rc.Width() > cx;
  if (bRoomy) {
    target = CRect(rc.left + dx, rc.top + dy, rc.left + dx + cx, rc.top + dy + cy);
    source = CPoint(0, 0);
  }
  HDC hdcMem = ::CreateCompatibleDC(dc.m_hDC);
  {
    Selected bitmap(hdcMem, hbmCheck);
    // White pixels of a monochrome bitmap take the DC's background colour, so this is what tints
    // the box.
    COLORREF oldBk = dc.SetBkColor(::GetSysColor(bSelected ? COLOR_MENU : COLOR_3DLIGHT));
    dc.BitBlt(target.left, target.top, target.Width(), target.Height(), CDC::FromHandle(hdcMem), source.x,
              source.y, SRCCOPY);
    dc.SetBkColor(oldBk);
  }
  ::DeleteDC(hdcMem);
  if (hbmLoaded != nullptr) ::DeleteObject(hbmLoaded);
  // Grown by a pixel so that the edge runs around the bitmap and not over its outer pixels.
  if (bRoomy) target.InflateRect(1, 1);
  dc.DrawEdge(&target, BDR_SUNKENOUTER, BF_RECT);
  return TRUE;
}

// ---- Access keys ----

LONG CCoolMenuManager::OnMenuChar(UINT nChar, UINT, CMenu* pMenu) {
  if (pMenu == nullptr) return 0;
  const char key = Upper(static_cast<char>(nChar));
  // The system has no text to search in owner-drawn items, so the matching is done here on the
  // records' text.
  CUIntArray matches;
  int iCurrent = -1;
  int nItems = ::GetMenuItemCount(pMenu->m_hMenu);
  for (int i = 0; i < nItems; ++i) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_TYPE | MIIM_STATE;
    if (!::GetMenuItemInfoA(pMenu->m_hMenu, static_cast<UINT>(i), TRUE, &info)) continue;
    CoolMenuItem* pmi = RecordOf(info.dwItemData);
    if ((info.fType & MFT_OWNERDRAW) && pmi != nullptr) {
      int iAmpersand = pmi->text.Find('&');
      if (iAmpersand >= 0 && Upper(pmi->text.GetAt(iAmpersand + 1)) == key) matches.Add(static_cast<UINT>(i));
    }
    if (info.fState & MFS_HILITE) iCurrent = i;
  }
  int nFound = static_cast<int>(matches.GetSize());
  if (nFound == 0) return 0;
  if (nFound == 1) return MAKELONG(matches[0], MNC_EXECUTE);
  // Several items share the key: the next one after the highlighted is selected without being run.
  // With matches 1, 4 and 6 and item 4 highlighted this picks 6; from 6 the last return wraps to
  // 1. Without a highlight iCurrent is -1 and the first match is taken.
  for (int i = 0; i < nFound; ++i)
    if (static_cast<int>(matches[i]) > iCurrent) return MAKELONG(matches[i], MNC_SELECT);
  return MAKELONG(matches[0], MNC_SELECT);
}

// ---- The radio dot ----

HBITMAP CCoolMenuManager::GetMFCDotBitmap() {
  // A throwaway menu item gets a radio mark through CCmdUI, and the check bitmap this sets is read
  // back. Destroying a menu does not delete such bitmaps, so the handle stays valid; the caller
  // does not own it.
  CMenu menu;
  if (!menu.CreateMenu()) return nullptr;
  menu.AppendMenu(MF_STRING, 0, "");
  CCmdUI state;
  state.m_pMenu = &menu;
  state.m_nIndex = 0;
  state.m_nIndexMax = 1;
  state.SetRadio(TRUE);
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_CHECKMARKS;
  ::GetMenuItemInfoA(menu.m_hMenu, 0, TRUE, &info);
  menu.DestroyMenu();
  return info.hbmpChecked;
}

void CCoolMenuManager::FixMFCDotBitmap() {
  HBITMAP hbmDot = GetMFCDotBitmap();
  if (hbmDot == nullptr) return;
  BITMAP bm{};
  ::GetObjectA(hbmDot, sizeof bm, &bm);
  CRect rc(0, 0, bm.bmWidth, bm.bmHeight);
  // Leaves a small square in the middle for the dot: a bitmap 13 wide loses 6 - 2 = 4 on each side
  // and keeps 5, one 16 wide loses 6 and keeps 4.
  rc.DeflateRect((bm.bmWidth >> 1) - 2, (bm.bmHeight >> 1) - 2);
  HDC hdc = ::CreateCompatibleDC(nullptr);
  {
    Selected bitmap(hdc, hbmDot);
    // The three selections are undone in reverse order at the end of the block, before the DC is
    // deleted.
    Selected pen(hdc, ::GetStockObject(BLACK_PEN));
    Selected brush(hdc, ::GetStockObject(BLACK_BRUSH));
    ::PatBlt(hdc, 0, 0, bm.bmWidth, bm.bmHeight, WHITENESS);
    ::Ellipse(hdc, rc.left, rc.top, rc.right, rc.bottom);
  }
  ::DeleteDC(hdc);
}
