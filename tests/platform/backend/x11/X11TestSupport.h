// Helpers of the X11 backend's tests: the installed backend, a connection of the
// test's own to look at what the server holds, child programs, and pumping events
// with a deadline.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/x11/X11Backend.h"

namespace x11test {

using backend::Event;
using backend::EventType;

backend::X11Backend& Be();
HWND Hwnd(int n);
std::string U8(const char8_t* s);

// Waits for events until `done` accepts one or `ms` pass; returns all it saw.
std::vector<Event> PumpUntil(DWORD ms, const std::function<bool(const Event&)>& done);
std::vector<Event> PumpFor(DWORD ms);
// Polls `cond` while pumping the backend.
bool PumpUntilTrue(DWORD ms, const std::function<bool()>& cond);
const Event* FindEvent(const std::vector<Event>& events, EventType type);
// Makes `owner` the owner of the manager selection named and announces it on the root,
// as a tray or a settings manager that starts does.
void BecomeManager(const char* selection, Window owner);

// Processor time this process has used, in milliseconds.
double ProcessCpuMs();

// Runs a shell command to its end (no pumping); returns its standard output.
std::string Shell(const std::string& command, int* status = nullptr);

// A program started with its own stdin and stdout; killed by its PID when dropped.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv, const std::string& input = "",
                 bool closeInput = true);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  void Kill();
  // Pumps the backend and collects output until the child exits or `ms` pass; the exit
  // status, or -1 when it is still running.
  int Finish(DWORD ms);
  const std::string& Output() const { return output_; }

 private:
  void Drain();
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;
  std::string output_;
};

// The test's own connection to the display.
class Inspector {
 public:
  static Inspector& Get();
  Display* Dpy() const { return dpy_; }
  Atom Intern(const char* name);
  // A property's bytes (format-32 items as longs); empty with type None when absent.
  std::string Property(Window w, const char* name, Atom* type = nullptr, int* format = nullptr);
  std::vector<long> Property32(Window w, const char* name);
  std::vector<gfx::Pixel> Image(Drawable d, int x, int y, int width, int height);
  RECT ScreenRect(Window w);
  bool Viewable(Window w);
  bool WmRunning();
  // Viewable override-redirect children of the root.
  std::vector<Window> ViewableOverrides();
  void Sync();

 private:
  Inspector();
  Display* dpy_;
};

// A native window created for one test and destroyed with it.
class TestWindow {
 public:
  TestWindow(int id, RECT rect, const std::string& title = "test", bool popup = false,
             HWND owner = nullptr, bool topmost = false);
  ~TestWindow();
  HWND Hwnd() const { return hwnd_; }
  Window Xid() const { return Be().XWindow(hwnd_); }
  // Shows the window and waits for its first Expose (and the focus when activating).
  bool ShowAndWait(bool activate);

 private:
  HWND hwnd_;
};

}  // namespace x11test
