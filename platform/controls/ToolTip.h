// The tooltip control: tools are windows or rectangles of a window; the tip shows in a
// popup near the pointer after it rests on a tool, and hides when it leaves or presses.
#pragma once

#include <string>
#include <vector>

#include "controls/tooltipapi.h"
#include "win32.h"

namespace controls {

class ToolTip {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    std::string text;
    WORD resourceId = 0;  // text to load from hinst, when not 0
    bool callback = false;
    LPARAM lParam = 0;
  };

  explicit ToolTip(HWND hwnd);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  int Find(HWND hwnd, UINT_PTR id) const;
  int FindInfo(const TOOLINFOA* ti) const;
  int ToolAt(HWND hwnd, POINT client) const;
  HWND ToolWindow(const Tool& t) const;  // the window whose mouse messages show it
  bool StillOver(const Tool& t) const;
  void SetText(Tool& t, const TOOLINFOA* ti);
  void Fill(const Tool& t, TOOLINFOA* ti, size_t textMax) const;
  std::string TextOf(Tool& t);

  BOOL AddTool(const TOOLINFOA* ti);
  void DeleteTool(int index);
  void Relay(const MSG* m);
  void MouseOver(int tool);
  void Show();
  void Pop();
  LRESULT NotifyTool(const Tool& t, UINT code);
  HFONT Font();
  void Paint(HDC dc);

  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Subclass(HWND window);
  void Unsubclass(HWND window);

  HWND hwnd_;
  std::vector<Tool> tools_;
  int current_ = -1;       // the tool under the pointer
  bool shown_ = false;
  bool active_ = true;
  bool waitLeave_ = false;  // a press hid the tip: no other until the pointer leaves
  UINT initial_;
  UINT autopop_;
  UINT reshow_;
  COLORREF back_ = 0;
  COLORREF fore_ = 0;
  bool backSet_ = false;
  bool foreSet_ = false;
  int maxWidth_ = -1;
  RECT margin_{};
  HFONT font_ = nullptr;
  HFONT ownFont_ = nullptr;
  std::string shownText_;
  int depth_ = 0;
  bool dead_ = false;
};

}  // namespace controls
