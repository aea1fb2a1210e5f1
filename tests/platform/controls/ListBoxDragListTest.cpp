/*
 * Checks the drag list functions of the common controls: a list box that reports presses, moves
 * and drops to its parent, the search for the item under a point, and the insert mark. The
 * fixture's handler plays the parent, recording each notification and giving back an answer the
 * test can change. Input is scripted and runs when pumped, after which the recorded codes are
 * compared with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/listboxapi.h"

namespace {

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(h, msg, wParam, lParam); }

}  // namespace

class DragLists : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // The number is handed out at run time, so the handler compares against this member and it
    // must be set before any drag starts.
    dragMsg = RegisterWindowMessageA(DRAGLISTMSGSTRING);
    // The record is copied because the pointer is good only while the message is handled. Both
    // answers are read afresh for each notification, so a test can change them in the middle of a
    // drag.
    testwin::SetHandler([this](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* r) {
      if (h != parent || msg != dragMsg) return false;
      auto* info = reinterpret_cast<DRAGLISTINFO*>(lParam);
      EXPECT_EQ(wParam, 12u);
      EXPECT_EQ(info->hWnd, lb);
      heard.push_back(*info);
      *r = info->uNotification == DL_BEGINDRAG ? beginAnswer : info->uNotification == DL_DRAGGING ? cursorAnswer : 0;
      return true;
    });
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    // The border takes a pixel on each side, leaving 100 pixels: five rows of 20.
    // LBS_NOINTEGRALHEIGHT keeps that height, and x = 60 leaves room on the left for the insert
    // mark.
    lb = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 60,
                         20, 150, 102, parent, reinterpret_cast<HMENU>(12), nullptr, nullptr);
    Send(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
    for (int i = 0; i < 30; ++i) Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("row " + std::to_string(i)).c_str()));
    script::Pump();
  }
  void TearDown() override {
    // A test that stops in the middle of a drag would otherwise hand the mouse capture on to the
    // next one.
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Counts rows from the top of the view, not items: with item 10 at the top, Row(2) is on item
  // 12. The result is in screen coordinates.
  POINT Row(int row) const {
    POINT p{30, row * 20 + 10};
    ClientToScreen(lb, &p);
    return p;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const DRAGLISTINFO& d : heard) out.push_back(d.uNotification);
    return out;
  }
  UINT dragMsg = 0;
  HWND parent = nullptr, lb = nullptr;
  std::vector<DRAGLISTINFO> heard;
  LRESULT beginAnswer = TRUE;
  LRESULT cursorAnswer = DL_MOVECURSOR;
};

TEST_F(DragLists, APressMoveAndReleaseIsReportedInOrder) {
  ASSERT_TRUE(MakeDragList(lb));
  POINT a = Row(1), b = Row(3);
  script::MouseDown(a.x, a.y);
  script::MouseMove(a.x, a.y + 15);
  script::MouseMove(b.x, b.y);
  script::MouseUp(b.x, b.y);
  script::Pump();
  std::vector<UINT> want = {DL_BEGINDRAG, DL_DRAGGING, DL_DRAGGING, DL_DROPPED};
  EXPECT_EQ(Codes(), want);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].ptCursor.x, a.x);
  EXPECT_EQ(heard[0].ptCursor.y, a.y);
  EXPECT_EQ(heard[3].ptCursor.x, b.x);
  EXPECT_EQ(heard[3].ptCursor.y, b.y);
  // The press selected the dragged item; the drag itself moved nothing.
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragLists, EscapeOrTheRightButtonCancels) {
  MakeDragList(lb);
  POINT a = Row(2);
  script::MouseDown(a.x, a.y);
  script::MouseMove(a.x, a.y + 30);
  script::Key(VK_ESCAPE);
  script::MouseMove(a.x, a.y + 50);
  script::MouseUp(a.x, a.y + 50);
  script::Pump();
  // One move before Escape gives the single DL_DRAGGING; the move and the release after it are not
  // reported.
  std::vector<UINT> want = {DL_BEGINDRAG, DL_DRAGGING, DL_CANCELDRAG};
  EXPECT_EQ(Codes(), want);
  EXPECT_EQ(GetCapture(), nullptr);
  heard.clear();
  script::Advance(1000);  // not a double click
  script::MouseDown(a.x, a.y);
  script::MouseDown(a.x, a.y, 3);
  script::MouseUp(a.x, a.y, 3);
  script::MouseUp(a.x, a.y);
  script::Pump();
  want = {DL_BEGINDRAG, DL_CANCELDRAG};
  EXPECT_EQ(Codes(), want);
}

TEST_F(DragLists, AParentThatRefusesLeavesAnOrdinaryListBox) {
  MakeDragList(lb);
  // Refusing the drag hands the press back to the list box, so the parent hears nothing after
  // DL_BEGINDRAG.
  beginAnswer = FALSE;
  POINT a = Row(1), b = Row(3);
  script::MouseDown(a.x, a.y);
  script::MouseMove(b.x, b.y);
  script::MouseUp(b.x, b.y);
  script::Pump();
  std::vector<UINT> want = {DL_BEGINDRAG};
  EXPECT_EQ(Codes(), want);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);  // the selection followed the pointer
  // A press below the items is no drag at all.
  heard.clear();
  Send(lb, LB_RESETCONTENT);
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("only"));
  POINT empty = Row(3);
  script::Click(empty.x, empty.y);
  script::Pump();
  EXPECT_TRUE(heard.empty());
}

TEST_F(DragLists, TheDraggingAnswerChoosesTheCursor) {
  MakeDragList(lb);
  POINT a = Row(1);
  cursorAnswer = DL_STOPCURSOR;
  script::MouseDown(a.x, a.y);
  script::MouseMove(a.x, a.y + 20);
  // ScriptRun queues the check among the input, so it sees the cursor as the move before it left
  // it. The next one changes the answer in time for the following move.
  script::Headless().ScriptRun([&] { EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_NO)); });
  script::Headless().ScriptRun([&] { cursorAnswer = DL_COPYCURSOR; });
  script::MouseMove(a.x, a.y + 40);
  HCURSOR copy = nullptr, move = nullptr;
  script::Headless().ScriptRun([&] { copy = GetCursor(); cursorAnswer = DL_MOVECURSOR; });
  script::MouseMove(a.x, a.y + 45);
  script::Headless().ScriptRun([&] { move = GetCursor(); });
  script::MouseUp(a.x, a.y + 45);
  script::Pump();
  EXPECT_NE(copy, nullptr);
  EXPECT_NE(move, nullptr);
  EXPECT_NE(copy, move);
  EXPECT_NE(copy, LoadCursorA(nullptr, IDC_NO));
  EXPECT_NE(move, LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(DragLists, ItemFromPointScrollsOnceAnIntervalOutsideTheList) {
  Send(lb, LB_SETTOPINDEX, 10);
  POINT inside = Row(2);
  EXPECT_EQ(LBItemFromPt(lb, inside, TRUE), 12);
  RECT wr;
  GetWindowRect(lb, &wr);
  POINT above{inside.x, wr.top - 10}, below{inside.x, wr.bottom + 10};
  EXPECT_EQ(LBItemFromPt(lb, above, FALSE), -1);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 10);
  // Outside the list the result is -1 even when the call scrolls. The top goes from 10 to 9, stays
  // there on an immediate second call, and reaches 8 once 250 ms have passed.
  EXPECT_EQ(LBItemFromPt(lb, above, TRUE), -1);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 9);
  EXPECT_EQ(LBItemFromPt(lb, above, TRUE), -1);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 9);  // too soon
  script::Headless().AdvanceClock(250);
  LBItemFromPt(lb, above, TRUE);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 8);
  script::Headless().AdvanceClock(250);
  LBItemFromPt(lb, below, TRUE);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 9);
  EXPECT_EQ(LBItemFromPt(lb, Row(0), TRUE), 9);
  // Past the last item inside the list there is no item.
  Send(lb, LB_RESETCONTENT);
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
  EXPECT_EQ(LBItemFromPt(lb, Row(1), FALSE), 1);
  EXPECT_EQ(LBItemFromPt(lb, Row(3), FALSE), -1);
}

TEST_F(DragLists, HeldOutsideTheListTheParentKeepsHearingOfTheDrag) {
  MakeDragList(lb);
  testwin::SetHandler([this](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
    if (h != parent || msg != dragMsg) return false;
    auto* info = reinterpret_cast<DRAGLISTINFO*>(lParam);
    heard.push_back(*info);
    // What a program does while dragging: find the item, scrolling as it goes.
    if (info->uNotification == DL_DRAGGING) LBItemFromPt(lb, info->ptCursor, TRUE);
    *r = info->uNotification == DL_BEGINDRAG ? TRUE : DL_MOVECURSOR;
    return true;
  });
  Send(lb, LB_SETTOPINDEX, 10);
  RECT wr;
  GetWindowRect(lb, &wr);
  POINT a = Row(1);
  script::MouseDown(a.x, a.y);
  script::MouseMove(a.x, wr.top - 8);
  // The pointer rests, yet DL_DRAGGING keeps coming. The move out of the list scrolls once and
  // each 250 ms once more: 10 - 1 - 4 = 5.
  for (int i = 0; i < 4; ++i) script::Advance(250);
  script::MouseUp(a.x, wr.top - 8);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 5);
  EXPECT_EQ(heard.back().uNotification, static_cast<UINT>(DL_DROPPED));
}

TEST_F(DragLists, DrawInsertMarksTheGapBesideTheListAndErasesTheLastMark) {
  RECT wr;
  GetWindowRect(lb, &wr);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
  // Counts black pixels in a strip 20 wide on the left of the list and 3 pixels either side of the
  // row's top edge. The list's position was mapped to the parent's coordinates, as it is the
  // parent that gets drawn on.
  auto ink = [&](int row) {
    POINT at{0, row * 20};
    MapWindowPoints(lb, parent, &at, 1);
    HDC dc = GetDC(parent);
    int n = 0;
    for (int x = wr.left - 20; x < wr.left; ++x)
      for (int y = at.y - 3; y <= at.y + 3; ++y)
        if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++n;
    ReleaseDC(parent, dc);
    return n;
  };
  EXPECT_EQ(ink(2), 0);
  DrawInsert(parent, lb, 2);
  EXPECT_GT(ink(2), 0);
  DrawInsert(parent, lb, 4);
  EXPECT_EQ(ink(2), 0);
  EXPECT_GT(ink(4), 0);
  // An item of -1 erases the last mark and draws no new one.
  DrawInsert(parent, lb, -1);
  EXPECT_EQ(ink(4), 0);
  // Items out of view get no mark.
  DrawInsert(parent, lb, 25);
  // Row 5 is the bottom edge of the view, so the gap below the last visible item is looked at too.
  for (int row = 0; row <= 5; ++row) EXPECT_EQ(ink(row), 0) << row;
}
