#include "DragListView.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "base/mbstring.h"
#include "controls/listboxapi.h"
#include "framework/Document.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/MirrorFile.h"
#include "framework/WinThread.h"
#include "ole/afxole.h"
#include "user/clipboardapi.h"

#include "ListJournal.h"
#include "ReleaseApart.h"
#include "TextTransfer.h"

IMPLEMENT_DYNCREATE(CDragListView, CCtrlView)

const UINT CDragListView::WM_WORKDONE = ::RegisterWindowMessageA("Quillet work done");

BEGIN_MESSAGE_MAP(CDragListView, CCtrlView)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                             LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_NOTIFY;
static_assert(kListStyle == 0x50B00181);

// The length of the archive's file, or 0 when it cannot tell.
ULONGLONG FileLength(CArchive& ar) {
  CFile* pFile = ar.GetFile();
  if (pFile == nullptr) return 0;
  try {
    return pFile->GetLength();
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
}

// The character at i as _mbscmp counts it; 0 for the end, and for a lead byte just
// before the end.
unsigned CharCode(const unsigned char* p, int i, int nLength) {
  if (i >= nLength) return 0;
  if (!_ismbblead(p[i])) return p[i];
  return i + 1 < nLength ? static_cast<unsigned>(p[i]) << 8 | p[i + 1] : 0;
}

// The order of _mbscmp over the bytes up to nLength, without measuring both texts on
// every comparison: the first differing byte is found, and the character it belongs to
// decides.
int CompareTexts(const unsigned char* pa, int nLengthA, const unsigned char* pb, int nLengthB) {
  int n = std::min(nLengthA, nLengthB);
  int d = static_cast<int>(std::mismatch(pa, pa + n, pb).first - pa);
  // Behind d the bytes agree; an odd run of lead bytes before it means that d is the
  // second byte of a character.
  int q = d;
  while (q > 0 && _ismbblead(pa[q - 1])) --q;
  int nStart = ((d - q) & 1) ? d - 1 : d;
  unsigned ca = CharCode(pa, nStart, nLengthA);
  unsigned cb = CharCode(pb, nStart, nLengthB);
  return ca < cb ? -1 : ca > cb ? 1 : 0;
}

// A text to sort: the codes of its first eight characters, sixteen bits each, so that
// most comparisons are two of integers and never touch the texts; its bytes up to its
// first zero byte, where _mbscmp ends it; and its place in the list.
struct SortKey {
  ULONGLONG nHigh;
  ULONGLONG nLow;
  const unsigned char* p;
  int nLength;
  int nIndex;
};

SortKey MakeSortKey(const CString& text, int nIndex) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(text));
  int nLength = static_cast<int>(::strnlen(text, static_cast<size_t>(text.GetLength())));
  ULONGLONG codes[2] = {0, 0};
  for (int k = 0, i = 0; k < 8; ++k) {
    unsigned code = CharCode(p, i, nLength);
    codes[k / 4] |= static_cast<ULONGLONG>(code) << (48 - 16 * (k % 4));
    i += code > 0xFF ? 2 : 1;
  }
  return SortKey{codes[0], codes[1], p, nLength, nIndex};
}

int CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (a.nHigh != b.nHigh) return a.nHigh < b.nHigh ? -1 : 1;
  if (a.nLow != b.nLow) return a.nLow < b.nLow ? -1 : 1;
  return CompareTexts(a.p, a.nLength, b.p, b.nLength);
}

}  // namespace

CDragListView::CDragListView()
    : CCtrlView("LISTBOX", AFX_WS_DEFAULT_VIEW),
      m_bModifyDoc(FALSE),
      m_pList(nullptr),
      m_bDragging(FALSE),
      m_nDragItem(-1) {}

CDragListView::~CDragListView() { delete m_pList; }

// ---- Editing operations ----

int CDragListView::AppendText(const CHistoryText& text) { return AddString(text); }

BOOL CDragListView::DeleteItem(int index) { return DeleteString(index); }

int CDragListView::InsertText(int index, const CHistoryText& text) { return InsertString(index, text); }

BOOL CDragListView::MoveItem(int nTo, int nFrom) { return MoveString(nTo, nFrom); }

