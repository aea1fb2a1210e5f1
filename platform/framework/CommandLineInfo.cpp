/*
 * Collects command line arguments one at a time into a shell command, run flags and up to four
 * names. ParseParam sends each argument to the flag or the name parser, and the last one makes
 * ParseLast settle the command; until then the result is provisional.
 */
#include "framework/CommandLineInfo.h"

#include "base/winbase.h"

namespace {

// Has to list the same names that ParseParamFlag tests, or IsFlagName and the parser disagree
// about what a flag is.
const char* const kFlagNames[] = {"pt", "p", "dde", "Unregister", "Unregserver", "Embedding",
                                  "Automation"};

}  // namespace

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE),
      m_bRunEmbedded(FALSE),
      m_bRunAutomated(FALSE),
      m_nShellCommand(FileNew) {}

BOOL CCommandLineInfo::IsFlagName(LPCTSTR lpszParam) {
  for (const char* lpszFlag : kFlagNames)
    if (::lstrcmpiA(lpszParam, lpszFlag) == 0) return TRUE;
  return FALSE;
}

void CCommandLineInfo::ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast) {
  if (bFlag)
    ParseParamFlag(lpszParam);
  else
    ParseParamNotFlag(lpszParam);
  ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(LPCTSTR lpszParam) {
  if (::lstrcmpiA(lpszParam, "pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (::lstrcmpiA(lpszParam, "p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (::lstrcmpiA(lpszParam, "Unregister") == 0 ||
             ::lstrcmpiA(lpszParam, "Unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (::lstrcmpiA(lpszParam, "dde") == 0) {
    m_nShellCommand = FileDDE;
  } else if (::lstrcmpiA(lpszParam, "Embedding") == 0) {
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (::lstrcmpiA(lpszParam, "Automation") == 0) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

void CCommandLineInfo::ParseParamNotFlag(LPCTSTR lpszParam) {
  // Names fill by position: in "-pt a.txt P D Q" they become file, printer, driver and port.
  // Without pt before them, names after the first are dropped.
  if (m_strFileName.IsEmpty())
    m_strFileName = lpszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
    m_strPrinterName = lpszParam;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
    m_strDriverName = lpszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
    m_strPortName = lpszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
  if (!bLast) return;
  // Only the default command is changed, so a name given with -p still prints.
  if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
