// The view that shows the history. Its own window is a list box with one line per
// text; the texts themselves live in the view's string list, item 0 at the top, and
// the list box shows each one cut to DISPLAY_TEXT_MAX bytes. The user drags an item to
// another place (with Ctrl, a copy), drags it out to other programs, and drops texts
// in. Every change goes through the virtual editing operations, which a derived class
// may turn into undoable commands; those use the non-virtual list operations, which
// keep string list and list box in step.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/CtrlView.h"
#include "framework/DragListBox.h"
#include "framework/StringList.h"

#include "DragListDropTarget.h"
#include "HistoryText.h"
#include "TextIndex.h"

class CListJournal;

// Walks a few items ahead of a walk through a list, fetching their texts, so that
// reading each text does not wait on memory: Next for each item walked.
class CTextsAhead {
 public:
  CTextsAhead(const CStringList& list, POSITION pos, BOOL bDown = TRUE) : m_list(list), m_pos(pos), m_bDown(bDown) {
    for (int k = 0; k < 8 && m_pos != nullptr; ++k) Step();
  }
  void Next() {
    if (m_pos != nullptr) __builtin_prefetch(static_cast<LPCTSTR>(Step()));
  }

 private:
  const CString& Step() { return m_bDown ? m_list.GetNext(m_pos) : m_list.GetPrev(m_pos); }

  const CStringList& m_list;
  POSITION m_pos;
  BOOL m_bDown;
};

class CDragListView : public CCtrlView {
  DECLARE_DYNCREATE(CDragListView)

 public:
  CDragListView();
  ~CDragListView() override;

  enum { DISPLAY_TEXT_MAX = 4000 };

  // ---- Editing operations; an index of -1 means at the end ----
  // The index at which the text stands afterwards.
  virtual int AppendText(const CHistoryText& text);
  virtual BOOL DeleteItem(int index);
  virtual int InsertText(int index, const CHistoryText& text);
  virtual BOOL MoveItem(int nTo, int nFrom);
  virtual void DeleteAll();
  virtual void SortItems(BOOL bAscending);
  virtual CStringList* CreateList();
  // A text dropped in from outside the view.
  virtual int OnDropText(int index, const CHistoryText& text);
  // An item of this view dropped on it with the move or the copy effect.
  virtual void OnDropMove(int nTo, int nFrom);
  virtual int OnDropCopy(int index, const CHistoryText& text);

  // ---- List operations: string list and list box together ----
  int GetCount() const;
  // The full text; FALSE (text untouched) when there is no item at index. The bytes
  // alone, or with the original.
  BOOL GetText(int index, CString& text) const;
  BOOL GetText(int index, CHistoryText& text) const;
  // These answer what the list box answers: the index of the new item. The list box
  // shows the text's bytes; the view keeps its original beside them.
  int AddString(const CHistoryText& text);
  // An index out of range appends.
  int InsertString(int index, const CHistoryText& text);
  BOOL DeleteString(int index);
  // nTo is the item before which it lands, counted with the moved item still in place.
  BOOL MoveString(int nTo, int nFrom);
  void ResetContent();
  // By _mbscmp; no item stays selected. `alongside` is more work on the list's texts
  // as they are before the sort, done with the sort's own reading of them, apart when
  // that is (RunApart).
  void SortStrings(BOOL bAscending, const std::function<void()>& alongside = nullptr);
  // Adds every text of the string list to the list box, which is not emptied first.
  void FillListBox();
  // Marks the document modified when m_bModifyDoc is TRUE.
  void SetModified();
  CDragListBox& GetListBox() { return m_wndDragList; }

  // The first item whose text equals this one, byte for byte over its whole length and
  // in its original; -1 when none does. Walks the list only when an equal text may be
  // there.
  int FindExactText(const CHistoryText& text) const;
  // The texts' bytes in display order, for reading them all without indexing each.
  const CStringList* GetList() const { return m_pList; }
  // The whole text at a position of GetList().
  CHistoryText GetTextAt(POSITION pos) const;
  // The same for an item with an original; NULL when the bytes in the list are the
  // whole text.
  const CHistoryText* GetLossyTextAt(POSITION pos) const;
  // The original of an item; NULL when its bytes are its whole text, or there is no
  // item at index.
  const std::u16string* GetOriginal(int index) const;
  // Makes an item the Unicode text whose conversion its bytes are, as when a text is
  // restored from elsewhere: it keeps the text as its original when its bytes lose any
  // of it, and has none when they hold it exactly. FALSE, changing nothing, when the
  // bytes are not that text's. Not undoable.
  BOOL SetOriginal(int index, const std::u16string& original);
  // The bytes of all full texts together.
  ULONGLONG GetTotalLength() const { return m_index.TotalLength(); }
  // Goes up with every change of the texts or their order, so that what is worked out
  // from them can be kept until it changes.
  DWORD GetChangeCount() const { return m_nChanges; }
  // Told of every change the list operations make from now on; null for none.
  void SetJournal(CListJournal* pJournal) { m_pJournal = pJournal; }

  // TRUE while a long work on the list runs apart (RunApart): nothing may change the
  // list meanwhile, and what would waits until it is done.
  BOOL IsBusy() const { return m_nBusy > 0; }
  // Posts the message once the work apart has ended; at once when none runs.
  void PostWhenDone(HWND hWnd, UINT message);
  // A list of at least this many items is sorted and saved apart.
  int m_nWorkApartFrom = 32768;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PreSubclassWindow() override;
  void Serialize(CArchive& ar) override;
  void OnDraw(CDC* pDC) override;

  // ---- Drops, told by m_dropTarget; points in client coordinates ----
  // Follows a text with the insertion mark: a move, or a copy with Ctrl held.
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  // Inserts or moves at the item under the point; answers FALSE, so that the source of
  // a move keeps its text.
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

  BOOL m_bModifyDoc;
  CStringList* m_pList;
  CDragListDropTarget m_dropTarget;
  BOOL m_bDragging;
  int m_nDragItem;
  CDragListBox m_wndDragList;

 protected:
  // The item at index; NULL when there is none.
  POSITION PositionOf(int index) const;

  // Runs work that only reads the list on a thread of its own when the list is long,
  // while this thread goes on handling messages (painting, timers, the status panes);
  // input to the frame is held meanwhile, as a modal dialog holds it, and the list is
  // not changed until the work is done. A short list's work, and that of a view in no
  // frame, runs here at once. An exception the work throws is thrown again here.
  void RunApart(const std::function<void()>& work);
  // Posted to the view's window when a work apart has ended.
  static const UINT WM_WORKDONE;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // What the list box is given for a text.
  static CString DisplayText(const CString& text);
  void IndexFrom(POSITION pos);
  // Appends or inserts before pos (NULL: appends) in the string list, with the original.
  POSITION Store(POSITION posBefore, const CHistoryText& text);
  // Takes the text at pos out of the string list and its original with it.
  void Unstore(POSITION pos);
  void NotifySelChange();

  CTextIndex m_index;
  // The items with an original, by their position in the string list; only these
  // cost anything beyond their bytes.
  std::unordered_map<POSITION, CHistoryText> m_originals;
  DWORD m_nChanges = 0;
  // The item last looked up by index, good while the list has not changed since.
  struct LastPosition {
    DWORD nChanges;
    int index;
    POSITION pos;
  };
  mutable LastPosition m_lastPosition{0, 0, nullptr};
  CListJournal* m_pJournal = nullptr;
  int m_nBusy = 0;
  std::vector<std::pair<HWND, UINT>> m_whenDone;
  // Lets go of a list no longer used, apart when it is long.
  void DisposeApart(CStringList* pList);
};
