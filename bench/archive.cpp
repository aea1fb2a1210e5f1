// Storing and loading a history of 100000 strings (about 50 MB) through an archive on a
// file; each should take well under a second.
#include "framework/Archive.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/File.h"
#include "framework/StringList.h"

namespace {

constexpr int kStrings = 100000;

// Texts of 400 to 600 bytes, a mix of single- and double-byte characters.
const CStringList& History() {
  static CStringList* pHistory = [] {
    auto* pList = new CStringList(256);
    for (int i = 0; i < kStrings; ++i) {
      CString s;
      s.Format("%06d ", i);
      int nLength = 400 + (i * 37) % 201;
      while (s.GetLength() < nLength) s += (i % 3 == 0) ? "クリップボード" : "clipboard text ";
      pList->AddTail(s.Left(nLength));
    }
    return pList;
  }();
  return *pHistory;
}

// A folder of its own for the file, removed when the program ends.
struct TempFolder {
  TempFolder() {
    char szDir[] = "/tmp/fwbenchXXXXXX";
    if (mkdtemp(szDir) != nullptr) dir = szDir;
    path = dir + "/history.dat";
  }
  ~TempFolder() {
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
  std::string dir = "/tmp";
  std::string path;
};

const std::string& TempPath() {
  static TempFolder folder;
  return folder.path;
}

void StoreHistory(const CStringList& history) {
  CFile file(TempPath().c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  const_cast<CStringList&>(history).Serialize(ar);
  ar.Close();
  file.Close();
}

void BM_ArchiveStoreHistory(benchmark::State& state) {
  const CStringList& history = History();
  for (auto _ : state) StoreHistory(history);
  CFileStatus status;
  CFile::GetStatus(TempPath().c_str(), status);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * status.m_size);
}
BENCHMARK(BM_ArchiveStoreHistory)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoadHistory(benchmark::State& state) {
  StoreHistory(History());
  CFileStatus status;
  CFile::GetStatus(TempPath().c_str(), status);
  double dHeapPerString = 0;
  for (auto _ : state) {
    size_t nHeapBefore = mallinfo2().uordblks;
    CStringList loaded(256);
    {
      CFile file(TempPath().c_str(), CFile::modeRead);
      CArchive ar(&file, CArchive::load);
      loaded.Serialize(ar);
    }
    if (loaded.GetCount() != kStrings) state.SkipWithError("wrong count");
    state.PauseTiming();
    dHeapPerString = static_cast<double>(mallinfo2().uordblks - nHeapBefore) / kStrings;
    loaded.RemoveAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * status.m_size);
  // Heap the loaded list holds per string beyond the text itself.
  state.counters["overhead_per_string"] =
      dHeapPerString - static_cast<double>(status.m_size) / kStrings;
}
BENCHMARK(BM_ArchiveLoadHistory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
