/*
 * Runs the clipboard calls against a headless backend that plays both the system clipboard and the
 * other programs using it. Tests put blocks on the clipboard from two windows, owner_ and other_,
 * and compare what each side reads, while changes from outside are made on the backend and take
 * effect once script::Pump has run. Putting data there follows a fixed order of open, empty, set
 * and close, since emptying makes the window the owner and closing hands the text to the system.
 * Narrow literals are CP932, u8 literals are the UTF-8 the backend holds, and u literals are the
 * UTF-16 form. The window log and the sequence number show who was told of a change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Script.h"
#include "TestWindow.h"

namespace {

// A u8 literal has the type char8_t and does not convert to std::string, so the bytes are reread
// as char without being changed.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The block is one byte longer than the text because readers find its end by the terminating zero.
// Once SetClipboardData accepts the block it belongs to the clipboard, so tests must not free it.
HGLOBAL TextBlock(const std::string& cp932) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
  std::memcpy(GlobalLock(h), cp932.c_str(), cp932.size() + 1);
  GlobalUnlock(h);
  return h;
}

// Copies the text out before unlocking, since the pointer is good only while the block is locked.
// A null pointer gives an empty string, so a missing block and an empty text look alike here;
// tests that care compare the handle itself.
std::string AnsiIn(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

std::u16string WideIn(HANDLE h) {
  const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
  std::u16string s = p ? p : u"";
  GlobalUnlock(h);
  return s;
}

// Answers with a marker when the backend has no text to give, so that case can't be mistaken for
// an empty text.
std::string SystemText() {
  std::string s;
  if (!script::Headless().GetClipboardText(s)) return "<none>";
  return s;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    other_ = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  }
  void TearDown() override {
    // CloseClipboard answers FALSE once nothing holds the clipboard open, which ends the loop. A
    // test stopped by a failed ASSERT may leave it open, and the next test could then not open it
    // for another window.
    while (CloseClipboard()) {
    }
    testwin::DestroyAll();
    testwin::Reset();
  }
  // Puts CP932 text on the clipboard as `window`.
  void Put(HWND window, const std::string& text) {
    // A failed ASSERT leaves only Put, not the test that called it. The clipboard must be emptied
    // before the text is set, because that is what makes `window` the owner.
    ASSERT_TRUE(OpenClipboard(window));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(CF_TEXT, TextBlock(text)));
    ASSERT_TRUE(CloseClipboard());
  }
  HWND owner_ = nullptr;
  HWND other_ = nullptr;
};

// Follows one CP932 block out to the system clipboard and then back to a second window in each of
// the forms made from it.
TEST_F(Clipboard, TextSetHereGoesToTheSystemClipboardAsUtf8OnClose) {
  script::Headless().SetClipboardFromOutside("before");
  script::Pump();
  ASSERT_TRUE(OpenClipboard(owner_));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL block = TextBlock("日本語 text");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_EQ(SystemText(), "before");  // nothing leaves before the clipboard is closed
  // Taken after the data is set, so the rise checked below can only come from closing.
  DWORD sequence = GetClipboardSequenceNumber();
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(SystemText(), U8(u8"日本語 text"));
  EXPECT_GT(GetClipboardSequenceNumber(), sequence);
  EXPECT_EQ(GetClipboardOwner(), owner_);

  ASSERT_TRUE(OpenClipboard(other_));
  EXPECT_EQ(GetClipboardData(CF_TEXT), block);  // the block stays the clipboard's
  // Only CF_TEXT was set. The Unicode, OEM and locale forms read from here on are made by the
  // clipboard from that one block.
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(wide);
  EXPECT_EQ(WideIn(wide), u"日本語 text");
  EXPECT_EQ(AnsiIn(GetClipboardData(CF_OEMTEXT)), "日本語 text");
  HANDLE locale = GetClipboardData(CF_LOCALE);
  ASSERT_TRUE(locale);
  EXPECT_EQ(*static_cast<DWORD*>(GlobalLock(locale)), 0x0411u);
  GlobalUnlock(locale);
  EXPECT_TRUE(CloseClipboard());
}

HGLOBAL WideBlock(const std::u16string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(h);
  return h;
}

// A Unicode text set beside the ANSI one may hold what the ANSI one lost: the system
// clipboard is given that one, whichever was set first, and each reader its own form.
TEST_F(Clipboard, TheUnicodeTextSetBesideTheAnsiOneGoesToTheSystemClipboard) {
  // Each pass empties the clipboard again, so the second order can't pass on data left by the
  // first.
  for (bool bWideFirst : {false, true}) {
    SCOPED_TRACE(bWideFirst);
    ASSERT_TRUE(OpenClipboard(owner_));
    ASSERT_TRUE(EmptyClipboard());
    if (bWideFirst) SetClipboardData(CF_UNICODETEXT, WideBlock(u"caf\u00E9 \U0001F600"));
    // The question marks stand where CP932 has no character. If the ANSI text were the one sent
    // out, they would show up in SystemText.
    SetClipboardData(CF_TEXT, TextBlock("caf? ?"));
    if (!bWideFirst) SetClipboardData(CF_UNICODETEXT, WideBlock(u"caf\u00E9 \U0001F600"));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(SystemText(), U8(u8"caf\u00E9 \U0001F600"));
    ASSERT_TRUE(OpenClipboard(other_));
    EXPECT_EQ(AnsiIn(GetClipboardData(CF_TEXT)), "caf? ?");
    EXPECT_EQ(WideIn(GetClipboardData(CF_UNICODETEXT)), u"caf\u00E9 \U0001F600");
    EXPECT_TRUE(CloseClipboard());
  }

  // Promised, the Unicode text is rendered for the system clipboard as well.
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    // Requests for other windows and messages are left to the default handling by returning false.
    if (hwnd != owner_ || msg != WM_RENDERFORMAT) return false;
    // The clipboard is already open while a promised format is being rendered, so the handler sets
    // the data without opening it. wParam names the format wanted.
    SetClipboardData(static_cast<UINT>(wParam),
                     wParam == CF_TEXT ? TextBlock("? smile") : WideBlock(u"\U0001F389 smile"));
    *result = 0;
    return true;
  });
  ASSERT_TRUE(OpenClipboard(owner_));
  ASSERT_TRUE(EmptyClipboard());
  // A null handle promises a format instead of supplying it. With both promised, closing has to
  // ask owner_ for the Unicode text, or the system clipboard would be given "? smile" or nothing.
  SetClipboardData(CF_TEXT, nullptr);
  SetClipboardData(CF_UNICODETEXT, nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(SystemText(), U8(u8"\U0001F389 smile"));
}

// First makes each call with the clipboard closed, then lets two windows compete for it.
TEST_F(Clipboard, OnlyOneWindowHoldsItOpenAndTheCallsNeedIt) {
  EXPECT_FALSE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  // Reads the error left by the GetClipboardData just above, so no other call may come between the
  // two.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_EQ(EnumClipboardFormats(0), 0u);

  ASSERT_TRUE(OpenClipboard(owner_));
  EXPECT_EQ(GetOpenClipboardWindow(), owner_);
  EXPECT_FALSE(OpenClipboard(other_));
  EXPECT_TRUE(OpenClipboard(owner_));  // the holder may open it again
  EXPECT_TRUE(CloseClipboard());
  // Opens by the same holder are not counted: it was opened twice and a single close has released
  // it.
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  EXPECT_TRUE(OpenClipboard(other_));
  EXPECT_TRUE(CloseClipboard());
  // The handle belongs to no window, so opening is refused even though the clipboard is free by
  // now.
  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7FFF1234)));
}

// Uses GlobalSize as the probe for freed memory: it answers 0 for a handle that is no longer a
// block.
TEST_F(Clipboard, EmptyingTellsThePreviousOwnerAndFreesItsData) {
  ASSERT_TRUE(OpenClipboard(owner_));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL old = TextBlock("old");
  SetClipboardData(CF_TEXT, old);
  HGLOBAL replaced = TextBlock("replaced");
  SetClipboardData(CF_TEXT, replaced);
  EXPECT_EQ(GlobalSize(old), 0u);  // replacing a format frees the block it had
  CloseClipboard();
  // Drops what was logged while owner_ took the clipboard, so the counts below cover only the
  // change of owner.
  testwin::ClearLog();

  ASSERT_TRUE(OpenClipboard(other_));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(testwin::Count(owner_, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(testwin::Count(other_, WM_DESTROYCLIPBOARD), 0);
  EXPECT_EQ(GlobalSize(replaced), 0u);
  EXPECT_EQ(GetClipboardOwner(), other_);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
}

// Follows outside changes one after another: a text replacing ours, a second text replacing the
// first, and then nothing at all.
TEST_F(Clipboard, AnotherProgramsTextIsReadThroughTheBackend) {
  // Gives the clipboard an owner first, since there must be one to receive WM_DESTROYCLIPBOARD
  // when the outside text arrives.
  Put(owner_, "mine");
  testwin::ClearLog();
  DWORD sequence = GetClipboardSequenceNumber();
  script::Headless().SetClipboardFromOutside(U8(u8"外の文字"));
  script::Pump();
  EXPECT_EQ(testwin::Count(owner_, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_GT(GetClipboardSequenceNumber(), sequence);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  // Opening with no window is enough for reading.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(AnsiIn(GetClipboardData(CF_TEXT)), "外の文字");
  EXPECT_EQ(WideIn(GetClipboardData(CF_UNICODETEXT)), u"外の文字");
  CloseClipboard();

  script::Headless().SetClipboardFromOutside("second");
  script::Pump();
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Would still be the earlier text if the blocks made for the first outside change were kept
  // after the second.
  EXPECT_EQ(AnsiIn(GetClipboardData(CF_TEXT)), "second");
  CloseClipboard();

  script::Headless().ClearClipboardFromOutside();
  script::Pump();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

// The texts are equal, so comparing contents would miss the change. The owner must still be told
// and lose the clipboard, and the sequence number must still rise.
TEST_F(Clipboard, AnotherProgramCopyingOurOwnTextTakesTheClipboardAllTheSame) {
  Put(owner_, "same");
  testwin::ClearLog();
  DWORD sequence = GetClipboardSequenceNumber();
  script::Headless().SetClipboardFromOutside("same");
  script::Pump();
  EXPECT_EQ(testwin::Count(owner_, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_GT(GetClipboardSequenceNumber(), sequence);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(AnsiIn(GetClipboardData(CF_TEXT)), "same");
  CloseClipboard();
}

TEST_F(Clipboard, AnOutsideTextTooLongToHoldIsOfferedOnlyAsItsSize) {
  // 3 * 2^30 is 3221225472 bytes, more than a signed 32-bit number holds. Starting from size_t
  // keeps the shift from overflowing an int.
  const size_t size = size_t{3} << 30;
  script::Headless().OfferTooLargeTextFromOutside(size);
  script::Pump();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(GetClipboardTextTooLarge(), size);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  // Read again from the backend, it is still only a size.
  EXPECT_EQ(GetClipboardTextTooLarge(), size);

  // What comes after it, from outside or from here, is a text again.
  script::Headless().SetClipboardFromOutside("next");
  script::Pump();
  EXPECT_EQ(GetClipboardTextTooLarge(), 0u);
  // Offers the large text again so that the text Put below has a size to clear; after "next" it
  // was already 0.
  script::Headless().OfferTooLargeTextFromOutside(size);
  script::Pump();
  Put(owner_, "ours");
  EXPECT_EQ(GetClipboardTextTooLarge(), 0u);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

// The ANSI text made from another program's text stands for it only when it holds it
// exactly; otherwise the Unicode text still has the characters the ANSI one lost.
TEST_F(Clipboard, AnOutsideTextReadAsAnsiFirstKeepsItsUnicodeForm) {
  // The first text survives CP932 whole and the second does not, so the two cases take different
  // ways from ANSI back to Unicode.
  struct Case {
    const char8_t* outside;
    const char* ansi;
    const char16_t* wide;
  } cases[] = {
      {u8"外の文字 ｶﾅ abc", "外の文字 ｶﾅ abc", u"外の文字 ｶﾅ abc"},
      {u8"café 日本 \U0001F600", "caf? 日本 ?", u"café 日本 \U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.outside));
    script::Headless().SetClipboardFromOutside(reinterpret_cast<const char*>(c.outside));
    script::Pump();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // CF_TEXT is asked for first on purpose. If the Unicode form were then made from that ANSI
    // text, the second case would read "caf? 日本 ?" instead of the original.
    EXPECT_EQ(AnsiIn(GetClipboardData(CF_TEXT)), c.ansi);
    EXPECT_EQ(WideIn(GetClipboardData(CF_UNICODETEXT)), c.wide);
    EXPECT_EQ(AnsiIn(GetClipboardData(CF_OEMTEXT)), c.ansi);
    CloseClipboard();
  }
}

// A registered format is not sent to the system clipboard, so closing leaves the promise unkept
// until a window reads it.
TEST_F(Clipboard, APromisedFormatIsRenderedByItsOwnerWhenAskedFor) {
  UINT format = RegisterClipboardFormatA("Quillet Render Test");
  int renders = 0;
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (hwnd != owner_ || msg != WM_RENDERFORMAT) return false;
    ++renders;
    EXPECT_EQ(wParam, format);
    SetClipboardData(format, TextBlock("rendered"));
    *result = 0;
    return true;
  });
  ASSERT_TRUE(OpenClipboard(owner_));
  EmptyClipboard();
  // Null is the normal answer for a promise and also the answer for a failure. The format being
  // available after the close tells the two apart.
  EXPECT_EQ(SetClipboardData(format, nullptr), nullptr);
  CloseClipboard();
  EXPECT_EQ(renders, 0);
  EXPECT_TRUE(IsClipboardFormatAvailable(format));

  ASSERT_TRUE(OpenClipboard(other_));
  EXPECT_EQ(AnsiIn(GetClipboardData(format)), "rendered");
  // The second read finds the block stored by the first, which is why the owner is asked once.
  EXPECT_EQ(AnsiIn(GetClipboardData(format)), "rendered");
  EXPECT_EQ(renders, 1);
  CloseClipboard();
}

// Covers the names of registered formats and then the order in which a mixed set of formats is
// listed.
TEST_F(Clipboard, RegisteredFormatsAreNamedAndListedAfterThoseSet) {
  UINT format = RegisterClipboardFormatA("Quillet Item");
  EXPECT_GE(format, 0xC000u);
  // Names are compared without regard to case, so this gives the same number, while the name read
  // back keeps the spelling first registered.
  EXPECT_EQ(RegisterClipboardFormatA("quillet item"), format);
  EXPECT_NE(RegisterClipboardFormatA("Quillet Other"), format);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  char name[64];
  // The answer is the length without the terminator: 7 letters, a space and 4 letters make 12.
  EXPECT_EQ(GetClipboardFormatNameA(format, name, sizeof name), 12);
  EXPECT_STREQ(name, "Quillet Item");
  EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof name), 0);

  ASSERT_TRUE(OpenClipboard(owner_));
  EmptyClipboard();
  SetClipboardData(format, TextBlock("item"));
  SetClipboardData(CF_TEXT, TextBlock("text"));
  std::vector<UINT> listed;
  // Passing 0 asks for the first format, passing a format asks for the one after it, and 0 comes
  // back at the end.
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) listed.push_back(f);
  // The two formats set come first in the order they were set, then the three made from CF_TEXT,
  // which gives the count of 5 below.
  std::vector<UINT> want = {format, CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT, CF_LOCALE};
  EXPECT_EQ(listed, want);
  EXPECT_EQ(CountClipboardFormats(), 5);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  CloseClipboard();
}

}  // namespace
