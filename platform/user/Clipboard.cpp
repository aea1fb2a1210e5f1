// The clipboard: this process's table of formats, with the system clipboard's text
// behind it. Text set here is handed to the backend when the clipboard is closed; text
// another program put there comes with the backend's notice of the change, and is read
// from the backend again when the clipboard is next opened.
#include "user/Clipboard.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/StringBlock.h"
#include "base/Transcode.h"
#include "base/mbstring.h"
#include "base/winbase.h"
#include "seam/SharedClipboardText.h"
#include "user/ClipboardViewer.h"
#include "user/UserInternal.h"

namespace user {
namespace {

const LCID kJapanese = 0x0411;

struct Entry {
  UINT format;
  HANDLE data;       // null: promised, rendered on demand
  bool synthesized;  // derived from another text format by the clipboard itself
};

struct State {
  bool open = false;
  HWND openWindow = nullptr;
  DWORD openThread = 0;
  bool changed = false;  // since OpenClipboard
  HWND owner = nullptr;
  // The contents belong to another program; only their text is known, through the
  // backend, and entries then hold blocks made from it.
  bool outside = true;
  bool outsideStale = true;
  bool outsideHasText = false;
  std::string outsideUtf8;
  // The size of a text the other program offered that was too long to be read.
  size_t outsideTooLarge = 0;
  // The outside text was held exactly by its CF_TEXT block, which then stands for it:
  // the UTF-8 form was let go so that a large text is not kept twice.
  bool outsideInAnsi = false;
  // Viewers are being told of an outside change: the text that came with the notice
  // is what they read, without asking the other program again.
  int noticeDepth = 0;
  std::vector<Entry> entries;
  UINT rendering = 0;    // the format the owner is asked to render
  DWORD sequence = 1;
  std::map<UINT, std::string> names;
  // Blocks lent to readers, with how many loans each has; a lent block the clipboard
  // no longer holds is freed when its last loan comes back.
  std::map<HANDLE, int> loans;
  std::set<HANDLE> orphans;
};

std::recursive_mutex g_mutex;
State g_state;

bool IsText(UINT format) {
  return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}

void FreeData(UINT format, HANDLE data) {
  if (!data) return;
  if (format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_PALETTE ||
      (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST)) {
    DeleteObject(data);
    return;
  }
  // Private formats are the owner's to free, on WM_DESTROYCLIPBOARD.
  if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return;
  if (g_state.loans.count(data)) {
    g_state.orphans.insert(data);
    return;
  }
  GlobalFree(data);
}

void FreeEntries(State& s) {
  for (const Entry& e : s.entries) FreeData(e.format, e.data);
  s.entries.clear();
}

Entry* Find(State& s, UINT format) {
  for (Entry& e : s.entries)
    if (e.format == format) return &e;
  return nullptr;
}

HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  std::memcpy(p, bytes, size);
  GlobalUnlock(h);
  return h;
}

HGLOBAL AnsiBlock(const std::string& text) { return Block(text.c_str(), text.size() + 1); }

HGLOBAL WideBlock(const std::u16string& text) {
  return Block(text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

std::string AnsiOf(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return std::string();
  std::string s(p, strnlen(p, GlobalSize(h)));
  GlobalUnlock(h);
  return s;
}

std::u16string WideOf(HANDLE h) {
  const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
  if (!p) return std::u16string();
  size_t max = GlobalSize(h) / sizeof(char16_t), n = 0;
  while (n < max && p[n]) ++n;
  std::u16string s(p, n);
  GlobalUnlock(h);
  return s;
}

// The outside text in CP932: a string block of its own, which the CF_TEXT block is made
// over, so that a reader can keep the very text without a copy; null when memory is
// short. `exact` tells whether it is the very text, so that the UTF-8 form can go.
struct AnsiText {
  base::StringBlock* block = nullptr;
  bool exact = true;
  bool whole = true;  // no zero byte before its end
};

// Converted in one pass, a piece at a time. With giveBack, the UTF-8 already converted
// goes back to the system as it goes while every character converts exactly, so that a
// large text is held hardly more than once; at the first that does not, what went back
// is written again from the CP932 form, since the UTF-8 stays for the Unicode forms.
AnsiText AnsiFromOutside(std::string& utf8, bool giveBack) {
  AnsiText text;
  size_t n = utf8.size();
  text.block = n <= static_cast<size_t>(INT_MAX) ? base::AllocStringBlock(static_cast<int>(n)) : nullptr;
  if (!text.block) return text;
  const size_t kPiece = size_t{1} << 20;
  unsigned char* src = reinterpret_cast<unsigned char*>(utf8.data());
  base::transcode::Writer<char> out{text.block->Text()};
  size_t given = 0;  // the UTF-8 before this went back
  for (size_t at = 0; at < n;) {
    // A piece ends before a byte no character continues with, so that it ends with a
    // character, however ill-formed.
    size_t end = std::min(n, at + kPiece);
    size_t cut = end;
    while (cut > at && cut < n && src[cut] >= 0x80 && src[cut] <= 0xBF) --cut;
    if (cut > at) end = cut;
    bool exact = text.exact;
    base::transcode::Utf8ToCp932(src + at, end - at, out, &exact);
    if (!exact && text.exact && given > 0) {
      // Writes the UTF-8 of the exact CP932 so far back in place, a piece at a time.
      const unsigned char* cp932 = reinterpret_cast<const unsigned char*>(text.block->Text());
      size_t nAnsi = static_cast<size_t>(out.p - text.block->Text()), done = 0, back = 0;
      std::string piece;
      while (back < at && done < nAnsi) {
        piece.resize(3 * kPiece + 3);
        base::transcode::Writer<char> w{piece.data()};
        done += base::transcode::Cp932ToUtf8(cp932 + done, nAnsi - done, std::min(kPiece, nAnsi - done), w);
        size_t nBytes = std::min(static_cast<size_t>(w.p - piece.data()), at - back);
        std::memcpy(src + back, piece.data(), nBytes);
        back += nBytes;
      }
    }
    text.exact = exact;
    if (giveBack && text.exact) {
      base::DiscardPages(src + given, end - given);
      given = end;
    }
    at = end;
  }
  int nLength = static_cast<int>(out.p - text.block->Text());
  text.block->nDataLength = nLength;
  text.block->Text()[nLength] = '\0';
  text.block = base::FitStringBlock(text.block);
  text.whole = std::memchr(text.block->Text(), 0, static_cast<size_t>(nLength)) == nullptr;
  return text;
}

// Made so that no string writes it, with its hash worked out here rather than on the
// user-interface thread: a reader that keeps the text asks for it.
void FinishAnsi(AnsiText& text) {
  if (!text.block) return;
  base::FreezeStringBlock(text.block);
  base::StringBlockHash(text.block);
}

HGLOBAL GlobalOver(AnsiText& text) {
  HGLOBAL h = text.block ? base::GlobalAllocOverString(text.block, text.whole) : nullptr;
  text.block = nullptr;
  return h;
}

HGLOBAL WideBlockFromUtf8(const std::string& utf8) {
  int len = static_cast<int>(utf8.size());
  int n = len ? MultiByteToWideChar(CP_UTF8, 0, utf8.data(), len, nullptr, 0) : 0;
  if (n < 0) n = 0;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (static_cast<size_t>(n) + 1) * sizeof(char16_t));
  if (!h) return nullptr;
  LPWSTR p = static_cast<LPWSTR>(GlobalLock(h));
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), len, p, n);
  p[n] = 0;
  GlobalUnlock(h);
  return h;
}

