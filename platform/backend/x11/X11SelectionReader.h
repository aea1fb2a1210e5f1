// One read of the CLIPBOARD selection as text: TARGETS first, then the best text
// target, following INCR transfers. It only sends requests and digests the events it is
// fed; the caller decides whether to wait for them or to go on with other work.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"

namespace backend {

class X11SelectionReader {
 public:
  enum class State { Idle, Pending, Done, Failed };

  X11SelectionReader(Display* dpy, const X11Atoms& atoms, Window window);

  // `time` is that of the event that prompted the read (never CurrentTime);
  // `property` is where the owner puts the data.
  void Start(Time time, Atom property, DWORD now);
  void Cancel() { state_ = State::Idle; }

  State GetState() const { return state_; }
  // Whether an event is a reply or a chunk for this read.
  bool Owns(const XEvent& ev) const;
  void Feed(const XEvent& ev, DWORD now);
  // Fails the read when its owner has been silent too long.
  void CheckDeadline(DWORD now);
  DWORD Deadline() const { return deadline_; }

  // Done: the text in UTF-8. Failed: Secret() tells a password manager's entry.
  const std::string& Text() const { return text_; }
  bool Secret() const { return secret_; }

  // How long an owner may take over one answer or one chunk.
  static constexpr DWORD kTimeoutMs = 1500;

 private:
  void Convert(Atom target, DWORD now);
  void ConvertNextCandidate(DWORD now);
  void Received(Atom type, int format, std::string& bytes, DWORD now);
  void Finish(Atom type, const std::string& bytes);
  void Fail() { state_ = State::Failed; }

  Display* dpy_;
  const X11Atoms& atoms_;
  Window window_;
  State state_ = State::Idle;
  Time time_ = 0;
  Atom property_ = 0;
  Atom target_ = 0;
  bool incr_ = false;
  std::string incrData_;
  Atom incrType_ = 0;
  int incrFormat_ = 8;
  std::vector<Atom> candidates_;
  size_t nextCandidate_ = 0;
  DWORD deadline_ = 0;
  std::string text_;
  bool secret_ = false;
};

// Reads a whole property (deleting it when asked); false when it does not exist.
bool ReadX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                     int* format, std::string* bytes);
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace backend
