// The font dialog for the framework: m_lf goes in (when given) and comes out, m_cf may
// be changed before DoModal.
#pragma once

#include "controls/commdlgapi.h"
#include "framework/Dialog.h"

class CDC;

class CFontDialog : public CDialog {
  DECLARE_DYNAMIC(CFontDialog)

 public:
  explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

  CHOOSEFONTA m_cf;
  LOGFONTA m_lf;

  // IDOK when a font was chosen, else IDCANCEL.
  int DoModal() override;

  void GetCurrentFont(LPLOGFONTA lplf) const;
  CString GetFaceName() const;
  // With CF_USESTYLE: the style's name.
  CString GetStyleName() const;
  // In tenths of a point.
  int GetSize() const;
  COLORREF GetColor() const;
  int GetWeight() const;
  BOOL IsStrikeOut() const;
  BOOL IsUnderline() const;
  BOOL IsBold() const;
  BOOL IsItalic() const;

 protected:
  char m_szStyleName[LF_FACESIZE];
};
