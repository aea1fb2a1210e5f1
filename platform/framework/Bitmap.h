// A bitmap.
#pragma once

#include "framework/GdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  CBitmap() = default;

  static CBitmap* FromHandle(HBITMAP hBitmap);
  // Lends the handle to GDI calls; the object still holds it afterwards.
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

  // From the module that holds the resource.
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource);
  BOOL LoadOEMBitmap(UINT nIDBitmap);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  // Returns FALSE for a null pDC. The colour format follows the DC, so a fresh memory DC gives a
  // monochrome bitmap.
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  int GetBitmap(BITMAP* pBitMap);
  // dwCount is in bytes, not pixels.
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
};
