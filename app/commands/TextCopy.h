// What the commands that keep the whole list share.
#pragma once

#include <vector>

#include "../listview/HistoryText.h"

class CDragListView;

// Copies of the view's texts, with their originals, item 0 first.
using CHistoryTexts = std::vector<CHistoryText>;

// Appends every text of the view's list, item 0 first.
void CopyTexts(const CDragListView* pView, CHistoryTexts& texts);
// Appends them to the view's list in order.
void AddTexts(CDragListView* pView, const CHistoryTexts& texts);
// Empties texts, letting them go apart when they are many.
void ReleaseTexts(CHistoryTexts& texts);
// The sum of the texts' byte lengths.
int TotalLength(const CHistoryTexts& texts);
