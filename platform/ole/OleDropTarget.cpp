#include "ole/OleDropTarget.h"

#include <map>
#include <vector>

#include "ole/DropTargets.h"
#include "user/winuser.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CObject)

namespace ole {
namespace {

struct Registration {
  COleDropTarget* target;
  CWnd* wnd;
};

// Drags run on the user-interface thread, and so do registrations.
std::map<HWND, Registration>& Registry() {
  static std::map<HWND, Registration> registry;
  return registry;
}

void ForgetDeadWindows() {
  std::vector<COleDropTarget*> dead;
  for (const auto& [hwnd, reg] : Registry())
    if (!IsWindow(hwnd)) dead.push_back(reg.target);
  for (COleDropTarget* target : dead) target->Revoke();
}

}  // namespace

bool RegisterTarget(COleDropTarget* target, HWND hwnd, CWnd* wnd) {
  ForgetDeadWindows();
  if (!target || target->m_hWnd || !IsWindow(hwnd)) return false;
  if (!Registry().emplace(hwnd, Registration{target, wnd}).second) return false;
  target->m_hWnd = hwnd;
  return true;
}

void RevokeTarget(COleDropTarget* target) {
  std::map<HWND, Registration>& r = Registry();
  for (auto it = r.begin(); it != r.end();) {
    if (it->second.target == target) it = r.erase(it);
    else ++it;
  }
  target->m_hWnd = nullptr;
}

COleDropTarget* FindTarget(HWND hwnd, HWND* targetWindow, CWnd** wnd) {
  ForgetDeadWindows();
  for (HWND w = hwnd; w; w = GetParent(w)) {
    auto it = Registry().find(w);
    if (it != Registry().end()) {
      if (targetWindow) *targetWindow = w;
      if (wnd) *wnd = it->second.wnd;
      return it->second.target;
    }
    if (!(GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

}  // namespace ole

COleDropTarget::COleDropTarget() : m_hWnd(nullptr) {}

COleDropTarget::~COleDropTarget() { ole::RevokeTarget(this); }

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
