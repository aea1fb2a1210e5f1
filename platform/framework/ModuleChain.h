// The chain of modules the framework searches for resources and run-time classes: the
// program first, then each extension module that joined (CDynLinkLibrary), then the
// platform itself; classes registered outside any of these come last. Each module owns
// a list of the classes it implements.
#pragma once

#include "base/wintypes.h"

struct CRuntimeClass;

// The module whose resources the framework loads by default: the program's own unless
// set otherwise.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The first module of the chain that holds the named resource of the given type; the
// resource module when none does.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// Adds a class to the list of the module that implements it (the IMPLEMENT_* macros
// call this while the module initialises), and takes it out again when the module goes.
// The module is the one holding pInModule, any address of the module's own (the class
// record is not one: a program using the record gets its own copy of it).
void AfxClassInit(CRuntimeClass* pNewClass, const void* pInModule);
void AfxClassTerm(CRuntimeClass* pOldClass);
// The module whose list holds the class; NULL when it is in none.
HMODULE AfxModuleOfClass(const CRuntimeClass* pClass);
// The first class registered under the name in the chain's order; NULL when there is
// none.
CRuntimeClass* AfxFindRuntimeClass(LPCSTR lpszClassName);
