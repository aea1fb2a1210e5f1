#include "HistoryJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/FileSystem.h"

namespace {

CHistoryJournal* s_pOpen = nullptr;

std::string_view View(const CString& text) {
  return std::string_view(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
}

bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// Another process may remove the file (closing normally) between its open and its lock
// here: a lock on that file would guard nothing.
bool SameFile(int fd, const std::string& path) {
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

CHistoryJournal::CHistoryJournal() = default;

CHistoryJournal::~CHistoryJournal() { Close(FALSE); }

CHistoryJournal* CHistoryJournal::GetOpen() { return s_pOpen; }

BOOL CHistoryJournal::Open(LPCTSTR lpszFolder) {
  if (IsOpen()) return TRUE;
  std::string folder = base::NativePath(lpszFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string file = folder + "/Quillet.journal";
  int fd = -1;
  for (int nTry = 0; nTry < 3 && fd < 0; ++nTry) {
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return FALSE;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return FALSE;
    }
    if (!SameFile(fd, file)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return FALSE;
  // Also a file that was there with other rights: it holds what was copied.
  ::fchmod(fd, 0600);

  std::string bytes;
  journal::Contents contents = ReadAll(fd, bytes) ? journal::Read(bytes) : journal::Contents{};
  if (contents.bHasBase && contents.bModified) {
    // The damaged tail goes now: what follows the leftover must follow its last good record.
    if (contents.bDamagedTail && ::ftruncate(fd, static_cast<off_t>(contents.nGoodLength)) != 0) {
      ::close(fd);
      return FALSE;
    }
    m_nEnd = contents.nGoodLength;
    m_leftover = std::move(contents);
  }
  m_fd = fd;
  m_strFile = file;
  m_bStop = false;
  m_writer = std::thread(&CHistoryJournal::WriterLoop, this);
  s_pOpen = this;
  return TRUE;
}

void CHistoryJournal::Continue() {
  if (!m_leftover) return;
  m_bModified = m_leftover->bModified;
  m_leftover.reset();
  m_bBegun = true;
}

void CHistoryJournal::Begin(const CString& strPath, BOOL bListIsFile) {
  if (!IsOpen() || m_leftover) return;
  m_bBegun = true;
  m_bModified = false;
  Queue(Op{journal::Type::Base, 0, bListIsFile && !strPath.IsEmpty(), strPath, {}});
}

void CHistoryJournal::OnModified(BOOL bModified) {
  bool b = bModified != FALSE;
  if (!Taking() || b == m_bModified) return;
  m_bModified = b;
  Queue(Op{journal::Type::Modified, 0, b, {}, {}});
}

void CHistoryJournal::OnInsert(int index, const CHistoryText& text) {
  if (Taking()) Queue(Op{journal::Type::Insert, index, false, text, {}});
}

void CHistoryJournal::OnSetOriginal(int index, const std::u16string& original) {
  if (Taking()) Queue(Op{journal::Type::Original, index, false, {}, original});
}

void CHistoryJournal::OnDelete(int index) {
  if (Taking()) Queue(Op{journal::Type::Delete, index, false, {}, {}});
}

void CHistoryJournal::OnReset() {
  if (Taking()) Queue(Op{journal::Type::Reset, 0, false, {}, {}});
}

void CHistoryJournal::OnSort(BOOL bAscending) {
  if (Taking()) Queue(Op{journal::Type::Sort, 0, bAscending != FALSE, {}, {}});
}

void CHistoryJournal::Queue(Op op) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(op));
    ++m_nQueued;
  }
  m_wake.notify_one();
}

void CHistoryJournal::Flush() {
  if (!IsOpen()) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  std::uint64_t nTarget = m_nQueued;
  m_bFlushWanted = true;
  m_wake.notify_one();
  m_synced.wait(lock, [&] { return m_nSynced >= nTarget; });
}

void CHistoryJournal::Close(BOOL bRemove) {
  if (!IsOpen()) return;
  StopWriter();
  if (bRemove && !m_leftover) ::unlink(m_strFile.c_str());
  // Closing the file lets the lock go.
  ::close(m_fd);
  m_fd = -1;
  m_leftover.reset();
  m_bBegun = false;
  if (s_pOpen == this) s_pOpen = nullptr;
}

void CHistoryJournal::StopWriter() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStop = true;
  }
  m_wake.notify_one();
  if (m_writer.joinable()) m_writer.join();
}

