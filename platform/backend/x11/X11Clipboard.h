// The CLIPBOARD selection in both directions: change notices through XFixes, each
// read asynchronously with a deadline, and the owner's side with INCR for large text.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"
#include "backend/x11/X11Errors.h"
#include "backend/x11/X11SelectionReader.h"

namespace backend {

class X11Clipboard {
 public:
  // `window` is a hidden window of ours with PropertyChangeMask selected.
  X11Clipboard(Display* dpy, const X11Atoms& atoms, Window window, const X11ErrorLog& errors);
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Takes the events that belong to the clipboard; ClipboardChanged events go to `out`.
  bool Handle(const XEvent& ev, DWORD now, std::deque<Event>& out);
  void CheckDeadlines(DWORD now, std::deque<Event>& out);
  // Milliseconds until the next deadline, -1 when nothing is waiting.
  int MsUntilDeadline(DWORD now) const;
  // A window that transfers were going to has gone.
  void WindowGone(Window window);

  bool GetText(std::string& utf8, DWORD now);
  bool SetText(const std::string& utf8);
  bool Owning() const { return owned_ != nullptr; }
  // A server timestamp from a zero-length property append; 0 when none came.
  Time ServerTime();

  // Incremental answers still going out.
  size_t TransfersInFlight() const { return transfers_.size(); }

 private:
  struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> data;
    size_t offset = 0;
    DWORD deadline = 0;
  };

  void Notice(Window owner, Time time, DWORD now, std::deque<Event>& out);
  void Report(std::deque<Event>& out, bool hasText, const std::string& text, DWORD now);
  void Serve(const XSelectionRequestEvent& req, DWORD now);
  bool Answer(Window requestor, Atom property, Atom target, DWORD now);
  bool ServeMultiple(Window requestor, Atom property, DWORD now);
  void SendText(Window requestor, Atom property, Atom type,
                std::shared_ptr<const std::string> data, DWORD now);
  void Continue(Transfer& t, DWORD now);
  void DropTransfersTo(Window requestor);
  bool WaitFor(XEvent& ev, Bool (*match)(Display*, XEvent*, XPointer), XPointer arg,
               DWORD deadline);

  Display* dpy_;
  const X11Atoms& atoms_;
  Window window_;
  const X11ErrorLog& errors_;
  size_t incrChunk_;
  X11SelectionReader reader_;
  int nextProperty_ = 0;
  int fixesEvent_ = -1;  // the XFixesSelectionNotify event type, -1 without XFixes

  std::shared_ptr<const std::string> owned_;
  Time ownedSince_ = 0;
  std::vector<Transfer> transfers_;
};

}  // namespace backend
