// The CLIPBOARD as another program fills it, against a real display (DISPLAY); without
// one each benchmark is skipped with a message. The other program is a second backend
// of our own on its own connection and thread, or xclip.
//
// Times are from the monotonic clock. Memory: /proc/self/clear_refs ("5") resets the
// peak resident size; the growth is VmHWM after the text is in hand less VmRSS before
// the read starts (the owner's copy of the text is already resident then).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/Backend.h"
#include "win32.h"

namespace {

using backend::Event;
using backend::EventType;

double Seconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A field of /proc/self/status in kB, -1 when absent.
long StatusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

bool ResetPeakRss() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

std::string Big(size_t size) {
  std::string s;
  s.reserve(size + 64);
  const std::string line = reinterpret_cast<const char*>(u8"クリップボード line of text 0123456789\n");
  for (size_t i = 0; s.size() < size; ++i) s += std::to_string(i) + line;
  return s;
}

void Percentiles(benchmark::State& state, std::vector<double> us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
  state.counters["max_us"] = us.back();
}

// Another program that copies: a backend of its own, answering on its own thread.
class Owner {
 public:
  Owner() : be_(backend::CreateX11(nullptr)) {
    if (be_) thread_ = std::thread([this] { Loop(); });
  }
  ~Owner() {
    if (!be_) return;
    stop_ = true;
    be_->Wake();
    thread_.join();
  }
  bool Usable() const { return be_ != nullptr; }

  // Asks the owner's thread to take the clipboard with `text`; Started() tells when it
  // began, Taken() whether it has.
  void Copy(std::string text) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = std::move(text);
      haveJob_ = true;
      taken_ = false;
    }
    be_->Wake();
  }
  void WaitTaken() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return taken_; });
  }
  double Started() {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
  }

 private:
  void Loop() {
    while (!stop_) {
      std::string text;
      bool job = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (haveJob_) {
          text.swap(job_);
          haveJob_ = false;
          job = true;
          started_ = Seconds();
        }
      }
      if (job) {
        be_->SetClipboardText(text);
        // Only the owner's own copy stays, as in another program.
        std::string().swap(text);
        std::lock_guard<std::mutex> lock(mutex_);
        taken_ = true;
        cv_.notify_all();
      }
      be_->Wait(100, "owner");
      Event ev;
      while (be_->NextEvent(ev)) {
      }
    }
  }

  std::unique_ptr<backend::Backend> be_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  std::string job_;
  bool haveJob_ = false;
  bool taken_ = false;
  double started_ = 0;
};

std::unique_ptr<Owner>& OwnerSlot() {
  static std::unique_ptr<Owner> owner;
  return owner;
}

Owner* TheOwner() {
  std::unique_ptr<Owner>& owner = OwnerSlot();
  if (!owner) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    owner = std::make_unique<Owner>();
  }
  return owner->Usable() ? owner.get() : nullptr;
}

// The reader as a bare backend, before the window system takes one over.
std::unique_ptr<backend::Backend>& BareSlot() {
  static std::unique_ptr<backend::Backend> be;
  return be;
}

backend::Backend* Bare() {
  static bool made = false;
  if (!made) {
    made = true;
    if (TheOwner()) BareSlot() = backend::CreateX11(nullptr);
  }
  return BareSlot().get();
}

// Pumps the bare reader until a change with `text` comes (true) or `ms` pass. `seen`
// collects the texts of every change on the way.
bool AwaitChange(backend::Backend& be, const std::string& text, DWORD ms,
                 std::vector<std::string>* seen = nullptr) {
  DWORD start = be.Now();
  while (be.Now() - start < ms) {
    be.Wait(100, "bench");
    Event ev;
    while (be.NextEvent(ev)) {
      if (ev.type != EventType::ClipboardChanged || !ev.hasText) continue;
      if (seen) seen->push_back(ev.text);
      if (ev.text == text) return true;
    }
  }
  return false;
}

