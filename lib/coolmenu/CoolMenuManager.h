// Owner-drawn menus for a frame: a hook on the frame that turns every item of a popup
// into an owner-drawn one while the popup is open, drawing the command's toolbar image
// beside the text, check marks as small sunken boxes and the accelerator names
// right-aligned, and matching access keys itself. When the menu loop ends, the items
// become plain text items again, so the menus themselves stay as they were loaded.
#pragma once

#include "VantleExport.h"
#include "framework/Font.h"
#include "framework/ImageList.h"
#include "framework/List.h"
#include "framework/Map.h"
#include "framework/Rect.h"
#include "framework/Size.h"
#include "framework/String.h"
#include "framework/UIntArray.h"
#include "hooks/SubclassWnd.h"

class CDC;
class CFrameWnd;
class CMenu;

class VANTLE_API CCoolMenuManager : public CSubclassWnd {
  DECLARE_DYNAMIC(CCoolMenuManager)

 public:
  CCoolMenuManager();
  ~CCoolMenuManager() override;

  // A null frame detaches.
  void Install(CFrameWnd* pFrame);

  // Images of toolbar resources: each toolbar's bitmap of the same id, one image per
  // button. A command keeps the first image it is given.
  BOOL LoadToolbars(const UINT* arID, int n);
  BOOL LoadToolbar(UINT nID);
  // Images of a bitmap resource of the program, one per command of ids (0 skipped).
  BOOL AddSingleBitmap(UINT nBitmapID, UINT n, UINT* nID);

  virtual void Destroy();
  // Reloads the toolbars in the current system colours.
  virtual void Refresh();

  // The framework's bitmap for radio-checked menu items, redrawn as a round dot.
  static HBITMAP GetMFCDotBitmap();
  static void FixMFCDotBitmap();

  static int bTRACE;

  BOOL m_bShowImages;
  BOOL m_bAccelText;
  BOOL m_bDisabledDrawState;
  BOOL m_bDisabledColor;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  virtual void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
  virtual BOOL OnMeasureItem(LPMEASUREITEMSTRUCT lpms);
  virtual BOOL OnDrawItem(LPDRAWITEMSTRUCT lpds);
  virtual LONG OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
  virtual void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);

  void ConvertMenu(CMenu* pMenu, UINT nIndex, BOOL bSysMenu, BOOL bShowButtons);
  CFont* GetMenuFont();
  void DrawMenuText(CDC& dc, CRect rc, CString text, COLORREF color);
  BOOL Draw3DCheckmark(CDC& dc, const CRect& rc, BOOL bSelected, HBITMAP hbmCheck);
  void LoadAccel(HACCEL hAccel);
  void DestroyAccel();
  ACCEL* GetAccel(WORD nID);
  int GetButtonIndex(WORD nID);
  CString GetVirtualKeyName(const CString strVirtKey) const;
  BOOL AppendAccelName(CString& sItemName, UINT nID);

  CFrameWnd* m_pFrame;
  CUIntArray m_toolbarIDs;
  CImageList m_images;
  CMap<WORD, WORD, int, int> m_mapCmdToImage;
  CMap<WORD, WORD, ACCEL*, ACCEL*> m_mapCmdToAccel;
  ACCEL* m_pAccelTable;
  CList<HMENU, HMENU> m_menusConverted;
  CSize m_sizeImage;
  CSize m_sizeButton;
  CFont m_fontMenu;

 private:
  void FillSolid(CDC& dc, const CRect& rc, COLORREF color);
  void DrawEmbossed(CDC& dc, int nImage, CPoint p);
};
