// Another program's long text: converted apart from the user-interface thread, told to
// viewers in the order the changes came, read whole in both forms, and its CP932 block
// shared by whoever keeps the text rather than copied.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/mbstring.h"
#include "framework/String.h"
#include "ole/afxole.h"
#include "seam/SharedClipboardText.h"
#include "user/clipboardapi.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A text of about `size` bytes of UTF-8, with `odd` (if any) at `at`.
std::string LongText(size_t size, const std::string& odd = "", size_t at = 0) {
  std::string line = U8(u8"Quillet の長いテキスト ｶﾀｶﾅ line ");
  std::string text;
  bool placed = odd.empty();
  for (int n = 0; text.size() < size; ++n) {
    if (!placed && text.size() >= at) {
      text += odd;
      placed = true;
    }
    text += line + std::to_string(n) + "\n";
  }
  return text;
}

std::string AnsiIn(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

std::string Utf8OfWide(HANDLE h) {
  LPCWSTR p = static_cast<LPCWSTR>(GlobalLock(h));
  int units = 0;
  while (p && p[units]) ++units;
  int n = WideCharToMultiByte(CP_UTF8, 0, p, units, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, p, units, s.data(), n, nullptr, nullptr);
  GlobalUnlock(h);
  return s;
}

// Dispatches until `done`, which a worker thread's result may take a while for.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 20000; ++i) {
    script::Pump();
    if (done()) return true;
    usleep(1000);
  }
  return false;
}

class ClipboardLargeText : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    viewer_ = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    // The viewer reads the text of each change as it is told of it.
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
      if (hwnd != viewer_ || msg != WM_DRAWCLIPBOARD) return false;
      std::string text, unicode;
      if (OpenClipboard(hwnd)) {
        if (HANDLE h = GetClipboardData(CF_TEXT)) text = AnsiIn(h);
        if (readUnicode_)
          if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) unicode = Utf8OfWide(h);
        CloseClipboard();
      }
      seen_.push_back(text);
      seenUnicode_.push_back(unicode);
      *result = 0;
      return true;
    });
    SetClipboardViewer(viewer_);
    script::Pump();
    seen_.clear();
  }
  void TearDown() override {
    ChangeClipboardChain(viewer_, nullptr);
    while (CloseClipboard()) {
    }
    testwin::DestroyAll();
    testwin::Reset();
  }
  HWND viewer_ = nullptr;
  bool readUnicode_ = false;
  // What the viewer read at each change: CF_TEXT, and CF_UNICODETEXT in UTF-8.
  std::vector<std::string> seen_, seenUnicode_;
};

}  // namespace

TEST_F(ClipboardLargeText, ChangesAreToldInTheOrderTheyCame) {
  std::string large = LongText(6u << 20);
  script::Headless().SetClipboardFromOutside(large);
  script::Headless().SetClipboardFromOutside("after it");
  ASSERT_TRUE(PumpUntil([&] { return seen_.size() == 2; }));
  EXPECT_EQ(seen_[0].size(), mbcs::AnsiFromUtf8(large).size());
  EXPECT_TRUE(seen_[0] == mbcs::AnsiFromUtf8(large));
  EXPECT_EQ(seen_[1], "after it");
}

// Both forms stay whole, also when the first character CP932 lacks comes after much of
// the text was converted (the UTF-8 already converted is given up only while the CP932
// form is the very text).
TEST_F(ClipboardLargeText, BothFormsOfALongTextAreWhole) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"exact", LongText(6u << 20)},
      {"lossy at the start", LongText(6u << 20, U8(u8"\U0001F600"), 0)},
      {"lossy after 5 MiB", LongText(6u << 20, U8(u8"café"), 5u << 20)},
  };
  readUnicode_ = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen_.clear();
    seenUnicode_.clear();
    script::Headless().SetClipboardFromOutside(c.text);
    ASSERT_TRUE(PumpUntil([&] { return seen_.size() == 1; }));
    EXPECT_TRUE(seen_[0] == mbcs::AnsiFromUtf8(c.text));
    EXPECT_TRUE(seenUnicode_[0] == c.text);
  }
}

