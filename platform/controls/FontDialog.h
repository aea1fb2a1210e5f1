// The font dialog: the faces of the drawing layer, the four styles, sizes in points
// from a list or typed, the effects, a sample, OK and Cancel.
#pragma once

#include <string>
#include <vector>

#include "controls/commdlgapi.h"
#include "win32.h"

namespace commdlg {

class CommonDialogTemplate;

class FontDialog {
 public:
  explicit FontDialog(CHOOSEFONTA& cf);
  ~FontDialog();
  FontDialog(const FontDialog&) = delete;
  FontDialog& operator=(const FontDialog&) = delete;

  // Runs the dialog; TRUE when a font was chosen and stored in the record.
  BOOL Run();

 private:
  struct Face {
    std::string name;
    BYTE charSet;
    BYTE pitchAndFamily;
  };

  static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  static int CALLBACK Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM self);
  bool Validate();
  bool ReadFaces();
  void Layout(CommonDialogTemplate& t) const;
  void Init();
  bool Command(WORD id, WORD code);
  // The font the controls describe now; false when the size is not a number.
  bool Current(LOGFONTA& lf, int& tenths) const;
  void UpdateSample();
  void Accept();

  CHOOSEFONTA& cf_;
  HWND dialog_ = nullptr;
  LPCFHOOKPROC hook_ = nullptr;
  int dpi_ = 96;
  std::vector<Face> faces_;
  std::vector<int> sizes_;  // in points, as listed
  HFONT sample_ = nullptr;
  bool filling_ = false;  // an edit is being set from its list
};

}  // namespace commdlg
