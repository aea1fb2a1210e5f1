// Drags of other programs over the windows of the process, as the backend reports them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "framework/Wnd.h"
#include "ole/afxole.h"
#include "shell/shellapi.h"

namespace {

std::string TextOf(COleDataObject* data, CLIPFORMAT format) {
  HGLOBAL h = data->GetGlobalData(format);
  if (!h) return "<none>";
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = format == CF_UNICODETEXT
                      ? std::string(reinterpret_cast<const char*>(p), GlobalSize(h) - sizeof(char16_t))
                      : std::string(p);
  GlobalUnlock(h);
  GlobalFree(h);
  return s;
}

// Bytes in memory order and without a terminator, the same shape TextOf gives for CF_UNICODETEXT,
// so the two compare directly.
std::string Utf16Bytes(const std::u16string& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t));
}

// Takes a copy with Ctrl, else a move; keeps what it was told and the text dropped.
class Target : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint pt) override {
    calls.push_back("enter " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    // The data itself comes with the drop.
    readBeforeDrop = data->GetGlobalData(CF_TEXT) != nullptr;
    return Answer(data, keys);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint pt) override {
    calls.push_back("over " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    return Answer(data, keys);
  }
  void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT e, CPoint pt) override {
    // The effect is logged as a number: 1 is DROPEFFECT_COPY and 2 is DROPEFFECT_MOVE.
    calls.push_back("drop " + std::to_string(e) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    ansi = TextOf(data, CF_TEXT);
    wide = TextOf(data, CF_UNICODETEXT);
    return TRUE;
  }
  // Judged afresh at every enter and over, so pressing Ctrl in mid-drag turns a move into a copy.
  // Without CF_TEXT, as in a drag of files alone, the answer is DROPEFFECT_NONE.
  static DROPEFFECT Answer(COleDataObject* data, DWORD keys) {
    if (!data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }

  std::vector<std::string> calls;
  std::string ansi, wide;
  bool readBeforeDrop = false;
};

class OutsideDrop : public ::testing::Test {
 protected:
  // The popup covers x 100 to 399 and y 100 to 299 on the screen, and the child fills its upper
  // half. So y = 120 lies over list_, the registered target, and y = 250 over top_ alone, which
  // accepts files but is not registered.
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().ResetOutside();
    top_ = testwin::Create(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    list_ = testwin::Create(WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, top_, 1);
    // Register works on the CWnd, so the handle has to be attached first.
    listObj_.Attach(list_);
    ASSERT_TRUE(target_.Register(&listObj_));
    DragAcceptFiles(top_, TRUE);
    script::Pump();
  }
  void TearDown() override {
    // A queued WM_DROPFILES carries a block that its receiver must free, so leftovers are finished
    // here.
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE)) DragFinish(reinterpret_cast<HDROP>(m.wParam));
    // The target is revoked and listObj_ gives up its handle while the window still exists;
    // DestroyAll comes after both.
    target_.Revoke();
    listObj_.Detach();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ResetOutside();
  }

  // Queues one event, which is handled only when the script is pumped. The point is in screen
  // coordinates and the event names top_ even when the point lies over list_, so finding the child
  // is left to the code under test.
  void Drag(backend::EventType type, int x, int y, bool text, bool files, DWORD keys = MK_LBUTTON) {
    backend::Event ev;
    ev.type = type;
    ev.hwnd = top_;
    ev.pt = POINT{x, y};
    ev.drag.text = text;
    ev.drag.files = files;
    ev.drag.effects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ev.drag.keys = keys;
    script::Headless().Script(ev);
  }
  // Queues the drop with its payload: an empty utf8 means no text, empty paths mean no files.
  // Unlike Drag, it sets no key state.
  void Dropped(int x, int y, const std::string& utf8, std::vector<std::string> paths = {}) {
    backend::Event ev;
    ev.type = backend::EventType::DragDrop;
    ev.hwnd = top_;
    ev.pt = POINT{x, y};
    ev.hasText = !utf8.empty();
    ev.text = utf8;
    ev.drag.text = ev.hasText;
    ev.drag.files = !paths.empty();
    ev.drag.paths = std::move(paths);
    ev.drag.effects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    script::Headless().Script(ev);
  }
  // Keeps the effects in the order they were answered and leaves out the windows. An over or a
  // drop adds one answer, a leave adds none.
  static std::vector<DWORD> Answers() {
    std::vector<DWORD> out;
    for (const auto& [hwnd, effect] : script::Headless().DragAnswers()) out.push_back(effect);
    return out;
  }

