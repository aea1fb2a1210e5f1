// The running program's capture of the clipboard, seen from outside on a private X
// server: how soon a new text stands at the top of a history of 100 000 texts, how many
// of 200 quick copies arrive, and what a text of 50 or 200 MiB costs in time and memory.
//
// Run through bench/capture.sh, which starts Xvfb, a window manager and the program on
// a generated history and passes it here as QUILLET_PID, QUILLET_WINDOW and
// QUILLET_HISTORY:  bench/capture.sh build [benchmark options]
//
// Method. The benchmark owns the clipboard itself: t0 is taken just before
// XSetSelectionOwner; it answers the program's requests (INCR for large texts) while it
// reads the pixels of the list's first row with XGetImage until they change, which is
// t1. Every text is different, so the first row's pixels differ each time. The first
// row is found by taking two texts and looking where the window changed the second
// time. Completeness is counted by Ctrl+S (xdotool) and reading the saved file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SleepMs(int ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

// ---- The program under measurement ----

struct Target {
  pid_t pid = 0;
  Window window = 0;
  std::string history;
};

bool ReadTarget(Target& t) {
  const char* pid = std::getenv("QUILLET_PID");
  const char* window = std::getenv("QUILLET_WINDOW");
  const char* history = std::getenv("QUILLET_HISTORY");
  if (!pid || !window || !history) return false;
  t.pid = static_cast<pid_t>(std::atol(pid));
  t.window = static_cast<Window>(std::strtoul(window, nullptr, 0));
  t.history = history;
  return t.pid > 0 && t.window != 0;
}

// A field of /proc/<pid>/status in kB, -1 when missing.
long StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  return -1;
}

// Resets the peak resident size to the current one.
bool ResetPeak(pid_t pid) {
  std::ofstream out("/proc/" + std::to_string(pid) + "/clear_refs");
  out << "5";
  out.close();
  return static_cast<bool>(out);
}

// ---- The history file ----

struct ByteReader {
  const std::string& data;
  size_t pos = 0;
  bool ok = true;

  unsigned long Take(int bytes) {
    if (pos + static_cast<size_t>(bytes) > data.size()) {
      ok = false;
      return 0;
    }
    unsigned long v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<unsigned long>(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    pos += static_cast<size_t>(bytes);
    return v;
  }
  std::string String() {
    unsigned long n = Take(1);
    if (n == 0xFF) {
      n = Take(2);
      if (n == 0xFFFF) n = Take(4);
    }
    if (!ok || pos + n > data.size()) {
      ok = false;
      return {};
    }
    std::string s = data.substr(pos, n);
    pos += n;
    return s;
  }
};

bool ReadHistory(const std::string& path, std::vector<std::string>& items) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ByteReader r{data};
  r.String();
  unsigned long n = r.Take(2);
  if (n == 0xFFFF) n = r.Take(4);
  items.clear();
  for (unsigned long i = 0; i < n && r.ok; ++i) items.push_back(r.String());
  return r.ok && r.pos == data.size();
}

std::string FileStamp(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_size);
}

