// Drag and drop with other programs as XDND: the file lists dragged, and the target's
// side of the protocol driven by a client of the test's own.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include "X11TestSupport.h"
#include "backend/x11/X11UriList.h"

namespace x11test {
namespace {

TEST(X11Dnd, FileListsAreEscapedAndReadBackToLocalPaths) {
  // A space becomes %20, a percent sign %25, and each byte of a UTF-8 character its own escape, so
  // the first kanji gives %E5%B1%A5. Each path ends in CR LF, the last one too.
  std::string list = backend::FileUriList({"/tmp/a b.qlt", U8(u8"/home/u/履歴%.qlt")});
  EXPECT_EQ(list, "file:///tmp/a%20b.qlt\r\nfile:///home/u/%E5%B1%A5%E6%AD%B4%25.qlt\r\n");
  EXPECT_EQ(backend::PathsFromUriList(list),
            (std::vector<std::string>{"/tmp/a b.qlt", U8(u8"/home/u/履歴%.qlt")}));
  // The buffer starts zeroed and its last byte is kept out of the call, so a host name cut to fit
  // still ends in a null.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  // Lines are judged one by one. A foreign host, a comment, another scheme, a cut-off escape or an
  // encoded null gives no path, but does not stop the lines after it: of the three in the last
  // case only /ok comes back.
  struct Case {
    std::string line;
    std::vector<std::string> paths;
  } cases[] = {
      {"file:///x\n", {"/x"}},                           // a line end without CR
      {"file://localhost/x", {"/x"}},                     // the last line unended
      {"file://" + std::string(host) + "/x\r\n", {"/x"}},  // this host by name
      {"file://elsewhere.example/x\r\n", {}},
      {"# a comment\r\nhttp://example.com/x\r\n", {}},
      {"file:///bad%2\r\nfile:///nul%00\r\nfile:///ok\r\n", {"/ok"}},
  };
  for (const Case& c : cases) EXPECT_EQ(backend::PathsFromUriList(c.line), c.paths) << c.line;
}

// Another program's drag over a window of the backend, sent from the test's connection.
class OtherDrag {
 public:
  // The source window is never mapped. It serves as the sender named in each message and as the
  // address for the replies, so it must exist on the server before anything is sent.
  explicit OtherDrag(Window target) : in_(Inspector::Get()), target_(target) {
    source_ = XCreateSimpleWindow(in_.Dpy(), DefaultRootWindow(in_.Dpy()), 0, 0, 1, 1, 0, 0, 0);
    in_.Sync();
  }
  // Vanish leaves source_ as None, so a test that has already called it does not destroy the
  // window a second time here.
  ~OtherDrag() { Vanish(); }
  // The source's window goes, as when its program ends mid-drag.
  void Vanish() {
    if (source_ == None) return;
    XDestroyWindow(in_.Dpy(), source_);
    source_ = None;
    in_.Sync();
  }

  // In each message sent here the first data word names the source window, and l1 to l4 fill the
  // words whose meaning depends on the type.
  void Send(const char* type, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target_;
    ev.xclient.message_type = in_.Intern(type);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(source_);
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    // With an empty event mask the server hands the event to the client that created the target
    // window, whatever events that client has selected.
    XSendEvent(in_.Dpy(), target_, False, NoEventMask, &ev);
    in_.Sync();
  }
  void Enter(int version, const char* type) {
    // The version sits in the top byte, so 5 is sent as 0x05000000. The low bit stays clear, which
    // says that the types are all in the message itself; only the first of the three slots is
    // filled.
    Send("XdndEnter", static_cast<long>(version) << 24, static_cast<long>(in_.Intern(type)));
  }
  void Position(int x, int y, const char* action = "XdndActionCopy") {
    // Root coordinates share one word, x in the upper half: 150,160 becomes 0x009600A0. A negative
    // y would spill over x.
    Send("XdndPosition", 0, static_cast<long>(x) << 16 | y, CurrentTime,
         static_cast<long>(in_.Intern(action)));
  }
  // The XdndStatus messages that came back, waiting up to `ms` for `count` of them:
  // accepted and the action, one a string.
  std::vector<std::string> Statuses(size_t count, DWORD ms = 1000) {
    // The result holds all statuses since the drag object was made, so a second answer is awaited
    // with a count of 2. Nothing here pumps the backend: a reply has to be sent by AnswerDrag
    // itself.
    DWORD start = Be().Now();
    for (;;) {
      XEvent ev;
      while (XCheckTypedWindowEvent(in_.Dpy(), source_, ClientMessage, &ev)) {
        if (ev.xclient.message_type != in_.Intern("XdndStatus")) continue;
        Atom action = static_cast<Atom>(ev.xclient.data.l[4]);
        char* name = action != None ? XGetAtomName(in_.Dpy(), action) : nullptr;
        // Bit 0 of the second word is the accept flag, giving strings such as "1 XdndActionMove"
        // or "0 None".
        statuses_.push_back(std::to_string(ev.xclient.data.l[1] & 1) + " " + (name ? name : "None"));
        if (name) XFree(name);
      }
      if (statuses_.size() >= count || Be().Now() - start >= ms) return statuses_;
      struct timespec ts{0, 10 * 1000000};
      nanosleep(&ts, nullptr);
      in_.Sync();
    }
  }

