// A drag of this process over the windows of other programs, as an XDND (version 5)
// source: the window under the pointer found from the root down to one that is
// XdndAware (or its proxy), told as the drag enters, moves over and leaves it, one
// position at a time, and dropped on; the data served from XdndSelection.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <functional>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"
#include "backend/x11/X11Clipboard.h"

namespace backend {

class X11DragSource {
 public:
  // `window` receives the targets' answers; it is also the clipboard's window, which
  // owns XdndSelection for the drag. `ours` tells this process's native windows.
  X11DragSource(Display* dpy, const X11Atoms& atoms, Window root, Window window,
                X11Clipboard& clipboard, std::function<bool(Window)> ours);
  X11DragSource(const X11DragSource&) = delete;
  X11DragSource& operator=(const X11DragSource&) = delete;

  void Begin(const DragOffer& offer);
  // As Backend::DragOutOver.
  bool Over(POINT pt, DWORD requested, DWORD allowed, DWORD* accepted, DWORD now);
  // Drops on the window the drag is over, or leaves it when it has not taken the drag;
  // Waiting() tells whether its answer is still due.
  void Drop(DWORD now);
  bool Waiting() const { return phase_ == Phase::DropDue || phase_ == Phase::Dropped; }
  // Milliseconds until the answer is given up.
  int MsLeft(DWORD now) const;
  void CheckDeadline(DWORD now);
  // The effect the drop performed, once it is no longer Waiting().
  DWORD Performed() const { return performed_; }
  void End();
  // XdndStatus and XdndFinished sent to the window.
  bool Handle(const XEvent& ev, DWORD now);

  // How long a target may take to answer a position, and to finish a drop.
  static constexpr DWORD kStatusTimeoutMs = 1000;
  static constexpr DWORD kFinishTimeoutMs = 5000;
  // A position is sent again at this pace while the pointer rests, so that the target
  // can scroll.
  static constexpr DWORD kResendMs = 200;

 private:
  enum class Phase { Idle, Over, DropDue, Dropped };
  struct Found {
    bool foreign = false;  // another program's window lies there
    Window target = None;  // the XdndAware window there, None when unaware
    Window proxy = None;   // where its messages go
    int version = 0;
  };

  Found Locate(POINT pt);
  bool AwareVersion(Window w, int* version);
  Window Proxy(Window w);
  void Enter(const Found& f);
  void Leave();
  void SendPosition(DWORD now);
  void SendDrop(DWORD now);
  void Send(Atom type, long l1, long l2, long l3, long l4);
  Atom ActionAtom(DWORD effect) const;
  DWORD EffectOf(Atom action) const;
  bool FromTarget(const XClientMessageEvent& m) const;

  Display* dpy_;
  const X11Atoms& atoms_;
  Window root_;
  Window window_;
  X11Clipboard& clipboard_;
  std::function<bool(Window)> ours_;

  DragOffer offer_;
  std::vector<Atom> types_;
  bool owned_ = false;  // XdndSelection holds this drag's data
  Time time_ = CurrentTime;

  Phase phase_ = Phase::Idle;
  Window target_ = None;
  Window proxy_ = None;
  int version_ = 0;
  bool statusDue_ = false;
  DWORD sentAt_ = 0;
  POINT sentPt_{};
  Atom sentAction_ = None;
  POINT pt_{};          // the latest position, sent once the status is in
  Atom action_ = None;  // the latest action asked for
  bool accepted_ = false;
  Atom acceptedAction_ = None;
  DWORD deadline_ = 0;
  DWORD performed_ = 0;
};

}  // namespace backend
