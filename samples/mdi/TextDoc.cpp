/*
 * Gives each new document its title and a line break as starting text.
 */
#include "TextDoc.h"

IMPLEMENT_DYNCREATE(CTextDoc, CDocument)
IMPLEMENT_DYNCREATE(CMemoDoc, CTextDoc)

BOOL CTextDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  m_strText = GetTitle() + "\r\n";
  return TRUE;
}
