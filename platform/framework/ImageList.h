// An image list. A CImageList owns the list it created and destroys it when it goes.
#pragma once

#include "controls/commctrl.h"
#include "framework/Object.h"

class CDC;
class CBitmap;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)

 public:
  CImageList();
  ~CImageList() override;

  HIMAGELIST m_hImageList;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL DeleteImageList();

  int GetImageCount() const;
  // A bitmap of one or more images side by side; crMask is transparent in a masked list.
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HBITMAP hbmImage, COLORREF crMask);
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  // The caller destroys the icon.
  HICON ExtractIcon(int nImage);
};
