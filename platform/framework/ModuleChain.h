// The chain of modules the framework searches for resources and run-time classes.
// Each module (the program, the platform, extension modules) owns a list of the
// classes it implements; lookups by name walk every list in the chain.
#pragma once

#include "base/wintypes.h"

struct CRuntimeClass;

// The module whose resources the framework loads by default: the program's own unless
// set otherwise.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that holds the named resource of the given type.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// Adds a class to the list of the module that implements it (the IMPLEMENT_* macros
// call this while the module initialises), and takes it out again when the module goes.
void AfxClassInit(CRuntimeClass* pNewClass);
void AfxClassTerm(CRuntimeClass* pOldClass);
// The module whose list holds the class.
HMODULE AfxModuleOfClass(const CRuntimeClass* pClass);
// The first class registered under the name, searching the modules' lists in the order
// they joined the chain; NULL when there is none.
CRuntimeClass* AfxFindRuntimeClass(LPCSTR lpszClassName);