std::string Utf8FromWide(const std::u16string& wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                        static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void RefreshOutside(State& s) {
  if (!s.outside || !s.outsideStale) return;
  FreeEntries(s);
  std::string utf8;
  s.outsideHasText = backend::Current().GetClipboardText(utf8, &s.outsideTooLarge);
  s.outsideInAnsi = false;
  if (s.outsideHasText)
    s.outsideUtf8.swap(utf8);
  else
    s.outsideUtf8.clear();
  s.outsideStale = false;
}

bool OpenedHere(const State& s) { return s.open && s.openThread == GetCurrentThreadId(); }

// The formats on offer, in the order EnumClipboardFormats gives them: those set, then
// the text forms the clipboard makes from them.
std::vector<UINT> Formats(State& s) {
  std::vector<UINT> out;
  if (s.outside) {
    RefreshOutside(s);
    if (s.outsideHasText) out = {CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT, CF_LOCALE};
    return out;
  }
  bool text = false;
  for (const Entry& e : s.entries)
    if (!e.synthesized) {
      out.push_back(e.format);
      text = text || IsText(e.format);
    }
  if (text) {
    for (UINT f : {CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT, CF_LOCALE})
      if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
  return out;
}

HANDLE Data(std::unique_lock<std::recursive_mutex>& lock, UINT format);

// Asks the owner for a promised format; the lock is let go while it renders.
void Render(std::unique_lock<std::recursive_mutex>& lock, State& s, UINT format) {
  HWND owner = s.owner;
  if (!IsWindow(owner)) return;
  UINT was = s.rendering;
  s.rendering = format;
  lock.unlock();
  Send(owner, WM_RENDERFORMAT, format, 0);
  lock.lock();
  s.rendering = was;
}

HANDLE Synthesize(std::unique_lock<std::recursive_mutex>& lock, State& s, UINT format) {
  if (format == CF_LOCALE) {
    DWORD lcid = kJapanese;
    return Block(&lcid, sizeof lcid);
  }
  // From the set form nearest to what is asked for.
  const UINT sources[] = {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};
  for (UINT src : sources) {
    if (src == format) continue;
    Entry* e = Find(s, src);
    if (!e || e->synthesized) continue;
    HANDLE h = Data(lock, src);
    if (!h) continue;
    if (format == CF_UNICODETEXT) return WideBlock(mbcs::Utf16FromAnsi(AnsiOf(h)));
    if (src == CF_UNICODETEXT) return AnsiBlock(mbcs::AnsiFromUtf16(WideOf(h)));
    return AnsiBlock(AnsiOf(h));
  }
  return nullptr;
}

HANDLE Data(std::unique_lock<std::recursive_mutex>& lock, UINT format) {
  State& s = g_state;
  if (s.outside) {
    RefreshOutside(s);
    if (Entry* e = Find(s, format)) return e->data;
    if (!s.outsideHasText || !(IsText(format) || format == CF_LOCALE)) return nullptr;
    HANDLE h = nullptr;
    DWORD lcid = kJapanese;
    if (format == CF_LOCALE) {
      h = Block(&lcid, sizeof lcid);
    } else if (s.outsideInAnsi) {
      Entry* ansi = Find(s, CF_TEXT);
      if (!ansi) return nullptr;
      std::string text = AnsiOf(ansi->data);
      h = format == CF_UNICODETEXT ? WideBlock(mbcs::Utf16FromAnsi(text)) : AnsiBlock(text);
    } else if (format == CF_UNICODETEXT) {
      h = WideBlockFromUtf8(s.outsideUtf8);
    } else {
      AnsiText text = AnsiFromOutside(s.outsideUtf8, false);
      bool exact = text.exact;
      h = GlobalOver(text);
      if (h && exact && format == CF_TEXT) {
        std::string().swap(s.outsideUtf8);
        s.outsideInAnsi = true;
      }
    }
    if (h) s.entries.push_back(Entry{format, h, true});
    return h;
  }
  Entry* e = Find(s, format);
  if (e && !e->data && !e->synthesized) {
    Render(lock, s, format);
    e = Find(s, format);
  }
  if (e) return e->data;
  std::vector<UINT> offered = Formats(s);
  if (std::find(offered.begin(), offered.end(), format) == offered.end()) return nullptr;
  HANDLE h = Synthesize(lock, s, format);
  if (h) s.entries.push_back(Entry{format, h, true});
  return h;
}

// The text of the clipboard as the backend takes it, when this process set any. A
// Unicode text set beside the ANSI one is the fuller of the two: the ANSI form may have
// lost characters of it.
bool LocalTextUtf8(std::unique_lock<std::recursive_mutex>& lock, std::string& utf8) {
  State& s = g_state;
  Entry* wide = Find(s, CF_UNICODETEXT);
  if (wide && !wide->synthesized) {
    HANDLE h = Data(lock, CF_UNICODETEXT);
    if (h) {
      utf8 = Utf8FromWide(WideOf(h));
      return true;
    }
  }
  Entry* ansi = Find(s, CF_TEXT);
  if (!ansi || ansi->synthesized) ansi = Find(s, CF_OEMTEXT);
  if (ansi && !ansi->synthesized) {
    HANDLE h = Data(lock, ansi->format);
    if (!h) return false;
    utf8 = mbcs::Utf8FromAnsi(AnsiOf(h));
    return true;
  }
  return false;
}

// Another program's change, the text as the event brought it; with the CP932 form made
// already when there is one.
void TakeOutside(backend::Event& ev, AnsiText* ansi) {
  HWND oldOwner = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    State& s = g_state;
    // Even when it is our own text that another program copied: that program owns
    // the clipboard now.
    if (!s.outside) oldOwner = s.owner;
    FreeEntries(s);
    s.outside = true;
    s.outsideStale = false;
    s.outsideHasText = ev.hasText;
    s.outsideTooLarge = ev.tooLarge;
    s.outsideInAnsi = false;
    // The event is handed over once: its text is taken, not copied.
    std::string& text = ev.text;
    if (ev.hasText)
      s.outsideUtf8.swap(text);
    else
      s.outsideUtf8.clear();
    std::string().swap(text);
    bool exact = false;
    if (ansi != nullptr && ev.hasText) {
      exact = ansi->exact;
      if (HGLOBAL h = GlobalOver(*ansi)) {
        s.entries.push_back(Entry{CF_TEXT, h, true});
        if (exact) {
          std::string().swap(s.outsideUtf8);
          s.outsideInAnsi = true;
        }
      } else {
        exact = false;
      }
    }
    // A text the backend holds too: the Unicode forms need the UTF-8 when the CP932
    // form is not the very text.
    if (ev.sharedText && !exact) s.outsideUtf8 = ev.sharedText->Utf8();
    ev.sharedText.reset();
    s.owner = nullptr;
    ++s.noticeDepth;
  }
  if (IsWindow(oldOwner)) Send(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
  NotifyClipboardChanged();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  --g_state.noticeDepth;
}

// An outside change whose text is long enough to be converted apart, on a thread of its
// own, so that the user-interface thread goes on meanwhile; viewers hear of it when it
// is done, after the changes before it and before those after it.
struct PendingChange {
  backend::Event ev;
  AnsiText ansi;
  bool converting = false;
  bool done = false;
  std::thread worker;
};

const size_t kConvertApart = size_t{4} << 20;

std::deque<std::shared_ptr<PendingChange>> g_pending;
std::condition_variable_any g_pendingDone;

// Workers still converting when the program ends are waited for first.
void JoinWorkers() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (const auto& p : g_pending)
      if (p->worker.joinable()) workers.push_back(std::move(p->worker));
  }
  for (std::thread& t : workers) t.join();
}

