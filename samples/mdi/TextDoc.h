// A text of the sample: the words its view starts with, numbered by its title.
#pragma once

#include "framework/Document.h"

class CTextDoc : public CDocument {
  DECLARE_DYNCREATE(CTextDoc)

 public:
  BOOL OnNewDocument() override;
  CString m_strText;
};

// A memo: a text of its own type, with its own menu.
class CMemoDoc : public CTextDoc {
  DECLARE_DYNCREATE(CMemoDoc)
};
