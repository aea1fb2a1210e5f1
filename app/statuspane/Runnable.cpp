/*
 * Thread entry taking a CRunnable*; a derived pointer must be converted first.
 */
#include "Runnable.h"

CRunnable::~CRunnable() = default;

UINT RunThreadProc(LPVOID pParam) { return static_cast<CRunnable*>(pParam)->Run(); }