void CDragListView::DeleteAll() { ResetContent(); }

void CDragListView::SortItems(BOOL bAscending) { SortStrings(bAscending); }

CStringList* CDragListView::CreateList() { return new CStringList(10); }

int CDragListView::OnDropText(int index, const CHistoryText& text) { return InsertText(index, text); }

void CDragListView::OnDropMove(int nTo, int nFrom) { MoveItem(nTo, nFrom); }

int CDragListView::OnDropCopy(int index, const CHistoryText& text) { return InsertText(index, text); }

// ---- List operations ----

CString CDragListView::DisplayText(const CString& text) {
  if (text.GetLength() <= DISPLAY_TEXT_MAX) return text;
  // A double-byte character that the cut would split is left out whole.
  LPCTSTR p = text;
  LPCTSTR end = p + text.GetLength();
  int n = 0;
  while (n < DISPLAY_TEXT_MAX) {
    int nChar = static_cast<int>(mbcs::CharLength(p + n, end));
    if (n + nChar > DISPLAY_TEXT_MAX) break;
    n += nChar;
  }
  return text.Left(n);
}

int CDragListView::GetCount() const { return m_pList != nullptr ? m_pList->GetCount() : 0; }

POSITION CDragListView::PositionOf(int index) const {
  if (m_pList == nullptr || index < 0 || index >= m_pList->GetCount()) return nullptr;
  // From the nearest of the two ends and the place last asked for, while the list is as
  // it was then: moving through a long list then costs the way moved, not the way from
  // the top.
  int nCount = m_pList->GetCount();
  int nFrom = 0;
  POSITION pos = m_pList->GetHeadPosition();
  if (nCount - 1 - index < index) {
    nFrom = nCount - 1;
    pos = m_pList->GetTailPosition();
  }
  if (m_lastPosition.pos != nullptr && m_lastPosition.nChanges == m_nChanges &&
      std::abs(m_lastPosition.index - index) < std::abs(nFrom - index)) {
    nFrom = m_lastPosition.index;
    pos = m_lastPosition.pos;
  }
  for (; nFrom < index; ++nFrom) m_pList->GetNext(pos);
  for (; nFrom > index; --nFrom) m_pList->GetPrev(pos);
  m_lastPosition = {m_nChanges, index, pos};
  return pos;
}

BOOL CDragListView::GetText(int index, CString& text) const {
  POSITION pos = PositionOf(index);
  if (pos == nullptr) return FALSE;
  text = m_pList->GetAt(pos);
  return TRUE;
}

BOOL CDragListView::GetText(int index, CHistoryText& text) const {
  POSITION pos = PositionOf(index);
  if (pos == nullptr) return FALSE;
  text = GetTextAt(pos);
  return TRUE;
}

CHistoryText CDragListView::GetTextAt(POSITION pos) const {
  const CHistoryText* pLossy = GetLossyTextAt(pos);
  return pLossy != nullptr ? *pLossy : CHistoryText(m_pList->GetAt(pos));
}

const CHistoryText* CDragListView::GetLossyTextAt(POSITION pos) const {
  if (m_originals.empty()) return nullptr;
  auto it = m_originals.find(pos);
  return it != m_originals.end() ? &it->second : nullptr;
}

const std::u16string* CDragListView::GetOriginal(int index) const {
  if (m_originals.empty() || m_pList == nullptr) return nullptr;
  POSITION pos = PositionOf(index);
  const CHistoryText* pLossy = pos != nullptr ? GetLossyTextAt(pos) : nullptr;
  return pLossy != nullptr ? pLossy->GetOriginal() : nullptr;
}

BOOL CDragListView::SetOriginal(int index, const std::u16string& original) {
  POSITION pos = PositionOf(index);
  if (pos == nullptr) return FALSE;
  CHistoryText old = GetTextAt(pos);
  CHistoryText text = CHistoryText::FromUnicode(original);
  if (!CTextIndex::SameText(text.GetAnsi(), old.GetAnsi())) return FALSE;
  if (CTextIndex::SameText(text, old)) return TRUE;
  m_index.Remove(old);
  // One copy of the bytes for the list and the original.
  m_pList->GetAt(pos) = text.GetAnsi();
  if (text.GetOriginal() != nullptr)
    m_originals[pos] = text;
  else
    m_originals.erase(pos);
  m_index.Add(text);
  ++m_nChanges;
  if (m_pJournal != nullptr) m_pJournal->OnSetOriginal(index, original);
  SetModified();
  return TRUE;
}

