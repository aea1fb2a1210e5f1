// Keeps a main frame's placement between runs in section "General" of the
// application's profile: written when the frame gets WM_CLOSE, handed back once when
// the frame is first shown.
#pragma once

#include "VantleExport.h"
#include "hooks/SubclassWnd.h"

class CFrameWnd;

class VANTLE_API CFrameStateSaver : public CSubclassWnd {
 public:
  CFrameStateSaver();
  ~CFrameStateSaver() override;

  // A null frame detaches.
  void Install(CFrameWnd* pFrame);
  // Fills the placement and sets the show command from what is stored; TRUE when a
  // stored state was applied. Only the first call does anything.
  BOOL LoadFrameState(WINDOWPLACEMENT& wp, int& nCmdShow);

  BOOL m_bSaveBarState;
  CFrameWnd* m_pFrame;
  BOOL m_bMaximizeOnShow;
  BOOL m_bFirstLoad;

 private:
  void OnClose();
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
