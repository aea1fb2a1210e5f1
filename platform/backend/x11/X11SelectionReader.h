// One read of the CLIPBOARD selection as text, on a window of its own. TARGETS and
// UTF8_STRING are asked for together, each into its own property; the other text
// targets are asked for only when UTF8_STRING is refused. INCR transfers are followed.
// A read of another selection whose targets are known asks for them alone.
// The reader only sends requests and digests the events it is fed; the caller decides
// whether to wait for them or to go on with other work.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <cstdint>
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
  // A read of `selection` whose owner's targets are known: the first of `targets`, then
  // each next one while the owner refuses.
  X11SelectionReader(Display* dpy, const X11Atoms& atoms, Window window, Time time,
                     Atom selection, std::vector<Atom> targets);
  X11SelectionReader(const X11SelectionReader&) = delete;
  X11SelectionReader& operator=(const X11SelectionReader&) = delete;

  // Sends both requests at once.
  void Start(DWORD now);

  State GetState() const { return state_; }
  // No answer is outstanding: nobody will write to the properties for this read.
  bool Settled() const;
  // An incremental transfer has begun and not ended.
  bool InTransfer() const;
  // Whether an event is an answer or a chunk for this read.
  bool Owns(const XEvent& ev) const;
  void Feed(const XEvent& ev, DWORD now);
  // Fails a pending read whose owner has been silent too long, or slow: a read ends
  // within kMinReadMs plus the time its size takes at kMinPace, whatever its owner
  // sends meanwhile.
  void CheckDeadline(DWORD now);
  DWORD Deadline() const;
  // Gives up the read; answers still coming are taken and thrown away, the chunks of a
  // transfer without being read.
  void Fail();
  // The selection changed hands at the server once it had processed our request
  // `serial`. The server hands a request to whoever owns the selection when it gets
  // there, whatever its time (only some owners check), so a request processed later
  // is answered by the new owner: the read fails. No further request is sent.
  void Superseded(unsigned long serial);

  // Done: the text in UTF-8, handed over once (Text() only looks at it). Failed:
  // Secret() tells a password manager's entry, TooLarge() the size of a text longer
  // than kMaxClipboardText, which is never read (0 for any other failure).
  std::string TakeText() { return std::move(text_); }
  const std::string& Text() const { return text_; }
  bool Secret() const { return secret_; }
  size_t TooLarge() const { return tooLarge_; }
  Window GetWindow() const { return window_; }

  // How long an owner may take over one answer or one chunk.
  static constexpr DWORD kTimeoutMs = 1500;
  // The slowest a whole read may be: kMinReadMs, and a millisecond more for each
  // kMinPace bytes of the size the owner announced or sent, whichever is more.
  static constexpr DWORD kMinReadMs = 2000;
  static constexpr size_t kMinPace = 8 * 1024 * 1024 / 1000;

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
  void Drop(Slot& s, DWORD now);
  void Refuse(Slot& s, size_t size);
  void Evaluate(DWORD now);
  void ReadTargets();
  void Finish();

  Display* dpy_;
  const X11Atoms& atoms_;
  Window window_;
  Time time_;
  Atom selection_;
  std::vector<Atom> known_;  // the targets to ask for, when the owner told them
  State state_ = State::Pending;
  Slot targetsSlot_;
  Slot textSlot_;
  bool targetsRead_ = false;
  std::vector<Atom> fallbacks_;  // text targets still to try, best first
  bool superseded_ = false;
  DWORD start_ = 0;
  DWORD deadline_ = 0;   // of the answer or chunk awaited
  size_t announced_ = 0;  // the sizes owners gave for their incremental transfers
  size_t received_ = 0;
  std::string text_;
  bool secret_ = false;
  size_t tooLarge_ = 0;
};

// Reads a whole property (deleting it when asked); false when it does not exist, and
// when `bytes` would grow past `limit`: the property is left as it is then, and
// `wanted` (when given) gets the size `bytes` would have had.
bool ReadX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                     int* format, std::string* bytes, size_t limit = SIZE_MAX,
                     size_t* wanted = nullptr);
// The same, adding the bytes to the end of `bytes`.
bool AppendX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                       int* format, std::string* bytes, size_t limit = SIZE_MAX,
                       size_t* wanted = nullptr);
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace backend
