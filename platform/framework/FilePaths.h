// Path helpers of the framework. Paths are in the ANSI code page and may use '\' or '/';
// a double-byte character whose trail byte is 0x5C is never taken for a separator.
#pragma once

#include "framework/String.h"

// The fully qualified form of the path.
CString AfxFullPath(LPCTSTR lpszFileIn);
// The whole path of the module's file, however long; empty for an unknown module.
void AfxGetModuleFileName(HINSTANCE hInst, CString& strFileName);
// TRUE when both name the same file: their full forms are equal, either separator
// matching the other.
BOOL AfxComparePath(LPCTSTR lpszPath1, LPCTSTR lpszPath2);
// The part after the last separator (or drive colon).
CString AfxGetFileName(LPCTSTR lpszPathName);
// The title under which a document shows the file: its name.
CString AfxGetFileTitle(LPCTSTR lpszPathName);
// The byte offset of the file name within the path.
int AfxFileNameOffset(LPCTSTR lpszPathName);
// Shortens a path to at most cchMax bytes by replacing the middle directories with
// "...": the volume and first directory, then as many of the last directories as fit,
// then the file name; if that cannot fit, the file name alone (or nothing unless
// bAtLeastName).
CString AfxAbbreviatePath(LPCTSTR lpszPath, int cchMax, BOOL bAtLeastName = TRUE);
