// Message maps: static tables that bind window messages, commands and notifications to
// member functions. Each table chains to its base class's table; lookups walk from the
// most derived class down to CCmdTarget.
#pragma once

#include <cstring>

#include "base/wintypes.h"
#include "controls/comboboxapi.h"
#include "controls/listboxapi.h"
#include "framework/FrameworkIds.h"
#include "user/winuser.h"

class CCmdTarget;
typedef void (CCmdTarget::*AFX_PMSG)();

#define afx_msg

// How a handler's arguments are taken from the message (one value per handler shape).
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  // command targets
  AfxSig_vv,         // void ()
  AfxSig_bv,         // BOOL ()
  AfxSig_vw,         // void (UINT): command range with the id; OnTimer with wParam
  AfxSig_bw,         // BOOL (UINT): extended command with the id
  AfxSig_cmdui,      // void (CCmdUI*)
  AfxSig_vNMHDRpl,   // void (NMHDR*, LRESULT*)
  AfxSig_vwNMHDRpl,  // void (UINT, NMHDR*, LRESULT*)
  AfxSig_bwNMHDRpl,  // BOOL (UINT, NMHDR*, LRESULT*): FALSE lets the route go on
  // window messages
  AfxSig_lwl,        // LRESULT (WPARAM, LPARAM)
  AfxSig_is,         // int (LPCREATESTRUCT)
  AfxSig_bs,         // BOOL (LPCREATESTRUCT)
  AfxSig_vwii,       // void (UINT, int, int): size
  AfxSig_vii,        // void (int, int): move
  AfxSig_bD,         // BOOL (CDC*)
  AfxSig_vwWb,       // void (UINT, CWnd*, BOOL): activate
  AfxSig_vbh,        // void (BOOL, HTASK): activate application
  AfxSig_vW,         // void (CWnd*) from wParam
  AfxSig_vW2,        // void (CWnd*) from lParam
  AfxSig_vwww,       // void (UINT, UINT, UINT): keys
  AfxSig_vwp,        // void (UINT, CPoint): mouse
  AfxSig_bwsp,       // BOOL (UINT, short, CPoint): wheel
  AfxSig_bWww,       // BOOL (CWnd*, UINT, UINT): set cursor
  AfxSig_iWww,       // int (CWnd*, UINT, UINT): mouse activate
  AfxSig_wp,         // UINT (CPoint): hit test
  AfxSig_vbNCCALC,   // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_bb,         // BOOL (BOOL)
  AfxSig_vb,         // void (BOOL)
  AfxSig_vWp,        // void (CWnd*, CPoint): context menu
  AfxSig_vM,         // void (CMenu*)
  AfxSig_vMwb,       // void (CMenu*, UINT, BOOL): init menu popup
  AfxSig_vwwh,       // void (UINT, UINT, HMENU): menu select
  AfxSig_lwwM,       // LRESULT (UINT, UINT, CMenu*): menu char
  AfxSig_vMEASURE,   // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_vDRAW,      // void (int, LPDRAWITEMSTRUCT)
  AfxSig_vwl,        // void (UINT, LPARAM)
  AfxSig_vMINMAX,    // void (MINMAXINFO*)
  AfxSig_vPOS,       // void (WINDOWPOS*)
  AfxSig_vbw,        // void (BOOL, UINT): show window
  AfxSig_vHDROP,     // void (HDROP)
  AfxSig_vws,        // void (UINT, LPCTSTR): setting change
  AfxSig_vhh,        // void (HWND, HWND): clipboard chain change
  AfxSig_hDWw,       // HBRUSH (CDC*, CWnd*, UINT): control colour
  AfxSig_hDw,        // HBRUSH (CDC*, UINT): reflected control colour
  AfxSig_vwwX,       // void (UINT, UINT, CScrollBar*): scroll
  AfxSig_wv,         // UINT ()
  AfxSig_vwW,        // void (UINT, CWnd*): enter idle
  AfxSig_vwRECT,     // void (UINT, LPRECT): sizing, moving
  AfxSig_viSTYLE,    // void (int, LPSTYLESTRUCT)
  AfxSig_vbWW,       // void (BOOL, CWnd*, CWnd*): MDI activate
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // the window message, WM_COMMAND for commands, 0xC000 for registered ones
  UINT nCode;      // the notification code, or CN_UPDATE_COMMAND_UI
  UINT nID;        // first control or command id
  UINT nLastID;    // last id of a range
  UINT_PTR nSig;   // an AfxSig, or the address of a registered message's number
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Member function pointers of every shape are kept in one type; the byte copy keeps the
// exact representation, and dispatch copies it back into the shape the entry names.
template <class PMF>
AFX_PMSG AfxMsgFn(PMF pmf) {
  static_assert(sizeof(PMF) == sizeof(AFX_PMSG));
  AFX_PMSG pfn;
  std::memcpy(static_cast<void*>(&pfn), &pmf, sizeof pfn);
  return pfn;
}

