/*
 * Wraps one image list handle: Create fills it, the adding and drawing calls pass it on as it is,
 * and DeleteImageList or the destructor gives it up.
 */
#include "framework/ImageList.h"

#include "framework/Bitmap.h"
#include "framework/DC.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  // Refused while a list is held, since overwriting the handle would leak it.
  if (m_hImageList != nullptr) return FALSE;
  m_hImageList = ::ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
  return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  BOOL ok = ::ImageList_Destroy(m_hImageList);
  // Cleared even when the destroy fails, so the destructor cannot destroy it again and Create is
  // allowed once more.
  m_hImageList = nullptr;
  return ok;
}

int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return Add(pbmImage != nullptr ? static_cast<HBITMAP>(*pbmImage) : nullptr, crMask);
}

int CImageList::Add(HBITMAP hbmImage, COLORREF crMask) {
  return ::ImageList_AddMasked(m_hImageList, hbmImage, crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ::ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

HICON CImageList::ExtractIcon(int nImage) { return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
