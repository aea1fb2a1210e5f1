// The property sheet: its pages as child dialogs under a tab control, created when
// first shown, and the OK, Cancel and Apply buttons that run them.
#pragma once

#include <string>
#include <vector>

#include "controls/prshtapi.h"
#include "win32.h"

// A page made by CreatePropertySheetPageA: the caller's record copied whole.
struct PropSheetPage {
  std::vector<BYTE> bytes;
  PROPSHEETPAGEA& Record() { return *reinterpret_cast<PROPSHEETPAGEA*>(bytes.data()); }
};

namespace controls {

class PropertySheet {
 public:
  // PropertySheetA: the result of a modal sheet, the window of a modeless one.
  static INT_PTR Run(const PROPSHEETHEADERA& header);
  ~PropertySheet();

 private:
  struct Page {
    HPROPSHEETPAGE handle = nullptr;
    HWND hwnd = nullptr;
    bool changed = false;
    std::string title;
  };

  explicit PropertySheet(const PROPSHEETHEADERA& header);
  PropertySheet(const PropertySheet&) = delete;
  PropertySheet& operator=(const PropertySheet&) = delete;

  static INT_PTR CALLBACK Proc(HWND sheet, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK FilterHook(int code, WPARAM wParam, LPARAM lParam);
  bool AddPage(HPROPSHEETPAGE handle, int at);
  void Init();
  void Layout();
  SIZE PageSize(Page& page) const;
  bool CreatePage(Page& page);
  LRESULT Notify(Page& page, UINT code, LPARAM lParam);
  // Shows the page and tells it; the page being left was asked before.
  void Activate(int index);
  // Asks the current page whether it may be left.
  bool LeaveCurrent();
  bool ChangeTo(int index);
  bool Apply(bool ok);
  void Cancel();
  void End(int button);
  void EnableApply();
  bool Command(WORD id, WORD code);
  // Ctrl+Tab and Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp turn the pages.
  bool TurnPages(const MSG& m);
  int IndexOf(HWND page) const;
  int IndexOf(HPROPSHEETPAGE handle) const;
  void RemovePage(int index);
  void SetTitle(DWORD style, LPCSTR text);
  LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);

  PROPSHEETHEADERA header_;
  bool modeless_;
  HWND sheet_ = nullptr;
  HWND tab_ = nullptr;
  std::vector<Page> pages_;
  int current_ = -1;
  RECT pageRect_{};  // where pages go, in the sheet's client coordinates
  bool saved_ = false;
  int restart_ = 0;  // ID_PSRESTARTWINDOWS or ID_PSREBOOTSYSTEM when asked for
  bool ended_ = false;
  bool windowOwns_ = false;  // a modeless sheet's window deletes the object when it goes
};

}  // namespace controls
