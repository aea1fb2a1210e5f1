/*
 * Keeps one deque split by m_nIndex: entries up to it are applied, those behind it are undone and
 * wait for redo. Undo walks the index down and Redo walks it up, while AddCommand cuts the undone
 * part and appends. m_nTotal stays the sum of the entries' nSize.
 */
#include "CommandHistory.h"

#include "ListCommand.h"

CCommandHistory::CCommandHistory() : m_nLimit(65536), m_nTotal(0), m_nIndex(-1) {}

CCommandHistory::~CCommandHistory() { Clear(); }

void CCommandHistory::AddCommand(CListCommand* pCmd) {
  if (pCmd == nullptr) return;
  if (!pCmd->IsDone()) {
    delete pCmd;
    return;
  }
  // With five entries and m_nIndex 2, entries 3 and 4 are cut; with -1, all are.
  auto tail = m_commands.begin() + (m_nIndex + 1);
  for (auto it = tail; it != m_commands.end(); ++it) {
    m_nTotal -= it->nSize;
    delete it->pCmd;
  }
  m_commands.erase(tail, m_commands.end());
  // Stored with the entry, since a command's answer can change later: an undone move reports 0.
  int nSize = pCmd->GetDataSize();
  m_commands.push_back(Entry{pCmd, nSize});
  m_nTotal += nSize;
  ++m_nIndex;
  while (static_cast<UINT>(m_nTotal) > m_nLimit && !m_commands.empty()) {
    m_nTotal -= m_commands.front().nSize;
    delete m_commands.front().pCmd;
    m_commands.pop_front();
    // The index shifts with the entries; when the new command itself has to go, it ends at -1.
    --m_nIndex;
  }
}

void CCommandHistory::Undo(int nSteps) {
  if (!CanUndo() || nSteps <= 0) return;
  for (int i = 0; i < nSteps && m_nIndex != -1; ++i) {
    // Newest first, because a command's indexes fit only the list as it stood right after it ran.
    m_commands[static_cast<size_t>(m_nIndex)].pCmd->Unexecute();
    --m_nIndex;
  }
}

void CCommandHistory::Redo(int nSteps) {
  if (!CanRedo() || nSteps <= 0) return;
  for (int i = 0; i < nSteps && m_nIndex != GetCount() - 1; ++i) {
    ++m_nIndex;
    m_commands[static_cast<size_t>(m_nIndex)].pCmd->Execute();
  }
}

BOOL CCommandHistory::CanUndo() const { return GetCount() > 0 && m_nIndex >= 0 && m_nIndex <= GetCount() - 1; }

BOOL CCommandHistory::CanRedo() const { return GetCount() > 0 && m_nIndex >= -1 && m_nIndex < GetCount() - 1; }

void CCommandHistory::Clear() {
  for (const Entry& entry : m_commands) delete entry.pCmd;
  m_commands.clear();
  m_nTotal = 0;
  m_nIndex = -1;
}

void CCommandHistory::SetLimit(UINT nBytes) {
  m_nLimit = nBytes;
  Clear();
}
