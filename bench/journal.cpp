// The journal of the unsaved history: what one record costs the user-interface thread
// (it only queues; the writer thread writes), and how fast the writer puts records into
// the file and on the disk. Queuing should stay around a microsecond whatever the
// text's size, as the text is shared, not copied.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "framework/String.h"
#include "history/HistoryJournal.h"

namespace {

class JournalDir {
 public:
  JournalDir() {
    char name[] = "/tmp/bench_journal.XXXXXX";
    path_ = mkdtemp(name) != nullptr ? name : "/tmp";
  }
  ~JournalDir() {
    unlink((path_ + "/Quillet.journal").c_str());
    rmdir(path_.c_str());
  }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

void BM_QueueOneInsert(benchmark::State& state) {
  JournalDir dir;
  CHistoryJournal journal;
  if (!journal.Open(dir.Path())) {
    state.SkipWithError("no journal");
    return;
  }
  journal.Begin("", TRUE);
  CString text(std::string(static_cast<size_t>(state.range(0)), 'x').c_str());
  int n = 0;
  for (auto _ : state) {
    journal.OnInsert(0, text);
    // The writer keeps up in the program; here the file is emptied now and then, untimed.
    if (++n % 1000 == 0) {
      state.PauseTiming();
      journal.Flush();
      journal.Begin("", TRUE);
      state.ResumeTiming();
    }
  }
  journal.Flush();
}
// A fixed count: every record queued is also written.
BENCHMARK(BM_QueueOneInsert)->Arg(16)->Arg(16384)->Iterations(10000);

// Records queued and then written and synced, per second.
void BM_WriteAndSync(benchmark::State& state) {
  JournalDir dir;
  CHistoryJournal journal;
  if (!journal.Open(dir.Path())) {
    state.SkipWithError("no journal");
    return;
  }
  CString text(std::string(static_cast<size_t>(state.range(0)), 'x').c_str());
  for (auto _ : state) {
    journal.Begin("", TRUE);
    for (int i = 0; i < 1000; ++i) journal.OnInsert(0, text);
    journal.Flush();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetBytesProcessed(state.iterations() * 1000 * state.range(0));
}
BENCHMARK(BM_WriteAndSync)->Arg(100)->Arg(4096)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
