#include "framework/ToolBarResource.h"

#include "base/winbase.h"
#include "framework/ModuleChain.h"
#include "gdi/SysColorBitmap.h"

namespace {

WORD WordAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

}  // namespace

BOOL AfxReadToolBarResource(const void* pData, DWORD cbData, AFX_TOOLBARRESOURCE& toolbar) {
  const DWORD kHeader = 4 * sizeof(WORD);
  if (pData == nullptr || cbData < kHeader) return FALSE;
  const BYTE* p = static_cast<const BYTE*>(pData);
  WORD wCount = WordAt(p + 6);
  if (wCount > (cbData - kHeader) / sizeof(WORD)) return FALSE;
  toolbar.wVersion = WordAt(p);
  toolbar.wWidth = WordAt(p + 2);
  toolbar.wHeight = WordAt(p + 4);
  toolbar.items.resize(wCount);
  for (WORD i = 0; i < wCount; ++i) toolbar.items[i] = WordAt(p + kHeader + 2 * i);
  return TRUE;
}

BOOL AfxLoadToolBarResource(LPCTSTR lpszResourceName, AFX_TOOLBARRESOURCE& toolbar) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
  HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, RT_TOOLBAR);
  if (hRsrc == nullptr) return FALSE;
  const void* pData = ::LockResource(::LoadResource(hInst, hRsrc));
  return AfxReadToolBarResource(pData, ::SizeofResource(hInst, hRsrc), toolbar);
}

HBITMAP AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc, BOOL bMono) {
  return gdi::LoadSysColorBitmap(hInst, hRsrc, bMono != FALSE);
}
