// The journal of the history: every change of the list, and of the document's modified
// flag, since the history was last saved, opened or made new, kept in "Quillet.journal"
// in a folder (the settings' folder), so that a program that ends without closing
// leaves behind what it had not saved. The next start plays it again onto the file it
// names.
//
// The user-interface thread only queues records; a writer thread of the journal's own
// writes each batch at once and syncs the file at most every kSyncInterval
// milliseconds, and never later than that after a write. One process at a time holds
// a folder's journal (a lock on the file); another one finds it taken and keeps none.
// The file is readable by its owner only: it holds what was copied.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "../listview/HistoryText.h"
#include "../listview/ListJournal.h"
#include "JournalFormat.h"

class CHistoryJournal : public CListJournal {
 public:
  enum { kSyncInterval = 200 };
  // A text at least this long is written to the file from where it lies.
  static constexpr size_t kWriteInPlace = size_t{1} << 20;

  CHistoryJournal();
  // Writes what is queued; the file stays, as after a crash, unless Close removed it.
  ~CHistoryJournal();
  CHistoryJournal(const CHistoryJournal&) = delete;
  CHistoryJournal& operator=(const CHistoryJournal&) = delete;

  // Takes the journal of the folder (CP932). FALSE when another process holds it or it
  // cannot be made: the journal then stays closed and takes no records.
  BOOL Open(LPCTSTR lpszFolder);
  BOOL IsOpen() const { return m_fd >= 0; }
  // The journal a process has open, if any.
  static CHistoryJournal* GetOpen();
  const std::string& GetFilePath() const { return m_strFile; }

  // What a program that ended without closing left in the file when it was opened: a
  // history that was modified. Until Continue, the journal holds it: nothing is written
  // and Begin does nothing, so that the start cannot lose it. Null when there is none.
  const journal::Contents* GetLeftover() const { return m_leftover ? &*m_leftover : nullptr; }
  // The history is what the leftover made of it: records go on after the leftover's.
  void Continue();

  // Starts over on the history that is now the file at strPath (empty: untitled). When
  // the list is not the file's texts, it starts empty, and the caller inserts its texts.
  void Begin(const CString& strPath, BOOL bListIsFile);
  // Changes made between Pause and Resume are not records of the history: the history
  // is being replaced, and Begin follows.
  void Pause() { ++m_nPaused; }
  void Resume() { --m_nPaused; }

  void OnModified(BOOL bModified);
  void OnInsert(int index, const CHistoryText& text) override;
  void OnSetOriginal(int index, const std::u16string& original) override;
  void OnDelete(int index) override;
  void OnReset() override;
  void OnSort(BOOL bAscending) override;

  // Returns once everything queued so far is written and synced.
  void Flush();
  // Ends the journal; with bRemove its file is deleted (the program closed normally),
  // unless it holds a leftover that was never continued.
  void Close(BOOL bRemove);

 private:
  struct Op {
    journal::Type type;
    int nIndex;
    bool bFlag;
    // Shared with the list, not copied: the writer only reads it.
    CHistoryText text;
    std::u16string original;  // of an original record
  };

  // Whether records are taken now: not before the first base, nor while a leftover is
  // held or the history is being replaced.
  bool Taking() const { return IsOpen() && m_bBegun && !m_leftover && m_nPaused == 0; }
  void Queue(Op op);
  void WriterLoop();
  // Encodes and writes one batch at the end of the file; a base record empties the file
  // first.
  void WriteBatch(const std::deque<Op>& batch);
  void WriteAt(std::string_view bytes);
  void StopWriter();

  int m_fd = -1;
  std::string m_strFile;  // native path
  std::optional<journal::Contents> m_leftover;
  bool m_bBegun = false;
  int m_nPaused = 0;
  bool m_bModified = false;  // the flag as last queued

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_synced;
  std::deque<Op> m_queue;
  bool m_bStop = false;
  bool m_bFlushWanted = false;
  std::uint64_t m_nQueued = 0;   // records queued so far
  std::uint64_t m_nSynced = 0;   // of those, written and synced
  std::thread m_writer;

  // The writer's own.
  std::uint64_t m_nEnd = 0;  // where the next record goes
  bool m_bBroken = false;    // a write failed: nothing more until the next base
};
