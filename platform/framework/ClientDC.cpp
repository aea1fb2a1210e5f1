/*
 * Holds a DC from construction to destruction, keeping the window handle because ReleaseDC needs
 * it again.
 */
#include "framework/ClientDC.h"

#include "framework/ResourceException.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}

// Detach empties the object first, leaving the base destructor no DC to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }
