// Work that a thread of its own carries out: the thread's entry function is given the
// object and runs it.
#pragma once

#include "base/winbase.h"

class CRunnable {
 public:
  // The thread's work; the result is the thread's exit code.
  virtual UINT Run() = 0;
  virtual ~CRunnable();
};

// A thread entry function (for AfxBeginThread) that runs the CRunnable it is given.
UINT RunThreadProc(LPVOID pParam);
