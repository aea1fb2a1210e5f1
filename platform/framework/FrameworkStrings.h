// The framework's own texts (prompts, error messages, the untitled name): a program's
// string table may replace each; otherwise the framework's Japanese text is used.
#pragma once

#include "framework/String.h"

// FALSE when the id is neither in the string table nor one of the framework's texts.
BOOL AfxLoadFrameworkString(UINT nID, CString& rString);
// The string nIDS with %1 (and %2) replaced.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// Sub-string iSubString of lpszFullString, the parts separated by chSep; FALSE past the
// last part.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString,
                         TCHAR chSep = '\n');
