/*
 * Puts data sources on the OLE clipboard and reads them back through the plain clipboard calls,
 * through COleDataObject and as another program would. The fixture gives each test a window and
 * empties the clipboard afterwards. TrackedSource reports its own deletion and counts the requests
 * to render, so the tests can follow who owns a source and when its delayed formats are filled.
 * Data travels in movable global memory: a block passed to CacheGlobalData or SetClipboardData is
 * given away, while one from GetGlobalData must be freed by the caller.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "ole/afxole.h"
#include "shell/DroppedFiles.h"
#include "shell/shellapi.h"
#include "user/clipboardapi.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The block is one byte longer than the text, for the terminating null, and whoever receives it
// owns it.
HGLOBAL TextBlock(const std::string& cp932) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
  std::memcpy(GlobalLock(h), cp932.c_str(), cp932.size() + 1);
  GlobalUnlock(h);
  return h;
}

// Reads at most GlobalSize bytes, so a block without a terminating null is not overrun. The block
// stays the caller's to free.
std::string TextOf(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? std::string(p, strnlen(p, GlobalSize(h))) : "<null>";
  GlobalUnlock(h);
  return s;
}

// A data source that says when it is deleted and renders text on demand.
class TrackedSource : public COleDataSource {
 public:
  explicit TrackedSource(bool* deleted) : deleted_(deleted) { *deleted_ = false; }
  ~TrackedSource() override { *deleted_ = true; }
  // Refuses when the caller brings its own block, and counts refused calls too. The text is taken
  // from rendered at the moment of the call, so a test can change it after the source is on the
  // clipboard.
  BOOL OnRenderGlobalData(LPFORMATETC f, HGLOBAL* phGlobal) override {
    ++renders;
    if (f->cfFormat != CF_TEXT || *phGlobal) return FALSE;
    *phGlobal = TextBlock(rendered);
    return TRUE;
  }
  int renders = 0;
  std::string rendered = "rendered";

 private:
  bool* deleted_;
};

class OleClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    window_ = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  }
  void TearDown() override {
    // Closes a clipboard that a failed test left open; the loop ends with the first call that
    // finds nothing to close.
    while (CloseClipboard()) {
    }
    // Leave no source of this process on the clipboard for the next test.
    EmptyAs(window_);
    testwin::DestroyAll();
    testwin::Reset();
  }
  static void EmptyAs(HWND w) {
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    CloseClipboard();
  }
  // The handle belongs to the clipboard, so the text is copied before CloseClipboard and the
  // handle is not freed.
  static std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return "<not open>";
    HANDLE h = GetClipboardData(CF_TEXT);
    std::string s = h ? TextOf(h) : "<none>";
    CloseClipboard();
    return s;
  }
  HWND window_ = nullptr;
};

TEST_F(OleClipboard, ASourceOnTheClipboardIsReadThroughTheClipboardAndByOtherPrograms) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  bool deleted;
  // Made with new, since the clipboard deletes its source.
  auto* source = new TrackedSource(&deleted);
  source->CacheGlobalData(CF_TEXT, TextBlock("コピーした文字"));
  source->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ClipboardText(), "コピーした文字");
  std::string outside;
  ASSERT_TRUE(script::Headless().GetClipboardText(outside));
  // The outside text is UTF-8 while CF_TEXT holds Shift-JIS, so the same words are compared in two
  // encodings.
  EXPECT_EQ(outside, U8(u8"コピーした文字"));

  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TextOf(h), "コピーした文字");
  GlobalFree(h);
  EXPECT_EQ(data.GetGlobalData(CF_HDROP), nullptr);
  EXPECT_FALSE(deleted);
  OleUninitialize();
}

TEST_F(OleClipboard, TheClipboardDeletesItsSourceWhenEmptiedOrReplaced) {
  bool firstDeleted, secondDeleted;
  auto* first = new TrackedSource(&firstDeleted);
  first->CacheGlobalData(CF_TEXT, TextBlock("one"));
  first->SetClipboard();
  auto* second = new TrackedSource(&secondDeleted);
  second->CacheGlobalData(CF_TEXT, TextBlock("two"));
  second->SetClipboard();
  EXPECT_TRUE(firstDeleted);
  EXPECT_FALSE(secondDeleted);
  EXPECT_EQ(ClipboardText(), "two");
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), second);

  EmptyAs(window_);
  EXPECT_TRUE(secondDeleted);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);

  // Another program taking the clipboard lets go of it too.
  bool thirdDeleted;
  auto* third = new TrackedSource(&thirdDeleted);
  third->CacheGlobalData(CF_TEXT, TextBlock("three"));
  third->SetClipboard();
  script::Headless().SetClipboardFromOutside("from elsewhere");
  // The loss of the clipboard is checked only after the waiting events have been handled.
  script::Pump();
  EXPECT_TRUE(thirdDeleted);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  COleDataObject data;
  data.AttachClipboard();
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  EXPECT_EQ(TextOf(h), "from elsewhere");
  GlobalFree(h);
}

TEST_F(OleClipboard, DelayedFormatsAreRenderedWhenAskedAndFlushedBeforeTheSourceGoes) {
  bool deleted;
  auto* source = new TrackedSource(&deleted);
  UINT custom = RegisterClipboardFormatA("Quillet Test Format");
  source->DelayRenderData(CF_TEXT);
  source->CacheGlobalData(static_cast<CLIPFORMAT>(custom), TextBlock("private"));
  source->SetClipboard();
  // Handing the text to the system clipboard already asked for it once.
  int before = source->renders;
  EXPECT_GE(before, 1);
  EXPECT_EQ(ClipboardText(), "rendered");
  EXPECT_TRUE(IsClipboardFormatAvailable(custom));

  // The new text shows that the flush asks the source again instead of handing over what was
  // rendered before.
  source->rendered = "flushed";
  COleDataSource::FlushClipboard();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  EXPECT_EQ(ClipboardText(), "flushed");
  COleDataObject data;
  data.AttachClipboard();
  HGLOBAL h = data.GetGlobalData(static_cast<CLIPFORMAT>(custom));
  EXPECT_EQ(TextOf(h), "private");
  GlobalFree(h);
}

TEST_F(OleClipboard, ADataObjectGivesCopiesAndListsTheFormatsInOrder) {
  // This source lives on the stack, as it never goes to the clipboard, which would delete it.
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, TextBlock("abc"));
  source.CacheGlobalData(CF_HDROP, shell::BuildDrop({"/tmp/a"}, POINT{0, 0}, false));
  source.DelayRenderData(CF_UNICODETEXT);
  // Caching a format again replaces the block.
  source.CacheGlobalData(CF_TEXT, TextBlock("abcd"));

  COleDataObject data;
  data.Attach(source.GetDataObject(), FALSE);
  std::vector<CLIPFORMAT> formats;
  FORMATETC f;
  data.BeginEnumFormats();
  while (data.GetNextFormat(&f)) {
    formats.push_back(f.cfFormat);
    EXPECT_EQ(f.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(f.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
  }
  // CF_TEXT keeps its first place although its block was replaced last.
  EXPECT_EQ(formats, (std::vector<CLIPFORMAT>{CF_TEXT, CF_HDROP, CF_UNICODETEXT}));

  STGMEDIUM m1{}, m2{};
  ASSERT_TRUE(data.GetData(CF_TEXT, &m1));
  ASSERT_TRUE(data.GetData(CF_TEXT, &m2));
  EXPECT_EQ(m1.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  // Each GetData makes a block of its own here, so a change to one must not show in the other.
  EXPECT_NE(m1.hGlobal, m2.hGlobal);
  static_cast<char*>(GlobalLock(m1.hGlobal))[0] = 'X';
  GlobalUnlock(m1.hGlobal);
  EXPECT_EQ(TextOf(m2.hGlobal), "abcd");
  ReleaseStgMedium(&m1);
  EXPECT_EQ(m1.hGlobal, nullptr);
  EXPECT_EQ(m1.tymed, static_cast<DWORD>(TYMED_NULL));
  ReleaseStgMedium(&m2);

  HGLOBAL drop = data.GetGlobalData(CF_HDROP);
  char name[16];
  // The length returned, 6, leaves out the terminating null.
  EXPECT_EQ(DragQueryFileA(static_cast<HDROP>(drop), 0, name, sizeof name), 6u);
  EXPECT_STREQ(name, "/tmp/a");
  GlobalFree(drop);

  // Offered but never rendered, and asked for in a medium it does not have.
  EXPECT_EQ(data.GetGlobalData(CF_UNICODETEXT), nullptr);
  FORMATETC inFile{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE};
  EXPECT_FALSE(data.IsDataAvailable(CF_TEXT, &inFile));
  EXPECT_FALSE(data.GetData(CF_TEXT, &m1, &inFile));

  // The data object stays attached and reads the source live, so an emptied source offers nothing.
  source.Empty();
  EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
  data.Release();
  EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
}

// A read of the clipboard borrows its block instead of copying a large text; the block
// stays readable when the clipboard changes before it is released, and goes after.
TEST_F(OleClipboard, ABlockReadFromTheClipboardOutlivesAChangeOfIt) {
  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, TextBlock("first"));
  CloseClipboard();

  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  STGMEDIUM early{}, late{};
  ASSERT_TRUE(data.GetData(CF_TEXT, &early));
  ASSERT_TRUE(data.GetData(CF_TEXT, &late));
  // ReleaseStgMedium clears the medium's handle, so it is kept here for the GlobalSize check after
  // both loans are over.
  HGLOBAL block = early.hGlobal;
  EXPECT_EQ(late.hGlobal, block);

  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, TextBlock("second"));
  CloseClipboard();
  EXPECT_EQ(TextOf(early.hGlobal), "first");
  ReleaseStgMedium(&early);
  EXPECT_EQ(TextOf(late.hGlobal), "first");
  ReleaseStgMedium(&late);
  // The block went with its last loan: GlobalSize gives 0 for a freed handle.
  EXPECT_EQ(GlobalSize(block), 0u);

  // A block still on the clipboard stays there after its loan ends.
  STGMEDIUM now{};
  ASSERT_TRUE(data.GetData(CF_TEXT, &now));
  HGLOBAL current = now.hGlobal;
  ReleaseStgMedium(&now);
  EXPECT_EQ(ClipboardText(), "second");
  EXPECT_NE(GlobalSize(current), 0u);
  // What GetGlobalData gives is the caller's own.
  HGLOBAL own = data.GetGlobalData(CF_TEXT);
  EXPECT_NE(own, current);
  EXPECT_EQ(TextOf(own), "second");
  GlobalFree(own);
  data.Release();
}

TEST_F(OleClipboard, InitializationCountsPerThread) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  // A repeated call returns S_FALSE but counts all the same, so two calls of OleUninitialize are
  // needed before S_OK comes back.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  OleUninitialize();
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  OleUninitialize();
}

}  // namespace
