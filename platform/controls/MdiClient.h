// The MDI client ("MDICLIENT"): the child of a frame that holds its document windows.
// It creates, activates, cycles and destroys them, keeps their ids without gaps, lists
// them at the end of the frame's window menu, and, while the active one is maximized,
// shows that window's icon and caption buttons in the frame's menu bar.
#pragma once

#include <vector>

#include "controls/mdiapi.h"
#include "win32.h"

namespace controls {

class MdiClient {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The client of an MDI child, or the client itself; null for other windows.
  static MdiClient* Of(HWND hwnd);
  static MdiClient* OfChild(HWND child);

  HWND Handle() const { return hwnd_; }
  HWND Frame() const { return GetParent(hwnd_); }
  HWND Active() const { return active_; }
  // The child with a command id of the window menu, else null.
  HWND ChildById(UINT id) const;
  // The window menu's last item past the ninth child: a dialog of them all.
  bool IsMoreWindowsId(UINT id) const { return moreWindows_ && id == firstId_ + kListed; }
  void ChooseWindow();

  void Activate(HWND child);
  // What DefMDIChildProc passes on.
  void ChildGone(HWND child);
  void ChildSized(HWND child, WPARAM kind);
  void ChildChanged();
  void ChildMinMaxInfo(HWND child, MINMAXINFO* mmi) const;

 private:
  explicit MdiClient(HWND hwnd) : hwnd_(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  void Created(const CREATESTRUCTA* cs);
  HWND CreateChild(const MDICREATESTRUCTA* mcs);
  void Destroy(HWND child);
  void Next(HWND child, bool previous);
  bool IsChild(HWND child) const;
  void Prune();
  HMENU SetMenus(HMENU frameMenu, HMENU windowMenu);
  void RefreshWindowMenu();
  void RemoveList(HMENU menu);
  // The maximized child's icon and buttons in the frame's menu bar.
  void ShowFrameControls(HWND child);
  void HideFrameControls();
  POINT DefaultPlace() const;

  HWND hwnd_;
  HMENU windowMenu_ = nullptr;
  UINT firstId_ = 0;
  std::vector<HWND> children_;  // children_[i] has the id firstId_ + i
  HWND active_ = nullptr;
  HWND leaving_ = nullptr;        // the child on its way out, which needs no restoring
  HWND controlsChild_ = nullptr;  // whose icon and buttons the frame's bar shows
  HMENU controlsMenu_ = nullptr;  // the bar they are in
  static constexpr UINT kListed = 9;  // children the window menu names
  UINT listed_ = 0;               // ids of the window menu's list
  bool separatorAdded_ = false;
  bool moreWindows_ = false;  // the list ends with the item for the dialog
  int placed_ = 0;  // children put at a default place
  int depth_ = 0;
  bool dead_ = false;
};

}  // namespace controls
