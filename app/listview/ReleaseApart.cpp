#include "ReleaseApart.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// One thread takes the releases in turn; it is started with the first and ends with
// the program, once it has done them all.
struct Releaser {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> waiting;
  bool running = false;  // a release is being done
  bool stop = false;
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stop || !waiting.empty(); });
      if (waiting.empty()) return;
      std::function<void()> release = std::move(waiting.front());
      waiting.pop_front();
      running = true;
      lock.unlock();
      release();
      release = nullptr;
      lock.lock();
      running = false;
      changed.notify_all();
    }
  }
};

Releaser* g_pReleaser = nullptr;

void StopReleaser() {
  Releaser* pReleaser = g_pReleaser;
  if (pReleaser == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(pReleaser->mutex);
    pReleaser->stop = true;
  }
  pReleaser->changed.notify_all();
  pReleaser->thread.join();
}

Releaser& TheReleaser() {
  static Releaser* pReleaser = [] {
    g_pReleaser = new Releaser;
    g_pReleaser->thread = std::thread([] { g_pReleaser->Run(); });
    std::atexit(StopReleaser);
    return g_pReleaser;
  }();
  return *pReleaser;
}

}  // namespace

void WaitForReleases() {
  if (g_pReleaser == nullptr) return;
  Releaser& releaser = *g_pReleaser;
  std::unique_lock<std::mutex> lock(releaser.mutex);
  releaser.changed.wait(lock, [&] { return releaser.waiting.empty() && !releaser.running; });
}

void ReleaseApart(std::function<void()> release) {
  Releaser& releaser = TheReleaser();
  {
    std::lock_guard<std::mutex> lock(releaser.mutex);
    releaser.waiting.push_back(std::move(release));
  }
  releaser.changed.notify_all();
}