// Tells viewers of the changes whose texts are ready, in order.
void TakePending() {
  for (;;) {
    std::shared_ptr<PendingChange> p;
    std::thread worker;
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      if (g_pending.empty() || !g_pending.front()->done) break;
      p = g_pending.front();
      g_pending.pop_front();
      worker = std::move(p->worker);
    }
    if (worker.joinable()) worker.join();
    TakeOutside(p->ev, p->converting ? &p->ansi : nullptr);
    if (p->ansi.block) base::ReleaseStringBlock(p->ansi.block);
  }
}

void OutsideChanged(backend::Event& ev) {
  bool apart = ev.hasText && (ev.sharedText || ev.text.size() >= kConvertApart);
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // A change goes through at once when nothing is to be waited for, before or in it.
    if (!g_pending.empty() || apart) {
      auto p = std::make_shared<PendingChange>();
      p->ev = std::move(ev);
      p->converting = apart;
      p->done = !apart;
      if (apart) {
        static const bool registered = (std::atexit(JoinWorkers), true);
        (void)registered;
        p->worker = std::thread([p] {
          AnsiText ansi;
          if (p->ev.sharedText) {
            // Held by the backend too: the very text's CP932 block takes the place of
            // the UTF-8 there, so that the text is kept once.
            backend::SharedClipboardText::Conversion conversion(*p->ev.sharedText);
            ansi = AnsiFromOutside(conversion.Utf8(), true);
            FinishAnsi(ansi);
            if (ansi.exact) conversion.Exact(ansi.block);
          } else {
            ansi = AnsiFromOutside(p->ev.text, true);
            FinishAnsi(ansi);
          }
          {
            std::lock_guard<std::recursive_mutex> lock(g_mutex);
            p->ansi = ansi;
            p->done = true;
          }
          g_pendingDone.notify_all();
          // Without a user-interface thread, the next open of the clipboard takes it.
          QueueUiCall(TakePending);
        });
      }
      g_pending.push_back(p);
      return;
    }
  }
  TakeOutside(ev, nullptr);
}

