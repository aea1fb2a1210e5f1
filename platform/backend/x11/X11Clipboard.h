// The CLIPBOARD selection in both directions: change notices through XFixes, each
// read at once and asynchronously with deadlines, several at a time, reported in the
// order of their notices; and the owner's side with INCR for large text.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"
#include "backend/x11/X11Errors.h"
#include "backend/x11/X11SelectionReader.h"
#include "seam/SharedClipboardText.h"

namespace backend {

class X11Clipboard {
 public:
  // `window` is a hidden window of ours with PropertyChangeMask selected; each read
  // gets a window of its own inside it.
  X11Clipboard(Display* dpy, const X11Atoms& atoms, Window window, const X11ErrorLog& errors);
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Takes the events that belong to the clipboard; ClipboardChanged events go to `out`.
  bool Handle(const XEvent& ev, DWORD now, std::deque<Event>& out);
  void CheckDeadlines(DWORD now, std::deque<Event>& out);
  // Milliseconds until the next deadline, -1 when nothing is waiting.
  int MsUntilDeadline(DWORD now) const;
  // A window that transfers were going to was gone when the server got our request
  // `serial`; transfers begun later go to a new window of that number.
  void WindowGone(Window window, unsigned long serial);

  // Waits at most kWaitMs for the text, from the read of the latest notice when one is
  // still going, else from a read of its own. A read that takes longer goes on, and its
  // text comes as a change when nothing told the clipboard's contents before (no
  // notice since the start). Changes that are ready meanwhile go to `out`.
  bool GetText(std::string& utf8, size_t* tooLarge, DWORD now, std::deque<Event>& out);
  bool SetText(const std::string& utf8);
  bool Owning() const { return owned_ != nullptr; }
  // Another window's end is watched (StructureNotify) while anyone counts on it: the
  // clipboard for its owners, the drop target for a drag's source. The clipboard makes
  // every selection of input on other clients' windows, so none undoes another.
  void Watch(Window w, int delta);
  // At the end: the text this process owns goes to a clipboard manager when one runs
  // (SAVE_TARGETS), waiting at most kHandOverMs while it reads the text.
  void HandOver();
  // Owns XdndSelection with the data of a drag, taken at `time`, for as long as no
  // other program takes it.
  bool OwnDragSelection(const DragOffer& offer, Time time);
  // A server timestamp from a zero-length property append; 0 when none came.
  Time ServerTime();

  // Incremental answers still going out.
  size_t TransfersInFlight() const { return transfers_.size(); }
  // Reads not yet reported, and reads reported or given up whose answers are still due.
  size_t ReadsInFlight() const { return reads_.size() + draining_.size(); }

  // Reads of other owners kept going at once; a notice beyond it gives up the oldest.
  static constexpr size_t kMaxReads = 32;
  static constexpr DWORD kQuarantineMs = 60000;
  // The longest GetText keeps its caller waiting.
  static constexpr DWORD kWaitMs = 100;
  static constexpr DWORD kHandOverMs = 3000;

 private:
  struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> data;
    size_t offset = 0;
    DWORD deadline = 0;
    unsigned long serial = 0;  // of the request that began it
  };

  struct Read {
    std::unique_ptr<X11SelectionReader> reader;  // null: the clipboard was emptied
    Window owner = None;                         // watched for its destruction
    bool superseded = false;                     // a later notice came
    // Asked for by GetText when a notice told the contents already, or when no notices
    // come: its end is not reported.
    bool quiet = false;
  };

  void Notice(const XFixesSelectionNotifyEvent& n, DWORD now, std::deque<Event>& out);
  bool TakeOver(Time time);
  bool Own(std::shared_ptr<const std::string> text, Time time);
  void Kept(std::shared_ptr<const std::string> text, Window owner);
  void Kept(std::shared_ptr<SharedClipboardText> text, Window owner);
  void StartRead(Window owner, Time time, DWORD now);
  void WaitForRead(X11SelectionReader& reader, DWORD until);
  Window NewReadWindow();
  bool Quarantined(Window w) const;
  X11SelectionReader* FindReader(const XEvent& ev);
  void Fed(DWORD now, std::deque<Event>& out);
  void ReportReady(DWORD now, std::deque<Event>& out);
  bool LaterReadReady() const;
  void Report(std::deque<Event>& out, bool hasText, std::string text, size_t tooLarge,
              DWORD now, std::shared_ptr<SharedClipboardText> shared = nullptr);
  void Retire(Read read);
  void Release(Read& read, bool clean);
  void CancelReads();
  bool OwnerGone(Window owner);
  void SelectFor(Window w);
  void Serve(const XSelectionRequestEvent& req, DWORD now);
  bool Answer(Window requestor, Atom property, Atom target, Atom selection, DWORD now);
  bool AnswerText(Window requestor, Atom property, Atom target,
                  const std::shared_ptr<const std::string>& text, DWORD now);
  bool ServeMultiple(Window requestor, Atom property, Atom selection, DWORD now);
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
  int fixesEvent_ = -1;  // the XFixesSelectionNotify event type, -1 without XFixes

  std::deque<Read> reads_;      // by notice, oldest first; reported from the front
  std::vector<Read> draining_;  // done with, but answers to them are still due
  Window currentOwner_ = None;  // as the latest notice told
  bool noticed_ = false;  // since the start
  std::unordered_map<Window, int> watched_;  // owners' windows, by reads that use them
  // Windows of reads whose owner never answered, kept until then in case it still does.
  std::deque<std::pair<Window, DWORD>> quarantined_;

  std::shared_ptr<const std::string> owned_;
  Time ownedSince_ = 0;
  // The text of another owner last read and told, while it is what the clipboard
  // holds: when that owner goes, the clipboard keeps it. A long one is the very text
  // the window system was told, held with it.
  std::shared_ptr<const std::string> kept_;
  std::shared_ptr<SharedClipboardText> keptShared_;
  Window keptOwner_ = None;
  unsigned long ownedSerial_ = 0;  // of our request that took the clipboard
  std::vector<Transfer> transfers_;

  // The data of the latest drag, while XdndSelection is ours.
  bool dragOwned_ = false;
  std::shared_ptr<const std::string> dragText_;  // null without a text
  std::shared_ptr<const std::string> dragUris_;  // text/uri-list, null without files
  Time dragSince_ = 0;
  unsigned long dragSerial_ = 0;
};

}  // namespace backend
