// What the commands that keep the whole list share.
#pragma once

#include "framework/StringList.h"

class CDragListView;

// Appends every text of the view's list, item 0 first.
void CopyTexts(const CDragListView* pView, CStringList& texts);
// The sum of the texts' byte lengths.
int TotalLength(const CStringList& texts);