// An open of the clipboard sees the latest change, as it would at once in Win32: the
// texts still being converted are waited for, and viewers hear of their changes first.
void TakeChangesBeforeOpen() {
  {
    std::unique_lock<std::recursive_mutex> lock(g_mutex);
    if (g_state.noticeDepth > 0 || g_pending.empty()) return;
    g_pendingDone.wait(lock, [] {
      for (const auto& p : g_pending)
        if (!p->done) return false;
      return true;
    });
  }
  TakePending();
}

[[maybe_unused]] const bool g_hooked = (g_clipboardChanged = OutsideChanged, true);

}  // namespace

void NotifyClipboardChanged() {
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ++g_state.sequence;
  }
  DrawClipboardViewers();
}

UINT ClipboardSourceFormat(UINT format) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  State& s = g_state;
  if (!IsText(format)) return format;
  if (s.outside) {
    RefreshOutside(s);
    if (!s.outsideHasText) return format;
    // Every form is made from what the clipboard keeps: the CP932 form when that is
    // the very text, else the UTF-8, which the Unicode form holds whole.
    return s.outsideInAnsi ? CF_TEXT : CF_UNICODETEXT;
  }
  Entry* e = Find(s, format);
  if (e && !e->synthesized) return format;
  for (UINT src : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}) {
    Entry* set = src == format ? nullptr : Find(s, src);
    if (set && !set->synthesized) return src;
  }
  return format;
}