int Run(const std::vector<const char*>& argv, int stdinFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  std::vector<char*> args;
  for (const char* a : argv) args.push_back(const_cast<char*>(a));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ctrl+S to the program, then the file as written.
bool SaveAndRead(const Target& t, std::vector<std::string>& items) {
  std::string before = FileStamp(t.history);
  if (Run({"xdotool", "windowactivate", "--sync", std::to_string(t.window).c_str()}) != 0) return false;
  if (Run({"xdotool", "key", "--clearmodifiers", "ctrl+s"}) != 0) return false;
  double deadline = NowSeconds() + 60;
  while (FileStamp(t.history) == before) {
    if (NowSeconds() > deadline) return false;
    SleepMs(20);
  }
  return ReadHistory(t.history, items);
}

// ---- Owning the clipboard ----

struct Incr {
  Window requestor;
  Atom property;
  size_t offset;
};

struct Clipboard {
  Display* dpy = nullptr;
  Window window = 0;
  Atom clipboard, targets, utf8, incr, stamp;
  std::string text;
  std::vector<Incr> transfers;
  size_t chunk = 0;
  double lastChunkAt = 0;  // when an incremental transfer wrote its end
  double targetsAt = 0;    // when the reader asked for TARGETS
  double dataAt = 0;       // when it asked for the text
};

Time ServerTime(Clipboard& c) {
  XChangeProperty(c.dpy, c.window, c.stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent ev;
  do XWindowEvent(c.dpy, c.window, PropertyChangeMask, &ev);
  while (ev.xproperty.atom != c.stamp);
  return ev.xproperty.time;
}

void Answer(Clipboard& c, const XSelectionRequestEvent& req) {
  Atom property = req.property != None ? req.property : req.target;
  double& askedAt = req.target == c.targets ? c.targetsAt : c.dataAt;
  if (askedAt == 0) askedAt = NowSeconds();
  if (req.target == c.targets) {
    Atom offered[] = {c.targets, c.utf8};
    XChangeProperty(c.dpy, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(offered), 2);
  } else if (req.target == c.utf8 && c.text.size() <= c.chunk) {
    XChangeProperty(c.dpy, req.requestor, property, c.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(c.text.data()), static_cast<int>(c.text.size()));
  } else if (req.target == c.utf8) {
    XSelectInput(c.dpy, req.requestor, PropertyChangeMask);
    long size = static_cast<long>(c.text.size());
    XChangeProperty(c.dpy, req.requestor, property, c.incr, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
    c.transfers.push_back({req.requestor, property, 0});
  } else {
    property = None;
  }
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  reply.xselection.property = property;
  reply.xselection.time = req.time;
  XSendEvent(c.dpy, req.requestor, False, NoEventMask, &reply);
}

void Continue(Clipboard& c, const XPropertyEvent& pe) {
  if (pe.state != PropertyDelete) return;
  for (size_t i = 0; i < c.transfers.size(); ++i) {
    Incr& t = c.transfers[i];
    if (t.requestor != pe.window || t.property != pe.atom) continue;
    size_t n = std::min(c.chunk, c.text.size() - t.offset);
    XChangeProperty(c.dpy, t.requestor, t.property, c.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(c.text.data() + t.offset), static_cast<int>(n));
    t.offset += n;
    // The zero-length chunk written last ends the transfer.
    if (n == 0) {
      c.transfers.erase(c.transfers.begin() + static_cast<long>(i));
      c.lastChunkAt = NowSeconds();
    }
    return;
  }
}

// Answers whatever has arrived, without waiting.
void Serve(Clipboard& c) {
  while (XPending(c.dpy) > 0) {
    XEvent ev;
    XNextEvent(c.dpy, &ev);
    if (ev.type == SelectionRequest)
      Answer(c, ev.xselectionrequest);
    else if (ev.type == PropertyNotify)
      Continue(c, ev.xproperty);
  }
  XFlush(c.dpy);
}

void ServeFor(Clipboard& c, int ms) {
  double end = NowSeconds() + ms / 1000.0;
  while (NowSeconds() < end) {
    Serve(c);
    SleepMs(1);
  }
}

void Own(Clipboard& c, std::string text, Time time) {
  c.text = std::move(text);
  c.transfers.clear();
  c.lastChunkAt = 0;
  c.targetsAt = 0;
  c.dataAt = 0;
  XSetSelectionOwner(c.dpy, c.clipboard, c.window, time);
  XFlush(c.dpy);
}

// A window that goes away (a requestor mid-transfer) or a read outside the screen must
// not end the benchmark.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Clipboard* TheClipboard() {
  static Clipboard* made = [] {
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return static_cast<Clipboard*>(nullptr);
    XSetErrorHandler(IgnoreErrors);
    auto* c = new Clipboard;
    c->dpy = dpy;
    c->window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, c->window, PropertyChangeMask);
    c->clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    c->targets = XInternAtom(dpy, "TARGETS", False);
    c->utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    c->incr = XInternAtom(dpy, "INCR", False);
    c->stamp = XInternAtom(dpy, "BENCH_CAPTURE_TIME", False);
    c->chunk = 256 * 1024;
    return c;
  }();
  return made;
}

// ---- Watching the list's first row ----

struct Strip {
  int x = 0, y = 0, width = 0, height = 0;
};

std::string Pixels(Display* dpy, Window w, int x, int y, int width, int height) {
  XImage* image = XGetImage(dpy, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::string data(image->data, static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height));
  XDestroyImage(image);
  return data;
}

bool WindowSize(Display* dpy, Window w, int& width, int& height) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a)) return false;
  width = a.width;
  height = a.height;
  return true;
}

