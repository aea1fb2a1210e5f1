// The toolbar control ("ToolbarWindow32"): buttons laid out in rows, images cut from
// the bitmaps added to it, the classic look (raised, pressed, checked, embossed when
// disabled) or the flat one with hot tracking, pressing with the mouse, WM_COMMAND on
// release, and a tooltip whose texts come from TTN_NEEDTEXT.
#pragma once

#include <string>
#include <vector>

#include "controls/toolbarapi.h"

namespace controls {

class Toolbar {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // The room of a separator whose record gives none.
  static constexpr int kDefaultSeparator = 8;
  static int SeparatorWidth(const TBBUTTON& b) { return b.iBitmap > 0 ? b.iBitmap : kDefaultSeparator; }

  // The row layout that the control shows and its users compute with. Wrap sets
  // TBSTATE_WRAP so that the rows fit `width`: a row that the next button does not
  // fit breaks at its last plain separator (one without a command id; those hold
  // child windows), else just before that button; hidden buttons take no room. It
  // answers the number of rows, so width 0 puts every button in a row of its own
  // and 32767 keeps one row.
  static int Wrap(TBBUTTON* buttons, int count, int width, int buttonWidth);
  // The rows' extent: a separator that ends a row adds its width below the row and
  // none across it.
  static SIZE Measure(const TBBUTTON* buttons, int count, SIZE button);

 private:
  struct Bitmap {
    HBITMAP bitmap = nullptr;
    bool owned = false;  // loaded from a resource by the control
    HINSTANCE inst = nullptr;
    UINT_PTR id = 0;
    int first = 0;  // index of its first image
    int count = 0;
  };

  explicit Toolbar(HWND hwnd);
  ~Toolbar();
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  DWORD Style() const;
  HWND NotifyWindow() const;
  int IndexOf(WPARAM command) const;
  bool Usable(int i) const;  // visible, enabled and not a separator
  int ButtonAt(POINT pt) const;
  LRESULT HitTest(POINT pt) const;

  BOOL Insert(int index, const TBBUTTON* records, int count);
  BOOL Delete(int index);
  int AddBitmap(int count, const TBADDBITMAP* add);
  BOOL ReplaceBitmap(const TBREPLACEBITMAP* replace);
  int AddStrings(WPARAM inst, LPARAM strings);
  bool SetState(int i, BYTE state);
  LRESULT SetFlag(WPARAM command, BYTE flag, bool on);
  BOOL SetRows(int rows, bool larger, RECT* bounds);

  void Layout();
  void SyncTools();
  void Invalidate(int i);
  void AutoSize();

  void Paint(HDC dc, const RECT& clip);
  void PaintButton(HDC dc, int i);
  void DrawImage(HDC dc, int image, int x, int y, BYTE state);
  void DrawEmbossed(HDC dc, HDC source, int sx, int x, int y);

  void Relay(UINT msg, WPARAM wParam, LPARAM lParam);
  void MouseDown(POINT pt);
  void MouseMove(POINT pt);
  void MouseUp(POINT pt);
  void SetHot(int i);

  HWND hwnd_;
  std::vector<TBBUTTON> buttons_;
  std::vector<RECT> rects_;
  std::vector<std::string> strings_;
  std::vector<Bitmap> bitmaps_;
  SIZE button_{24, 22};
  SIZE image_{16, 15};
  UINT recordSize_ = sizeof(TBBUTTON);
  HWND notify_ = nullptr;
  HWND tooltip_ = nullptr;
  bool ownTooltip_ = false;
  std::vector<int> tools_;  // the command ids the tooltip has as tools
  HFONT font_ = nullptr;
  int pressed_ = -1;
  bool inside_ = false;
  int hot_ = -1;
  int depth_ = 0;
  bool dead_ = false;
};

}  // namespace controls
