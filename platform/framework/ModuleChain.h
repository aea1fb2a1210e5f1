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
// The module to load the named resource of the given type from. The chain holds only the
// resource module so far, so that is the answer.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// Adds a class to the list of the module that implements it (the IMPLEMENT_* macros
// call this while the module initialises), and takes it out again when the module goes.
// The module is the one holding pInModule, any address of the module's own (the class
// record is not one: a program using the record gets its own copy of it).
void AfxClassInit(CRuntimeClass* pNewClass, const void* pInModule);
void AfxClassTerm(CRuntimeClass* pOldClass);
// The module whose list holds the class; NULL when it is in none.
HMODULE AfxModuleOfClass(const CRuntimeClass* pClass);
// The first class registered under the name, searching the modules' lists in the order
// they joined the chain; NULL when there is none.
CRuntimeClass* AfxFindRuntimeClass(LPCSTR lpszClassName);