POSITION CDragListView::Store(POSITION posBefore, const CHistoryText& text) {
  m_lastPosition.pos = nullptr;
  POSITION pos =
      posBefore != nullptr ? m_pList->InsertBefore(posBefore, text.GetAnsi()) : m_pList->AddTail(text.GetAnsi());
  if (text.GetOriginal() != nullptr) m_originals[pos] = text;
  m_index.Add(text);
  return pos;
}

void CDragListView::Unstore(POSITION pos) {
  m_lastPosition.pos = nullptr;
  m_index.Remove(GetTextAt(pos));
  m_originals.erase(pos);
  m_pList->RemoveAt(pos);
}

int CDragListView::AddString(const CHistoryText& text) {
  if (m_pList == nullptr) return LB_ERR;
  SetModified();
  ++m_nChanges;
  Store(nullptr, text);
  if (m_pJournal != nullptr) m_pJournal->OnInsert(-1, text);
  return m_wndDragList.AddSharedString(DisplayText(text.GetAnsi()));
}

int CDragListView::InsertString(int index, const CHistoryText& text) {
  if (m_pList == nullptr) return LB_ERR;
  if (index < 0 || index >= m_pList->GetCount()) return AddString(text);
  SetModified();
  Store(PositionOf(index), text);
  ++m_nChanges;
  if (m_pJournal != nullptr) m_pJournal->OnInsert(index, text);
  return m_wndDragList.InsertSharedString(index, DisplayText(text.GetAnsi()));
}

BOOL CDragListView::DeleteString(int index) {
  POSITION pos = PositionOf(index);
  if (pos == nullptr) return FALSE;
  // The list box is asked first: when it refuses, the text stays in the list as well,
  // so that the two never disagree.
  if (m_wndDragList.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index)) == LB_ERR) return FALSE;
  Unstore(pos);
  ++m_nChanges;
  if (m_pJournal != nullptr) m_pJournal->OnDelete(index);
  SetModified();
  return TRUE;
}

BOOL CDragListView::MoveString(int nTo, int nFrom) {
  if (nFrom == -1 || (nFrom == GetCount() - 1 && nTo == -1) || nTo == nFrom || nTo == nFrom + 1)
    return FALSE;
  CHistoryText text;
  if (!GetText(nFrom, text)) return FALSE;
  LRESULT lData = m_wndDragList.SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nFrom));
  if (!DeleteItem(nFrom)) return FALSE;
  int i = InsertText(nFrom < nTo ? nTo - 1 : nTo, text);
  m_wndDragList.SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(i), lData);
  m_wndDragList.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i));
  return TRUE;
}

void CDragListView::ResetContent() {
  if (m_pList == nullptr) return;
  m_pList->RemoveAll();
  m_originals.clear();
  m_index.Clear();
  ++m_nChanges;
  if (m_pJournal != nullptr) m_pJournal->OnReset();
  m_wndDragList.SendMessage(LB_RESETCONTENT);
  SetModified();
}

