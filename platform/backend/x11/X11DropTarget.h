// Drags of other programs over this process's windows, as an XDND (version 5) target:
// each native window is XdndAware; the source's messages become DragOver, DragLeave
// and DragDrop events, and the window system's answers go back as XdndStatus and
// XdndFinished. The dropped text and files are read from XdndSelection before the
// drop is reported.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"
#include "backend/x11/X11SelectionReader.h"

namespace backend {

class X11DropTarget {
 public:
  // `watch` counts a window whose end is to be seen (+1) or no longer (-1).
  X11DropTarget(Display* dpy, const X11Atoms& atoms, Window root,
                std::function<void(Window, int)> watch);
  ~X11DropTarget();
  X11DropTarget(const X11DropTarget&) = delete;
  X11DropTarget& operator=(const X11DropTarget&) = delete;

  void MakeAware(Window xid);
  // A message sent to the native window `xid` of `hwnd`; true when it is one of XDND.
  bool Handle(const XClientMessageEvent& m, Window xid, HWND hwnd, DWORD now,
              std::deque<Event>& out);
  // The answers and chunks of a drop being read; and the end of a drag's source, which
  // counts as its leaving (not taken: others may watch that window too).
  bool HandleRead(const XEvent& ev, DWORD now, std::deque<Event>& out);
  // As Backend::AnswerDrag.
  void Answer(HWND hwnd, DWORD effect);
  // The window is going, and its events with it: a drag over it ends, refused.
  void WindowGone(HWND hwnd, std::deque<Event>& out);
  void CheckDeadlines(DWORD now, std::deque<Event>& out);
  int MsUntilDeadline(DWORD now) const;

 private:
  struct Read {
    Window window = None;
    std::unique_ptr<X11SelectionReader> reader;
  };
  struct Session {
    Window source = None;
    Window xid = None;
    HWND hwnd = nullptr;
    int version = 0;
    Event::Drag offer;
    std::vector<Atom> textTargets;  // offered, best first
    POINT pt{};
    int owed = 0;          // DragOver events not answered yet
    DWORD answered = 0;    // the effect of the last answer
    bool positioned = false;  // a DragOver was reported
    bool dropping = false;
    bool dropReported = false;  // the DragDrop event is out, its answer due
    Time dropTime = CurrentTime;
    Read text, files;
  };

  void Enter(const XClientMessageEvent& m, Window xid, HWND hwnd, std::deque<Event>& out);
  void Position(const XClientMessageEvent& m, DWORD now, std::deque<Event>& out);
  void Drop(const XClientMessageEvent& m, DWORD now, std::deque<Event>& out);
  void StartRead(Read& read, std::vector<Atom> targets, DWORD now);
  void ReadsDone(DWORD now, std::deque<Event>& out);
  bool Reading() const;
  void Reply(DWORD effect);
  void Finish(DWORD effect);
  void End(std::deque<Event>* out);
  void Send(Atom type, long l1, long l2, long l3, long l4);
  DWORD KeysHeld();
  Atom ActionAtom(DWORD effect) const;
  Event Report(EventType type, DWORD now) const;

  Display* dpy_;
  const X11Atoms& atoms_;
  Window root_;
  std::function<void(Window, int)> watch_;
  std::unique_ptr<Session> session_;
  // Answers still due to events of drags that have ended, by window: they are not
  // taken for the next drag's.
  std::map<HWND, int> stale_;
};

}  // namespace backend