// A text the backend holds too comes whole in both forms, and is held once: when its
// CP932 form is the very text, that block takes the UTF-8's place in what the backend
// holds, which still gives the text back in UTF-8.
TEST_F(ClipboardLargeText, ATextHeldWithTheBackendIsKeptOnceAndWhole) {
  struct Case {
    const char* name;
    std::string text;
    bool bExact;
  } cases[] = {
      {"exact", LongText(6u << 20), true},
      {"lossy after 5 MiB", LongText(6u << 20, U8(u8"\U0001F600"), 5u << 20), false},
  };
  readUnicode_ = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen_.clear();
    seenUnicode_.clear();
    backend::Event ev;
    ev.type = backend::EventType::ClipboardChanged;
    ev.hasText = true;
    ev.sharedText = std::make_shared<backend::SharedClipboardText>(c.text);
    std::shared_ptr<backend::SharedClipboardText> held = ev.sharedText;
    script::Headless().Script(ev);
    ASSERT_TRUE(PumpUntil([&] { return seen_.size() == 1; }));
    EXPECT_TRUE(seen_[0] == mbcs::AnsiFromUtf8(c.text));
    EXPECT_TRUE(seenUnicode_[0] == c.text);
    EXPECT_EQ(backend::SharedClipboardText::Conversion(*held).Utf8().empty(), c.bExact);
    EXPECT_TRUE(held->Utf8() == c.text);
  }
}

// An open of the clipboard while the text is still converted waits for it: it sees the
// new text, and viewers have heard of it first.
TEST_F(ClipboardLargeText, AnOpenMeanwhileSeesTheNewText) {
  std::string large = LongText(8u << 20);
  script::Headless().SetClipboardFromOutside("before");
  script::Pump();
  script::Headless().SetClipboardFromOutside(large);
  script::Pump();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(seen_.size(), 2u);
  EXPECT_TRUE(AnsiIn(GetClipboardData(CF_TEXT)) == mbcs::AnsiFromUtf8(large));
  CloseClipboard();
}

// The text a reader keeps is the clipboard's own block; a block of another kind is
// copied, up to its first zero byte and never past its end.
TEST_F(ClipboardLargeText, AReaderSharesTheClipboardsBlock) {
  for (const std::string& text : {std::string("short"), LongText(5u << 20)}) {
    seen_.clear();
    script::Headless().SetClipboardFromOutside(text);
    ASSERT_TRUE(PumpUntil([&] { return seen_.size() == 1; }));
    ASSERT_TRUE(OpenClipboard(nullptr));
    CString kept = CString::FromGlobal(GetClipboardData(CF_TEXT));
    CloseClipboard();
    EXPECT_EQ(base::StringBlockHolders(kept.GetBlock()), 2);
    EXPECT_EQ(kept.GetLength(), static_cast<int>(mbcs::AnsiFromUtf8(text).size()));
  }
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(h), "ab\0cde", 6);
  GlobalUnlock(h);
  EXPECT_EQ(CString::FromGlobal(h), "ab");
  std::memcpy(GlobalLock(h), "abcdef", 6);
  GlobalUnlock(h);
  EXPECT_EQ(CString::FromGlobal(h), "abcdef");
  GlobalFree(h);
}

// A form the clipboard converts from another holds nothing that one does not: the
// data object says which it is made from.
TEST_F(ClipboardLargeText, TheDataObjectTellsWhichFormIsMadeFromWhich) {
  auto sourceOf = [](CLIPFORMAT format) {
    COleDataObject data;
    data.AttachClipboard();
    FORMATETC in{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, out{};
    HRESULT hr = data.GetIDataObject(FALSE)->GetCanonicalFormatEtc(in, &out);
    return hr == DATA_S_SAMEFORMATETC ? format : out.cfFormat;
  };
  script::Headless().SetClipboardFromOutside(U8(u8"日本語 abc"));
  script::Pump();
  // Read once, the CP932 form is the very text: the others are made from it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  GetClipboardData(CF_TEXT);
  CloseClipboard();
  EXPECT_EQ(sourceOf(CF_UNICODETEXT), CF_TEXT);
  EXPECT_EQ(sourceOf(CF_TEXT), CF_TEXT);
  script::Headless().SetClipboardFromOutside(U8(u8"café"));
  script::Pump();
  EXPECT_EQ(sourceOf(CF_UNICODETEXT), CF_UNICODETEXT);
  EXPECT_EQ(sourceOf(CF_TEXT), CF_UNICODETEXT);
  // Set here: what was set is its own; what was not is made from it.
  ASSERT_TRUE(OpenClipboard(viewer_));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(h), "abc", 4);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  EXPECT_EQ(sourceOf(CF_UNICODETEXT), CF_TEXT);
  EXPECT_EQ(sourceOf(CF_TEXT), CF_TEXT);
}