// Owns `text` and waits until the window's pixels have changed and then stayed put for
// a while; returns the settled picture.
std::string SettleAfter(Clipboard& c, Window w, const std::string& text, int width, int height) {
  std::string before = Pixels(c.dpy, w, 0, 0, width, height);
  Own(c, text, ServerTime(c));
  std::string last = before;
  double changed = 0, deadline = NowSeconds() + 10;
  while (NowSeconds() < deadline) {
    ServeFor(c, 20);
    std::string now = Pixels(c.dpy, w, 0, 0, width, height);
    if (now != last) {
      last = now;
      changed = NowSeconds();
    } else if (changed > 0 && NowSeconds() - changed > 0.5) {
      break;
    }
  }
  return last;
}

// The first row of the list: the topmost band of pixel rows that changed when a second
// text was taken (the first one may also change the toolbar's state).
bool FindFirstRow(Clipboard& c, Window w, Strip& strip) {
  int width, height;
  if (!WindowSize(c.dpy, w, width, height)) return false;
  // Texts that differ from their first letter on, so that the band spans the row, and of
  // letters without ascenders or descenders, so that it stays inside the first row: the
  // second row changes too (it loses the selection's colour).
  SettleAfter(c, w, "ocean waves run as one", width, height);
  std::string a = Pixels(c.dpy, w, 0, 0, width, height);
  std::string b = SettleAfter(c, w, "summer causes a mean crowner nearer ones, over and over", width, height);
  if (a.size() != b.size() || a.empty()) return false;
  size_t stride = a.size() / static_cast<size_t>(height);
  auto rowChanged = [&](int y) {
    return std::memcmp(a.data() + y * stride, b.data() + y * stride, stride) != 0;
  };
  int top = 0;
  while (top < height && !rowChanged(top)) ++top;
  if (top == height) return false;
  int bottom = top;
  while (bottom < height && rowChanged(bottom)) ++bottom;
  int bpp = static_cast<int>(stride) / width;
  int left = width, right = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      if (std::memcmp(a.data() + y * stride + x * bpp, b.data() + y * stride + x * bpp, bpp) != 0) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
  strip = {left, top, right - left, bottom - top};
  return true;
}

const char* const kWords[] = {"the", "clipboard", "holds", "a", "line", "of", "text", "copied", "from",
                              "mail", "meeting", "tomorrow", "at", "ten", "report", "function", "returns",
                              "value", "key", "table", "when", "found", "please", "bring"};

