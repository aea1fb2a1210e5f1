// What a menu bar shows: a row or column of elements, one title per top-level item of
// its menu. Each element knows its size, places itself for a horizontal or vertical
// arrangement, draws itself in its state and opens its popup or sends its command.
// The fonts and metrics all bars of the process share live here too.
#pragma once

#include "VantleExport.h"
#include "framework/Font.h"
#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/Size.h"
#include "framework/String.h"
#include "user/menuapi.h"

class CDC;
class CWnd;

// Kind bits (style), fixed at construction.
#define MEF_TRACKABLE 0x01  // hit-tested, reachable by keyboard
#define MEF_WRAPPABLE 0x02  // a row may break after it

// State bits.
#define MES_HOT 0x01       // raised
#define MES_PRESSED 0x02   // sunken
#define MES_HORZ 0x04      // placed for a horizontal arrangement
#define MES_HIDDEN 0x08
#define MES_WRAP 0x10      // the row breaks after it
#define MES_INACTIVE 0x20  // the frame is inactive

class VANTLE_API CMenuBarElement {
 public:
  CMenuBarElement();
  CMenuBarElement(const CMenuBarElement&) = delete;
  CMenuBarElement& operator=(const CMenuBarElement&) = delete;

  virtual void Draw(CDC* pDC) = 0;
  // Sets rect for the top-left (x, y), in bar client coordinates.
  virtual void Place(int x, int y, BOOL bHorz) = 0;
  // Opens the element's popup, modal until it closes, or sends its command.
  virtual void Activate(CWnd* pBar, CWnd* pOwner) = 0;
  virtual ~CMenuBarElement();

  void ModifyState(BYTE remove, BYTE add) { state = static_cast<BYTE>((state & ~remove) | add); }
  // Nothing while hidden.
  CSize GetSize() const { return (state & MES_HIDDEN) ? CSize(0, 0) : size; }

  BYTE style;
  BYTE state;
  CRect rect;
  CSize size;  // horizontal extent; a vertical arrangement swaps it
  signed char accessKey;

 protected:
  // The flow's place for size: turned for a vertical arrangement, empty while hidden.
  void PlaceBySize(int x, int y, BOOL bHorz);
};

// One top-level item of a menu: its text, and its popup or command.
class VANTLE_API CMenuTitleElement : public CMenuBarElement {
 public:
  CMenuTitleElement(HMENU hMenu, int nPos);

  void Draw(CDC* pDC) override;
  void Place(int x, int y, BOOL bHorz) override;
  void Activate(CWnd* pBar, CWnd* pOwner) override;

  CString text;  // as the menu holds it, '&' included
  // The access key's underline under vertical text, relative to rect's top-left.
  CPoint underlineFrom;
  CPoint underlineTo;
  HMENU hSubMenu;  // NULL for a command item
  UINT nCmdID;     // 0xFFFFFFFF for a popup
  // A grayed item: drawn gray, it opens no popup and sends no command.
  BOOL bDisabled;
};

// An MDI frame's active child, while maximized: its small icon in front of the titles,
// which opens the child's system menu.
class VANTLE_API CChildIconElement : public CMenuBarElement {
 public:
  explicit CChildIconElement(CWnd* pBar);

  void Draw(CDC* pDC) override;
  void Place(int x, int y, BOOL bHorz) override;
  void Activate(CWnd* pBar, CWnd* pOwner) override;
  // Shown while the active child is maximized, with the icon of its class.
  void UpdateFromChild();

  CWnd* pBar;
  HICON hIcon;
  HICON hDefaultIcon;  // for a class without a small icon
};

// The maximized child's minimize, restore and close buttons at the far end of the bar.
// They take room in the flow of elements, but the bar places and draws them last.
class VANTLE_API CChildButtonsElement : public CMenuBarElement {
 public:
  explicit CChildButtonsElement(CWnd* pBar);

  void Draw(CDC* pDC) override;
  void Place(int x, int y, BOOL bHorz) override;
  void Activate(CWnd* pBar, CWnd* pOwner) override;
  void UpdateFromChild();
  // (cx, cy): the far corner of the room the bar's elements have.
  void PlaceButtons(CDC* pDC, int cx, int cy);
  void DrawButtons(CDC* pDC);
  // TRUE when the buttons took the message; pt in bar client coordinates.
  BOOL OnMouseMessage(UINT msg, UINT flags, CPoint pt);

  enum { kClose, kRestore, kMinimize, kButtons };
  CWnd* pBar;
  CRect buttonRects[kButtons];
  BOOL bPressedInside;
  int nPressed;  // -1 for none

 protected:
  void DrawButton(CDC* pDC, int i, BOOL bPressed);
};

// The fonts and metrics shared by every menu bar of the process.
extern VANTLE_API CFont g_menuFont;
extern VANTLE_API CFont g_vertMenuFont;  // the same, running from top to bottom
extern VANTLE_API int g_cyMenuFont;
extern VANTLE_API int g_cyMenuBar;
extern VANTLE_API int g_cyTextMargin;
extern VANTLE_API int g_cxBorder2;
extern VANTLE_API int g_cyBorder2;

// Builds the fonts and metrics anew from the system's menu font. FALSE when a font
// cannot be made; the metrics then keep their values.
VANTLE_API BOOL InitMenuBarMetrics();
// The width of a text in the menu font, prefixes processed.
VANTLE_API int MeasureMenuText(const CString& text);

// Where a popup opens beside an element: the point, the TrackPopupMenuEx flags and the
// rectangle it must not cover.
struct CMenuPopupPosition {
  CPoint pt;
  UINT nFlags;
  TPMPARAMS params;
};
// rcScreen: the element in screen coordinates; dwBarStyle: the bar's control-bar style.
VANTLE_API CMenuPopupPosition CalcPopupPosition(const RECT& rcScreen, DWORD dwBarStyle);
