// Message queues: sending, posting, retrieval, timers, dispatch and translation.
#include <algorithm>
#include <cstring>
#include <thread>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Gives each thread its own message queue and carries work between threads. CurrentQueue makes and
// registers a queue on first use, and other threads reach it through QueueOf to post, send or
// wake. Retrieval goes through Peek, which runs queued calls and sent messages and then offers
// posted messages, input, quit, paint and timers, while WaitForWork does the waiting between
// looks. One thread at a time holds the backend role and pumps its events. Retrieved keeps the
// time, position and key of the last message taken, which TranslateMessage and the GetMessage
// queries read afterwards.
std::mutex g_queuesMutex;
std::map<DWORD, ThreadQueue*>& Queues() {
  static std::map<DWORD, ThreadQueue*> queues;
  return queues;
}
DWORD g_uiThread = 0;

// Owns the thread's queue and runs its destructor when the thread ends. The entry leaves the
// registry under the same lock as the delete, so a later QueueOf finds nothing, and a freed
// g_uiThread lets another thread claim the backend.
struct QueueHolder {
  ThreadQueue* q = nullptr;
  ~QueueHolder() {
    if (!q) return;
    std::lock_guard<std::mutex> lock(g_queuesMutex);
    Queues().erase(q->threadId);
    if (g_uiThread == q->threadId) g_uiThread = 0;
    delete q;
  }
};
thread_local QueueHolder t_queue;

// A real window as filter also accepts messages of the windows below it; the value -1 accepts only
// messages that have no window. The range 0 to 0 means no limit on the message number.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && filter != reinterpret_cast<HWND>(-1) && m.hwnd != filter && !IsChild(filter, m.hwnd))
    return false;
  if (filter == reinterpret_cast<HWND>(-1) && m.hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool InRange(UINT msg, UINT first, UINT last) {
  return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// Whether a retrieval with this range could take the messages an input event makes.
bool Takes(const backend::Event& ev, UINT first, UINT last) {
  // Two ranges overlap when each starts no later than the other ends. A filter of just WM_KEYUP
  // therefore takes a KeyDown event too: what messages the event turns into is known only after
  // routing.
  auto overlaps = [&](UINT lo, UINT hi) { return (first == 0 && last == 0) || (first <= hi && last >= lo); };
  using backend::EventType;
  if (ev.type == EventType::KeyDown || ev.type == EventType::KeyUp || ev.type == EventType::Text)
    return overlaps(WM_KEYFIRST, WM_KEYLAST);
  return overlaps(WM_MOUSEFIRST, WM_MOUSELAST) || overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
}

DWORD Now() { return backend::Current().Now(); }

}  // namespace

// A thread has no queue until it first comes through here, and until then QueueOf returns null for
// it and posts to it fail.
ThreadQueue& CurrentQueue() {
  if (!t_queue.q) {
    t_queue.q = new ThreadQueue();
    t_queue.q->threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(g_queuesMutex);
    Queues()[t_queue.q->threadId] = t_queue.q;
  }
  return *t_queue.q;
}

ThreadQueue* QueueOf(DWORD threadId) {
  std::lock_guard<std::mutex> lock(g_queuesMutex);
  auto it = Queues().find(threadId);
  return it == Queues().end() ? nullptr : it->second;
}

// The first thread that creates a window takes the backend's events.
static void ClaimBackend(ThreadQueue& q) {
  std::lock_guard<std::mutex> lock(g_queuesMutex);
  if (!g_uiThread) g_uiThread = q.threadId;
  q.pumpsBackend = g_uiThread == q.threadId;
}

// Not a pure question: when no thread holds the backend role, the asking thread gets it. A thread
// that already has the role skips the registry lock.
bool IsUiThread() {
  ThreadQueue& q = CurrentQueue();
  if (!q.pumpsBackend) ClaimBackend(q);
  return q.pumpsBackend;
}

// The flag is set under the mutex so that a waiter cannot check it, miss the change and then
// sleep. The backend needs its own Wake because a thread inside its Wait is not waiting on the
// condition variable.
void WakeQueue(ThreadQueue& q) {
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.woken = true;
  }
  q.cv.notify_all();
  if (q.pumpsBackend) backend::Current().Wake();
}

