#include "TextCopy.h"

#include <memory>
#include <utility>

#include "../listview/DragListView.h"
#include "../listview/ReleaseApart.h"

void CopyTexts(const CDragListView* pView, CHistoryTexts& texts) {
  const CStringList* pList = pView->GetList();
  if (pList == nullptr) return;
  texts.reserve(texts.size() + static_cast<size_t>(pList->GetCount()));
  for (POSITION pos = pList->GetHeadPosition(); pos != nullptr; pList->GetNext(pos))
    texts.push_back(pView->GetTextAt(pos));
}

void AddTexts(CDragListView* pView, const CHistoryTexts& texts) {
  for (const CHistoryText& text : texts) pView->AddString(text);
}

int TotalLength(const CHistoryTexts& texts) {
  int nTotal = 0;
  for (const CHistoryText& text : texts) nTotal += text.GetLength();
  return nTotal;
}

void ReleaseTexts(CHistoryTexts& texts) {
  if (texts.size() < 32768) {
    texts.clear();
    return;
  }
  auto pTexts = std::make_shared<CHistoryTexts>(std::move(texts));
  texts.clear();
  ReleaseApart([pTexts] { pTexts->clear(); });
}
