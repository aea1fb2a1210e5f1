/*
 * Follows one drag across this process's windows and turns pointer positions into enter, over,
 * scroll, leave and drop calls on the target beneath. Track looks up the window under the point,
 * switches targets when it differs from the last one, and keeps the answer in effect_. Drop acts
 * on that kept answer, so it needs a Track before it.
 */
#include "ole/DropTracker.h"

#include "base/winbase.h"
#include "framework/Wnd.h"
#include "ole/DropTargets.h"
#include "ole/OleDataObject.h"
#include "ole/OleDropTarget.h"
#include "shell/DroppedFiles.h"
#include "user/clipboardapi.h"

namespace ole {

CPoint DropTracker::ClientPoint() const {
  POINT p = pt_;
  ScreenToClient(window_, &p);
  return CPoint(p);
}

bool DropTracker::Lost() const {
  // A handler may have destroyed the window or revoked the target.
  return !IsWindow(window_) || (target_ && target_->m_hWnd != window_);
}

// The target is cleared before OnDragLeave runs, so a handler that leads back here does not get a
// second call.
void DropTracker::Leave() {
  COleDropTarget* target = target_;
  target_ = nullptr;
  files_ = false;
  effect_ = DROPEFFECT_NONE;
  if (target && IsWindow(window_)) target->OnDragLeave(wnd_);
  window_ = nullptr;
}

DROPEFFECT DropTracker::Answer(bool entering) {
  // A window taking files has no handler to ask: it gets a copy, or nothing when the source does
  // not allow one.
  if (files_) return DROPEFFECT_COPY & allowed_;
  CPoint client = ClientPoint();
  DROPEFFECT e = target_->OnDragScroll(wnd_, keys_, client);
  if (!(e & DROPEFFECT_SCROLL)) {
    e = entering ? target_->OnDragEnter(wnd_, data_, keys_, client)
                 : target_->OnDragOver(wnd_, data_, keys_, client);
  }
  // The scroll bit passes even if the source does not list it: with only copy allowed, move plus
  // scroll comes out as scroll alone.
  return e & (allowed_ | DROPEFFECT_SCROLL);
}

DROPEFFECT DropTracker::Track(POINT pt, DWORD keys, bool ask) {
  pt_ = pt;
  keys_ = keys;
  HWND hit = WindowFromPoint(pt);
  HWND window = nullptr;
  COleDropTarget* now = FindTarget(hit, &window);
  bool files = false;
  // A window that takes dropped files is a target for a drag of files when no
  // registered target lies over it.
  if (!now && data_->IsDataAvailable(CF_HDROP)) {
    window = shell::FilesWindow(hit);
    files = window != nullptr;
  }
  // A destroyed window is forgotten before the comparison below, without an OnDragLeave.
  if ((target_ || files_) && !IsWindow(window_)) {
    target_ = nullptr;
    files_ = false;
    effect_ = DROPEFFECT_NONE;
  }
  if (now != target_ || files != files_ || window != window_) {
    Leave();
    target_ = now;
    files_ = files;
    window_ = window;
    wnd_ = CWnd::FromHandle(window);
    if (target_ || files_) effect_ = Answer(true);
  } else if ((target_ || files_) && ask) {
    effect_ = Answer(false);
  }
  if ((target_ || files_) && Lost()) {
    target_ = nullptr;
    files_ = false;
    effect_ = DROPEFFECT_NONE;
  }
  return effect_;
}

DROPEFFECT DropTracker::Drop() {
  DROPEFFECT offered = effect_ & ~DROPEFFECT_SCROLL;
  DROPEFFECT done = DROPEFFECT_NONE;
  if (files_) {
    HGLOBAL drop = data_->GetGlobalData(CF_HDROP);
    if (drop) {
      POINT client = ClientPoint();
      if (shell::DeliverDroppedFiles(window_, shell::DropPaths(drop), client)) done = offered;
      GlobalFree(drop);
    }
  } else if (target_) {
    CPoint client = ClientPoint();
    done = target_->OnDropEx(wnd_, data_, offered, allowed_, client);
    if (done == static_cast<DROPEFFECT>(-1))
      done = target_->OnDrop(wnd_, data_, offered, client) ? offered : DROPEFFECT_NONE;
  }
  // Cleared here rather than through Leave, so a target that was handed the drop gets no
  // OnDragLeave after it.
  target_ = nullptr;
  files_ = false;
  window_ = nullptr;
  effect_ = DROPEFFECT_NONE;
  return done & ~DROPEFFECT_SCROLL;
}

}  // namespace ole
