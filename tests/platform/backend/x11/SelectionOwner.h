// A clipboard owner of the test's own, on its own connection and thread, that offers
// chosen targets and can misbehave the ways real owners do.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/x11/X11Xlib.h"

namespace x11test {

class SelectionOwner {
 public:
  enum class Mode {
    Serve,      // answers what it offers
    Silent,     // never answers anything
    IncrStall,  // answers TARGETS, then starts INCR transfers and never sends a chunk
    Trickle     // answers TARGETS, then sends by INCR one byte a second
  };

  // `targets` are atom names; each text target is answered with `bytes`. An INCR
  // transfer announces `announced` bytes (the size of `bytes` when 0).
  SelectionOwner(std::vector<std::string> targets, std::string bytes, Mode mode,
                 size_t announced = 0);
  ~SelectionOwner();
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  // Requests seen so far for a target.
  int Requests(const std::string& target);
  // Chunks of INCR transfers sent so far, the zero-length ones too.
  int Chunks();
  // Closes the connection, as a program that quits or is killed.
  void Quit();

 private:
  // An INCR transfer under way: the next chunk goes when the requestor has deleted
  // the last one and `due` has come.
  struct Transfer {
    Window requestor;
    Atom property;
    size_t offset = 0;
    bool deleted = false;
    long long due = 0;
  };

  void Loop();
  void Answer(const XSelectionRequestEvent& req);
  void Deleted(const XPropertyEvent& ev);
  void SendDue();

  Display* dpy_;
  Window window_;
  std::vector<std::string> targets_;
  std::string bytes_;
  Mode mode_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, int> requests_;
  int chunks_ = 0;
  size_t announced_;
  std::vector<Transfer> transfers_;
  std::thread thread_;
};

}  // namespace x11test
