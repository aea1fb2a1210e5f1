// System metrics and parameters.
#pragma once

#include "base/wintypes.h"
#include "gdi/wingdi.h"

// Gives access to system-wide measurements, settings and sounds. SystemParametersInfo takes an
// action code and an untyped pointer whose target depends on that action; this structure is such a
// target, and the caller fills in cbSize before the call.
typedef struct tagNONCLIENTMETRICSA {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTA lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTA lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTA lfMenuFont;
  LOGFONTA lfStatusFont;
  LOGFONTA lfMessageFont;
} NONCLIENTMETRICSA, NONCLIENTMETRICS, *LPNONCLIENTMETRICSA, *LPNONCLIENTMETRICS;

int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT param, PVOID value, UINT winIni);
#define SystemParametersInfo SystemParametersInfoA
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
UINT GetCaretBlinkTime();
BOOL MessageBeep(UINT type);
BOOL Beep(DWORD frequency, DWORD duration);
