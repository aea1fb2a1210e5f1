// The two ways a text crosses the clipboard or a drag and drop: read the CF_TEXT text
// of a data object, or offer one text in a new data source.
#pragma once

#include "framework/String.h"

class COleDataObject;
class COleDataSource;

// FALSE when the data object offers no CF_TEXT (text untouched). TRUE otherwise; text
// is empty when the data could not be had.
BOOL GetTextFromData(COleDataObject* pDataObject, CString& text);

// A new data source offering the text as CF_TEXT, owned by the caller until it hands it
// on; NULL when it cannot be made.
COleDataSource* CreateTextSource(const CString& text);