// ---- The writer thread ----

void CHistoryJournal::WriterLoop() {
  using Clock = std::chrono::steady_clock;
  const Clock::duration interval = std::chrono::milliseconds(kSyncInterval);
  Clock::time_point lastSync = Clock::now() - interval;
  bool bDirty = false;  // written since the last sync
  std::unique_lock<std::mutex> lock(m_mutex);
  // What an earlier opening of this journal queued was all written before it closed.
  std::uint64_t nWritten = m_nQueued;
  for (;;) {
    if (!m_queue.empty()) {
      std::deque<Op> batch;
      batch.swap(m_queue);
      std::uint64_t nUpTo = m_nQueued;
      lock.unlock();
      WriteBatch(batch);
      batch.clear();
      lock.lock();
      nWritten = nUpTo;
      bDirty = true;
      continue;
    }
    if (bDirty) {
      Clock::time_point due = lastSync + interval;
      if (!m_bStop && !m_bFlushWanted && Clock::now() < due) {
        m_wake.wait_until(lock, due);
        continue;
      }
      lock.unlock();
      ::fdatasync(m_fd);
      lock.lock();
      lastSync = Clock::now();
      bDirty = false;
      // Records may have come while the file was synced.
      continue;
    }
    if (m_nSynced != nWritten || m_bFlushWanted) {
      m_nSynced = nWritten;
      m_bFlushWanted = false;
      m_synced.notify_all();
    }
    if (m_bStop) break;
    m_wake.wait(lock, [&] { return !m_queue.empty() || m_bStop || m_bFlushWanted; });
  }
}

void CHistoryJournal::WriteBatch(const std::deque<Op>& batch) {
  std::string bytes;
  for (const Op& op : batch) {
    if (op.type == journal::Type::Base) {
      // What came before the new base is history that has been saved or left.
      bytes.clear();
      if (::ftruncate(m_fd, 0) != 0) {
        m_bBroken = true;
        continue;
      }
      m_nEnd = 0;
      m_bBroken = false;
      journal::AppendMark(bytes);
    }
    journal::RecordView record{op.type, op.nIndex, op.bFlag, View(op.text.GetAnsi()), std::nullopt};
    if (op.type == journal::Type::Original)
      record.original = op.original;
    else if (const std::u16string* pOriginal = op.text.GetOriginal())
      record.original = *pOriginal;
    if (op.type == journal::Type::Insert && record.text.size() >= kWriteInPlace) {
      // A long text goes to the file from the list's own bytes, not through a copy.
      std::string after;
      journal::AppendAround(bytes, after, record);
      if (!m_bBroken) WriteAt(bytes);
      if (!m_bBroken) WriteAt(record.text);
      bytes = std::move(after);
      continue;
    }
    journal::Append(bytes, record);
  }
  if (!m_bBroken) WriteAt(bytes);
}

void CHistoryJournal::WriteAt(std::string_view bytes) {
  size_t nDone = 0;
  while (nDone < bytes.size()) {
    ssize_t n = ::pwrite(m_fd, bytes.data() + nDone, bytes.size() - nDone, static_cast<off_t>(m_nEnd + nDone));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A record cut short here is a damaged tail to a reader; nothing may follow it.
      m_bBroken = true;
      return;
    }
    nDone += static_cast<size_t>(n);
  }
  m_nEnd += nDone;
}