bool QueueUiCall(std::function<void()> fn) {
  ThreadQueue* q = nullptr;
  {
    // The registry lock is held across the push because QueueHolder deletes queues under it, so
    // the queue found here cannot go before the call is in it. With no UI thread the function
    // returns false and the call is dropped.
    std::lock_guard<std::mutex> lock(g_queuesMutex);
    auto it = g_uiThread ? Queues().find(g_uiThread) : Queues().end();
    if (it == Queues().end()) return false;
    q = it->second;
    std::lock_guard<std::mutex> queueLock(q->mutex);
    q->calls.push_back(std::move(fn));
  }
  WakeQueue(*q);
  return true;
}

// Each call runs with the mutex released, so it may queue further calls itself; this loop picks
// those up before it returns.
static void RunCalls(ThreadQueue& q) {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.calls.empty()) return;
      fn = std::move(q.calls.front());
      q.calls.pop_front();
    }
    fn();
  }
}

// Runs the messages other threads sent to this one.
static bool ProcessSent(ThreadQueue& q) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.sent.empty()) break;
      s = q.sent.front();
      q.sent.pop_front();
    }
    any = true;
    // A depth, not a flag: a procedure that sends or retrieves can come back into ProcessSent, and
    // InSendMessage has to stay true until the outermost one is finished.
    ++q.inSend;
    LRESULT r = 0;
    // A window destroyed since the send leaves the result at 0, and the message is still marked
    // done so that its sender stops waiting.
    if (WindowRef w = GetRef(s->hwnd)) r = CallWindowProcA(w->proc, s->hwnd, s->msg, s->wParam, s->lParam);
    --q.inSend;
    if (ThreadQueue* sender = QueueOf(s->senderThread)) {
      // The sender reads done and result under its own queue's mutex, so they are written under
      // that one, not under the receiver's. The result is stored before done is set.
      std::lock_guard<std::mutex> lock(sender->mutex);
      s->result = r;
      s->done = true;
      sender->cv.notify_all();
      if (sender->pumpsBackend) backend::Current().Wake();
    } else {
      s->done = true;
    }
  }
  return any;
}

static LRESULT SendToOtherThread(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* target = QueueOf(w->threadId);
  if (!target) return 0;
  ThreadQueue& self = CurrentQueue();
  // Shared between both threads, because the sender may give up while the receiver still has the
  // message in hand.
  auto s = std::make_shared<SentMessage>();
  s->hwnd = w->handle;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  s->senderThread = self.threadId;
  {
    std::lock_guard<std::mutex> lock(target->mutex);
    target->sent.push_back(s);
  }
  WakeQueue(*target);
  // While waiting, answer what is sent to this thread, so two threads sending to each
  // other do not deadlock.
  for (;;) {
    ProcessSent(self);
    std::unique_lock<std::mutex> lock(self.mutex);
    if (s->done) return s->result;
    // Something may have been sent between ProcessSent and taking the lock. Going round again
    // answers it at once instead of sleeping on it.
    if (!self.sent.empty()) continue;
    // The wait is cut into 50 ms slices so that a receiver that ends without answering is noticed:
    // its queue is then missing from the registry and the send returns 0.
    self.cv.wait_for(lock, std::chrono::milliseconds(50));
    if (s->done) return s->result;
    if (!QueueOf(target->threadId)) return 0;
  }
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowRef w = GetRef(hwnd);
  if (!w) return 0;
  // Within one thread a send is a plain call that passes by the queue; across threads the caller
  // blocks until the owner's thread has run the procedure.
  if (w->threadId != GetCurrentThreadId()) return SendToOtherThread(w.get(), msg, wParam, lParam);
  return CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
}

