/*
 * Keeps the map from windows to drop targets and finds the target responsible for a window.
 * Register and Revoke go through the ole functions, which change the map and m_hWnd together, so a
 * target has at most one window and a window at most one target. The default handlers accept
 * nothing.
 */
#include "ole/OleDropTarget.h"

#include <map>
#include <vector>

#include "framework/Wnd.h"
#include "ole/DropTargets.h"
#include "user/winuser.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace ole {
namespace {

// Drags run on the user-interface thread, and so do registrations.
std::map<HWND, COleDropTarget*>& Registry() {
  static std::map<HWND, COleDropTarget*> registry;
  return registry;
}

void ForgetDeadWindows() {
  std::vector<COleDropTarget*> dead;
  for (const auto& [hwnd, target] : Registry())
    if (!IsWindow(hwnd)) dead.push_back(target);
  // Revoke erases from the map, which would invalidate the iterator of the loop above, hence the
  // separate list.
  for (COleDropTarget* target : dead) target->Revoke();
}

}  // namespace

bool RegisterTarget(COleDropTarget* target, HWND hwnd) {
  ForgetDeadWindows();
  if (!target || target->m_hWnd || !IsWindow(hwnd)) return false;
  // emplace leaves an existing entry alone, so a second target for the same window fails with its
  // m_hWnd still null.
  if (!Registry().emplace(hwnd, target).second) return false;
  target->m_hWnd = hwnd;
  return true;
}

void RevokeTarget(COleDropTarget* target) {
  std::map<HWND, COleDropTarget*>& r = Registry();
  for (auto it = r.begin(); it != r.end();) {
    if (it->second == target) it = r.erase(it);
    else ++it;
  }
  target->m_hWnd = nullptr;
}

COleDropTarget* FindTarget(HWND hwnd, HWND* targetWindow) {
  ForgetDeadWindows();
  for (HWND w = hwnd; w; w = GetParent(w)) {
    auto it = Registry().find(w);
    if (it != Registry().end()) {
      if (targetWindow) *targetWindow = w;
      return it->second;
    }
    // GetParent answers the owner for a popup, so the climb stops at the first window that is not
    // a child.
    if (!(GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

}  // namespace ole

COleDropTarget::COleDropTarget() : m_hWnd(nullptr) {}

// Without this the map would keep a pointer to a destroyed target.
COleDropTarget::~COleDropTarget() { ole::RevokeTarget(this); }

BOOL COleDropTarget::Register(CWnd* pWnd) {
  return pWnd && ole::RegisterTarget(this, pWnd->GetSafeHwnd());
}

void COleDropTarget::Revoke() { ole::RevokeTarget(this); }

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) {
  return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) {
  return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return static_cast<DROPEFFECT>(-1);
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
