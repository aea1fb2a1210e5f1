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
    Serve,     // answers what it offers
    Silent,    // never answers anything
    IncrStall  // answers TARGETS, then starts INCR transfers and never sends a chunk
  };

  // `targets` are atom names; each text target is answered with `bytes`.
  SelectionOwner(std::vector<std::string> targets, std::string bytes, Mode mode);
  ~SelectionOwner();
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  // Requests seen so far for a target.
  int Requests(const std::string& target);
  // Closes the connection, as a program that quits or is killed.
  void Quit();

 private:
  void Loop();
  void Answer(const XSelectionRequestEvent& req);

  Display* dpy_;
  Window window_;
  std::vector<std::string> targets_;
  std::string bytes_;
  Mode mode_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, int> requests_;
  std::thread thread_;
};

}  // namespace x11test
