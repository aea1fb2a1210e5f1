// The menu loop: a modal loop that shows popup menus, follows the mouse and the keyboard,
// and delivers the chosen command. One runs at a time on a thread.
#pragma once

#include <vector>

#include "user/Menu.h"

namespace user {

class MenuTracker {
 public:
  enum class Kind {
    Popup,   // TrackPopupMenu
    Bar,     // a frame's menu bar
    System,  // the window menu
  };

  MenuTracker(HWND owner, Kind kind, UINT flags);
  ~MenuTracker();
  MenuTracker(const MenuTracker&) = delete;
  MenuTracker& operator=(const MenuTracker&) = delete;

  // Each runs the whole loop. TrackPopup answers what TrackPopupMenu returns: with
  // TPM_RETURNCMD the chosen command (0 for none), else TRUE.
  BOOL TrackPopup(HMENU menu, POINT pt, const RECT* exclude);
  // With a point: the title under it opens, as a press on the bar does. Without: `key`
  // 0 highlights the first title; otherwise the title with that access key opens.
  void TrackBar(const POINT* mouse, unsigned key);
  void TrackSystem(bool byMouse);

  // Ends the loop without a command (EndMenu, WM_CANCELMODE).
  void Cancel();
  HWND Owner() const { return owner_; }
  static MenuTracker* Active();

 private:
  struct Level {
    HMENU menu;
    HWND wnd;  // null for the menu bar
  };
  struct Hit {
    int level = -1;
    int item = -1;
  };

  bool Begin(HMENU initial);
  void Loop();
  void Handle(MSG& m);
  void Finish();
  void Teardown();

  bool Notify() const { return !(flags_ & TPM_NONOTIFY); }
  bool IsBar(size_t level) const { return kind_ == Kind::Bar && level == 0; }
  Menu* MenuAt(size_t level) const;
  Hit HitAt(POINT screen) const;
  bool ItemScreenRect(size_t level, int index, RECT* out) const;

  void Select(size_t level, int index, bool byMouse);
  void RepaintItem(size_t level, int index, UINT action);
  bool ShowPopup(HMENU menu, int indexInParent, POINT pt, UINT flags, const RECT* exclude, bool selectFirst);
  bool OpenSubmenu(size_t level, bool selectFirst);
  void PopLevel();
  void CloseAbove(size_t level);
  void Execute(size_t level, int index);
  void Choose(size_t level, int index, bool byMouse);
  void MoveTitle(int step);

  void OnMouseMove(POINT pt);
  void OnButtonDown(const MSG& m, bool left);
  void OnButtonUp(POINT pt, bool left);
  void OnKeyDown(MSG& m);
  void OnChar(unsigned c);
  // A character no item took: WM_MENUCHAR lets the owner choose.
  void AskOwner(size_t level, unsigned c);
  void OnShowTimer(HWND wnd);
  void Hover(size_t level, int index);

  HWND owner_;
  Kind kind_;
  UINT flags_;
  std::vector<Level> levels_;
  bool started_ = false;
  bool done_ = false;
  bool waiting_ = false;   // inside GetMessage: a cancel must wake the loop
  bool pressed_ = false;   // a mouse button went down in the loop (or was down at its start)
  bool byMouse_ = false;   // the loop was opened with the mouse
  unsigned pendingLead_ = 0;
  DWORD startTime_ = 0;

  bool chosen_ = false;
  UINT chosenId_ = 0;
  bool chosenSystem_ = false;
  bool chosenByMouse_ = false;
  POINT chosenPt_{};
  // A click that closed the loop and still belongs to a menu bar.
  HWND repostTo_ = nullptr;
  POINT repostPt_{};
};

}  // namespace user