template <class PMF>
PMF AfxMsgFnAs(AFX_PMSG pfn) {
  static_assert(sizeof(PMF) == sizeof(AFX_PMSG));
  PMF pmf;
  std::memcpy(static_cast<void*>(&pmf), &pfn, sizeof pmf);
  return pmf;
}

struct AFX_NOTIFY {
  LRESULT* pResult;
  struct tagNMHDR* pNMHDR;
};

typedef struct tagNMHDR NMHDR;
typedef struct tagMEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
typedef struct tagDRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

#define DECLARE_MESSAGE_MAP()                        \
 protected:                                          \
  static const AFX_MSGMAP* GetThisMessageMap();      \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
    using ThisClass [[maybe_unused]] = theClass;                                        \
    using TheBaseClass = baseClass;                                                     \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                               \
    {0, 0, 0, 0, AfxSig_end, nullptr}};                                                 \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,             \
                                          &_messageEntries[0]};                         \
    return &messageMap;                                                                 \
  }

// ---- Commands and notifications ----
#define AFX_CMDFN(sig, fn) AfxMsgFn(static_cast<sig>(&ThisClass::fn))

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_vv, AFX_CMDFN(void (CCmdTarget::*)(), memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                       \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSig_vw,                      \
   AFX_CMDFN(void (CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_bw, AFX_CMDFN(BOOL (CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                    \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSig_bw,                      \
   AFX_CMDFN(BOOL (CCmdTarget::*)(UINT), memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                           \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSig_cmdui,             \
   AFX_CMDFN(void (CCmdTarget::*)(CCmdUI*), memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                             \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSig_cmdui,         \
   AFX_CMDFN(void (CCmdTarget::*)(CCmdUI*), memberFxn)},
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                         \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSig_vNMHDRpl,        \
   AFX_CMDFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                           \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSig_vwNMHDRpl,   \
   AFX_CMDFN(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                        \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSig_bwNMHDRpl,   \
   AFX_CMDFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSig_vv, AFX_CMDFN(void (CCmdTarget::*)(), memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                          \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSig_vw,              \
   AFX_CMDFN(void (CCmdTarget::*)(UINT), memberFxn)},

// Notifications a parent hands back to the control window that sent them.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                    \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSig_vv,                 \
   AFX_CMDFN(void (CCmdTarget::*)(), memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                     \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSig_vNMHDRpl,        \
   AFX_CMDFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
#define ON_WM_CTLCOLOR_REFLECT()                                                      \
  {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw,                                 \
   AFX_CMDFN(HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)},

// Notification shorthands of the standard controls (their codes come with the
// controls' headers: buttons and edits through winuser.h, list and combo boxes above).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(LBN_SELCHANGE, memberFxn)
#define ON_LBN_DBLCLK_REFLECT(memberFxn) ON_CONTROL_REFLECT(LBN_DBLCLK, memberFxn)

// ---- Any message ----
#define ON_MESSAGE(message, memberFxn) \
  {(message), 0, 0, 0, AfxSig_lwl, AFX_CMDFN(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)},
// The entry reads the variable when messages arrive, so it may be filled by
// RegisterWindowMessage at start-up.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                            \
  {0xC000, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)),                      \
   AFX_CMDFN(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)},

// ---- Window messages with their arguments taken apart ----
#define AFX_WM(message, sig, type, fn) {(message), 0, 0, 0, sig, AFX_CMDFN(type, fn)},

#define ON_WM_CREATE() AFX_WM(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() AFX_WM(WM_NCCREATE, AfxSig_bs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() AFX_WM(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_SIZE() AFX_WM(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WM(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_PAINT() AFX_WM(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_ERASEBKGND() AFX_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_TIMER() AFX_WM(WM_TIMER, AfxSig_vw, void (CWnd::*)(UINT), OnTimer)
#define ON_WM_CLOSE() AFX_WM(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_MDIACTIVATE() \
  AFX_WM(WM_MDIACTIVATE, AfxSig_vbWW, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_ACTIVATE() AFX_WM(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_WM(WM_ACTIVATEAPP, AfxSig_vbh, void (CWnd::*)(BOOL, HTASK), OnActivateApp)
#define ON_WM_SETFOCUS() AFX_WM(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_ENABLE() AFX_WM(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_KEYDOWN() AFX_WM(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WM(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_WM(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_DEADCHAR() AFX_WM(WM_DEADCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnDeadChar)
#define ON_WM_SYSKEYDOWN() AFX_WM(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM(WM_SYSKEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_WM(WM_SYSCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_MOUSEMOVE() AFX_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM(WM_MBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM(WM_MBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_WM(WM_MBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL() AFX_WM(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_SETCURSOR() AFX_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE() AFX_WM(WM_MOUSEACTIVATE, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCHITTEST() AFX_WM(WM_NCHITTEST, AfxSig_wp, UINT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCMOUSEMOVE() AFX_WM(WM_NCMOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_WM(WM_NCLBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_WM(WM_NCLBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_WM(WM_NCLBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_WM(WM_NCRBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_WM(WM_NCRBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonUp)
#define ON_WM_NCPAINT() AFX_WM(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_NCCALCSIZE() AFX_WM(WM_NCCALCSIZE, AfxSig_vbNCCALC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_NCACTIVATE() AFX_WM(WM_NCACTIVATE, AfxSig_bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_CAPTURECHANGED() AFX_WM(WM_CAPTURECHANGED, AfxSig_vW2, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_CANCELMODE() AFX_WM(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_CONTEXTMENU() AFX_WM(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_INITMENU() AFX_WM(WM_INITMENU, AfxSig_vM, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP() AFX_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUSELECT() AFX_WM(WM_MENUSELECT, AfxSig_vwwh, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_MENUCHAR() AFX_WM(WM_MENUCHAR, AfxSig_lwwM, LRESULT (CWnd::*)(UINT, UINT, CMenu*), OnMenuChar)
#define ON_WM_ENTERMENULOOP() AFX_WM(WM_ENTERMENULOOP, AfxSig_vb, void (CWnd::*)(BOOL), OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() AFX_WM(WM_EXITMENULOOP, AfxSig_vb, void (CWnd::*)(BOOL), OnExitMenuLoop)
#define ON_WM_ENTERIDLE() AFX_WM(WM_ENTERIDLE, AfxSig_vwW, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_MEASUREITEM() AFX_WM(WM_MEASUREITEM, AfxSig_vMEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_DRAWITEM() AFX_WM(WM_DRAWITEM, AfxSig_vDRAW, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_SYSCOMMAND() AFX_WM(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() AFX_WM(WM_PARENTNOTIFY, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_GETMINMAXINFO() AFX_WM(WM_GETMINMAXINFO, AfxSig_vMINMAX, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() AFX_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() AFX_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_SIZING() AFX_WM(WM_SIZING, AfxSig_vwRECT, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() AFX_WM(WM_MOVING, AfxSig_vwRECT, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_STYLECHANGED() AFX_WM(WM_STYLECHANGED, AfxSig_viSTYLE, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
#define ON_WM_STYLECHANGING() AFX_WM(WM_STYLECHANGING, AfxSig_viSTYLE, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
#define ON_WM_SHOWWINDOW() AFX_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_DROPFILES() AFX_WM(WM_DROPFILES, AfxSig_vHDROP, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_SETTINGCHANGE() AFX_WM(WM_SETTINGCHANGE, AfxSig_vws, void (CWnd::*)(UINT, LPCTSTR), OnSettingChange)
#define ON_WM_WININICHANGE() ON_WM_SETTINGCHANGE()
#define ON_WM_SYSCOLORCHANGE() AFX_WM(WM_SYSCOLORCHANGE, AfxSig_vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_DRAWCLIPBOARD() AFX_WM(WM_DRAWCLIPBOARD, AfxSig_vv, void (CWnd::*)(), OnDrawClipboard)
#define ON_WM_CHANGECBCHAIN() AFX_WM(WM_CHANGECBCHAIN, AfxSig_vhh, void (CWnd::*)(HWND, HWND), OnChangeCbChain)
#define ON_WM_CTLCOLOR() AFX_WM(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_HSCROLL() AFX_WM(WM_HSCROLL, AfxSig_vwwX, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_WM(WM_VSCROLL, AfxSig_vwwX, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_QUERYENDSESSION() AFX_WM(WM_QUERYENDSESSION, AfxSig_bv, BOOL (CWnd::*)(), OnQueryEndSession)
#define ON_WM_ENDSESSION() AFX_WM(WM_ENDSESSION, AfxSig_vb, void (CWnd::*)(BOOL), OnEndSession)
#define ON_WM_GETDLGCODE() AFX_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