HANDLE LendClipboardData(UINT format) {
  if (format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_PALETTE ||
      (format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST))
    return nullptr;
  std::unique_lock<std::recursive_mutex> lock(g_mutex);
  if (!OpenedHere(g_state)) return nullptr;
  HANDLE h = Data(lock, format);
  if (h) ++g_state.loans[h];
  return h;
}

void ReturnClipboardData(HANDLE data) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  State& s = g_state;
  auto it = s.loans.find(data);
  if (it == s.loans.end() || --it->second > 0) return;
  s.loans.erase(it);
  if (s.orphans.erase(data)) GlobalFree(data);
}

}  // namespace user

using namespace user;

BOOL OpenClipboard(HWND owner) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  TakeChangesBeforeOpen();
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  State& s = g_state;
  if (s.open && !(OpenedHere(s) && s.openWindow == owner)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!s.open) {
    s.changed = false;
    // Another program may have changed its text without a notice reaching us.
    if (s.outside && !s.noticeDepth) s.outsideStale = true;
  }
  s.open = true;
  s.openWindow = owner;
  s.openThread = GetCurrentThreadId();
  return TRUE;
}

BOOL CloseClipboard() {
  bool changed;
  {
    std::unique_lock<std::recursive_mutex> lock(g_mutex);
    State& s = g_state;
    if (!OpenedHere(s)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    s.open = false;
    s.openWindow = nullptr;
    changed = s.changed;
    s.changed = false;
    std::string utf8;
    if (changed && !s.outside && LocalTextUtf8(lock, utf8))
      backend::Current().SetClipboardText(utf8);
  }
  if (changed) NotifyClipboardChanged();
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND previous;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    State& s = g_state;
    if (!OpenedHere(s)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    previous = s.outside ? nullptr : s.owner;
  }
  if (IsWindow(previous)) Send(previous, WM_DESTROYCLIPBOARD, 0, 0);
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  State& s = g_state;
  FreeEntries(s);
  s.outside = false;
  s.owner = s.openWindow;
  s.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  State& s = g_state;
  bool rendering = format && s.rendering == format;
  if (!rendering && !OpenedHere(s)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!format) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (s.outside) {
    FreeEntries(s);
    s.outside = false;
    s.owner = s.openWindow;
  }
  // Promising a format needs an owner to render it.
  if (!data && !s.owner) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Forms made from the old text would no longer match it.
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (it->synthesized || it->format == format) {
      if (it->data != data) FreeData(it->format, it->data);
      it = s.entries.erase(it);
    } else {
      ++it;
    }
  }
  s.entries.push_back(Entry{format, data, false});
  if (!rendering) s.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  std::unique_lock<std::recursive_mutex> lock(g_mutex);
  if (!OpenedHere(g_state)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  return Data(lock, format);
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::vector<UINT> formats = Formats(g_state);
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

int CountClipboardFormats() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<int>(Formats(g_state).size());
}

UINT EnumClipboardFormats(UINT format) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!OpenedHere(g_state)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  std::vector<UINT> formats = Formats(g_state);
  if (format == 0) return formats.empty() ? 0 : formats.front();
  auto it = std::find(formats.begin(), formats.end(), format);
  if (it == formats.end() || ++it == formats.end()) return 0;
  return *it;
}

HWND GetClipboardOwner() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return IsWindow(g_state.owner) ? g_state.owner : nullptr;
}

HWND GetOpenClipboardWindow() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_state.open ? g_state.openWindow : nullptr;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT format = AddAtom(name);
  if (!format) return 0;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_state.names.emplace(format, name);
  return format;
}

int GetClipboardFormatNameA(UINT format, LPSTR name, int max) {
  if (!name || max <= 0) return 0;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto it = g_state.names.find(format);
  if (it == g_state.names.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lstrcpynA(name, it->second.c_str(), max);
  return lstrlenA(name);
}

SIZE_T GetClipboardTextTooLarge() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  State& s = g_state;
  if (!s.outside) return 0;
  RefreshOutside(s);
  return s.outsideHasText ? 0 : s.outsideTooLarge;
}

DWORD GetClipboardSequenceNumber() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return g_state.sequence;
}
