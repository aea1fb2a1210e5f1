// The open and save dialogs: the folder ("look in") with the folders down to it, the
// parent folder button, the folder's subfolders and matching files in columns, the file
// name, the file types, OK and Cancel.
#pragma once

#include <string>
#include <vector>

#include "controls/commdlgapi.h"
#include "win32.h"

namespace commdlg {

class CommonDialogTemplate;

class FileDialog {
 public:
  FileDialog(OPENFILENAMEA& ofn, bool save);
  // Runs the dialog; TRUE when a name was chosen and stored in the record.
  BOOL Run();

 private:
  struct Filter {
    std::string name;
    std::string pattern;
  };
  struct Entry {
    std::string name;
    bool folder;
  };

  static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  static void Measure(HWND dialog, MEASUREITEMSTRUCT& m);
  bool Validate();
  void ReadFilters();
  void Layout(CommonDialogTemplate& t) const;
  void Init();
  bool Command(WORD id, WORD code);
  void Navigate(const std::string& folder);
  void FillLookIn();
  void LookInChosen();
  void Refresh();
  void SelectFilter(int index);
  void Accept();
  bool Check(const std::string& path);
  bool Store(const std::string& path);
  UINT_PTR CallHook(UINT msg, WPARAM wParam, LPARAM lParam);
  // CDM_ messages; false for one that is not.
  bool Answer(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void Draw(const DRAWITEMSTRUCT& d);
  void DrawEntry(const DRAWITEMSTRUCT& d);
  void DrawLookIn(const DRAWITEMSTRUCT& d);
  void DrawParentButton(const DRAWITEMSTRUCT& d);

  OPENFILENAMEA& ofn_;
  bool save_;
  HWND dialog_ = nullptr;
  LPOFNHOOKPROC hook_ = nullptr;
  std::vector<Filter> filters_;
  bool hasCustom_ = false;  // filters_[0] is the caller's custom pair
  std::string pattern_;
  std::string folder_;
  std::vector<std::string> lookIn_;  // the folders from the root down to folder_
  std::string startName_;
  std::string savedDirectory_;
  std::vector<Entry> entries_;
};

}  // namespace commdlg
