/*
 * Drives EDIT controls through scripted keys, mouse events and clipboard text as well as direct
 * messages, then checks their text, selection, caret and the WM_COMMAND codes the parent received.
 * Scripted input takes effect when script::Pump runs, so a test pumps before it looks at the
 * result or sends a message that depends on it; SendMessageA acts at once. The fixtures' makers
 * focus the new control and then clear the log, so that the keys reach it and the log holds only
 * what the test causes. Text offsets are bytes, with two for a Japanese character, whereas
 * scripted typing and the outside clipboard take UTF-8.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/scrollbarapi.h"
#include "user/Metrics.h"

namespace {

// In C++20 a u8 literal is made of char8_t and does not convert to const char*, so its bytes are
// reread as char. Needed where UTF-8 is expected; the plain literals given to the A functions are
// double-byte text.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// GetWindowTextA writes a nul after the text, so the string is made one byte longer and then cut
// back to the length without it.
std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  std::string s(n + 1, '\0');
  GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(n);
  return s;
}

// The pair is start and end in byte order, so it does not tell at which end the caret stands.
// Equal values mean a bare caret.
std::pair<DWORD, DWORD> Sel(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// The modifier has to be released again, or the keys scripted after this would still count as Ctrl
// combinations.
void Ctrl(UINT vk) {
  script::KeyDown(VK_CONTROL);
  script::Key(vk);
  script::KeyUp(VK_CONTROL);
}

void Shift(UINT vk) {
  script::KeyDown(VK_SHIFT);
  script::Key(vk);
  script::KeyUp(VK_SHIFT);
}

// Expects whole UTF-8 characters, because the length of each is read from its first byte alone.
void Type(const std::string& utf8) {
  // One key per character, each typing what it says.
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // For "漢", the bytes E6 BC A2, the first byte lies between 0xE0 and 0xF0, so three bytes go
    // out with one key press. The virtual key is 'A' for every character; only the text passed
    // with it differs.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

class ControlEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 200);
    script::Pump();
  }
  void TearDown() override {
    // A drag test that stops halfway could leave the mouse captured, which would divert the mouse
    // input of the next test.
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    // Moves the clock on so that the first click of the next test cannot pair with the last click
    // of this one as a double click.
    script::Headless().AdvanceClock(2000);
  }
  // Focus comes before the pump and the log is cleared last, which keeps EN_SETFOCUS and the
  // creation messages out of Notifications. The id 42 is what Notifications looks for.
  HWND Make(DWORD style = ES_AUTOHSCROLL, const char* text = "", int width = 300) {
    HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10,
                             width, 24, parent_, reinterpret_cast<HMENU>(42), nullptr, nullptr);
    SetFocus(e);
    script::Pump();
    testwin::ClearLog();
    return e;
  }
  // Returns the notification codes of control 42 in the order they arrived. WM_COMMAND carries the
  // control id in the low word of wParam and the code in the high word.
  std::vector<WORD> Notifications() {
    std::vector<WORD> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == parent_ && l.msg == WM_COMMAND && LOWORD(l.wParam) == 42) out.push_back(HIWORD(l.wParam));
    return out;
  }
  // The index counts bytes. LOWORD is unsigned, so a character scrolled out to the left would give
  // a large number instead of a negative one; use it for characters in view.
  int CharX(HWND edit, int index) { return LOWORD(SendMessageA(edit, EM_POSFROMCHAR, index, 0)); }
  POINT ScreenAt(HWND edit, int x) {
    // Half the height of the 24 pixel control that Make builds, so the point falls on its single
    // line.
    POINT p{x, 12};
    ClientToScreen(edit, &p);
    return p;
  }
  HWND parent_ = nullptr;
};

TEST_F(ControlEdit, TypingInsertsAtTheCaretAndTellsTheParent) {
  HWND e = Make();
  Type("ab");
  script::Key(VK_LEFT);
  Type("X");
  script::Pump();
  EXPECT_EQ(TextOf(e), "aXb");
  EXPECT_EQ(Sel(e), std::make_pair(2u, 2u));
  // One EN_UPDATE and EN_CHANGE pair for each of the three typed characters; the arrow key between
  // them changes no text and adds nothing.
  std::vector<WORD> want = {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE};
  EXPECT_EQ(Notifications(), want);
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  SendMessageA(e, EM_SETMODIFY, FALSE, 0);
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  // The flag was just cleared, so this shows that setting the text from the program does not count
  // as a modification by the user.
  SetWindowTextA(e, "set");
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  EXPECT_EQ(SendMessageA(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(ControlEdit, DoubleByteCharactersAreNeverSplit) {
  HWND e = Make(ES_AUTOHSCROLL, "aあいb");  // bytes: a, あ (2), い (2), b
  // The text is six bytes long, so End puts the caret at 6. Left then steps to 5 over "b" and to 3
  // over the two bytes of い.
  script::Key(VK_END);
  script::Key(VK_LEFT);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(5u, 5u));
  script::Key(VK_LEFT);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(3u, 3u));
  script::Key(VK_RIGHT);
  script::Key(VK_BACK);  // takes い whole
  script::Pump();
  EXPECT_EQ(TextOf(e), "aあb");
  EXPECT_EQ(Sel(e), std::make_pair(3u, 3u));
  SendMessageA(e, EM_SETSEL, 2, 2);  // between the bytes of あ: before it
  EXPECT_EQ(Sel(e), std::make_pair(1u, 1u));
  Shift(VK_RIGHT);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(1u, 3u));
  script::Key(VK_DELETE);
  script::Pump();
  EXPECT_EQ(TextOf(e), "ab");

  // A lead byte arriving alone waits for its trail byte: one change, one character.
  testwin::ClearLog();
  // The caret stands at 1, where あ was deleted, so the new character takes bytes 1 and 2 and the
  // caret ends at 3. Inserting the lead byte on its own would show up as a second EN_UPDATE and
  // EN_CHANGE pair.
  Type(U8(u8"漢"));
  script::Pump();
  EXPECT_EQ(TextOf(e), "a漢b");
  std::vector<WORD> once = {EN_UPDATE, EN_CHANGE};
  EXPECT_EQ(Notifications(), once);
  // The caret stands after the whole character.
  POINT caret;
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, CharX(e, 3));
  EXPECT_GT(CharX(e, 3) - CharX(e, 1), CharX(e, 1) - CharX(e, 0));  // twice as wide as "a"
}

TEST_F(ControlEdit, KeysMoveAndSelectByCharacterWordAndLine) {
  // The words start at 0, 4 and 9 and the text ends at 14. The two blanks before "three" show that
  // a word jump skips a whole run of blanks: Ctrl+Right goes from 4 to 9, not to 8.
  HWND e = Make(ES_AUTOHSCROLL, "one two  three");
  script::Key(VK_HOME);
  Ctrl(VK_RIGHT);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(4u, 4u));
  Ctrl(VK_RIGHT);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(9u, 9u));
  Ctrl(VK_LEFT);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(4u, 4u));
  Shift(VK_END);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(4u, 14u));
  // The anchor is 4 and the moving end goes from 14 to 0, so the selection turns over to (0, 4).
  Shift(VK_HOME);  // the anchor stays where the selection began
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(0u, 4u));
  script::Key(VK_RIGHT);  // a plain arrow ends the selection at its side
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(4u, 4u));
}

TEST_F(ControlEdit, TheMouseSelectsByDraggingAndWordsByDoubleClicking) {
  HWND e = Make(ES_AUTOHSCROLL, "one two three");
  // One pixel inside a character is still nearest to its left edge, so the hits resolve to offsets
  // 2 and 6 and not to the next ones.
  POINT from = ScreenAt(e, CharX(e, 2) + 1), to = ScreenAt(e, CharX(e, 6) + 1);
  script::MouseDown(from.x, from.y);
  script::MouseMove(to.x, to.y);
  script::MouseUp(to.x, to.y);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(2u, 6u));
  // The control captures the mouse for the drag and has to give it back when the button goes up.
  EXPECT_EQ(GetCapture(), nullptr);
  // Without this pause the next click could count as the second one of a double click begun by the
  // drag.
  script::Headless().AdvanceClock(1000);
  POINT word = ScreenAt(e, CharX(e, 5) + 1);
  script::Click(word.x, word.y);
  script::Click(word.x, word.y);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(4u, 8u));  // "two" and the blank after it
}

TEST_F(ControlEdit, NumbersOnlyRefusesOtherCharactersWithABeep) {
  HWND e = Make(ES_NUMBER | ES_AUTOHSCROLL);
  // The beep counter runs on across tests, so only the difference is compared.
  int beeps = user::BeepCount();
  Type("1a2");
  // A full-width digit is refused too, and although it is two bytes long it beeps once: one beep
  // for "a" and one for this make two.
  Type(U8(u8"３"));
  script::Pump();
  EXPECT_EQ(TextOf(e), "12");
  EXPECT_EQ(user::BeepCount(), beeps + 2);
}

TEST_F(ControlEdit, CutCopyAndPasteGoThroughTheClipboard) {
  HWND e = Make(ES_AUTOHSCROLL, "hello world");
  SendMessageA(e, EM_SETSEL, 6, 11);
  Ctrl('C');
  script::Pump();
  std::string system;
  ASSERT_TRUE(script::Headless().GetClipboardText(system));
  EXPECT_EQ(system, "world");
  EXPECT_EQ(GetClipboardOwner(), e);
  // Copying left "world" selected, so the cut needs no new selection.
  Ctrl('X');
  script::Pump();
  EXPECT_EQ(TextOf(e), "hello ");
  script::Key(VK_HOME);
  Ctrl('V');
  script::Pump();
  EXPECT_EQ(TextOf(e), "worldhello ");
  EXPECT_EQ(Sel(e), std::make_pair(5u, 5u));

  // Text from another program; only its first line goes into a single line.
  script::Headless().SetClipboardFromOutside(U8(u8"外の\r\n二行目"));
  script::Pump();
  SendMessageA(e, EM_SETSEL, 0, 5);
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(e), "外のhello ");
  SendMessageA(e, EM_SETSEL, 0, 4);
  SendMessageA(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(TextOf(e), "hello ");
  ASSERT_TRUE(script::Headless().GetClipboardText(system));
  EXPECT_EQ(system, U8(u8"外の\r\n二行目"));  // clearing leaves the clipboard alone
}

TEST_F(ControlEdit, UndoTakesBackTheLastEditAndUndoingAgainRedoesIt) {
  HWND e = Make(ES_AUTOHSCROLL, "base");
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  script::Key(VK_END);
  Type(" abc");  // one typing run is one step
  script::Pump();
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  Ctrl('Z');
  script::Pump();
  EXPECT_EQ(TextOf(e), "base");
  // Undo swaps the text with the saved state, so a second undo brings back what the first one
  // removed.
  Ctrl('Z');
  script::Pump();
  EXPECT_EQ(TextOf(e), "base abc");
  // Two Backspaces in a row form one step as well: a single EM_UNDO restores both "b" and "c".
  script::Key(VK_BACK);
  script::Key(VK_BACK);
  script::Pump();
  EXPECT_EQ(TextOf(e), "base a");
  EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
  EXPECT_EQ(TextOf(e), "base abc");
  SendMessageA(e, EM_SETSEL, 0, 4);
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("top"));
  EXPECT_EQ(TextOf(e), "top abc");
  SendMessageA(e, WM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(e), "base abc");
  EXPECT_EQ(Sel(e), std::make_pair(0u, 4u));  // the replaced text comes back selected
  // With FALSE the replacement cannot be undone, and it also discards the step that was there
  // before.
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  // Creates a step first, so that the checks below show SetWindowTextA throwing it away rather
  // than finding none.
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("y"));
  SetWindowTextA(e, "fresh");
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageA(e, EM_UNDO, 0, 0));
}

TEST_F(ControlEdit, TheLimitCutsWhatComesInAndSaysSo) {
  HWND e = Make(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
  // Five characters fit; "f" and "g" are each refused with an EN_MAXTEXT of their own, which gives
  // the count of two.
  Type("abcdefg");
  script::Pump();
  EXPECT_EQ(TextOf(e), "abcde");
  int maxText = 0;
  for (WORD n : Notifications()) maxText += n == EN_MAXTEXT;
  EXPECT_EQ(maxText, 2);
  SendMessageA(e, EM_LIMITTEXT, 6, 0);
  testwin::ClearLog();
  // One byte is free but the character needs two. Nothing is inserted, as half a character must
  // not get in, and EN_MAXTEXT comes without EN_UPDATE or EN_CHANGE.
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("あ"));  // would need 7 bytes
  EXPECT_EQ(TextOf(e), "abcde");
  std::vector<WORD> refused = {EN_MAXTEXT};
  EXPECT_EQ(Notifications(), refused);
  // Zero does not mean that no text is allowed; it selects the largest limit.
  SendMessageA(e, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

  // Without automatic scrolling the text must fit the width.
  HWND narrow = Make(0, "", 40);
  Type("wwwwwwwwwwwwwwwwwwww");
  script::Pump();
  int width = 0;
  std::string shown = TextOf(narrow);
  EXPECT_GT(shown.size(), 0u);
  EXPECT_LT(shown.size(), 20u);
  // The start of the last accepted character must lie inside the 40 pixel window; asking for the
  // offset after it would name no character.
  width = CharX(narrow, static_cast<int>(shown.size()) - 1);
  EXPECT_LT(width, 40);
}

TEST_F(ControlEdit, TextLongerThanTheBufferIsCutWithoutOverrun) {
  HWND e = Make(ES_AUTOHSCROLL, "あいうえお");
  char buffer[16];
  // The filler makes any write beyond the expected bytes visible. After the first call bytes 0 to
  // 3 hold text, byte 4 the nul, and everything from 5 on must still be 0x7F.
  std::memset(buffer, 0x7F, sizeof buffer);
  // Room for five bytes and the nul: four, as the fifth would split う.
  EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(buffer)), 4);
  EXPECT_STREQ(buffer, "あい");
  for (size_t i = 5; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x7F) << i;
  EXPECT_EQ(GetWindowTextLengthA(e), 10);
  EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);

  SetWindowTextA(e, "hello world");
  std::memset(buffer, 0x7F, sizeof buffer);
  // EM_GETLINE reads the room in the buffer from its first word, so the size has to be stored
  // there before each call. It writes no nul, which is why buffer[5] keeps the filler.
  WORD size = 5;
  std::memcpy(buffer, &size, sizeof size);
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(buffer[5], 0x7F);
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 0, 0), 11);
  SendMessageA(e, EM_SETSEL, 0, 6);
  // With -1 the message counts the unselected bytes of the lines the selection touches: 11 in the
  // line less 6 selected leaves 5.
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 5);
}

TEST_F(ControlEdit, ReadOnlyRefusesTypingAndIsColouredAsStaticText) {
  HWND e = Make(ES_READONLY | ES_AUTOHSCROLL, "fixed");
  int beeps = user::BeepCount();
  Type("x");
  script::Key(VK_BACK);
  script::Pump();
  EXPECT_EQ(TextOf(e), "fixed");
  // One beep for the typed character and one for Backspace, so deleting is refused just as typing
  // is.
  EXPECT_EQ(user::BeepCount(), beeps + 2);
  // The log was cleared after creation, so a fresh paint is forced to make the control ask its
  // parent for colours again.
  InvalidateRect(e, nullptr, TRUE);
  UpdateWindow(e);
  EXPECT_GT(testwin::Count(parent_, WM_CTLCOLORSTATIC), 0);
  EXPECT_EQ(testwin::Count(parent_, WM_CTLCOLOREDIT), 0);
  EXPECT_TRUE(SendMessageA(e, EM_SETREADONLY, FALSE, 0));
  testwin::ClearLog();
  Type("!");
  script::Pump();
  // The caret has been at offset 0 since creation, so the character goes in front of the text.
  EXPECT_EQ(TextOf(e), "!fixed");
  EXPECT_GT(testwin::Count(parent_, WM_CTLCOLOREDIT), 0);
}

TEST_F(ControlEdit, APasswordShowsStarsAndIsNotCopied) {
  HWND e = Make(ES_PASSWORD | ES_AUTOHSCROLL);
  Type("pw");
  script::Pump();
  EXPECT_EQ(TextOf(e), "pw");
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  // A known text is placed first, so that a copy that went through would be seen as a change.
  script::Headless().SetClipboardFromOutside("kept");
  script::Pump();
  // The end -1 selects all the text; with an empty selection WM_COPY would have nothing to copy
  // and the check would prove nothing.
  SendMessageA(e, EM_SETSEL, 0, -1);
  SendMessageA(e, WM_COPY, 0, 0);
  std::string system;
  script::Headless().GetClipboardText(system);
  EXPECT_EQ(system, "kept");
}

TEST_F(ControlEdit, FocusBringsTheCaretAndNotifications) {
  // The id 43 keeps this control out of Notifications.
  HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 50, 100, 24, parent_,
                               reinterpret_cast<HMENU>(43), nullptr, nullptr);
  EXPECT_TRUE(GetWindowLongPtrA(other, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // a bordered edit is sunken
  EXPECT_FALSE(GetWindowLongPtrA(other, GWL_STYLE) & WS_BORDER);
  // Built without Make, which would take the focus and clear the log before EN_SETFOCUS could be
  // seen.
  HWND e = CreateWindowExA(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24, parent_,
                           reinterpret_cast<HMENU>(42), nullptr, nullptr);
  testwin::ClearLog();
  SetFocus(e);
  std::vector<WORD> got = {EN_SETFOCUS};
  EXPECT_EQ(Notifications(), got);
  POINT caret;
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, CharX(e, 0));
  testwin::ClearLog();
  SetFocus(parent_);
  std::vector<WORD> lost = {EN_KILLFOCUS};
  EXPECT_EQ(Notifications(), lost);
  EXPECT_FALSE(GetCaretPos(&caret));  // the caret went with the focus
}

TEST_F(ControlEdit, CaseStylesConvertWhatIsTypedAndAlignmentPlacesTheText) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* shown;
  } cases[] = {
      {ES_UPPERCASE, "aBc", "ABC"},
      {ES_LOWERCASE, "aBc", "abc"},
      {0, "aBc", "aBc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    HWND e = Make(c.style | ES_AUTOHSCROLL);
    Type(c.typed);
    script::Pump();
    EXPECT_EQ(TextOf(e), c.shown);
    DestroyWindow(e);
  }
  // The three windows lie on top of each other, which does no harm here because only positions are
  // asked for and no pixels are read.
  HWND left = Make(ES_LEFT, "abc"), center = Make(ES_CENTER, "abc"), right = Make(ES_RIGHT, "abc");
  int l = CharX(left, 0), c = CharX(center, 0), r = CharX(right, 0);
  RECT client;
  GetClientRect(left, &client);
  // The distance from "a" to "c" covers two characters. The width of "c" is taken to be that of
  // "b", since there is no fourth character to measure to; the tolerances below absorb a small
  // difference.
  int width = CharX(left, 2) - l + (CharX(left, 2) - CharX(left, 1));
  EXPECT_LE(l, 2);
  EXPECT_NEAR(c, (client.right - width) / 2, 2);
  EXPECT_NEAR(r + width, client.right, 3);
}

}  // namespace

namespace {

// Inherits the parent window, the log filter and the cleanup, and adds a maker for multi-line
// controls. They use the same id 42, so Notifications works for them unchanged.
class ControlMultilineEdit : public ControlEdit {
 protected:
  HWND MakeLines(DWORD style, const char* text, int width = 300, int height = 100) {
    HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | ES_MULTILINE | style, 10, 10,
                             width, height, parent_, reinterpret_cast<HMENU>(42), nullptr, nullptr);
    SetFocus(e);
    script::Pump();
    testwin::ClearLog();
    return e;
  }
  // Returns one displayed line without its line break. The length comes from the result of
  // EM_GETLINE, as the buffer is not nul-terminated; a line of more than 256 bytes would be cut.
  std::string Line(HWND e, int index) {
    char buffer[256];
    WORD size = sizeof buffer;
    std::memcpy(buffer, &size, sizeof size);
    LRESULT n = SendMessageA(e, EM_GETLINE, index, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, n);
  }
  int LineOfCaret(HWND e) { return static_cast<int>(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0)); }
};

TEST_F(ControlMultilineEdit, EnterBreaksTheLineAndTheArrowsMoveBetweenLines) {
  HWND e = MakeLines(ES_AUTOVSCROLL | ES_WANTRETURN, "");
  Type("abcdef");
  script::Key(VK_RETURN, "\r");
  Type("xy");
  script::Key(VK_RETURN, "\r");
  Type("longer line");
  script::Pump();
  EXPECT_EQ(TextOf(e), "abcdef\r\nxy\r\nlonger line");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
  // Each line break takes two bytes: "abcdef" fills 0 to 5, its break 6 and 7, so "xy" starts at 8
  // and the third line at 12. A line number past the end gives -1.
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 8);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 3, 0), -1);
  // EM_LINELENGTH takes a character offset, not a line number; 9 lies within "xy".
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 9, 0), 2);
  EXPECT_EQ(Line(e, 2), "longer line");
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_EQ(caret.y, HIWORD(SendMessageA(e, EM_POSFROMCHAR, 12, 0)));

  // Up keeps aiming at the column it started from, across the short line.
  SendMessageA(e, EM_SETSEL, 5, 5);
  script::Key(VK_DOWN);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(10u, 10u));  // the end of "xy"
  script::Key(VK_DOWN);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(17u, 17u));  // back to the fifth column
  script::Key(VK_HOME);
  Shift(VK_END);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(12u, 23u));
  Ctrl(VK_HOME);
  script::Pump();
  EXPECT_EQ(Sel(e), std::make_pair(0u, 0u));
  // Deleting a line break takes both of its bytes.
  SendMessageA(e, EM_SETSEL, 8, 8);
  script::Key(VK_BACK);
  script::Pump();
  EXPECT_EQ(TextOf(e), "abcdefxy\r\nlonger line");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(ControlMultilineEdit, LinesWrapAtBlanksOrBetweenCharacters) {
  // Without ES_AUTOHSCROLL a multi-line control wraps at its width, and 80 pixels are too narrow
  // for either text below.
  HWND e = MakeLines(0, "", 80, 200);
  SetWindowTextA(e, "aaa bbb ccc ddd");
  int count = static_cast<int>(SendMessageA(e, EM_GETLINECOUNT, 0, 0));
  ASSERT_GT(count, 1);
  for (int i = 0; i < count; ++i) {
    std::string line = Line(e, i);
    SCOPED_TRACE(line);
    EXPECT_NE(line.find_first_not_of(' '), std::string::npos);
    // A word and its blank are four bytes, so a longer line must contain a blank. The blank at a
    // break stays at the end of the upper line, as the check below demands.
    EXPECT_TRUE(line.size() <= 4 || line.find(' ') != std::string::npos);  // whole words only
    if (i + 1 < count) {
      EXPECT_EQ(line.back(), ' ');
    }
  }
  SetWindowTextA(e, "あいうえおかきくけこさしすせそ");
  count = static_cast<int>(SendMessageA(e, EM_GETLINECOUNT, 0, 0));
  ASSERT_GT(count, 1);
  size_t total = 0;
  for (int i = 0; i < count; ++i) {
    std::string line = Line(e, i);
    EXPECT_EQ(line.size() % 2, 0u) << i;  // never half a character
    total += line.size();
  }
  // Fifteen characters of two bytes each: wrapping neither loses nor repeats any.
  EXPECT_EQ(total, 30u);
  // Every line starts at the left, one line height below the last.
  LRESULT first = SendMessageA(e, EM_POSFROMCHAR, 0, 0);
  LRESULT second = SendMessageA(e, EM_POSFROMCHAR, SendMessageA(e, EM_LINEINDEX, 1, 0), 0);
  EXPECT_EQ(LOWORD(second), LOWORD(first));
  EXPECT_GT(HIWORD(second), HIWORD(first));
  // A point just inside the first character of the second line must lead back to that line's first
  // offset, so the two position messages agree with each other.
  POINT p{LOWORD(second) + 1, HIWORD(second) + 2};
  EXPECT_EQ(LOWORD(SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y))), SendMessageA(e, EM_LINEINDEX, 1, 0));
  EXPECT_EQ(SendMessageA(e, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

TEST_F(ControlMultilineEdit, TheViewScrollsToTheCaretAndByTheWheel) {
  HWND e = MakeLines(ES_AUTOVSCROLL, "", 200, 60);
  std::string text;
  for (int i = 0; i < 12; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetWindowTextA(e, text.c_str());
  EXPECT_TRUE(Notifications().empty());  // set text is not a change of a multi-line edit
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  Ctrl(VK_END);
  script::Pump();
  int first = static_cast<int>(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 5);
  POINT caret;
  GetCaretPos(&caret);
  RECT client;
  GetClientRect(e, &client);
  EXPECT_GE(caret.y, 0);
  EXPECT_LT(caret.y, client.bottom);
  SendMessageA(e, EM_LINESCROLL, 0, -2);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), first - 2);
  RECT r;
  GetWindowRect(e, &r);
  backend::Event wheel;
  wheel.type = backend::EventType::Wheel;
  wheel.pt = POINT{r.left + 20, r.top + 20};
  wheel.wheel = WHEEL_DELTA;
  script::Headless().Script(wheel);
  script::Pump();
  // Two lines up from EM_LINESCROLL and three more from one wheel notch.
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), first - 5);
}

TEST_F(ControlMultilineEdit, WithoutVerticalScrollingTheVisibleLinesAreTheLimit) {
  // Without ES_AUTOVSCROLL, Enter is refused with EN_MAXTEXT once another line would not fit the
  // height. Six accepted breaks would have made seven lines, and the view must not have moved.
  HWND e = MakeLines(0, "", 200, 40);
  for (int i = 0; i < 6; ++i) {
    Type("x");
    script::Key(VK_RETURN, "\r");
  }
  script::Pump();
  EXPECT_LT(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 6);
  bool full = false;
  for (WORD n : Notifications()) full = full || n == EN_MAXTEXT;
  EXPECT_TRUE(full);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(ControlMultilineEdit, ItsScrollBarFollowsTheViewAndMovesIt) {
  HWND e = MakeLines(ES_AUTOVSCROLL | WS_VSCROLL, "", 200, 60);
  std::string text;
  for (int i = 0; i < 12; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetWindowTextA(e, text.c_str());
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 12);  // thirteen lines, the last one empty
  UINT page = si.nPage;
  EXPECT_GT(page, 0u);
  EXPECT_LT(page, 13u);
  testwin::ClearLog();
  SendMessageA(e, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
  std::vector<WORD> told = {EN_VSCROLL};
  EXPECT_EQ(Notifications(), told);
  // The result holds the number of lines moved in the low word and TRUE in the high word. The full
  // page is only possible while 1 + page stays within the last position, 13 - page, so a much
  // taller control would break this check.
  EXPECT_EQ(SendMessageA(e, EM_SCROLL, SB_PAGEDOWN, 0), MAKELRESULT(page, TRUE));
  EXPECT_EQ(GetScrollPos(e, SB_VERT), static_cast<int>(1 + page));
  SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageA(e, WM_VSCROLL, SB_BOTTOM, 0);
  // At the bottom the last page is filled, so the first visible line is the line count less one
  // page.
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(13 - page));
}

}  // namespace