static void FireDueTimer(ThreadQueue& q, DWORD now, HWND filter, UINT first, UINT last,
                         MSG* out, bool remove, bool* found) {
  if (!InRange(WM_TIMER, first, last)) return;
  for (Timer& t : q.timers) {
    // The signed difference survives the clock's wrap at 32 bits. With due at 0xFFFFFFF0 and now
    // at 0x10, now - due is 0x20, so the timer counts as 32 ms overdue rather than far in the
    // future.
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {}};
    if (!Matches(m, filter, first, last)) continue;
    // The next due time counts from now, not from the old due time, so a late retrieval yields one
    // WM_TIMER and no burst for the periods missed. A look without removal leaves the timer due.
    if (remove) t.due = now + t.elapse;
    *out = m;
    *found = true;
    return;
  }
}

// Milliseconds until the earliest timer: 0 when one is already due, INFINITE when there are none.
static DWORD NextTimerWait(ThreadQueue& q, DWORD now) {
  DWORD wait = INFINITE;
  for (const Timer& t : q.timers) {
    int32_t d = static_cast<int32_t>(t.due - now);
    DWORD dw = d < 0 ? 0 : static_cast<DWORD>(d);
    wait = std::min(wait, dw);
  }
  return wait;
}

static void PumpBackend(ThreadQueue& q) {
  if (q.pumpsBackend) ProcessBackendEvents();
}

// One look at everything the thread could retrieve. Returns true with *out filled.
static bool Peek(ThreadQueue& q, MSG* out, HWND filter, UINT first, UINT last, UINT flags) {
  bool remove = (flags & PM_REMOVE) != 0;
  // Calls and sent messages run whatever the filter is, since other threads may be blocked on
  // them. Their handlers can change the queues, so this comes before the first look.
  RunCalls(q);
  ProcessSent(q);
  auto take = [&](std::deque<QueuedMessage>& dq) -> bool {
    std::lock_guard<std::mutex> lock(q.mutex);
    for (auto it = dq.begin(); it != dq.end(); ++it) {
      if (!Matches(it->msg, filter, first, last)) continue;
      *out = it->msg;
      q.lastExtra = it->extra;
      if (remove) dq.erase(it);
      return true;
    }
    return false;
  };
  if (take(q.posted)) return true;
  PumpBackend(q);
  ProcessSent(q);
  // What the backend's events posted (a close request, a notification-area click) is
  // there now, before the input that came with them.
  if (take(q.posted)) return true;
  // Input already routed goes ahead of raw events, which keeps the order in which it arrived.
  if (take(q.input)) return true;
  // Route raw input one event at a time, each when its turn comes: by a retrieval that
  // could take it, so that what the handler of the one before changed (a capture) holds.
  for (;;) {
    backend::Event ev;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      // Routed input that the filter refused also ends the loop: the raw events behind it must not
      // overtake it.
      if (q.rawInput.empty() || !q.input.empty() || !Takes(q.rawInput.front(), first, last)) break;
      ev = std::move(q.rawInput.front());
      q.rawInput.pop_front();
    }
    RouteInput(ev);
    ProcessSent(q);
    if (take(q.input)) return true;
    if (take(q.posted)) return true;
  }
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Quit is a flag rather than a queued message, so it is reported only when no posted message
    // or input matches the filter. Peeking without PM_REMOVE leaves it set.
    if (q.quit && (first == 0 && last == 0 ? true : InRange(WM_QUIT, first, last))) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, Now(), {}};
      if (remove) q.quit = false;
      return true;
    }
  }
  if (InRange(WM_PAINT, first, last)) {
    // Nothing is taken from the window here, even with PM_REMOVE. WM_PAINT is made afresh at each
    // look for as long as FindPaintWindow names a window; DispatchMessageA clears the state
    // afterwards.
    if (Window* w = FindPaintWindow(q.threadId, filter)) {
      *out = MSG{w->handle, WM_PAINT, 0, 0, Now(), {}};
      q.lastExtra = 0;
      return true;
    }
  }
  bool found = false;
  FireDueTimer(q, Now(), filter, first, last, out, remove, &found);
  if (found) q.lastExtra = 0;
  return found;
}

