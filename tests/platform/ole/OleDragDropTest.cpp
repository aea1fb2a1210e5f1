/*
 * Runs whole drags on scripted input and checks what the target, the source and the cursor are
 * told. A test queues mouse and key events and script::Pump delivers them; the press reaches the
 * fixture's handler, which calls DoDragDrop, and that takes the following events until the drag
 * ends. RecordingTarget keeps its callbacks as Call values to compare with an expected list, and
 * RecordingSource keeps the feedback. The result and the capture left afterwards land in effect_
 * and captureAfter_. Further tests cover registration and windows that stand for other programs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "ole/DragLoop.h"
#include "ole/DropTargets.h"
#include "framework/Wnd.h"
#include "ole/afxole.h"

namespace {

HGLOBAL TextBlock(const std::string& cp932) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
  std::memcpy(GlobalLock(h), cp932.c_str(), cp932.size() + 1);
  GlobalUnlock(h);
  return h;
}

// GlobalAlloc and memcpy count bytes, so the text and its terminator are multiplied by the
// character size.
HGLOBAL WideBlock(const std::u16string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(h);
  return h;
}

std::string TextOf(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "<null>";
  GlobalUnlock(h);
  return s;
}

// One callback as the target saw it, with the point in client coordinates. Fields without a
// meaning for a callback stay 0: a leave has neither keys nor point, a drop has no keys, and only
// a drop has an effect.
struct Call {
  char kind;  // 'E'nter, 'O'ver, 'L'eave, 'D'rop
  DWORD keys;
  POINT pt;
  DROPEFFECT effect;  // for a drop: the effect offered
  bool operator==(const Call& o) const {
    return kind == o.kind && keys == o.keys && pt.x == o.pt.x && pt.y == o.pt.y && effect == o.effect;
  }
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.kind << "(keys " << c.keys << ", " << c.pt.x << "," << c.pt.y << ", effect " << c.effect << ")";
}

Call Enter(DWORD keys, int x, int y) { return Call{'E', keys, POINT{x, y}, 0}; }
Call Over(DWORD keys, int x, int y) { return Call{'O', keys, POINT{x, y}, 0}; }
Call Leave() { return Call{'L', 0, POINT{0, 0}, 0}; }
Call Drop(DROPEFFECT e, int x, int y) { return Call{'D', 0, POINT{x, y}, e}; }

// Moves with Ctrl copy, otherwise move; records what it is told and the text dropped.
class RecordingTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keys, CPoint pt) override {
    calls.push_back(Enter(keys, pt.x, pt.y));
    enteredWnd = wnd;
    textAvailable = data->IsDataAvailable(CF_TEXT);
    return answer(keys);
  }
  // onOver runs after the call is recorded and before the answer, so a test can destroy the window
  // from inside the callback.
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keys, CPoint pt) override {
    calls.push_back(Over(keys, pt.x, pt.y));
    if (onOver) onOver();
    return answer(keys);
  }
  void OnDragLeave(CWnd*) override { calls.push_back(Leave()); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT e, CPoint pt) override {
    calls.push_back(Drop(e, pt.x, pt.y));
    HGLOBAL h = data->GetGlobalData(CF_TEXT);
    dropped = h ? TextOf(h) : "<none>";
    if (h) GlobalFree(h);
    return TRUE;
  }
  DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint pt) override {
    // The top rows scroll: the answer stands instead of OnDragOver's.
    return pt.y < 5 ? DROPEFFECT_SCROLL | DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }

  std::vector<Call> calls;
  std::function<DROPEFFECT(DWORD)> answer = [](DWORD keys) -> DROPEFFECT {
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  };
  std::function<void()> onOver;
  std::string dropped;
  bool textAvailable = false;
  CWnd* enteredWnd = nullptr;
};

// Records the feedback asked for and the cursor it left.
class RecordingSource : public COleDropSource {
 public:
  // The base class sets the cursor, so it is called first and the cursor is read afterwards.
  SCODE GiveFeedback(DROPEFFECT e) override {
    SCODE r = COleDropSource::GiveFeedback(e);
    effects.push_back(e);
    cursors.push_back(script::Headless().LastCursor().standardId);
    images.push_back(script::Headless().LastCursor().image != nullptr);
    return r;
  }
  std::vector<DROPEFFECT> effects;
  std::vector<int> cursors;
  std::vector<bool> images;
};

const int kNoCursor = 32648;  // IDC_NO
const int kArrow = 32512;     // IDC_ARROW

// The source window covers screen x 0 to 199 and the target window 400 to 599, with a gap between
// them. A screen point such as (450,60) is therefore (50,60) in the target's client area.
class OleDragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // No double clicks: every press in a test starts a drag.
    source_ = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, 0, 0, false);
    targetWnd_ = testwin::Create(WS_POPUP | WS_VISIBLE, 400, 0, 200, 200);
    sourceObj_.Attach(source_);
    targetObj_.Attach(targetWnd_);
    ASSERT_TRUE(target_.Register(&targetObj_));
    data_.CacheGlobalData(CF_TEXT, TextBlock("dragged text"));
    script::Pump();
    // A press in the source window starts the drag, as a program does.
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
      // Handles only the first press: ran_ has to be reset before another drag can start.
      if (hwnd != source_ || (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN) || ran_) return false;
      // Set before DoDragDrop, because that call handles events itself and returns only when the
      // drag is over.
      ran_ = true;
      effect_ = data_.DoDragDrop(allowed_, startRect_, dropSource_);
      captureAfter_ = GetCapture();
      *result = 0;
      return true;
    });
  }
  void TearDown() override {
    script::Headless().ResetOutside();
    // Some tests have revoked the target already, so Revoke has to accept a second call.
    target_.Revoke();
    sourceObj_.Detach();
    targetObj_.Detach();
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    // One test shortens this wait to 10, so the usual 1000 comes back here for the others.
    script::Headless().SetIdleGrace(1000);
  }
  // Press in the source window and move far enough to start the drag.
  static void Start(int button = 1) {
    // Ten pixels are enough to leave the default start rectangle; a move of one pixel each way is
    // not, as a later test shows.
    script::MouseDown(50, 50, button);
    script::MouseMove(60, 50);
  }

  HWND source_ = nullptr;
  HWND targetWnd_ = nullptr;
  CWnd sourceObj_;
  CWnd targetObj_;
  RecordingTarget target_;
  COleDataSource data_;
  DWORD allowed_ = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  LPCRECT startRect_ = nullptr;
  COleDropSource* dropSource_ = nullptr;
  bool ran_ = false;
  // Not a value a drag returns, so one that never finished is told apart from one that ended with
  // no effect.
  DROPEFFECT effect_ = 12345;
  HWND captureAfter_ = reinterpret_cast<HWND>(1);
};

TEST_F(OleDragDrop, ADropWithCtrlHeldCopiesAtTheClientPoint) {
  Start();
  script::MouseMove(450, 60);
  script::MouseMove(460, 70);
  // The key alone makes the loop ask again at the same point, now with MK_CONTROL, and the answer
  // turns from move to copy. The release that follows drops with that answer.
  script::KeyDown(VK_CONTROL);
  script::MouseUp(460, 70);
  script::KeyUp(VK_CONTROL);
  script::Pump();
  ASSERT_TRUE(ran_);
  std::vector<Call> want = {Enter(MK_LBUTTON, 50, 60), Over(MK_LBUTTON, 60, 70),
                            Over(MK_LBUTTON | MK_CONTROL, 60, 70), Drop(DROPEFFECT_COPY, 60, 70)};
  EXPECT_EQ(target_.calls, want);
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_TRUE(target_.textAvailable);
  EXPECT_EQ(target_.dropped, "dragged text");
  EXPECT_EQ(target_.enteredWnd, &targetObj_);
  EXPECT_EQ(captureAfter_, nullptr);
  // The release ended the drag: the windows never saw it.
  EXPECT_EQ(testwin::Count(source_, WM_LBUTTONUP) + testwin::Count(targetWnd_, WM_LBUTTONUP), 0);
}

TEST_F(OleDragDrop, EscapeCancelsWithOnDragLeave) {
  Start();
  script::MouseMove(450, 60);
  script::KeyDown(VK_ESCAPE);
  script::KeyUp(VK_ESCAPE);
  script::MouseUp(450, 60);
  script::Pump();
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 60), Leave()}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(target_.dropped.empty());
}

TEST_F(OleDragDrop, TheOtherButtonCancelsAndARightButtonDragDropsOnItsRelease) {
  Start();
  script::MouseMove(450, 60);
  script::MouseDown(450, 60, 3);
  script::MouseUp(450, 60, 3);
  script::MouseUp(450, 60);
  script::Pump();
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 60), Leave()}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));

  ran_ = false;
  target_.calls.clear();
  Start(3);
  script::MouseMove(450, 60);
  script::MouseUp(450, 60, 3);
  script::Pump();
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_RBUTTON, 50, 60), Drop(DROPEFFECT_MOVE, 50, 60)}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
}

TEST_F(OleDragDrop, AReleaseOverNoTargetDropsNothing) {
  Start();
  script::MouseMove(450, 60);
  // Lies outside both windows, so the target is left and nothing takes its place.
  script::MouseMove(300, 300);
  script::MouseUp(300, 300);
  script::Pump();
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 60), Leave()}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

TEST_F(OleDragDrop, TheTargetIsOfferedOnlyWhatTheSourceAllows) {
  // The effect is what the target answers, limited to what the source allows. Without Ctrl it
  // answers a move: if only a copy is allowed nothing remains, if a move or link is allowed the
  // move stays. With Ctrl it answers a copy, which comes to nothing when only a link is allowed.
  struct Case {
    DWORD allowed;
    bool ctrl;
    DROPEFFECT effect;
  } cases[] = {
      {DROPEFFECT_COPY, false, DROPEFFECT_NONE},  // it answers a move
      {DROPEFFECT_COPY, true, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE | DROPEFFECT_LINK, false, DROPEFFECT_MOVE},
      {DROPEFFECT_LINK, true, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    ran_ = false;
    allowed_ = c.allowed;
    target_.calls.clear();
    Start();
    if (c.ctrl) script::KeyDown(VK_CONTROL);
    script::MouseMove(450, 60);
    script::MouseUp(450, 60);
    if (c.ctrl) script::KeyUp(VK_CONTROL);
    script::Pump();
    EXPECT_EQ(effect_, c.effect) << c.allowed << " " << c.ctrl;
    // Nothing is dropped on a target whose answer came to no effect: it is left.
    Call last = target_.calls.empty() ? Leave() : target_.calls.back();
    EXPECT_EQ(last.kind, c.effect ? 'D' : 'L') << c.allowed << " " << c.ctrl;
  }
}

TEST_F(OleDragDrop, FeedbackFollowsEachChangeOfEffectAndTheCursorIsRestored) {
  RecordingSource feedback;
  dropSource_ = &feedback;
  Start();
  script::MouseMove(450, 60);
  script::MouseMove(455, 60);  // same effect: no feedback
  script::KeyDown(VK_CONTROL);
  script::MouseMove(300, 300);
  script::MouseUp(300, 300);
  script::KeyUp(VK_CONTROL);
  script::Pump();
  // The drag begins over the source window, which has no target, hence the first NONE. Entering
  // the target gives MOVE, Ctrl gives COPY, and the empty screen gives NONE again.
  std::vector<DROPEFFECT> wantEffects = {DROPEFFECT_NONE, DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE};
  EXPECT_EQ(feedback.effects, wantEffects);
  ASSERT_EQ(feedback.cursors.size(), 4u);
  EXPECT_EQ(feedback.cursors[0], kNoCursor);
  EXPECT_EQ(feedback.cursors[3], kNoCursor);
  // The move and copy cursors are drawn images, and not the same one.
  EXPECT_EQ(feedback.cursors[1], 0);
  EXPECT_TRUE(feedback.images[1]);
  EXPECT_TRUE(feedback.images[2]);
  EXPECT_NE(ole::DragCursor(DROPEFFECT_MOVE), ole::DragCursor(DROPEFFECT_COPY));
  EXPECT_EQ(script::Headless().LastCursor().standardId, kArrow);
}

TEST_F(OleDragDrop, AChildOfARegisteredWindowDropsOnItsTarget) {
  // The child has no target of its own, so its parent's is used, with points in the parent's
  // coordinates. The child's corner is at screen (420,30), and the screen point (430,40) becomes
  // (30,40) in the parent.
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 30, 100, 100, targetWnd_, 7);
  script::Pump();
  Start();
  script::MouseMove(430, 40);  // over the child, 10,10 inside it
  script::MouseUp(430, 40);
  script::Pump();
  ASSERT_TRUE(IsWindow(child));
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 30, 40), Drop(DROPEFFECT_MOVE, 30, 40)}));
}

TEST_F(OleDragDrop, AScrollAnswerStandsInsteadOfOnDragOver) {
  Start();
  script::MouseMove(450, 60);
  // At y 2 OnDragScroll answers SCROLL and MOVE, so OnDragOver is not called. The drop arrives as
  // a plain MOVE, without the scroll bit.
  script::MouseMove(450, 2);  // into the scrolling band
  script::MouseUp(450, 2);
  script::Pump();
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 60), Drop(DROPEFFECT_MOVE, 50, 2)}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
}

TEST_F(OleDragDrop, ATargetWhoseWindowIsDestroyedIsRevokedAndNeverToldAgain) {
  // The first OnDragOver destroys its own window in the middle of the drag. The later moves and
  // the release must reach neither OnDragLeave nor OnDrop.
  target_.onOver = [this] { DestroyWindow(targetWnd_); };
  Start();
  script::MouseMove(450, 60);
  script::MouseMove(460, 60);
  script::MouseMove(470, 60);
  script::MouseUp(470, 60);
  script::Pump();
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 60), Over(MK_LBUTTON, 60, 60)}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(target_.m_hWnd, nullptr);
}

TEST_F(OleDragDrop, ReleasingInsideTheStartRectangleStartsNoDrag) {
  RecordingTarget sourceTarget;
  ASSERT_TRUE(sourceTarget.Register(&sourceObj_));
  script::MouseDown(50, 50);
  // One pixel from the press is still inside the default start rectangle, so the release ends
  // DoDragDrop with no effect and no target called.
  script::MouseMove(51, 51);
  script::MouseUp(51, 51);
  script::Pump();
  EXPECT_TRUE(ran_);
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(sourceTarget.calls.empty());
  EXPECT_EQ(captureAfter_, nullptr);

  // An all-zero rectangle starts at once, over the source window itself.
  CRect now(0, 0, 0, 0);
  startRect_ = &now;
  ran_ = false;
  script::MouseDown(50, 50);
  script::MouseUp(50, 50);
  script::Pump();
  EXPECT_EQ(sourceTarget.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 50), Drop(DROPEFFECT_MOVE, 50, 50)}));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
}

TEST_F(OleDragDrop, RegistrationIsOnePerWindowAndEndsWithRevoke) {
  RecordingTarget other;
  CWnd nothing;
  // Four refusals: a window that has a target already, a target registered elsewhere, a CWnd
  // without a window and a null pointer.
  EXPECT_FALSE(other.Register(&targetObj_));
  EXPECT_FALSE(target_.Register(&sourceObj_));
  EXPECT_FALSE(other.Register(&nothing));
  EXPECT_FALSE(other.Register(nullptr));
  HWND found = nullptr;
  EXPECT_EQ(ole::FindTarget(targetWnd_, &found), &target_);
  EXPECT_EQ(found, targetWnd_);
  target_.Revoke();
  EXPECT_EQ(target_.m_hWnd, nullptr);
  EXPECT_EQ(ole::FindTarget(targetWnd_, nullptr), nullptr);
  EXPECT_TRUE(other.Register(&targetObj_));
  EXPECT_EQ(other.m_hWnd, targetWnd_);
  {
    // No Revoke is called: the destructor must end the registration, or the lookup below would
    // return a dead object.
    RecordingTarget shortLived;
    ASSERT_TRUE(shortLived.Register(&sourceObj_));
  }
  EXPECT_EQ(ole::FindTarget(source_, nullptr), nullptr);
  other.Revoke();
}

TEST_F(OleDragDrop, TheLoopOnAnEmptyScriptFailsNamingItself) {
  // The drag never gets its release, so the wait has to run out; a short one keeps the test quick.
  script::Headless().SetIdleGrace(10);
  Start();
  try {
    // The exception leaves through DoDragDrop and the handler, and its Waiter names the loop that
    // was waiting.
    script::Pump();
    ADD_FAILURE() << "the drag returned";
  } catch (const backend::ScriptExhausted& e) {
    EXPECT_EQ(e.Waiter(), "the drag-and-drop loop");
  }
  script::MouseUp(60, 50);
  script::Pump();
}

// Another program's window, right of the target window.
const RECT kOutside{700, 0, 900, 200};
const DWORD kAllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

TEST_F(OleDragDrop, AnotherProgramsWindowTakesTheDropWithTheUnicodeText) {
  // The check mark is only in this block, so finding it outside shows that the Unicode text was
  // handed over and not CF_TEXT.
  data_.CacheGlobalData(CF_UNICODETEXT, WideBlock(u"dragged \u2713 text"));
  size_t outside = script::Headless().AddOutsideWindow(kOutside, kAllEffects);
  Start();
  script::MouseMove(450, 60);
  script::MouseMove(750, 60);
  script::MouseMove(760, 70);
  script::MouseUp(760, 70);
  script::Pump();
  backend::HeadlessBackend::OutsideWindow w = script::Headless().Outside(outside);
  // The target of this process was left for the other program's window.
  EXPECT_EQ(target_.calls, (std::vector<Call>{Enter(MK_LBUTTON, 50, 60), Leave()}));
  EXPECT_EQ(w.enters, 1);
  EXPECT_EQ(w.positions, 2);
  EXPECT_TRUE(w.dropped);
  EXPECT_EQ(w.leaves, 0);
  EXPECT_TRUE(w.data.hasText);
  EXPECT_EQ(w.data.text, script::Utf8(u8"dragged \u2713 text"));
  EXPECT_EQ(effect_, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
}

TEST_F(OleDragDrop, TheEffectAskedOfAnotherProgramFollowsTheKeys) {
  // Without keys a copy is asked for, unlike the move that RecordingTarget answers; Shift asks for
  // a move, Ctrl for a copy and both for a link. A window that takes only copies turns a requested
  // move into a copy, but a copy asked of a window that takes only moves is refused.
  struct Case {
    UINT key1, key2;
    DWORD takes;
    DROPEFFECT requested, performed;
  } cases[] = {
      {0, 0, kAllEffects, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {VK_SHIFT, 0, kAllEffects, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {VK_CONTROL, 0, kAllEffects, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {VK_CONTROL, VK_SHIFT, kAllEffects, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {VK_SHIFT, 0, DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_COPY},  // a copy instead
      {0, 0, DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE},        // refused
  };
  for (const Case& c : cases) {
    // Each case begins with a new window, so the drops and leaves of the case before are not
    // counted again.
    script::Headless().ResetOutside();
    size_t outside = script::Headless().AddOutsideWindow(kOutside, c.takes);
    ran_ = false;
    Start();
    for (UINT k : {c.key1, c.key2})
      if (k) script::KeyDown(k);
    script::MouseMove(750, 60);
    script::MouseUp(750, 60);
    for (UINT k : {c.key1, c.key2})
      if (k) script::KeyUp(k);
    script::Pump();
    backend::HeadlessBackend::OutsideWindow w = script::Headless().Outside(outside);
    EXPECT_EQ(w.requested, c.requested) << c.key1 << " " << c.key2 << " " << c.takes;
    EXPECT_EQ(effect_, c.performed) << c.key1 << " " << c.key2 << " " << c.takes;
    // A window that takes nothing is left without a drop.
    EXPECT_EQ(w.dropped, c.performed != DROPEFFECT_NONE) << c.key1 << " " << c.key2;
    EXPECT_EQ(w.leaves, c.performed != DROPEFFECT_NONE ? 0 : 1) << c.key1 << " " << c.key2;
  }
}

TEST_F(OleDragDrop, ARestingPointerAsksTheTargetAgainAtASteadyPace) {
  size_t outside = script::Headless().AddOutsideWindow(kOutside, kAllEffects);
  Start();
  script::MouseMove(450, 60);
  // The pointer rests over the target: each interval brings one more OnDragOver, three in all.
  // Over the outside window, the arrival and three intervals make four positions.
  for (int i = 0; i < 3; ++i) script::Advance(DD_DEFSCROLLINTERVAL);
  script::MouseMove(750, 60);
  for (int i = 0; i < 3; ++i) script::Advance(DD_DEFSCROLLINTERVAL);
  script::MouseMove(450, 60);
  script::MouseUp(450, 60);
  script::Pump();
  std::vector<Call> want = {Enter(MK_LBUTTON, 50, 60), Over(MK_LBUTTON, 50, 60),
                            Over(MK_LBUTTON, 50, 60),  Over(MK_LBUTTON, 50, 60),
                            Leave(),                   Enter(MK_LBUTTON, 50, 60),
                            Drop(DROPEFFECT_MOVE, 50, 60)};
  EXPECT_EQ(target_.calls, want);
  backend::HeadlessBackend::OutsideWindow w = script::Headless().Outside(outside);
  EXPECT_EQ(w.positions, 4);
  EXPECT_EQ(w.leaves, 1);
  EXPECT_FALSE(w.dropped);
}

}  // namespace
