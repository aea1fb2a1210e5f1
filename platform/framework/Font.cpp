/*
 * Creates GDI fonts and passes each new handle to Attach, whose result is returned. Point sizes
 * take a longer path: CreatePointFont builds a LOGFONT, CreatePointFontIndirect converts its
 * height to pixels, and CreateFontIndirect makes the font.
 */
#include "framework/Font.h"

#include <cstring>

#include "framework/DC.h"
#include "user/winuser.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont* CFont::FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
  return Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
                       BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                              bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                              nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONT logFont;
  std::memset(&logFont, 0, sizeof logFont);
  logFont.lfCharSet = DEFAULT_CHARSET;
  // The height holds tenths of a point until CreatePointFontIndirect converts it.
  logFont.lfHeight = nPointSize;
  if (lpszFaceName != nullptr)
    ::lstrcpynA(logFont.lfFaceName, lpszFaceName, static_cast<int>(sizeof logFont.lfFaceName));
  return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  HDC hDC = pDC != nullptr ? pDC->m_hDC : ::GetDC(nullptr);
  LOGFONT logFont = *lpLogFont;
  // Tenths of a point to device pixels: points are 1/72 inch.
  int nLogPixelsY = hDC != nullptr ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 96;
  // A size of 120, or 12 points, at 96 pixels per inch gives 120 * 96 / 720 = 16, stored as -16.
  // The minus sign asks for character height rather than cell height.
  logFont.lfHeight = -::MulDiv(lpLogFont->lfHeight, nLogPixelsY, 720);
  // Only the screen context obtained here is released; one passed in stays with the caller.
  if (pDC == nullptr && hDC != nullptr) ::ReleaseDC(nullptr, hDC);
  return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
