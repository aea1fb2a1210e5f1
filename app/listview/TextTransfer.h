// The two ways a text crosses the clipboard or a drag and drop: read the text of a data
// object, or offer one text in a new data source. The text is CF_TEXT; a text whose
// bytes lose part of it travels with its original as CF_UNICODETEXT too.
#pragma once

#include "HistoryText.h"

class COleDataObject;
class COleDataSource;

// FALSE when the data object offers no CF_TEXT (text untouched). TRUE otherwise; text
// is empty when the data could not be had. The CF_UNICODETEXT beside it becomes the
// text's original when the CF_TEXT bytes are its lossy conversion.
BOOL GetTextFromData(COleDataObject* pDataObject, CHistoryText& text);

// A new data source offering the text as CF_TEXT, and its original as CF_UNICODETEXT,
// owned by the caller until it hands it on; NULL when it cannot be made.
COleDataSource* CreateTextSource(const CHistoryText& text);
