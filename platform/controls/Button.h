// The button control: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons, in the classic look.
#pragma once

#include "win32.h"

namespace controls {

class Button {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  explicit Button(HWND hwnd) : hwnd_(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  UINT Type() const;
  bool IsCheck() const;
  bool IsRadio() const;
  bool LooksPushed() const;
  UINT DlgCode() const;
  void SetPushed(bool pushed);
  void SetCheck(UINT check);
  // Checks or unchecks, moves to the next state of an automatic button, then tells the
  // parent. The button may be gone when it returns.
  void Click();
  void Notify(UINT code);
  void UncheckGroup();
  void Redraw();
  void Paint(HDC dc);
  void PaintPush(HDC dc, const RECT& rc);
  void PaintCheck(HDC dc, const RECT& rc);
  void PaintGroup(HDC dc, const RECT& rc);
  void PaintOwnerDraw(HDC dc, const RECT& rc, UINT action);
  // The text or image, aligned in `r` by the button's style and `defaults`.
  void PaintLabel(HDC dc, RECT r, UINT defaults, RECT* drawn);

  HWND hwnd_;
  UINT check_ = BST_UNCHECKED;
  bool pushed_ = false;     // drawn pressed
  bool focused_ = false;
  bool tracking_ = false;   // the left mouse button went down on it
  bool spaceDown_ = false;
  HFONT font_ = nullptr;
  HANDLE image_ = nullptr;
  UINT imageType_ = IMAGE_BITMAP;
  int depth_ = 0;           // calls of Proc under way
  bool dead_ = false;
};

}  // namespace controls
