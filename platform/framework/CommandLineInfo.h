// What the command line asks the application to do: make a new document, or open the
// file it names.
#pragma once

#include "framework/Object.h"
#include "framework/String.h"

class CCommandLineInfo : public CObject {
 public:
  CCommandLineInfo();

  // One argument; bFlag when it began with '-' (or '/' before a known flag name, as a
  // path may begin with '/'), the mark removed; bLast for the last one.
  virtual void ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash;
  BOOL m_bRunEmbedded;
  BOOL m_bRunAutomated;
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

  // Whether the text after '-' or '/' is one of the flags ParseParam knows.
  static BOOL IsFlagName(LPCTSTR lpszParam);

 protected:
  void ParseParamFlag(LPCTSTR lpszParam);
  void ParseParamNotFlag(LPCTSTR lpszParam);
  void ParseLast(BOOL bLast);
};