std::string RealisticText(const char* tag, int i) {
  std::string s = std::string(tag) + " " + std::to_string(i) + ":";
  unsigned seed = static_cast<unsigned>(i) * 2654435761u;
  int words = 6 + static_cast<int>(seed % 30);
  for (int k = 0; k < words; ++k) {
    seed = seed * 1103515245u + 12345u;
    s += " ";
    s += kWords[(seed >> 8) % (sizeof(kWords) / sizeof(kWords[0]))];
  }
  return s;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

struct Setup {
  Target target;
  Clipboard* clipboard = nullptr;
  Strip row;
  const char* error = nullptr;
};

Setup& TheSetup() {
  static Setup s = [] {
    Setup s;
    if (!ReadTarget(s.target)) {
      s.error = "run through bench/capture.sh (QUILLET_PID, QUILLET_WINDOW, QUILLET_HISTORY)";
      return s;
    }
    s.clipboard = TheClipboard();
    if (s.clipboard == nullptr) {
      s.error = "no X display";
      return s;
    }
    if (!FindFirstRow(*s.clipboard, s.target.window, s.row)) s.error = "the window did not change on a copy";
    return s;
  }();
  return s;
}

// What an incremental transfer showed of the program when its last chunk was written.
struct TransferEnd {
  double seconds = -1;
  long peakKb = -1;
};

// Owns `text`; the seconds until the first row shows it, or -1 after `timeout` seconds.
double TimeToTop(Setup& s, std::string text, double timeout, TransferEnd* end = nullptr) {
  Clipboard& c = *s.clipboard;
  const Strip& r = s.row;
  std::string before = Pixels(c.dpy, s.target.window, r.x, r.y, r.width, r.height);
  Time time = ServerTime(c);
  double t0 = NowSeconds();
  Own(c, std::move(text), time);
  while (NowSeconds() - t0 < timeout) {
    Serve(c);
    if (end != nullptr && end->seconds < 0 && c.lastChunkAt > 0) {
      end->seconds = c.lastChunkAt - t0;
      end->peakKb = StatusKb(s.target.pid, "VmHWM");
    }
    if (Pixels(c.dpy, s.target.window, r.x, r.y, r.width, r.height) != before) return NowSeconds() - t0;
  }
  return -1;
}

void BM_CaptureLatency(benchmark::State& state) {
  Setup& s = TheSetup();
  if (s.error) {
    state.SkipWithError(s.error);
    return;
  }
  Clipboard& c = *s.clipboard;
  std::vector<double> ms, toTargets, toData, afterData;
  int i = 0;
  for (auto _ : state) {
    double t0 = NowSeconds();
    double t = TimeToTop(s, RealisticText("latency", i++), 10);
    if (t < 0) {
      state.SkipWithError("a text did not reach the top within 10 s");
      return;
    }
    state.SetIterationTime(t);
    ms.push_back(t * 1000);
    if (c.targetsAt > 0 && c.dataAt > 0) {
      toTargets.push_back((c.targetsAt - t0) * 1000);
      toData.push_back((c.dataAt - c.targetsAt) * 1000);
      afterData.push_back((t0 + t - c.dataAt) * 1000);
    }
    // Lets the status pane's message run out before the next copy.
    ServeFor(*s.clipboard, 300);
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p10_ms"] = Percentile(ms, 0.1);
  state.counters["p90_ms"] = Percentile(ms, 0.9);
  state.counters["min_ms"] = Percentile(ms, 0);
  state.counters["max_ms"] = Percentile(ms, 1);
  // Where the time goes: until the reader asks for the targets, until it asks for the
  // text, and from that request to the row on the screen (medians).
  if (!toTargets.empty()) {
    state.counters["to_targets_ms"] = Percentile(toTargets, 0.5);
    state.counters["to_text_request_ms"] = Percentile(toData, 0.5);
    state.counters["text_to_row_ms"] = Percentile(afterData, 0.5);
  }
  state.counters["row_y"] = s.row.y;
  state.counters["row_h"] = s.row.height;
  state.counters["row_x"] = s.row.x;
  state.counters["row_w"] = s.row.width;
}
BENCHMARK(BM_CaptureLatency)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// Hands a text to xclip, which returns once it owns the clipboard (it forks and stays).
bool XclipCopy(const std::string& text) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  ssize_t n = write(fds[1], text.data(), text.size());
  close(fds[1]);
  int rc = Run({"xclip", "-selection", "clipboard", "-i"}, fds[0]);
  close(fds[0]);
  return n == static_cast<ssize_t>(text.size()) && rc == 0;
}

constexpr int kBurst = 200;

void BM_CaptureCompleteness(benchmark::State& state) {
  Setup& s = TheSetup();
  if (s.error) {
    state.SkipWithError(s.error);
    return;
  }
  int gap = static_cast<int>(state.range(0));
  static int run = 0;
  std::string tag = "burst" + std::to_string(++run) + "gap" + std::to_string(gap);
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i) {
      if (!XclipCopy(RealisticText(tag.c_str(), i))) {
        state.SkipWithError("xclip failed");
        return;
      }
      if (gap > 0) SleepMs(gap);
    }
  }
  // Reads still in flight end, and the last copy gets its time too, before the bench
  // takes the clipboard back (the last xclip ends then) and counts.
  ServeFor(*s.clipboard, 2000);
  if (TimeToTop(s, RealisticText("after", run), 20) < 0) {
    state.SkipWithError("the program stopped capturing after the burst");
    return;
  }
  std::vector<std::string> items;
  if (!SaveAndRead(s.target, items)) {
    state.SkipWithError("Ctrl+S did not give a readable history file");
    return;
  }
  std::string prefix = tag + " ";
  int captured = 0;
  std::vector<bool> seen(kBurst);
  for (const std::string& item : items)
    if (item.compare(0, prefix.size(), prefix) == 0) {
      ++captured;
      int i = std::atoi(item.c_str() + prefix.size());
      if (i >= 0 && i < kBurst) seen[static_cast<size_t>(i)] = true;
    }
  std::string missing;
  for (int i = 0; i < kBurst; ++i)
    if (!seen[static_cast<size_t>(i)]) missing += (missing.empty() ? "missing " : ",") + std::to_string(i);
  state.SetLabel(missing);
  state.counters["copies"] = kBurst;
  state.counters["captured"] = captured;
  state.counters["history"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CaptureCompleteness)->Arg(0)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CaptureLargeText(benchmark::State& state) {
  Setup& s = TheSetup();
  if (s.error) {
    state.SkipWithError(s.error);
    return;
  }
  const size_t kSize = static_cast<size_t>(state.range(0)) << 20;
  // Each size's text starts with a line of its own, so that the first row changes.
  std::string text = "large text of " + std::to_string(state.range(0)) + " MiB\n";
  for (int line = 1; text.size() < kSize; ++line) text += RealisticText("large line", line) + "\n";
  text.resize(kSize);
  double growthKb = 0, rssBefore = 0, peakKb = 0;
  TransferEnd end;
  for (auto _ : state) {
    rssBefore = static_cast<double>(StatusKb(s.target.pid, "VmRSS"));
    if (!ResetPeak(s.target.pid)) {
      state.SkipWithError("cannot reset the peak resident size (/proc/<pid>/clear_refs)");
      return;
    }
    double t = TimeToTop(s, text, 60, &end);
    if (t < 0) {
      state.SkipWithError("the large text did not reach the top within 60 s");
      return;
    }
    state.SetIterationTime(t);
    // Whatever the program does with the text after showing it counts too.
    ServeFor(*s.clipboard, 2000);
    peakKb = static_cast<double>(StatusKb(s.target.pid, "VmHWM"));
    growthKb = peakKb - rssBefore;
  }
  state.counters["rss_before_MB"] = rssBefore / 1024;
  // The program's peak resident size while it took the text, and how far it rose.
  state.counters["peak_MB"] = peakKb / 1024;
  state.counters["growth_MB"] = growthKb / 1024;
  state.counters["growth_x_size"] = growthKb * 1024 / static_cast<double>(kSize);
  state.counters["transfer_ms"] = end.seconds * 1000;
  state.counters["growth_at_transfer_end_MB"] = (static_cast<double>(end.peakKb) - rssBefore) / 1024;
  state.counters["rss_after_MB"] = static_cast<double>(StatusKb(s.target.pid, "VmRSS")) / 1024;
}
BENCHMARK(BM_CaptureLargeText)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
