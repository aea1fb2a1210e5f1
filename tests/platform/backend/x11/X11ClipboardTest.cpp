#include <gtest/gtest.h>

#include <cstdlib>

#include "BurstOwner.h"
#include "SelectionOwner.h"
#include "X11TestSupport.h"
#include "backend/x11/X11SelectionReader.h"
#include "base/StringBlock.h"
#include "base/mbstring.h"
#include "seam/SharedClipboardText.h"

namespace x11test {
namespace {

bool IsChange(const Event& e) { return e.type == EventType::ClipboardChanged; }

// The next clipboard change, or a default event (type MouseMove) when none came.
Event NextChange(DWORD ms) {
  std::vector<Event> seen = PumpUntil(ms, IsChange);
  const Event* e = FindEvent(seen, EventType::ClipboardChanged);
  return e ? *e : Event{};
}

// Starts xclip as the clipboard's owner, in the foreground so that its PID is the owner.
std::unique_ptr<Child> CopyWithXclip(const std::string& text) {
  return std::make_unique<Child>(
      std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i"}, text);
}

std::string PasteWithXclip(const std::string& target = "", int* status = nullptr) {
  std::vector<std::string> argv{"xclip", "-o", "-selection", "clipboard"};
  if (!target.empty()) {
    argv.push_back("-t");
    argv.push_back(target);
  }
  Child xclip(argv);
  int rc = xclip.Finish(60000);
  if (status) *status = rc;
  return xclip.Output();
}

std::string Big(size_t size) {
  std::string s;
  s.reserve(size + 16);
  const std::string line = U8(u8"クリップボード line of text 0123456789\n");
  for (size_t i = 0; s.size() < size; ++i) s += std::to_string(i) + line;
  return s;
}

// The texts of the clipboard changes seen within `ms`, up to and including `last`;
// a change without text is recorded as "<none>".
std::vector<std::string> ChangesUntil(const std::string& last, DWORD ms) {
  std::vector<std::string> texts;
  PumpUntil(ms, [&](const Event& e) {
    if (!IsChange(e)) return false;
    texts.push_back(e.hasText ? e.text : "<none>");
    return e.hasText && e.text == last;
  });
  return texts;
}

// Ends an owner of a case and takes the notice that the clipboard is empty, so that the
// next case starts from there.
void EndOwner(SelectionOwner& owner) {
  owner.Quit();
  NextChange(5000);
}

// Whether the backend owns the clipboard, as the server says.
bool WeOwnTheClipboard() {
  Display* dpy = Inspector::Get().Dpy();
  return XGetSelectionOwner(dpy, Inspector::Get().Intern("CLIPBOARD")) == Be().ClipboardWindow();
}

// Pumps until the backend owns the clipboard, for at most `ms`; the events seen.
std::vector<Event> UntilWeOwnTheClipboard(DWORD ms) {
  std::vector<Event> seen;
  PumpUntilTrue(ms, [&] {
    std::vector<Event> more = PumpFor(10);
    seen.insert(seen.end(), more.begin(), more.end());
    return WeOwnTheClipboard();
  });
  return seen;
}

// The server's time now, from a property change of our own.
Time ServerTimeNow() {
  Display* dpy = Inspector::Get().Dpy();
  Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(dpy, w, PropertyChangeMask);
  Atom a = Inspector::Get().Intern("NOW");
  XChangeProperty(dpy, w, a, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent ev{};
  XWindowEvent(dpy, w, PropertyChangeMask, &ev);
  XDestroyWindow(dpy, w);
  XSync(dpy, False);
  return ev.xproperty.time;
}

class X11Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    // Start from a clipboard nobody owns, with old notices taken.
    Be().SetClipboardText("");
    PumpFor(50);
  }
};

TEST_F(X11Clipboard, OutsideCopiesAreReportedWithTheirText) {
  const std::string texts[] = {"plain ascii", U8(u8"日本語のテキスト\n二行目"),
                               "tab\tand a trailing newline\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    auto xclip = CopyWithXclip(text);
    Event e = NextChange(5000);
    ASSERT_EQ(e.type, EventType::ClipboardChanged);
    EXPECT_TRUE(e.hasText);
    EXPECT_EQ(e.text, text);
    EXPECT_EQ(e.hwnd, nullptr);
    // The owner going away leaves its text with us, which is no change.
    xclip->Kill();
    std::vector<Event> seen = UntilWeOwnTheClipboard(5000);
    EXPECT_TRUE(WeOwnTheClipboard());
    EXPECT_EQ(FindEvent(seen, EventType::ClipboardChanged), nullptr);
    EXPECT_EQ(PasteWithXclip(), text);
    std::string got;
    EXPECT_TRUE(Be().GetClipboardText(got));
    EXPECT_EQ(got, text);
  }
}

TEST_F(X11Clipboard, AnOwnerGoneBeforeItsTextWasReadLeavesTheClipboardEmpty) {
  {
    SelectionOwner owner({"TARGETS", "UTF8_STRING"}, "never read", SelectionOwner::Mode::Silent);
    ASSERT_TRUE(PumpUntilTrue(5000, [&] { return owner.Requests("UTF8_STRING") > 0; }));
  }
  Event e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_FALSE(e.hasText);
  EXPECT_FALSE(WeOwnTheClipboard());
  // Nor is a text kept once another owner's copy came after it.
  auto first = CopyWithXclip("first");
  ASSERT_EQ(NextChange(5000).text, "first");
  {
    SelectionOwner second({"TARGETS", "UTF8_STRING"}, "second", SelectionOwner::Mode::Silent);
    ASSERT_TRUE(PumpUntilTrue(5000, [&] { return second.Requests("UTF8_STRING") > 0; }));
    first->Kill();
  }
  e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_FALSE(e.hasText);
  EXPECT_FALSE(WeOwnTheClipboard());
}

TEST_F(X11Clipboard, Latin1OnlyOwnersAreConverted) {
  SelectionOwner owner({"TARGETS", "STRING"}, "caf\xE9 \xE0 la carte", SelectionOwner::Mode::Serve);
  Event e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_TRUE(e.hasText);
  // Characters outside CP932 are spelled as UTF-8 bytes.
  EXPECT_EQ(e.text, "caf\xC3\xA9 \xC3\xA0 la carte");
  // UTF8_STRING is asked for with TARGETS; STRING only once it is refused.
  EXPECT_EQ(owner.Requests("UTF8_STRING"), 1);
  EXPECT_EQ(owner.Requests("STRING"), 1);
}

TEST_F(X11Clipboard, OwnersWithoutTextAreReportedWithoutText) {
  SelectionOwner owner({"TARGETS", "image/png"}, "\x89PNG", SelectionOwner::Mode::Serve);
  Event e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_FALSE(e.hasText);
  // Non-text targets are never fetched.
  EXPECT_EQ(owner.Requests("image/png"), 0);
}

TEST_F(X11Clipboard, PasswordManagerEntriesAreReportedWithoutText) {
  SelectionOwner owner({"TARGETS", "UTF8_STRING", "x-kde-passwordManagerHint"}, "hunter2",
                       SelectionOwner::Mode::Serve);
  Event e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_FALSE(e.hasText);
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(owner.Requests("TARGETS"), 1);
  // The text came with the list, and was thrown away.
  EXPECT_EQ(owner.Requests("UTF8_STRING"), 1);
  std::vector<Event> later = PumpUntil(300, IsChange);
  EXPECT_EQ(FindEvent(later, EventType::ClipboardChanged), nullptr);
}

TEST_F(X11Clipboard, OurTextIsServedAndNotReportedBack) {
  std::string text = U8(u8"コピーした") + " caf\xC3\xA9 text";
  ASSERT_TRUE(Be().SetClipboardText(text));
  std::vector<Event> seen = PumpFor(300);
  EXPECT_EQ(FindEvent(seen, EventType::ClipboardChanged), nullptr);

  EXPECT_EQ(PasteWithXclip(), text);
  std::string targets = PasteWithXclip("TARGETS");
  for (const char* t : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING", "TEXT"})
    EXPECT_NE(targets.find(t), std::string::npos) << t;
  // STRING is Latin-1, with '?' for what it cannot hold.
  EXPECT_EQ(PasteWithXclip("STRING"), std::string("????? caf\xE9 text"));
  EXPECT_EQ(PasteWithXclip("text/plain;charset=utf-8"), text);
  int status = 0;
  PasteWithXclip("image/png", &status);
  EXPECT_NE(status, 0) << "other targets are refused";

  std::string got;
  ASSERT_TRUE(Be().GetClipboardText(got));
  EXPECT_EQ(got, text);
}

TEST_F(X11Clipboard, MultipleAnswersEachPairAndRefusesWhatItCannot) {
  ASSERT_TRUE(Be().SetClipboardText(U8(u8"複数")));
  Display* dpy = XOpenDisplay(nullptr);
  Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  Atom text = XInternAtom(dpy, "P_TEXT", False), image = XInternAtom(dpy, "P_IMAGE", False);
  Atom pairs[] = {XInternAtom(dpy, "UTF8_STRING", False), text,
                  XInternAtom(dpy, "image/png", False), image};
  Atom request = XInternAtom(dpy, "P_MULTIPLE", False);
  XChangeProperty(dpy, w, request, XInternAtom(dpy, "ATOM_PAIR", False), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(pairs), 4);
  XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False), XInternAtom(dpy, "MULTIPLE", False),
                    request, w, CurrentTime);
  XFlush(dpy);
  XEvent ev{};
  ASSERT_TRUE(PumpUntilTrue(5000, [&] { return XCheckTypedWindowEvent(dpy, w, SelectionNotify, &ev); }));
  EXPECT_EQ(ev.xselection.property, request);
  Atom type = None;
  int format = 0;
  std::string bytes;
  ASSERT_TRUE(backend::ReadX11Property(dpy, w, request, false, &type, &format, &bytes));
  ASSERT_EQ(bytes.size(), 4 * sizeof(long));
  const long* answered = reinterpret_cast<const long*>(bytes.data());
  EXPECT_EQ(static_cast<Atom>(answered[1]), text);
  EXPECT_EQ(static_cast<Atom>(answered[3]), static_cast<Atom>(None));
  ASSERT_TRUE(backend::ReadX11Property(dpy, w, text, false, &type, &format, &bytes));
  EXPECT_EQ(bytes, U8(u8"複数"));
  XCloseDisplay(dpy);
}

TEST_F(X11Clipboard, AnotherOwnerReplacesOurText) {
  ASSERT_TRUE(Be().SetClipboardText("mine"));
  auto xclip = CopyWithXclip("theirs");
  Event e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_EQ(e.text, "theirs");
  std::string got;
  ASSERT_TRUE(Be().GetClipboardText(got));
  EXPECT_EQ(got, "theirs");
}

TEST_F(X11Clipboard, ANoticeFromBeforeOurOwnCopyIsNotReported) {
  // Another owner's notice is still unread when we take the clipboard: its read would
  // reach us, and what it had before ours must not be reported after it.
  SelectionOwner theirs({"TARGETS", "UTF8_STRING"}, "theirs", SelectionOwner::Mode::Serve);
  ASSERT_TRUE(Be().SetClipboardText("mine"));
  std::vector<Event> seen = PumpFor(500);
  EXPECT_EQ(FindEvent(seen, EventType::ClipboardChanged), nullptr);
  EXPECT_EQ(PasteWithXclip(), "mine");
}

TEST_F(X11Clipboard, ReadingOnRequestWorksWithAndWithoutAnOwner) {
  std::string got = "untouched";
  Be().SetClipboardText("x");
  // An owner that vanishes unread leaves nobody to ask.
  {
    SelectionOwner owner({"TARGETS", "UTF8_STRING"}, "short-lived", SelectionOwner::Mode::Silent);
    NextChange(5000);
  }
  NextChange(5000);
  EXPECT_FALSE(Be().GetClipboardText(got));
  auto xclip = CopyWithXclip(U8(u8"同期"));
  NextChange(5000);
  ASSERT_TRUE(Be().GetClipboardText(got));
  EXPECT_EQ(got, U8(u8"同期"));
}

TEST_F(X11Clipboard, LargeTextGoesBothWaysInPieces) {
  std::string big = Big(20 * 1024 * 1024);
  ASSERT_TRUE(Be().SetClipboardText(big));
  std::string pasted = PasteWithXclip();
  EXPECT_EQ(pasted.size(), big.size());
  EXPECT_TRUE(pasted == big);
  EXPECT_TRUE(PumpUntilTrue(2000, [] { return Be().ClipboardTransfers() == 0; }));

  // Another program's long text is held once, shared with the window system.
  std::string other = Big(20 * 1024 * 1024 + 12345);
  auto xclip = CopyWithXclip(other);
  Event e = NextChange(60000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_TRUE(e.hasText);
  EXPECT_TRUE(e.text.empty());
  ASSERT_NE(e.sharedText, nullptr);
  EXPECT_TRUE(e.sharedText->Utf8() == other);
  // The window system puts the text's CP932 form in the UTF-8's place, and lets its
  // own go: when the owner goes, the clipboard keeps the text, made again from it.
  {
    backend::SharedClipboardText::Conversion conversion(*e.sharedText);
    std::string ansi = mbcs::AnsiFromUtf8(conversion.Utf8());
    base::StringBlock* block = base::CopyStringBlock(ansi.data(), static_cast<int>(ansi.size()));
    conversion.Exact(block);
    base::ReleaseStringBlock(block);
    EXPECT_TRUE(conversion.Utf8().empty());
  }
  e = Event();
  xclip->Kill();
  std::vector<Event> seen = UntilWeOwnTheClipboard(5000);
  EXPECT_TRUE(WeOwnTheClipboard());
  EXPECT_EQ(FindEvent(seen, EventType::ClipboardChanged), nullptr);
  std::string kept = PasteWithXclip();
  EXPECT_EQ(kept.size(), other.size());
  EXPECT_TRUE(kept == other);
}

TEST_F(X11Clipboard, SeveralReadersAtOnce) {
  std::string text = Big(3 * 1024 * 1024);
  ASSERT_TRUE(Be().SetClipboardText(text));
  std::vector<std::unique_ptr<Child>> readers;
  for (int i = 0; i < 3; ++i)
    readers.push_back(std::make_unique<Child>(
        std::vector<std::string>{"xclip", "-o", "-selection", "clipboard"}));
  for (auto& r : readers) {
    EXPECT_EQ(r->Finish(60000), 0);
    EXPECT_TRUE(r->Output() == text) << r->Output().size() << " bytes";
  }
}

TEST_F(X11Clipboard, SilentOwnersTimeOutWithoutHangingUs) {
  SelectionOwner owner({"TARGETS", "UTF8_STRING"}, "never", SelectionOwner::Mode::Silent);
  DWORD start = Be().Now();
  Event e = NextChange(6000);
  DWORD took = Be().Now() - start;
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_FALSE(e.hasText);
  EXPECT_GE(took, 1000u);
  EXPECT_LT(took, 4000u);

  start = Be().Now();
  std::string got;
  EXPECT_FALSE(Be().GetClipboardText(got));
  EXPECT_LT(Be().Now() - start, 4000u);

  ASSERT_TRUE(Be().SetClipboardText("still working"));
  EXPECT_EQ(PasteWithXclip(), "still working");
}

TEST_F(X11Clipboard, OwnerGoneMidTransferLeavesUsWorking) {
  auto owner = std::make_unique<SelectionOwner>(std::vector<std::string>{"TARGETS", "UTF8_STRING"},
                                                Big(1 << 20), SelectionOwner::Mode::IncrStall);
  ASSERT_TRUE(PumpUntilTrue(5000, [&] { return owner->Requests("UTF8_STRING") > 0; }));
  owner->Quit();
  Event e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_FALSE(e.hasText);

  auto xclip = CopyWithXclip("after");
  e = NextChange(5000);
  ASSERT_EQ(e.type, EventType::ClipboardChanged);
  EXPECT_EQ(e.text, "after");
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

TEST_F(X11Clipboard, OwnersTakingOverOneAfterAnotherAreAllReportedInOrder) {
  std::vector<std::string> texts;
  for (int i = 0; i < 25; ++i) texts.push_back("burst " + std::to_string(i));
  BurstOwner owner(texts);
  EXPECT_EQ(ChangesUntil(texts.back(), 30000), texts);
}

TEST_F(X11Clipboard, BackToBackXclipCopiesAreReportedInOrder) {
  // Each xclip stays the owner until the next one takes over, then exits.
  Child loop({"sh", "-c",
              "for i in $(seq 100 299); do printf 'copy %d' $i | xclip -i -selection clipboard; "
              "done"});
  std::vector<std::string> got = ChangesUntil("copy 299", 60000);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "copy 299");
  // A read that came too late is dropped, never reported empty or with a later text.
  int last = 0;
  for (const std::string& t : got) {
    ASSERT_EQ(t.rfind("copy ", 0), 0u) << t;
    int n = std::atoi(t.c_str() + 5);
    EXPECT_GT(n, last) << "out of order or twice: " << t;
    last = n;
  }
  EXPECT_GE(got.size(), 190u);
}

TEST_F(X11Clipboard, ATextAnsweredByTheNextOwnerIsNotReportedForTheFirst) {
  // Both take the clipboard before we look: the first owner's read reaches the second
  // owner, whose answer must not pass for the first one's text.
  SelectionOwner first({"TARGETS", "UTF8_STRING"}, "first", SelectionOwner::Mode::Serve);
  SelectionOwner second({"TARGETS", "UTF8_STRING"}, "second", SelectionOwner::Mode::Serve);
  std::vector<Event> seen = PumpFor(500);
  std::vector<std::string> texts;
  for (const Event& e : seen)
    if (IsChange(e)) texts.push_back(e.hasText ? e.text : "<none>");
  EXPECT_EQ(texts, std::vector<std::string>{"second"});
}

struct StallCase {
  const char* name;
  bool ownerQuits;  // the stalled owner goes away once the good one has taken over
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class X11ClipboardStall : public X11Clipboard, public testing::WithParamInterface<StallCase> {};

TEST_P(X11ClipboardStall, AStalledOwnerHoldsBackOnlyUntilItsReadEnds) {
  DWORD start = Be().Now();
  auto stalled = std::make_unique<SelectionOwner>(std::vector<std::string>{"TARGETS", "UTF8_STRING"},
                                                  "never", SelectionOwner::Mode::Silent);
  ASSERT_TRUE(PumpUntilTrue(5000, [&] { return stalled->Requests("UTF8_STRING") > 0; }));
  SelectionOwner good({"TARGETS", "UTF8_STRING"}, "good", SelectionOwner::Mode::Serve);
  if (GetParam().ownerQuits) stalled->Quit();
  // The stalled read reports nothing: the good one already tells what the clipboard holds.
  std::vector<Event> seen = PumpUntil(6000, IsChange);
  const Event* e = FindEvent(seen, EventType::ClipboardChanged);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->hasText);
  EXPECT_EQ(e->text, "good");
  // The good text waits for the stalled read; an owner's death ends that read at once,
  // not at its deadline.
  if (GetParam().ownerQuits)
    EXPECT_LT(e->time - start, backend::X11SelectionReader::kTimeoutMs);
  else
    EXPECT_GE(e->time - start, backend::X11SelectionReader::kTimeoutMs);
  EXPECT_EQ(good.Requests("TARGETS"), 1);
  EXPECT_TRUE(PumpUntilTrue(3000, [] { return Be().ClipboardReads() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, X11ClipboardStall,
                         testing::Values(StallCase{"TimesOut", false}, StallCase{"OwnerQuits", true}),
                         [](const testing::TestParamInfo<StallCase>& i) { return i.param.name; });

using Reader = backend::X11SelectionReader;

TEST_F(X11Clipboard, AnOwnerSendingAByteASecondGetsNoMoreTimeThanTheSlowestPace) {
  // Each byte renews the wait for the next chunk; the read as a whole has an end.
  const struct {
    std::string text;
    bool read;
  } cases[] = {{"z", true}, {"a text that comes one byte a second", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DWORD start = Be().Now();
    SelectionOwner owner({"TARGETS", "UTF8_STRING"}, c.text, SelectionOwner::Mode::Trickle);
    Event e = NextChange(Reader::kMinReadMs + 5000);
    ASSERT_EQ(e.type, EventType::ClipboardChanged);
    EXPECT_EQ(e.hasText, c.read);
    if (c.read) {
      EXPECT_EQ(e.text, c.text);
    } else {
      EXPECT_GE(e.time - start, Reader::kMinReadMs);
      EXPECT_LT(e.time - start, Reader::kMinReadMs + 1000);
      EXPECT_GE(owner.Chunks(), 2);
    }
    EndOwner(owner);
  }
}

TEST_F(X11Clipboard, ACopyAfterAnOwnerThatTricklesIsReportedOnceItIsRead) {
  // Announced this large, the trickling transfer would be allowed minutes.
  SelectionOwner slow({"TARGETS", "UTF8_STRING"}, "slow", SelectionOwner::Mode::Trickle,
                      size_t{1} << 30);
  ASSERT_TRUE(PumpUntilTrue(5000, [&] { return slow.Chunks() >= 1; }));
  DWORD start = Be().Now();
  auto xclip = CopyWithXclip("after the trickle");
  EXPECT_EQ(ChangesUntil("after the trickle", 5000), std::vector<std::string>{"after the trickle"});
  EXPECT_LT(Be().Now() - start, Reader::kTimeoutMs);
}

TEST_F(X11Clipboard, ATextLongerThanAnIntCountsIsRefusedBeforeAnyOfItIsSent) {
  const size_t limit = backend::kMaxClipboardText;
  const struct {
    size_t announced;
    bool read;
  } cases[] = {{limit + 1, false}, {size_t{3} << 30, false}, {limit, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.announced);
    SelectionOwner owner({"TARGETS", "UTF8_STRING"}, "z", SelectionOwner::Mode::Trickle,
                         c.announced);
    Event e = NextChange(5000);
    ASSERT_EQ(e.type, EventType::ClipboardChanged);
    EXPECT_EQ(e.hasText, c.read);
    EXPECT_EQ(e.tooLarge, c.read ? 0 : c.announced);
    if (!c.read) {
      std::string got;
      size_t tooLarge = 0;
      EXPECT_FALSE(Be().GetClipboardText(got, &tooLarge));
      EXPECT_EQ(tooLarge, c.announced);
      PumpFor(100);
      EXPECT_EQ(owner.Chunks(), 0) << "the owner was asked for a chunk";
    }
    EndOwner(owner);
  }
}

TEST_F(X11Clipboard, AReadOnRequestAtTheStartWaitsBrieflyAndALateTextComesAsAChange) {
  const struct {
    SelectionOwner::Mode mode;
    std::string text;
    bool readAtOnce;
  } cases[] = {{SelectionOwner::Mode::Serve, "quick", true},
               {SelectionOwner::Mode::Trickle, "z", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SelectionOwner owner({"TARGETS", "UTF8_STRING"}, c.text, c.mode);
    NextChange(5000);
    // A backend that has seen no notice yet, as at a program's start.
    std::string error;
    std::unique_ptr<backend::Backend> made = backend::CreateX11(&error);
    ASSERT_NE(made, nullptr) << error;
    DWORD start = made->Now();
    std::string got;
    EXPECT_EQ(made->GetClipboardText(got), c.readAtOnce);
    EXPECT_LT(made->Now() - start, backend::X11Clipboard::kWaitMs + 200);
    EXPECT_EQ(got, c.readAtOnce ? c.text : "");
    Event change;
    while (made->Now() - start < 5000 && change.type != EventType::ClipboardChanged) {
      made->Wait(100, "test");
      Event ev;
      while (made->NextEvent(ev))
        if (ev.type == EventType::ClipboardChanged) change = ev;
    }
    if (c.readAtOnce) {
      EXPECT_NE(change.type, EventType::ClipboardChanged) << "reported twice";
    } else {
      ASSERT_EQ(change.type, EventType::ClipboardChanged);
      EXPECT_TRUE(change.hasText);
      EXPECT_EQ(change.text, c.text);
    }
    made.reset();
    EndOwner(owner);
  }
}

}  // namespace
}  // namespace x11test

namespace x11test {
namespace {

// What our own owner answers a requestor of the test's own, on its own connection.
struct Answer {
  bool refused = true;
  Atom type = None;
  int format = 0;
  std::string bytes;
};

Answer Request(const char* target) {
  Display* dpy = Inspector::Get().Dpy();
  Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  Atom prop = Inspector::Get().Intern("ANSWER");
  XConvertSelection(dpy, Inspector::Get().Intern("CLIPBOARD"), Inspector::Get().Intern(target),
                    prop, w, CurrentTime);
  XFlush(dpy);
  XEvent ev{};
  Answer a;
  if (PumpUntilTrue(5000, [&] { return XCheckTypedWindowEvent(dpy, w, SelectionNotify, &ev); }) &&
      ev.xselection.property != None) {
    a.refused = false;
    backend::ReadX11Property(dpy, w, prop, true, &a.type, &a.format, &a.bytes);
  }
  XDestroyWindow(dpy, w);
  XSync(dpy, False);
  return a;
}

TEST_F(X11Clipboard, TheTimestampAndSaveTargetsAreAnswered) {
  Time before = ServerTimeNow();
  ASSERT_TRUE(Be().SetClipboardText("stamped"));
  Time after = ServerTimeNow();
  Answer stamp = Request("TIMESTAMP");
  ASSERT_FALSE(stamp.refused);
  EXPECT_EQ(stamp.type, static_cast<Atom>(XA_INTEGER));
  ASSERT_EQ(stamp.format, 32);
  ASSERT_EQ(stamp.bytes.size(), sizeof(long));
  Time owned = static_cast<Time>(*reinterpret_cast<const long*>(stamp.bytes.data()));
  EXPECT_GE(owned, before);
  EXPECT_LE(owned, after);

  Answer save = Request("SAVE_TARGETS");
  EXPECT_FALSE(save.refused);
  EXPECT_EQ(save.type, Inspector::Get().Intern("NULL"));
  EXPECT_TRUE(Request("image/png").refused);
}

TEST_F(X11Clipboard, EveryTextTargetGoesOutInPiecesWhenLarge) {
  // Latin-1 can hold all of it, so STRING and TEXT carry the same characters.
  std::string utf8;
  while (utf8.size() < 3 * 1024 * 1024) utf8 += "caf\xC3\xA9 " + std::to_string(utf8.size()) + "\n";
  const std::string latin1 = backend::Utf8ToLatin1(utf8);
  ASSERT_NE(latin1.size(), utf8.size());
  const struct {
    const char* target;
    const std::string& expected;
  } cases[] = {{"UTF8_STRING", utf8}, {"text/plain;charset=utf-8", utf8}, {"STRING", latin1},
               {"TEXT", latin1}};
  ASSERT_TRUE(Be().SetClipboardText(utf8));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::string pasted = PasteWithXclip(c.target);
    EXPECT_EQ(pasted.size(), c.expected.size());
    EXPECT_TRUE(pasted == c.expected);
  }
  EXPECT_TRUE(PumpUntilTrue(2000, [] { return Be().ClipboardTransfers() == 0; }));
}

enum class Vanish { ConnectionClosed, WindowDestroyed, DestroyedWithItsDelete };

struct VanishCase {
  const char* name;
  Vanish how;
};

void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class X11ClipboardVanish : public X11Clipboard, public testing::WithParamInterface<VanishCase> {};

TEST_P(X11ClipboardVanish, ARequestorGoneMidTransferIsDropped) {
  std::string text = Big(5 * 1024 * 1024);
  ASSERT_TRUE(Be().SetClipboardText(text));
  Display* dpy = XOpenDisplay(nullptr);
  Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(dpy, w, PropertyChangeMask);
  Atom prop = XInternAtom(dpy, "READ_HERE", False);
  XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False),
                    XInternAtom(dpy, "UTF8_STRING", False), prop, w, CurrentTime);
  XFlush(dpy);
  XEvent ev{};
  ASSERT_TRUE(PumpUntilTrue(5000, [&] { return XCheckTypedWindowEvent(dpy, w, SelectionNotify, &ev); }));
  Atom type = None;
  int format = 0;
  std::string bytes;
  ASSERT_TRUE(backend::ReadX11Property(dpy, w, prop, true, &type, &format, &bytes));
  EXPECT_EQ(type, XInternAtom(dpy, "INCR", False));
  XFlush(dpy);
  EXPECT_TRUE(PumpUntilTrue(5000, [] { return Be().ClipboardTransfers() == 1; }));
  // Take one chunk, then go away.
  ASSERT_TRUE(PumpUntilTrue(5000, [&] {
    return XCheckTypedWindowEvent(dpy, w, PropertyNotify, &ev) &&
           ev.xproperty.state == PropertyNewValue;
  }));
  switch (GetParam().how) {
    case Vanish::ConnectionClosed:
      break;
    case Vanish::WindowDestroyed:
      XDestroyWindow(dpy, w);
      break;
    case Vanish::DestroyedWithItsDelete:
      // Our next chunk goes to a window that is no more: BadWindow.
      XDeleteProperty(dpy, w, prop);
      XDestroyWindow(dpy, w);
      break;
  }
  XSync(dpy, False);
  XCloseDisplay(dpy);
  EXPECT_TRUE(PumpUntilTrue(5000, [] { return Be().ClipboardTransfers() == 0; }));
  EXPECT_FALSE(Be().Lost());
  EXPECT_TRUE(PasteWithXclip() == text);
}

INSTANTIATE_TEST_SUITE_P(Ways, X11ClipboardVanish,
                         testing::Values(VanishCase{"ConnectionClosed", Vanish::ConnectionClosed},
                                         VanishCase{"WindowDestroyed", Vanish::WindowDestroyed},
                                         VanishCase{"DestroyedWithItsDelete",
                                                    Vanish::DestroyedWithItsDelete}),
                         [](const testing::TestParamInfo<VanishCase>& i) { return i.param.name; });

}  // namespace
}  // namespace x11test
