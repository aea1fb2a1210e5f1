/*
 * Looks up a command in the message maps of an object and calls the handler it finds. OnCmdMsg
 * splits the notification code into message and code, walks from the most derived map to the root
 * map, and passes the first matching entry to DispatchCmdMsg, which casts the stored pointer
 * according to its signature. With handler info supplied, the same walk only reports the handler.
 * The wait cursor calls go to the application object, if there is one.
 */
#include "framework/CmdTarget.h"

#include "framework/CmdUI.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The lone AfxSig_end entry stops the search at once, and the null base map getter ends the walk
  // in OnCmdMsg.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
  return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                            UINT nCode, UINT nID) {
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry)
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
        nID <= lpEntry->nLastID)
      return lpEntry;
  return nullptr;
}

namespace {

BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, const AFX_MSGMAP_ENTRY* lpEntry,
                    void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = pTarget;
    pHandlerInfo->pmf = lpEntry->pfn;
    return TRUE;
  }
  switch (lpEntry->nSig) {
    case AfxSig_vv:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)()>(lpEntry->pfn))();
      return TRUE;
    case AfxSig_bv:
      return (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)()>(lpEntry->pfn))();
    case AfxSig_vw:
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(UINT)>(lpEntry->pfn))(nID);
      return TRUE;
    case AfxSig_bw:
      return (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(UINT)>(lpEntry->pfn))(nID);
    case AfxSig_vNMHDRpl: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(lpEntry->pfn))(
          pNotify->pNMHDR, pNotify->pResult);
      return TRUE;
    }
    case AfxSig_vwNMHDRpl: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(lpEntry->pfn))(
          nID, pNotify->pNMHDR, pNotify->pResult);
      return TRUE;
    }
    case AfxSig_bwNMHDRpl: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      return (pTarget->*AfxMsgFnAs<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(lpEntry->pfn))(
          nID, pNotify->pNMHDR, pNotify->pResult);
    }
    case AfxSig_cmdui: {
      // An update handler that calls ContinueRouting lets the next target answer too.
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      (pTarget->*AfxMsgFnAs<void (CCmdTarget::*)(CCmdUI*)>(lpEntry->pfn))(pCmdUI);
      BOOL bResult = !pCmdUI->m_bContinueRouting;
      // Cleared so that the next handler given the same CCmdUI starts without a leftover request.
      pCmdUI->m_bContinueRouting = FALSE;
      return bResult;
    }
  }
  // A signature not listed above counts as not handled, so the caller may route on.
  return FALSE;
}

}  // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = 0;
  UINT nCodeOnly = static_cast<UINT>(nCode);
  // CN_UPDATE_COMMAND_UI is compared whole, as it is not a packed pair. Other codes are:
  // MAKELONG(5, WM_NOTIFY) gives message WM_NOTIFY and code 5, while plain CN_COMMAND has a zero
  // high word and becomes WM_COMMAND.
  if (nCodeOnly != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(nCodeOnly);
    nCodeOnly = LOWORD(nCodeOnly);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMap->lpEntries, nMsg, nCodeOnly, nID);
    // The first match decides: a handler that returns FALSE does not send the search on to the
    // base class maps.
    if (lpEntry != nullptr) return DispatchCmdMsg(this, nID, lpEntry, pExtra, pHandlerInfo);
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(0);
}