  HWND top_ = nullptr;
  HWND list_ = nullptr;
  CWnd listObj_;
  Target target_;
};

TEST_F(OutsideDrop, AnotherProgramsTextIsDroppedAsCfTextWithItsUnicodeForm) {
  Drag(backend::EventType::DragOver, 110, 120, true, false);
  Drag(backend::EventType::DragOver, 130, 140, true, false, MK_LBUTTON | MK_CONTROL);
  Dropped(130, 140, script::Utf8(u8"日本語と\u2713"));
  script::Pump();
  // Points are in client coordinates of list_: 110 - 100 = 10 and 120 - 100 = 20. The first over
  // arrives as an enter alone, and the drop comes with effect 1, the copy answered to the Ctrl
  // over before it.
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"enter 10,20", "over 30,40", "drop 1 30,40"}));
  EXPECT_FALSE(target_.readBeforeDrop);
  // CP932 holds all but the check mark; the Unicode form holds it too.
  EXPECT_EQ(target_.ansi, "日本語と?");
  EXPECT_EQ(target_.wide, Utf16Bytes(u"日本語と\u2713"));
  EXPECT_EQ(Answers(), (std::vector<DWORD>{DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY}));
}

TEST_F(OutsideDrop, ALeaveEndsTheDragAndTheNextOneEntersAnew) {
  Drag(backend::EventType::DragOver, 110, 120, true, false);
  Drag(backend::EventType::DragLeave, 0, 0, true, false);
  Drag(backend::EventType::DragOver, 120, 120, true, false);
  // Off the registered child, over the top-level window that takes only files.
  Drag(backend::EventType::DragOver, 120, 250, true, false);
  Dropped(120, 250, "text");
  script::Pump();
  // Moving to y = 250 counts as leaving the target, so the drop there makes no call on it.
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"enter 10,20", "leave", "enter 20,20", "leave"}));
  EXPECT_EQ(Answers(), (std::vector<DWORD>{DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_NONE, DROPEFFECT_NONE}));
}

TEST_F(OutsideDrop, FilesReachAWindowThatTakesThemAsWmDropFiles) {
  // The registered target sees the files and takes no text from them.
  Drag(backend::EventType::DragOver, 110, 120, false, true);
  Drag(backend::EventType::DragOver, 120, 250, false, true);
  Dropped(120, 250, "", {script::Utf8(u8"/tmp/履歴.qlt"), "/tmp/b c"});
  script::Pump();
  // The enter at y = 120 is refused for want of CF_TEXT, although the parent accepts files; only
  // at y = 250 does the file drag get a copy.
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"enter 10,20", "leave"}));
  EXPECT_EQ(Answers(), (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_COPY}));
  // The window was given the files, whether the message is still queued or was sent on.
  MSG m;
  HDROP drop = nullptr;
  if (PeekMessageA(&m, top_, WM_DROPFILES, WM_DROPFILES, PM_REMOVE)) drop = reinterpret_cast<HDROP>(m.wParam);
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == top_ && l.msg == WM_DROPFILES) drop = reinterpret_cast<HDROP>(l.wParam);
  // The calls below read the block, so the test stops here without one.
  ASSERT_NE(drop, nullptr);
  ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  char name[MAX_PATH];
  DragQueryFileA(drop, 0, name, sizeof name);
  EXPECT_STREQ(name, "/tmp/履歴.qlt");
  DragQueryFileA(drop, 1, name, sizeof name);
  EXPECT_STREQ(name, "/tmp/b c");
  POINT pt{};
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  // Client coordinates of top_: 120 - 100 = 20 and 250 - 100 = 150.
  EXPECT_EQ(pt.x, 20);
  EXPECT_EQ(pt.y, 150);
  DragFinish(drop);

  // A window that takes neither refuses.
  int delivered = testwin::Count(top_, WM_DROPFILES);
  DragAcceptFiles(top_, FALSE);
  Drag(backend::EventType::DragOver, 120, 250, false, true);
  Drag(backend::EventType::DragLeave, 0, 0, false, true);
  script::Pump();
  // Answers pile up over the whole test, so only the last one belongs to this drag.
  EXPECT_EQ(Answers().back(), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(testwin::Count(top_, WM_DROPFILES), delivered);
  EXPECT_FALSE(PeekMessageA(&m, top_, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
}

}  // namespace