void CDragListView::SortStrings(BOOL bAscending, const std::function<void()>& alongside) {
  if (m_pList == nullptr) return;
  SetModified();
  // The list in its new order is made beside the list, which stays as it is until the
  // new one takes its place.
  CStringList* pSorted = CreateList();
  std::vector<int> order;
  std::unordered_map<POSITION, CHistoryText> originals;
  try {
    RunApart([&] {
      if (alongside) alongside();
      std::vector<POSITION> positions;
      positions.reserve(static_cast<size_t>(m_pList->GetCount()));
      std::vector<SortKey> keys;
      keys.reserve(positions.capacity());
      CTextsAhead ahead(*m_pList, m_pList->GetHeadPosition());
      for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr; m_pList->GetNext(pos)) {
        ahead.Next();
        keys.push_back(MakeSortKey(m_pList->GetAt(pos), static_cast<int>(positions.size())));
        positions.push_back(pos);
      }
      // The history's sort is an insertion sort that carries each text past every
      // preceding one that is not smaller (not greater, descending), so texts that
      // compare equal end up last first.
      int nDirection = bAscending ? 1 : -1;
      std::sort(keys.begin(), keys.end(), [nDirection](const SortKey& a, const SortKey& b) {
        int nOrder = CompareSortKeys(a, b) * nDirection;
        return nOrder != 0 ? nOrder < 0 : a.nIndex > b.nIndex;
      });
      // The texts go to their new places, and their originals with them.
      order.reserve(keys.size());
      for (size_t i = 0; i < keys.size(); ++i) {
        if (i + 16 < keys.size())
          __builtin_prefetch(m_pList->GetAt(positions[static_cast<size_t>(keys[i + 16].nIndex)]).GetBlock(), 1);
        POSITION posOld = positions[static_cast<size_t>(keys[i].nIndex)];
        POSITION posNew = pSorted->AddTail(m_pList->GetAt(posOld));
        order.push_back(keys[i].nIndex);
        if (const CHistoryText* pLossy = GetLossyTextAt(posOld)) originals.emplace(posNew, *pLossy);
      }
    });
  } catch (...) {
    delete pSorted;
    throw;
  }
  CStringList* pOld = m_pList;
  m_pList = pSorted;
  m_originals.swap(originals);
  m_lastPosition.pos = nullptr;
  ++m_nChanges;
  if (m_pJournal != nullptr) m_pJournal->OnSort(bAscending);
  // The list box takes the same order at once, and shows it from the top with nothing
  // selected, as though it were filled again.
  if (m_wndDragList.SetItemOrder(order.data(), static_cast<int>(order.size())) < 0) {
    m_wndDragList.SendMessage(LB_RESETCONTENT);
    FillListBox();
  }
  DisposeApart(pOld);
}

void CDragListView::FillListBox() {
  if (m_pList == nullptr) return;
  // One layout and one update of the scroll bars for the whole list, not one for each
  // text.
  m_wndDragList.SendMessage(WM_SETREDRAW, FALSE);
  m_wndDragList.InitStorage(m_pList->GetCount(), 0);
  // In batches: a long list takes a few messages, not one for each text. A text longer
  // than the list box shows goes as its cut, kept until its batch is added.
  const CString* batch[1024];
  std::deque<CString> cuts;
  int n = 0;
  for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
    const CString& text = m_pList->GetNext(pos);
    if (text.GetLength() > DISPLAY_TEXT_MAX) {
      cuts.push_back(DisplayText(text));
      batch[n++] = &cuts.back();
    } else {
      batch[n++] = &text;
    }
    if (n == static_cast<int>(std::size(batch)) || pos == nullptr) {
      m_wndDragList.AddSharedStrings(batch, n);
      n = 0;
      cuts.clear();
    }
  }
  m_wndDragList.SendMessage(WM_SETREDRAW, TRUE);
}

