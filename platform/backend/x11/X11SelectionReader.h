// One read of the CLIPBOARD selection as text, on a window of its own. TARGETS and
// UTF8_STRING are asked for together, each into its own property; the other text
// targets are asked for only when UTF8_STRING is refused. INCR transfers are followed.
// The reader only sends requests and digests the events it is fed; the caller decides
// whether to wait for them or to go on with other work.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"

namespace backend {

class X11SelectionReader {
 public:
  enum class State { Pending, Done, Failed };

  // `time` is the selection's own time from the notice that prompted the read (never
  // CurrentTime). `window` (PropertyChangeMask selected) serves this read only: owners
  // that send INCR take any deletion on it for the next chunk's cue.
  X11SelectionReader(Display* dpy, const X11Atoms& atoms, Window window, Time time);
  X11SelectionReader(const X11SelectionReader&) = delete;
  X11SelectionReader& operator=(const X11SelectionReader&) = delete;

  // Sends both requests at once.
  void Start(DWORD now);

  State GetState() const { return state_; }
  // No answer is outstanding: nobody will write to the properties for this read.
  bool Settled() const;
  // Whether an event is an answer or a chunk for this read.
  bool Owns(const XEvent& ev) const;
  void Feed(const XEvent& ev, DWORD now);
  // Fails a pending read whose owner has been silent too long.
  void CheckDeadline(DWORD now);
  DWORD Deadline() const { return deadline_; }
  // Gives up the read; answers still coming are taken and thrown away.
  void Fail();
  // The selection changed hands at the server once it had processed our request
  // `serial`. The server hands a request to whoever owns the selection when it gets
  // there, whatever its time (only some owners check), so a request processed later
  // is answered by the new owner: the read fails. No further request is sent.
  void Superseded(unsigned long serial);

  // Done: the text in UTF-8, handed over once. Failed: Secret() tells a password
  // manager's entry.
  std::string TakeText() { return std::move(text_); }
  bool Secret() const { return secret_; }
  Window GetWindow() const { return window_; }

  // How long an owner may take over one answer or one chunk.
  static constexpr DWORD kTimeoutMs = 1500;

 private:
  enum class Phase { Idle, Asked, Incr, Done, Refused };
  struct Slot {
    Atom property = None;
    Atom target = None;
    Phase phase = Phase::Idle;
    unsigned long serial = 0;  // of the request
    Atom type = None;
    int format = 0;
    std::string data;
  };

  bool Answers(const Slot& s, const XSelectionEvent& e) const;
  void Convert(Slot& s, Atom target, DWORD now);
  void Answered(Slot& s, const XSelectionEvent& e, DWORD now);
  void Chunk(Slot& s, DWORD now);
  void Evaluate(DWORD now);
  void ReadTargets();
  void Finish();

  Display* dpy_;
  const X11Atoms& atoms_;
  Window window_;
  Time time_;
  State state_ = State::Pending;
  Slot targetsSlot_;
  Slot textSlot_;
  bool targetsRead_ = false;
  std::vector<Atom> fallbacks_;  // text targets still to try, best first
  bool superseded_ = false;
  DWORD deadline_ = 0;
  std::string text_;
  bool secret_ = false;
};

// Reads a whole property (deleting it when asked); false when it does not exist.
bool ReadX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                     int* format, std::string* bytes);
// The same, adding the bytes to the end of `bytes`.
bool AppendX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                       int* format, std::string* bytes);
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace backend
