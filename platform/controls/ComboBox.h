// The combo box control ("ComboBox"): a selection field or an edit, with a list that
// drops down over other windows (CBS_DROPDOWN, CBS_DROPDOWNLIST) or stays below the
// edit (CBS_SIMPLE). The list is a "ComboLBox" list box that reports to the combo box.
#pragma once

#include <string>

#include "win32.h"

namespace controls {

class ComboBox {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  explicit ComboBox(HWND hwnd) : hwnd_(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT ComboMessage(UINT msg, WPARAM wParam, LPARAM lParam);  // the CB_ messages
  static LRESULT CALLBACK EditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT EditMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  UINT Kind() const { return style_ & 3; }
  bool HasEdit() const { return Kind() != CBS_DROPDOWNLIST; }
  bool DropsDown() const { return Kind() != CBS_SIMPLE; }
  bool OwnerDraw() const { return (style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
  LRESULT List(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageA(list_, msg, wParam, lParam); }
  int CurSel() const { return static_cast<int>(List(LB_GETCURSEL)); }
  int Count() const { return static_cast<int>(List(LB_GETCOUNT)); }
  std::string ItemText(int index) const;

  void Create(const CREATESTRUCTA& cs);
  void MeasureField();
  // The field's height is the window's (the rest of the height asked for is the list's).
  int WindowHeight() const { return fieldHeight_ + 2 * kFrame; }
  void FitHeight();  // to the field, for the drop-down kinds; then Layout
  void Layout();
  RECT ButtonRect() const;
  RECT FieldRect() const;  // inside the frame, left of the button

  // The selection, shown in the field or the edit; `report` sends CBN_SELCHANGE.
  void Select(int index, bool report);
  void ShowSelection();
  void SetEditText(const std::string& text);
  void MatchEditText();  // the list follows what is typed in the edit

  void Drop();
  void CloseUp(bool accept);
  bool InList(POINT screen, bool client) const;
  void TrackMouse(POINT screen);
  void OnButtonDown(POINT pt);
  void OnButtonUp(POINT pt);
  bool OnKey(UINT vk, bool alt);
  void OnChar(BYTE ch);
  void Focused(HWND from);
  void Unfocused(HWND to);
  bool Inside(HWND hwnd) const { return hwnd && (hwnd == hwnd_ || hwnd == edit_ || hwnd == list_); }

  LRESULT Forward(UINT msg, WPARAM wParam, LPARAM lParam);  // an owner-draw or colour message of the list
  void Notify(int code);
  bool Gone() const { return dead_ || !IsWindow(hwnd_); }
  void Paint(HDC dc);
  void PaintField(HDC dc, const RECT& field);

  static constexpr int kFrame = 2;  // the sunken edge

  HWND hwnd_;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  WNDPROC editProc_ = nullptr;
  DWORD style_ = 0;
  DWORD listBars_ = 0;  // WS_VSCROLL, WS_HSCROLL
  HFONT font_ = nullptr;
  int fieldHeight_ = 16;   // inside the frame
  int itemHeight_ = 13;    // of the selection field's item
  bool fieldHeightSet_ = false;  // by CB_SETITEMHEIGHT, kept when the font changes
  int listHeight_ = 0;     // the height the dropped list may take
  int droppedWidth_ = 0;
  bool dropped_ = false;
  bool tracking_ = false;  // the button that dropped the list is still held
  bool buttonPushed_ = false;
  bool keepCapture_ = false;  // capture is lent to the list's scroll bar
  bool focused_ = false;
  bool extendedUI_ = false;
  bool settingText_ = false;
  bool sizing_ = false;
  int reported_ = -1;  // the selection the parent last heard of
  BYTE lead_ = 0;
  int depth_ = 0;
  bool dead_ = false;
};

}  // namespace controls
