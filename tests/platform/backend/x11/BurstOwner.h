// Copies one text after another, as programs copied from in quick succession do: on its
// own connection and thread it takes the clipboard with a new window for each text.
// A window answers the requests it was sent only after the next one has taken over,
// then goes away; so each read must outlive the notices that follow it, and the text
// must be asked for together with the target list to be asked for at all.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "backend/x11/X11Xlib.h"

namespace x11test {

class BurstOwner {
 public:
  explicit BurstOwner(std::vector<std::string> texts);
  ~BurstOwner();
  BurstOwner(const BurstOwner&) = delete;
  BurstOwner& operator=(const BurstOwner&) = delete;

  // How long a window waits for both its requests before it gives up waiting.
  static constexpr int kPatienceMs = 2000;

 private:
  void Run();
  // Takes the SelectionRequest events for `owner` until TARGETS and UTF8_STRING have
  // both been asked for, or kPatienceMs pass.
  std::vector<XSelectionRequestEvent> Collect(Window owner);
  void Answer(const XSelectionRequestEvent& req, const std::string& text);

  Display* dpy_;
  Atom clipboard_, targets_, utf8_;
  std::vector<std::string> texts_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace x11test
