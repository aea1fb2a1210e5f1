#include "framework/ThreadState.h"

#include "framework/HandleMap.h"

AFX_THREAD_STATE::AFX_THREAD_STATE()
    : m_lastSentMsg{},
      m_msgCur{},
      m_pWndInit(nullptr),
      m_hHookOldCbtFilter(nullptr),
      m_hLockoutNotifyWindow(nullptr),
      m_pCurrentWinThread(nullptr),
      m_hTrackingMenu(nullptr),
      m_pLastStatus(nullptr),
      m_nLastStatus(-1),
      m_pmapHWND(nullptr),
      m_pmapHMENU(nullptr),
      m_pmapHDC(nullptr),
      m_pmapHGDIOBJ(nullptr),
      m_nTempMapLock(0),
      m_szTempClassName{} {}

AFX_THREAD_STATE::~AFX_THREAD_STATE() {
  // Temporary objects die with their maps; permanent ones belong to their owners. An
  // owner that outlives the thread's state (a static object of a library, destroyed
  // when the process ends) finds no map then and lets its handle go without one.
  for (CHandleMap** ppMap : {&m_pmapHWND, &m_pmapHMENU, &m_pmapHDC, &m_pmapHGDIOBJ}) {
    delete *ppMap;
    *ppMap = nullptr;
  }
}

AFX_THREAD_STATE* AfxGetThreadState() {
  static thread_local AFX_THREAD_STATE state;
  return &state;
}
