// Extension modules: shared libraries built on the framework. Each one that starts up
// joins the chain of modules searched, after the application, for resources and for
// run-time classes by name.
#pragma once

#include <vector>

#include "framework/CmdTarget.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

// Called from the library's load-time entry with its own module handle; FALSE (the
// load must fail) for a null handle. A second call for the same state changes nothing.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Called when the library unloads: its chain entries are deleted (all of them with
// bAll).
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One module in the chain. Made on the heap by the library's start-up; the framework
// deletes it (AfxTermExtensionModule, or at the end of the process).
class CDynLinkLibrary : public CCmdTarget {
  DECLARE_DYNAMIC(CDynLinkLibrary)

 public:
  // A system module is searched after every other one.
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL;
};

// The chain's modules in search order: those that are not system modules newest
// first, then the system ones.
std::vector<HMODULE> AfxGetExtensionModules();