void BM_NoticeToEvent(benchmark::State& state) {
  Owner* owner = TheOwner();
  backend::Backend* be = Bare();
  if (!owner || !be) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  std::vector<double> us;
  int n = 0;
  for (auto _ : state) {
    std::string text = "latency " + std::to_string(n++);
    owner->Copy(text);
    if (!AwaitChange(*be, text, 3000)) {
      state.SkipWithError("the change was not reported");
      break;
    }
    double took = Seconds() - owner->Started();
    us.push_back(took * 1e6);
    state.SetIterationTime(took);
  }
  Percentiles(state, us);
}
BENCHMARK(BM_NoticeToEvent)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_Read50MB(benchmark::State& state) {
  Owner* owner = TheOwner();
  backend::Backend* be = Bare();
  if (!owner || !be) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  const std::string big = Big(50 * 1024 * 1024);
  double growthMb = 0;
  for (auto _ : state) {
    // The text changes each time so that no read can pass for another.
    std::string text = big;
    text[0] = static_cast<char>('a' + state.iterations() % 26);
    owner->Copy(text);
    owner->WaitTaken();
    long before = StatusKb("VmRSS");
    if (!ResetPeakRss()) {
      state.SkipWithError("cannot reset the peak resident size");
      break;
    }
    double start = Seconds();
    if (!AwaitChange(*be, text, 10000)) {
      state.SkipWithError("the text did not arrive");
      break;
    }
    state.SetIterationTime(Seconds() - start);
    growthMb = std::max(growthMb, (StatusKb("VmHWM") - before) / 1024.0);
  }
  state.counters["peak_growth_MB"] = growthMb;
  state.counters["growth_per_size"] = growthMb / 50.0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(big.size()));
}
BENCHMARK(BM_Read50MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 200 xclip runs from a shell loop, each ending when the next takes over.
void BM_XclipBackToBack(benchmark::State& state) {
  backend::Backend* be = Bare();
  if (!be) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  if (std::system("command -v xclip >/dev/null") != 0) {
    state.SkipWithError("xclip is not installed");
    return;
  }
  const int pauseMs = static_cast<int>(state.range(0));
  int captured = 0, outOfOrder = 0, run = 0;
  for (auto _ : state) {
    std::string tag = "run" + std::to_string(run++);
    std::string pause = pauseMs ? "sleep " + std::to_string(pauseMs / 1000.0) + "; " : "";
    std::string cmd = "for i in $(seq 100 299); do printf '" + tag +
                      " %d' $i | xclip -i -selection clipboard; " + pause + "done";
    double start = Seconds();
    std::thread loop([cmd] { (void)std::system(cmd.c_str()); });
    std::vector<std::string> seen;
    AwaitChange(*be, tag + " 299", 60000, &seen);
    double took = Seconds() - start;
    loop.join();
    state.SetIterationTime(took);
    int last = 0;
    for (const std::string& t : seen) {
      if (t.rfind(tag + " ", 0) != 0) continue;
      int n = std::atoi(t.c_str() + tag.size() + 1);
      if (n <= last) ++outOfOrder;
      last = n;
      ++captured;
    }
  }
  state.counters["captured_of_200"] = static_cast<double>(captured) / state.iterations();
  state.counters["out_of_order"] = outOfOrder;
}
BENCHMARK(BM_XclipBackToBack)
    ->Arg(0)
    ->Arg(10)
    ->ArgName("pause_ms")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- Through the window system, to a clipboard viewer holding CF_TEXT ----

std::string g_viewed;
size_t g_viewedSize = 0;

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWCLIPBOARD) {
    if (OpenClipboard(hwnd)) {
      HANDLE h = GetClipboardData(CF_TEXT);
      const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
      g_viewedSize = p ? GlobalSize(h) : 0;
      // The start of the text names which copy it was.
      g_viewed = p ? std::string(p, strnlen(p, std::min<size_t>(g_viewedSize, 64))) : "";
      if (p) GlobalUnlock(h);
      CloseClipboard();
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND Viewer() {
  static HWND hwnd = nullptr;
  if (hwnd || !TheOwner()) return hwnd;
  BareSlot().reset();
  std::string error;
  auto be = backend::CreateX11(&error);
  if (!be) return nullptr;
  backend::Install(std::move(be));
  WNDCLASSA wc{};
  wc.lpfnWndProc = ViewerProc;
  wc.lpszClassName = "BenchViewer";
  RegisterClassA(&wc);
  hwnd = CreateWindowExA(0, "BenchViewer", "viewer", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                         nullptr, nullptr, nullptr, nullptr);
  SetClipboardViewer(hwnd);
  SetTimer(hwnd, 1, 50, nullptr);
  return hwnd;
}

// Runs the message loop until the viewer has read a text starting with `prefix`.
bool AwaitViewed(const std::string& prefix, DWORD ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    if (g_viewed.compare(0, prefix.size(), prefix) == 0) return true;
    WaitMessage();
  }
  return false;
}

void BM_NoticeToViewer(benchmark::State& state) {
  Owner* owner = TheOwner();
  if (!owner || !Viewer()) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  std::vector<double> us;
  int n = 0;
  for (auto _ : state) {
    std::string text = "viewed " + std::to_string(n++);
    owner->Copy(text);
    if (!AwaitViewed(text, 3000) || g_viewed != text) {
      state.SkipWithError("the viewer did not see the change");
      break;
    }
    double took = Seconds() - owner->Started();
    us.push_back(took * 1e6);
    state.SetIterationTime(took);
  }
  Percentiles(state, us);
}
BENCHMARK(BM_NoticeToViewer)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_Read50MBToViewer(benchmark::State& state) {
  Owner* owner = TheOwner();
  if (!owner || !Viewer()) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  const std::string big = Big(50 * 1024 * 1024);
  double growthMb = 0;
  for (auto _ : state) {
    std::string text = "copy " + std::to_string(state.iterations()) + " " + big;
    std::string prefix = text.substr(0, 8);
    // The text before is let go first, so that its memory is not counted as freed.
    std::string reset = "reset " + std::to_string(state.iterations());
    owner->Copy(reset);
    if (!AwaitViewed(reset, 3000)) {
      state.SkipWithError("the viewer did not see the change");
      break;
    }
    owner->Copy(std::move(text));
    owner->WaitTaken();
    long before = StatusKb("VmRSS");
    if (!ResetPeakRss()) {
      state.SkipWithError("cannot reset the peak resident size");
      break;
    }
    double start = Seconds();
    if (!AwaitViewed(prefix, 10000)) {
      state.SkipWithError("the viewer did not see the text");
      break;
    }
    state.SetIterationTime(Seconds() - start);
    growthMb = std::max(growthMb, (StatusKb("VmHWM") - before) / 1024.0);
  }
  state.counters["peak_growth_MB"] = growthMb;
  state.counters["growth_per_size"] = growthMb / 50.0;
  state.counters["cf_text_MB"] = g_viewedSize / 1048576.0;
}
BENCHMARK(BM_Read50MBToViewer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same from xclip, timed from its start; our own owner is gone by then, so that it
// does not read the text as well.
void BM_Read50MBFromXclipToViewer(benchmark::State& state) {
  if (!Viewer() || std::system("command -v xclip >/dev/null") != 0) {
    state.SkipWithError("no X display or no xclip");
    return;
  }
  OwnerSlot().reset();
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_x11_clipboard.XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) {
    state.SkipWithError("cannot make a temporary file");
    return;
  }
  close(fd);
  const std::string big = Big(50 * 1024 * 1024);
  double growthMb = 0;
  int n = 0;
  for (auto _ : state) {
    std::string reset = "reset " + std::to_string(n);
    (void)std::system(("printf '" + reset + "' | xclip -i -selection clipboard").c_str());
    if (!AwaitViewed(reset, 3000)) {
      state.SkipWithError("the viewer did not see the change");
      break;
    }
    std::string prefix = "xclip " + std::to_string(n++) + " ";
    FILE* f = std::fopen(path.c_str(), "wb");
    bool written = f && std::fwrite(prefix.data(), 1, prefix.size(), f) == prefix.size() &&
                   std::fwrite(big.data(), 1, big.size(), f) == big.size();
    if (f) std::fclose(f);
    if (!written) {
      state.SkipWithError("cannot write the temporary file");
      break;
    }
    long before = StatusKb("VmRSS");
    if (!ResetPeakRss()) {
      state.SkipWithError("cannot reset the peak resident size");
      break;
    }
    double start = Seconds();
    std::string cmd = "xclip -i -selection clipboard < " + path;
    std::thread copy([cmd] { (void)std::system(cmd.c_str()); });
    bool seen = AwaitViewed(prefix, 20000);
    state.SetIterationTime(Seconds() - start);
    copy.join();
    if (!seen) {
      state.SkipWithError("the viewer did not see the text");
      break;
    }
    growthMb = std::max(growthMb, (StatusKb("VmHWM") - before) / 1024.0);
  }
  std::remove(path.c_str());
  state.counters["peak_growth_MB"] = growthMb;
  state.counters["growth_per_size"] = growthMb / 50.0;
}
BENCHMARK(BM_Read50MBFromXclipToViewer)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
