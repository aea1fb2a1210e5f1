/*
 * Runs the system font picker on a CHOOSEFONTA that the constructor fills and DoModal passes to
 * ChooseFontA. The getters read that structure and m_lf as they stand, so they describe the user's
 * choice only after DoModal has returned IDOK.
 */
#include "framework/FontDialog.h"

#include <cstring>

#include "framework/DC.h"

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  std::memset(&m_cf, 0, sizeof m_cf);
  std::memset(&m_lf, 0, sizeof m_lf);
  m_szStyleName[0] = '\0';
  m_cf.lStructSize = sizeof m_cf;
  // The structure points into this object, so a memberwise copy would still read and write the
  // first object's m_lf.
  m_cf.lpLogFont = &m_lf;
  m_cf.lpszStyle = m_szStyleName;
  m_cf.Flags = dwFlags;
  if (lplfInitial != nullptr) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
  if (pdcPrinter != nullptr) {
    m_cf.hDC = pdcPrinter->m_hDC;
    m_cf.Flags |= CF_PRINTERFONTS;
  }
}

int CFontDialog::DoModal() {
  m_cf.hwndOwner = FindOwner();
  return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lplf) const {
  if (lplf != nullptr) *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const { return m_lf.lfFaceName; }

CString CFontDialog::GetStyleName() const { return m_szStyleName; }

int CFontDialog::GetSize() const { return m_cf.iPointSize; }

COLORREF CFontDialog::GetColor() const { return m_cf.rgbColors; }

int CFontDialog::GetWeight() const { return static_cast<int>(m_lf.lfWeight); }

BOOL CFontDialog::IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }

BOOL CFontDialog::IsUnderline() const { return m_lf.lfUnderline != 0; }

// Bold starts at FW_SEMIBOLD, 600: a weight of 500 gives FALSE and 700 gives TRUE.
BOOL CFontDialog::IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }

BOOL CFontDialog::IsItalic() const { return m_lf.lfItalic != 0; }