static void WaitForWork(ThreadQueue& q, const char* waiter) {
  FlushPresent();
  DWORD timeout = NextTimerWait(q, Now());
  if (q.pumpsBackend) {
    {
      // Looks for work that came in since the last Peek. The lock ends with this block, so other
      // threads can still queue work while the backend waits.
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.woken || !q.sent.empty() || !q.posted.empty() || !q.calls.empty()) {
        q.woken = false;
        return;
      }
    }
    backend::Current().Wait(timeout, waiter);
    std::lock_guard<std::mutex> lock(q.mutex);
    q.woken = false;
    return;
  }
  std::unique_lock<std::mutex> lock(q.mutex);
  // The condition is tested before sleeping as well as after each wake, so work queued just before
  // the wait is not slept through.
  auto ready = [&] { return q.woken || !q.sent.empty() || !q.posted.empty() || q.quit; };
  if (timeout == INFINITE)
    q.cv.wait(lock, ready);
  else
    q.cv.wait_for(lock, std::chrono::milliseconds(timeout), ready);
  q.woken = false;
}

// Called only for messages really removed. Besides the time and position it keeps the last key
// message, which CharsForKey compares with the one it is asked to translate.
static void Retrieved(ThreadQueue& q, const MSG& m) {
  q.lastTime = m.time;
  q.lastPos = m.pt;
  if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) q.lastKey = m;
}

BOOL GetMessageFiltered(LPMSG msg, HWND hwnd, UINT first, UINT last, const char* waiter) {
  ThreadQueue& q = CurrentQueue();
  if (!q.pumpsBackend) ClaimBackend(q);
  for (;;) {
    if (Peek(q, msg, hwnd, first, last, PM_REMOVE)) {
      Retrieved(q, *msg);
      // FALSE only for WM_QUIT, which ends the usual loop. The message is filled in even then,
      // with the exit code in wParam.
      return msg->message != WM_QUIT;
    }
    WaitForWork(q, waiter);
  }
}

// One wait without retrieving anything. It can return on a timeout or a bare wake, so the caller
// has to check for itself whether what it waits for has happened.
void WaitIdle(const char* waiter) {
  ThreadQueue& q = CurrentQueue();
  WaitForWork(q, waiter);
}

}  // namespace user

using namespace user;

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // Top-level windows are those whose parent is the desktop; the desktop itself is left out.
    for (const WindowRef& w : AllWindows())
      if (w->parent == Desktop() && w.get() != Desktop()) Send(w->handle, msg, wParam, lParam);
    return 0;
  }
  return Send(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT,
                            PDWORD_PTR result) {
  // The return value tells whether the window exists, and the procedure's own answer goes through
  // *result. An answer of 0 thus still returns 1.
  if (!IsWindow(hwnd)) return 0;
  LRESULT r = SendMessageA(hwnd, msg, wParam, lParam);
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  // A window of this thread is called directly; for one of another thread the message is posted,
  // so the caller does not wait for its procedure.
  if (w->threadId == GetCurrentThreadId()) {
    SendMessageA(hwnd, msg, wParam, lParam);
    return TRUE;
  }
  return PostMessageA(hwnd, msg, wParam, lParam);
}

static BOOL PostTo(ThreadQueue* q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!q) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QueuedMessage m;
  m.msg = MSG{hwnd, msg, wParam, lParam, Now(), {}};
  backend::Backend& b = backend::Current();
  // The cursor position and time are those of posting, not of retrieval, and GetMessagePos and
  // GetMessageTime later report them as such.
  m.msg.pt = b.CursorPos();
  {
    std::lock_guard<std::mutex> lock(q->mutex);
    q->posted.push_back(m);
  }
  WakeQueue(*q);
  return TRUE;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessageA(GetCurrentThreadId(), msg, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    for (const WindowRef& w : AllWindows())
      if (w->parent == Desktop() && w.get() != Desktop())
        PostTo(QueueOf(w->threadId), w->handle, msg, wParam, lParam);
    return TRUE;
  }
  Window* w = Get(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostTo(QueueOf(w->threadId), hwnd, msg, wParam, lParam);
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Makes sure the calling thread has a queue, so posting to oneself works even as the first
  // message call. Another thread without a queue gets ERROR_INVALID_PARAMETER from PostTo.
  if (threadId == GetCurrentThreadId()) CurrentQueue();
  return PostTo(QueueOf(threadId), nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = CurrentQueue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // A second call before the quit is retrieved replaces the exit code and does not produce a
    // second WM_QUIT.
    q.quit = true;
    q.quitCode = exitCode;
  }
  WakeQueue(q);
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return -1;
  return GetMessageFiltered(msg, hwnd, first, last, "GetMessage");
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  ThreadQueue& q = CurrentQueue();
  if (!q.pumpsBackend) ClaimBackend(q);
  if (Peek(q, msg, hwnd, first, last, remove)) {
    // A message only looked at must not change the last time, position and key, which belong to
    // the last message removed.
    if (remove & PM_REMOVE) Retrieved(q, *msg);
    return TRUE;
  }
  FlushPresent();
  return FALSE;
}

