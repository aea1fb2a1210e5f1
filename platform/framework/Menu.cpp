/*
 * Wraps menu handles in CMenu objects and passes item calls on to the Win32 menu functions. A
 * handle map kept in the thread state ties handles to objects: Attach enters an object as
 * permanent, while FromHandle may give a temporary wrapper that DeleteTempMap discards. The create
 * and load methods all end in Attach, after which the object owns the menu. DestroyMenu and the
 * destructor go through Detach, so the map entry goes before the menu does.
 */
#include "framework/Menu.h"

#include "framework/GdiObject.h"
#include "framework/HandleMap.h"
#include "framework/ModuleChain.h"
#include "framework/ThreadState.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// The handle map calls this to build a temporary wrapper. It sets m_hMenu directly, since Attach
// would enter the wrapper as permanent.
CObject* MakeTempMenu(HANDLE h) {
  if (!::IsMenu(static_cast<HMENU>(h))) return nullptr;
  CMenu* pMenu = new CMenu;
  pMenu->m_hMenu = static_cast<HMENU>(h);
  return pMenu;
}

void FreeTempMenu(CObject* pObject) {
  CMenu* pMenu = static_cast<CMenu*>(pObject);
  // Without this the destructor would destroy a menu that the wrapper does not own.
  pMenu->m_hMenu = nullptr;
  delete pMenu;
}

// The cast is unchecked, so the object must be a CGdiObject holding a bitmap. A null pointer gives
// a null handle, meaning no bitmap for that state.
HBITMAP BitmapOf(const CObject* pObject) {
  return pObject != nullptr
             ? static_cast<HBITMAP>(static_cast<const CGdiObject*>(pObject)->m_hObject)
             : nullptr;
}

}  // namespace

// With bCreate false the result is null until something on this thread has needed the map, so
// lookups must test for it.
CHandleMap* AfxMapHMENU(BOOL bCreate) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pmapHMENU == nullptr && bCreate)
    pState->m_pmapHMENU = new CHandleMap(MakeTempMenu, FreeTempMenu);
  return pState->m_pmapHMENU;
}

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu() { DestroyMenu(); }

// The result may be temporary: use it at once and do not keep it past DeleteTempMap.
CMenu* CMenu::FromHandle(HMENU hMenu) {
  return static_cast<CMenu*>(AfxMapHMENU(TRUE)->FromHandle(hMenu));
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  CHandleMap* pMap = AfxMapHMENU();
  return pMap != nullptr ? static_cast<CMenu*>(pMap->LookupPermanent(hMenu)) : nullptr;
}

void CMenu::DeleteTempMap() {
  if (CHandleMap* pMap = AfxMapHMENU()) pMap->DeleteTemp();
}

BOOL CMenu::Attach(HMENU hMenu) {
  // A failed create or load arrives here as a null handle and so becomes FALSE.
  if (hMenu == nullptr || m_hMenu != nullptr || !::IsMenu(hMenu)) return FALSE;
  CHandleMap* pMap = AfxMapHMENU(TRUE);
  // One handle has at most one permanent object; with two, both destructors would destroy the same
  // menu.
  if (pMap->LookupPermanent(hMenu) != nullptr) return FALSE;
  m_hMenu = hMenu;
  pMap->SetPermanent(hMenu, this);
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  if (hMenu != nullptr) {
    // The entry is removed only if it names this object, so a temporary wrapper cannot unregister
    // the real owner.
    if (CHandleMap* pMap = AfxMapHMENU(); pMap != nullptr && pMap->LookupPermanent(hMenu) == this)
      pMap->RemoveHandle(hMenu);
    m_hMenu = nullptr;
  }
  return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  return Attach(::LoadMenuA(hInst, lpszResourceName));
}

// The number travels inside the pointer value, so both overloads share one path.
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) {
  return Attach(::LoadMenuIndirectA(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Detach runs first, so neither the map nor m_hMenu still refers to the handle once it is
  // destroyed.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// A submenu on the removed item survives and can be used again; DeleteMenu destroys it.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  // The result is the item's previous state, or 0xFFFFFFFF (-1 as unsigned) if the item does not
  // exist.
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CObject* pBmpUnchecked,
                               const CObject* pBmpChecked) {
  return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, BitmapOf(pBmpUnchecked),
                              BitmapOf(pBmpChecked));
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
  return ::SetMenuDefaultItem(m_hMenu, uItem, static_cast<UINT>(fByPos));
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) {
  // Win32 takes the by-position flag before the search flags, the reverse of this method's order.
  return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(fByPos), gmdiFlags);
}

UINT CMenu::GetMenuItemCount() const {
  return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

// An item that opens a submenu has no id and gives 0xFFFFFFFF.
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // Item texts are at most 255 bytes.
  int nLen = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(256), 256, nFlags);
  rString.ReleaseBuffer(nLen > 0 ? nLen : 0);
  return nLen;
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  // While it runs, the popup's items update as those of a tracked popup.
  HMENU hOldTracking = pState->m_hTrackingMenu;
  // The call below runs a modal loop, during which update code can read this field.
  pState->m_hTrackingMenu = m_hMenu;
  BOOL bResult = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0,
                                  pWnd != nullptr ? pWnd->m_hWnd : nullptr, lpRect);
  // Putting back the saved value, not null, keeps an outer popup's setting intact when calls nest.
  pState->m_hTrackingMenu = hOldTracking;
  return bResult;
}
