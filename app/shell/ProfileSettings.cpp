/*
 * Reads numbers and flags from the application's profile, or takes the default when there is no
 * application object.
 */
#include "ProfileSettings.h"

#include <algorithm>

#include "framework/WinApp.h"

int GetRangedProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault, int nMin, int nMax) {
  CWinApp* pApp = AfxGetApp();
  int nValue = pApp != nullptr ? static_cast<int>(pApp->GetProfileInt(lpszSection, lpszEntry, nDefault)) : nDefault;
  // The default is clamped too, and nMin must not exceed nMax.
  return std::clamp(nValue, nMin, nMax);
}

int GetProfileFlag(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  CWinApp* pApp = AfxGetApp();
  int nValue = pApp != nullptr ? static_cast<int>(pApp->GetProfileInt(lpszSection, lpszEntry, nDefault)) : nDefault;
  return nValue != 0 ? 1 : 0;
}