void CDragListView::RunApart(const std::function<void()>& work) {
  CWnd* pFrame = m_hWnd != nullptr ? GetTopLevelParent() : nullptr;
  CWinThread* pThread = AfxGetThread();
  if (GetCount() < m_nWorkApartFrom || pFrame == nullptr || pThread == nullptr) {
    work();
    return;
  }
  HWND hFrame = pFrame->m_hWnd, hWnd = m_hWnd, hFocus = ::GetFocus();
  BOOL bWasDisabled = ::EnableWindow(hFrame, FALSE);
  ++m_nBusy;
  std::atomic<bool> bDone{false};
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    bDone.store(true);
    // Wakes the loop below.
    ::PostMessageA(hWnd, WM_NULL, 0, 0);
  });
  BOOL bIdle = TRUE, bQuit = FALSE;
  LONG lIdleCount = 0;
  int nQuitCode = 0;
  std::exception_ptr loopError;
  try {
    while (!bDone.load()) {
      MSG msg;
      while (bIdle && !bDone.load() && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!pThread->OnIdle(lIdleCount++)) bIdle = FALSE;
      if (bDone.load()) break;
      if (!pThread->PumpMessage()) {
        // The end of the program waits for the work, then comes again.
        bQuit = TRUE;
        nQuitCode = static_cast<int>(pThread->m_msgCur.wParam);
      } else if (pThread->IsIdleMessage(&pThread->m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    }
  } catch (...) {
    loopError = std::current_exception();
  }
  worker.join();
  --m_nBusy;
  if (!bWasDisabled) ::EnableWindow(hFrame, TRUE);
  if (hFocus != nullptr && ::IsWindow(hFocus) && ::GetActiveWindow() == hFrame) ::SetFocus(hFocus);
  if (bQuit) ::PostQuitMessage(nQuitCode);
  if (m_nBusy == 0) {
    std::vector<std::pair<HWND, UINT>> waiting;
    waiting.swap(m_whenDone);
    for (const auto& [hTo, message] : waiting) ::PostMessageA(hTo, message, 0, 0);
    ::PostMessageA(hWnd, WM_WORKDONE, 0, 0);
  }
  if (loopError) std::rethrow_exception(loopError);
  if (error) std::rethrow_exception(error);
}

void CDragListView::PostWhenDone(HWND hWnd, UINT message) {
  if (IsBusy())
    m_whenDone.emplace_back(hWnd, message);
  else
    ::PostMessageA(hWnd, message, 0, 0);
}

void CDragListView::DisposeApart(CStringList* pList) {
  if (pList == nullptr) return;
  if (pList->GetCount() < m_nWorkApartFrom) {
    delete pList;
    return;
  }
  ReleaseApart([pList] { delete pList; });
}

void CDragListView::SetModified() {
  if (!m_bModifyDoc) return;
  if (CDocument* pDoc = GetDocument()) pDoc->SetModifiedFlag(TRUE);
}

int CDragListView::FindExactText(const CHistoryText& text) const {
  if (m_pList == nullptr || !m_index.MayContain(text)) return -1;
  int index = 0;
  for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr; m_pList->GetNext(pos), ++index) {
    // The bytes first: only an item whose bytes agree can be the same text.
    if (CTextIndex::SameText(m_pList->GetAt(pos), text.GetAnsi()) && CTextIndex::SameText(GetTextAt(pos), text))
      return index;
  }
  return -1;
}

void CDragListView::IndexFrom(POSITION pos) {
  for (; pos != nullptr; m_pList->GetNext(pos)) m_index.Add(GetTextAt(pos));
}

// ---- Creation and files ----

BOOL CDragListView::PreCreateWindow(CREATESTRUCT& cs) {
  m_dwDefaultStyle = kListStyle;
  return CCtrlView::PreCreateWindow(cs);
}

void CDragListView::PreSubclassWindow() {
  ::MakeDragList(m_hWnd);
  // Bound without subclassing: the object only carries the drag list box calls to
  // the view's own window.
  m_wndDragList.m_hWnd = m_hWnd;
  CCtrlView::PreSubclassWindow();
}

int CDragListView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCtrlView::OnCreate(lpCreateStruct) == -1) return -1;
  m_dropTarget.Register(this);
  m_pList = CreateList();
  m_originals.clear();
  m_index.Clear();
  ++m_nChanges;
  if (m_pList != nullptr) IndexFrom(m_pList->GetHeadPosition());
  return 0;
}

void CDragListView::OnDestroy() {
  CCtrlView::OnDestroy();
  m_wndDragList.m_hWnd = nullptr;
}

void CDragListView::OnDraw(CDC*) {}