 private:
  Inspector& in_;
  Window target_;
  Window source_;
  std::vector<std::string> statuses_;
};

// Events of other types are taken from the queue and dropped. On a timeout the list is shorter
// than `count`, so callers check its size before indexing.
std::vector<Event> DragEvents(DWORD ms, size_t count) {
  std::vector<Event> seen;
  PumpUntil(ms, [&](const Event& e) {
    if (e.type == EventType::DragOver || e.type == EventType::DragLeave) seen.push_back(e);
    return seen.size() >= count;
  });
  return seen;
}

TEST(X11Dnd, AnotherProgramsDragBecomesEventsAndTheAnswersGoBack) {
  TestWindow w(11, RECT{100, 100, 400, 300});
  ASSERT_TRUE(w.ShowAndWait(false));
  // A source reads this property to learn whether a window takes drops, and up to which protocol
  // version.
  EXPECT_EQ(Inspector::Get().Property32(w.Xid(), "XdndAware"), std::vector<long>{5});
  OtherDrag drag(w.Xid());
  drag.Enter(5, "UTF8_STRING");
  drag.Position(150, 160);
  std::vector<Event> over = DragEvents(2000, 1);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0].type, EventType::DragOver);
  EXPECT_EQ(over[0].hwnd, w.Hwnd());
  EXPECT_EQ(over[0].pt.x, 150);
  EXPECT_EQ(over[0].pt.y, 160);
  EXPECT_TRUE(over[0].drag.text);
  EXPECT_FALSE(over[0].drag.files);
  // The position message names only the copy action, yet the event offers move as well.
  EXPECT_EQ(over[0].drag.effects, backend::kDragCopy | backend::kDragMove);
  // No answer goes back before the window system has given one.
  EXPECT_TRUE(drag.Statuses(1, 100).empty());
  Be().AnswerDrag(w.Hwnd(), backend::kDragMove);
  EXPECT_EQ(drag.Statuses(1), (std::vector<std::string>{"1 XdndActionMove"}));
  drag.Position(151, 160);
  ASSERT_EQ(DragEvents(2000, 1).size(), 1u);
  // An effect of 0 is a refusal, which goes back with no action. The list below still begins with
  // the earlier acceptance.
  Be().AnswerDrag(w.Hwnd(), 0);
  EXPECT_EQ(drag.Statuses(2), (std::vector<std::string>{"1 XdndActionMove", "0 None"}));
  drag.Send("XdndLeave");
  std::vector<Event> left = DragEvents(2000, 1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].type, EventType::DragLeave);
}

TEST(X11Dnd, ASourceThatGoesEndsItsDragAsALeave) {
  TestWindow w(14, RECT{100, 100, 400, 300});
  ASSERT_TRUE(w.ShowAndWait(false));
  OtherDrag drag(w.Xid());
  drag.Enter(5, "UTF8_STRING");
  drag.Position(150, 160);
  ASSERT_EQ(DragEvents(2000, 1).size(), 1u);
  Be().AnswerDrag(w.Hwnd(), backend::kDragCopy);
  // No XdndLeave is sent, so the loss of the source window is the only sign that the drag is over.
  drag.Vanish();
  std::vector<Event> left = DragEvents(2000, 1);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].type, EventType::DragLeave);
}

TEST(X11Dnd, ADragOfAVersionAboveFiveIsLeftAlone) {
  TestWindow w(12, RECT{100, 100, 400, 300});
  ASSERT_TRUE(w.ShowAndWait(false));
  OtherDrag drag(w.Xid());
  drag.Enter(6, "UTF8_STRING");
  drag.Position(150, 160);
  // Nothing is expected, so this wait and the next run their full time.
  EXPECT_TRUE(DragEvents(300, 1).empty());
  EXPECT_TRUE(drag.Statuses(1, 100).empty());
}

TEST(X11Dnd, AnswersDueToAnEndedDragAreNotTakenForTheNext) {
  TestWindow w(13, RECT{100, 100, 400, 300});
  ASSERT_TRUE(w.ShowAndWait(false));
  OtherDrag drag(w.Xid());
  // Both drags are sent before the backend is pumped, and from the same source window, so the
  // window id cannot tell them apart. They come out as over, leave, over.
  drag.Enter(5, "text/uri-list");
  drag.Position(150, 160);
  drag.Send("XdndLeave");
  drag.Enter(5, "text/uri-list");
  drag.Position(160, 160);
  std::vector<Event> seen = DragEvents(2000, 3);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].drag.files);
  EXPECT_EQ(seen[1].type, EventType::DragLeave);
  // The first answer is the one due to the first drag's position.
  Be().AnswerDrag(w.Hwnd(), backend::kDragCopy);
  Be().AnswerDrag(w.Hwnd(), backend::kDragMove);
  // Asking for two makes the call wait out its 300 ms, so a stray status for the first drag would
  // show up beside the move.
  EXPECT_EQ(drag.Statuses(2, 300), (std::vector<std::string>{"1 XdndActionMove"}));
  // Ends the second drag and takes its leave event, so that neither reaches the next test.
  drag.Send("XdndLeave");
  DragEvents(1000, 1);
}

}  // namespace
}  // namespace x11test
