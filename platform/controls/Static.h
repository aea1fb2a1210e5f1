// The static control: text, icons, bitmaps, rectangles, frames and etched lines.
#pragma once

#include "win32.h"

namespace controls {

class Static {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  explicit Static(HWND hwnd) : hwnd_(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  UINT Type() const;
  void Created(const CREATESTRUCTA* cs);
  // Loads the icon or bitmap the text names, a resource of the creating module.
  void LoadImageFromText(const char* text);
  HANDLE SetImage(UINT type, HANDLE image);
  void FitToImage();
  void Notify(UINT code);
  void Paint(HDC dc);
  void PaintText(HDC dc, const RECT& rc);
  void PaintImage(HDC dc, const RECT& rc);

  HWND hwnd_;
  HFONT font_ = nullptr;
  HANDLE image_ = nullptr;
  UINT imageType_ = IMAGE_ICON;
  int depth_ = 0;
  bool dead_ = false;
};

}  // namespace controls