// The layout of a string list: the count record, then each text's record; a text with
// an original goes as the wide-text record of its original, every other one as before.
void CDragListView::Serialize(CArchive& ar) {
  if (m_pList == nullptr) return;
  if (ar.IsStoring()) {
    RunApart([&] {
      ar.WriteCount(static_cast<DWORD>(m_pList->GetCount()));
      CTextsAhead ahead(*m_pList, m_pList->GetHeadPosition());
      for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr; m_pList->GetNext(pos)) {
        ahead.Next();
        // The bytes are written from the list itself, without a hold on each text.
        if (const CHistoryText* pLossy = GetLossyTextAt(pos))
          ar << *pLossy;
        else
          ar << m_pList->GetAt(pos);
      }
      // Apart, a new version of a file is put in its place here too, once it is
      // whole: flushing it to the disk and renaming it can take long on a busy disk.
      // The framework's close of it then has nothing left to do.
      if (IsBusy()) {
        if (auto* pMirror = dynamic_cast<CMirrorFile*>(ar.GetFile())) {
          ar.Flush();
          pMirror->Close();
        }
      }
    });
    return;
  }
  int nBefore = m_pList->GetCount();
  std::vector<ULONGLONG> hashes;
  ULONGLONG nLength = 0;
  try {
    DWORD nCount = ar.ReadCount();
    // Each text takes at least a byte of the file, so a count the file cannot hold
    // reserves no more than the file could; the texts themselves are each read before
    // they are appended.
    hashes.reserve(static_cast<size_t>(std::min<ULONGLONG>(nCount, FileLength(ar))));
    for (DWORD nLeft = nCount; nLeft > 0; --nLeft) {
      CHistoryText text;
      ar >> text;
      POSITION pos = m_pList->AddTail(CString());
      m_pList->GetAt(pos) = text.GetAnsi();
      hashes.push_back(text.Hash());
      nLength += static_cast<ULONGLONG>(text.GetLength());
      if (text.GetOriginal() != nullptr) m_originals[pos] = std::move(text);
    }
  } catch (CException*) {
    // A file that breaks off leaves none of its texts behind: the list stays what the
    // list box shows.
    while (m_pList->GetCount() > nBefore) {
      m_originals.erase(m_pList->GetTailPosition());
      m_pList->RemoveTail();
    }
    throw;
  }
  m_index.AddAll(hashes, nLength);
  ++m_nChanges;
  m_wndDragList.SendMessage(LB_RESETCONTENT);
  FillListBox();
}

// ---- Dragging ----

void CDragListView::NotifySelChange() {
  SendMessage(WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CDragListView::OnLButtonDown(UINT, CPoint point) {
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  int i = m_wndDragList.ItemFromPt(ptScreen, TRUE);
  m_nDragItem = i;
  if (i == -1) return;
  m_wndDragList.SetCurSel(i);
  m_wndDragList.BeginDrag(ptScreen);
  CHistoryText text;
  COleDataSource* pSource = GetText(i, text) ? CreateTextSource(text) : nullptr;
  if (pSource == nullptr) {
    m_wndDragList.CancelDrag(ptScreen);
    return;
  }
  m_bDragging = TRUE;
  // An empty start rectangle: the drag begins on the press itself.
  CRect rectStart(0, 0, 0, 0);
  HWND hWnd = m_hWnd;
  DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rectStart);
  pSource->InternalRelease();
  // The window, and this object with it, may have gone while the drag ran.
  if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this) return;
  if (effect == DROPEFFECT_NONE && m_bDragging) m_wndDragList.CancelDrag(ptScreen);
  m_bDragging = FALSE;
  NotifySelChange();
}

DROPEFFECT CDragListView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (IsBusy() || !pDataObject->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  m_wndDragList.Dragging(ptScreen);
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CDragListView::OnDragLeave() { m_wndDragList.DrawInsert(-1); }

BOOL CDragListView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  m_wndDragList.DrawInsert(-1);
  // The list does not change while a work on it runs apart.
  if (IsBusy()) return FALSE;
  CPoint ptScreen = point;
  ClientToScreen(&ptScreen);
  int i = m_wndDragList.ItemFromPt(ptScreen, TRUE);
  BOOL bMove = dropEffect != DROPEFFECT_COPY;
  CHistoryText text;
  if (m_bDragging) {
    if (bMove) {
      OnDropMove(i, m_nDragItem);
    } else {
      GetTextFromData(pDataObject, text);
      m_wndDragList.SetCurSel(OnDropCopy(i, text));
    }
    m_bDragging = FALSE;
  } else {
    GetTextFromData(pDataObject, text);
    m_wndDragList.SetCurSel(OnDropText(i, text));
  }
  NotifySelChange();
  return FALSE;
}
