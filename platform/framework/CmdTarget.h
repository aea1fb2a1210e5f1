// Objects that receive commands: each has a message map, and OnCmdMsg looks a command
// up in it. Windows, documents, document templates and the application are command
// targets; frames and views pass commands on to the others in a fixed order.
#pragma once

#include "framework/MessageMap.h"
#include "framework/Object.h"

class CCmdUI;

// Filled instead of calling the handler when OnCmdMsg is only asked whether one exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;

  // nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra a CCmdUI*), or a notification as
  // MAKELONG(code, WM_COMMAND or WM_NOTIFY) (pExtra an AFX_NOTIFY* for WM_NOTIFY).
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The first entry of a map's own table for the message, code and id; NULL if none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                            UINT nCode, UINT nID);