BOOL WaitMessage() {
  ThreadQueue& q = CurrentQueue();
  if (!q.pumpsBackend) ClaimBackend(q);
  MSG m;
  // Looks without removing, so the message found is still there for the caller's next retrieval.
  if (Peek(q, &m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  WaitForWork(q, "WaitMessage");
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue& q = CurrentQueue();
  DWORD status = 0;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.posted.empty()) status |= QS_POSTMESSAGE;
    if (!q.sent.empty()) status |= QS_SENDMESSAGE;
    for (const QueuedMessage& m : q.input)
      status |= (m.msg.message >= WM_KEYFIRST && m.msg.message <= WM_KEYLAST)
                    ? QS_KEY
                    : (m.msg.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
  }
  if (FindPaintWindow(q.threadId, nullptr)) status |= QS_PAINT;
  DWORD now = Now();
  for (const Timer& t : q.timers)
    if (static_cast<int32_t>(now - t.due) >= 0) status |= QS_TIMER;
  return (status & flags) << 16 | (status & flags);
}

BOOL InSendMessage() { return CurrentQueue().inSend > 0; }

BOOL ReplyMessage(LRESULT) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // Comes before the window test because a thread timer has no window: its message would otherwise
  // be dropped and its callback never run.
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  WindowRef w = GetRef(msg->hwnd);
  if (!w) return 0;
  if (msg->message == WM_PAINT) {
    LRESULT r = CallWindowProcA(w->proc, msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A window procedure that does not paint would be asked again at once.
    if (Window* still = Get(msg->hwnd)) {
      still->update.Clear();
      still->internalPaint = false;
    }
    return r;
  }
  return CallWindowProcA(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// The characters of a key: those the keyboard layout typed with it when it came from
// the backend, else what the US layout gives. For a key from the backend the layout's
// printable characters are the whole answer; what Win32 makes of Ctrl with a key and
// the control characters of Return, Backspace, Tab and Escape come from the US layout.
static std::string CharsForKey(const MSG& m, ThreadQueue& q) {
  const std::string* typed = nullptr;
  // lastExtra belongs to the last message, so the typed characters are used only when this is that
  // very key message. One built or altered by the caller falls through to the US layout.
  if (m.hwnd == q.lastKey.hwnd && m.message == q.lastKey.message && m.wParam == q.lastKey.wParam &&
      m.lParam == q.lastKey.lParam && m.time == q.lastKey.time && q.lastExtra) {
    auto it = q.keyChars.find(q.lastExtra);
    if (it != q.keyChars.end()) typed = &it->second;
  }
  if (typed && !typed->empty()) return *typed;
  BYTE state[256];
  GetKeyboardState(state);
  WORD out = 0;
  UINT scan = (m.lParam >> 16) & 0xFF;
  if (ToAscii(static_cast<UINT>(m.wParam), scan, state, &out, 0) != 1) return std::string();
  unsigned char c = static_cast<unsigned char>(out & 0xFF);
  bool control = c < 0x20 || c == 0x7F || (state[VK_CONTROL] & 0x80);
  // An entry that exists but is empty means the backend's layout typed nothing for this key, so a
  // plain 'a' (0x61) from the US layout is refused. Ctrl+C gives 0x03, which counts as control and
  // passes.
  if (typed && !control) return std::string();
  return std::string(1, static_cast<char>(c));
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  ThreadQueue& q = CurrentQueue();
  std::string chars = CharsForKey(*msg, q);
  if (chars.empty()) return FALSE;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The characters go ahead of anything posted later, as Windows queues them.
  std::lock_guard<std::mutex> lock(q.mutex);
  // Each insert returns the new element's place, and the next goes one past it: "ab" in front of
  // an older X gives a, b, X. The place must come from insert, which invalidates older deque
  // iterators.
  auto pos = q.posted.begin();
  // One message per byte, so a double-byte character makes two. Unsigned, because a byte such as
  // 0x82 would otherwise be sign-extended in wParam.
  for (unsigned char c : chars) {
    QueuedMessage m;
    m.msg = MSG{msg->hwnd, charMsg, c, msg->lParam, msg->time, msg->pt};
    pos = q.posted.insert(pos, m) + 1;
  }
  return TRUE;
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().lastTime); }

DWORD GetMessagePos() {
  POINT p = CurrentQueue().lastPos;
  // Each coordinate keeps its low 16 bits, x in the low word and y in the high one. An x of -1 is
  // stored as 0xFFFF, so a caller must read the halves as signed.
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LPARAM GetMessageExtraInfo() { return CurrentQueue().lastExtra; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !IsWindow(hwnd)) return 0;
  ThreadQueue& q = CurrentQueue();
  if (elapse < 10) elapse = 10;
  // The upper limit keeps the signed comparisons with the clock right: one more, 0x80000000, would
  // read as negative and make the timer due at once.
  if (elapse > 0x7FFFFFFF) elapse = 0x7FFFFFFF;
  DWORD due = Now() + elapse;
  if (hwnd) {
    Window* w = Get(hwnd);
    if (w->threadId != q.threadId) return 0;
    for (Timer& t : q.timers)
      if (t.hwnd == hwnd && t.id == id) {
        // Setting a window's timer again replaces it and starts its period anew, so one window and
        // id never have two entries.
        t = Timer{hwnd, id, elapse, proc, due};
        return id ? id : 1;
      }
    q.timers.push_back(Timer{hwnd, id, elapse, proc, due});
    return id ? id : 1;
  }
  // A thread timer gets a fresh id unless it names one of this thread's own.
  for (Timer& t : q.timers)
    if (!t.hwnd && t.id == id && id) {
      t = Timer{nullptr, id, elapse, proc, due};
      return id;
    }
  static UINT_PTR next = 0x7F00;
  // Counted up before use, so the first id given out is 0x7F01. The id passed in is ignored here,
  // and the caller needs the returned one for KillTimer.
  UINT_PTR nid = ++next;
  q.timers.push_back(Timer{nullptr, nid, elapse, proc, due});
  return nid;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  ThreadQueue& q = CurrentQueue();
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q.timers.end()) return FALSE;
  q.timers.erase(it);
  // A WM_TIMER already queued for it is not retrieved either: timers are made at
  // retrieval time, so nothing is left behind.
  return TRUE;
}

namespace user {

// Also drops what is posted or routed to the window. It works on the calling thread's queue, so it
// has to run on the thread that owns the window. The timers need no lock, being used by their own
// thread alone, but other threads push into posted.
void KillWindowTimers(HWND hwnd) {
  ThreadQueue& q = CurrentQueue();
  q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd; }),
                 q.timers.end());
  std::lock_guard<std::mutex> lock(q.mutex);
  auto gone = [&](const QueuedMessage& m) { return m.msg.hwnd == hwnd; };
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
  q.input.erase(std::remove_if(q.input.begin(), q.input.end(), gone), q.input.end());
}

// The id returned travels as a message's extra value and leads CharsForKey back to the characters.
// At most 256 entries stay; a key whose entry is gone is translated by the US layout instead.
LPARAM RememberKeyChars(const std::string& chars) {
  ThreadQueue& q = CurrentQueue();
  LPARAM id = ++q.nextKeyId;
  q.keyChars[id] = chars;
  while (q.keyChars.size() > 256) q.keyChars.erase(q.keyChars.begin());
  return id;
}

// Adds to the caller's own queue, so there is no other thread to wake.
void QueueInput(const MSG& m, LPARAM extra) {
  ThreadQueue& q = CurrentQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.input.push_back(QueuedMessage{m, extra});
}

}  // namespace user
