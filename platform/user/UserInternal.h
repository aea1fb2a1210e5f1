// The window system's own data: windows, classes, thread queues. Private to platform/user.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Backend.h"
#include "seam/Region.h"
#include "seam/Surface.h"
#include "user/winuser.h"

namespace user {

struct ScrollBars;  // the scroll-bar code's record of a window's bars

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HICON ownIconSmall = nullptr;  // made from `icon` at registration, destroyed with the class
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  ULONG_PTR menuId = 0;  // when the menu name is an integer resource
  std::vector<BYTE> extra;
  bool system = false;  // registered by the platform for every module
};

// Window properties are named without regard to case, and looked up by the caller's
// name without making a key of it.
struct PropNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct Window {
  HWND handle = nullptr;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HINSTANCE instance = nullptr;
  UINT_PTR id = 0;  // the child id, or the menu of a top-level window
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::map<std::string, HANDLE, PropNameLess> props;
  DWORD threadId = 0;

  Window* parent = nullptr;  // the desktop for top-level windows
  Window* owner = nullptr;
  HWND lastActivePopup = nullptr;  // this window or one it owns, whichever was active last
  std::vector<Window*> children;  // z-order, topmost first

  RECT rect{};        // window rectangle in the parent's client coordinates
  RECT clientRect{};  // client rectangle relative to the window's top-left corner

  // Placement
  RECT normalRect{};  // in the parent's client coordinates
  POINT minPos{-1, -1};
  POINT maxPos{-1, -1};
  bool restoreToMaximized = false;
  // Minimized and shown on the desktop as a caption bar, as no window manager keeps it.
  bool desktopIcon = false;

  // Painting
  gfx::Region update;  // window coordinates
  bool erase = false;
  bool internalPaint = false;
  std::unique_ptr<gfx::Surface> surface;  // top-level and popup windows only
  gfx::Region dirty;                      // surface coordinates, not yet presented
  bool native = false;

  bool destroying = false;
  bool destroyed = false;
  bool nativeShown = false;
  bool ncActive = false;  // the caption is drawn active
  int flashTurns = 0;     // caption turns of a flash still to come; odd while turned
  int pressedButton = 0;  // caption button held down (a hit-test code), 0 for none
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;

  std::shared_ptr<ScrollBars> scrollBars;  // made by the scroll-bar code on first use
};

typedef std::shared_ptr<Window> WindowRef;

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  DWORD due;
};

struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  DWORD senderThread = 0;
};

struct QueuedMessage {
  MSG msg;
  LPARAM extra = 0;  // GetMessageExtraInfo; for key messages, the characters they type
};

struct ThreadQueue {
  DWORD threadId = 0;
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<QueuedMessage> posted;
  std::deque<QueuedMessage> input;
  // Input events not yet made into messages: they are routed when they come up, by a
  // retrieval that could take their messages, so that a capture or focus change made
  // while handling one event applies to the next.
  std::deque<backend::Event> rawInput;
  std::deque<std::shared_ptr<SentMessage>> sent;
  // Work other threads finished that this one completes (QueueUiCall).
  std::deque<std::function<void()>> calls;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  bool pumpsBackend = false;
  bool woken = false;

  // What the last retrieved message was.
  DWORD lastTime = 0;
  POINT lastPos{};
  LPARAM lastExtra = 0;
  MSG lastKey{};
  // Characters typed by queued key presses, by the key message's extra info.
  std::map<LPARAM, std::string> keyChars;
  LPARAM nextKeyId = 0;
  int inSend = 0;  // depth of messages sent from another thread being handled

  std::vector<std::pair<int, HOOKPROC>> msgFilterHooks;
};

// ---- Window table ----
// The display lock (gdi/DisplayLock.h). Held for the table, and by the window's thread
// whenever it changes a window's place, size, style, tree or surface, which a thread
// drawing into the window reads under it; never held while a message is sent.
std::recursive_mutex& Lock();
Window* Get(HWND hwnd);          // null for an invalid or destroyed handle
WindowRef GetRef(HWND hwnd);     // keeps the window's record alive
Window* Desktop();
HWND AllocateHandle(const WindowRef& w);
void ReleaseHandle(HWND hwnd);
std::vector<WindowRef> AllWindows();

WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
void RegisterSystemClasses();
// Controls and other platform parts register their classes here, for every module.
ATOM RegisterSystemClass(const WNDCLASSEXA& wc);
ATOM AddAtom(const std::string& name);

// ---- Queues ----
ThreadQueue& CurrentQueue();
ThreadQueue* QueueOf(DWORD threadId);
void WakeQueue(ThreadQueue& q);
bool IsUiThread();  // the thread that takes the backend's events
// Runs fn on the user-interface thread the next time it looks at its queue; callable
// from any thread. False, fn not run, when there is no such thread.
bool QueueUiCall(std::function<void()> fn);

void QueueInput(const MSG& m, LPARAM extra);
LPARAM RememberKeyChars(const std::string& chars);
void KillWindowTimers(HWND hwnd);
BOOL GetMessageFiltered(LPMSG msg, HWND hwnd, UINT first, UINT last, const char* waiter);
void WaitIdle(const char* waiter);

// ---- Geometry ----
POINT ClientOrigin(Window* w);  // screen position of the client area's top-left
POINT WindowOrigin(Window* w);  // screen position of the window's top-left
RECT ScreenRect(Window* w);
RECT ScreenClientRect(Window* w);
Window* TopLevel(Window* w);     // the ancestor that owns the surface
bool IsVisibleChain(Window* w);  // visible with all ancestors
void RecalcClient(Window* w);

// ---- Painting ----
void InvalidateWindow(Window* w, const RECT* windowCoords, bool erase, bool children, bool frame);
void FlushPresent();
Window* FindPaintWindow(DWORD threadId, HWND filter);
void SurfaceResized(Window* w);
void PresentAll(Window* top);

// ---- Input and activation ----
// Takes every event the backend has now; a focus that left one of our windows for
// another counts only once all are in.
void ProcessBackendEvents();
void RouteInput(const backend::Event& ev);  // turns one input event into queued messages
void WindowGone(Window* w);  // capture, focus and activation leave a destroyed window
void ActivateTopLevel(HWND hwnd, int how);
// A top-level window the user turns to: activated, or raised and given the native
// focus again when it is active already.
void BringToFront(HWND hwnd);
// The enabled popup that keeps a disabled top-level window from the user, else null.
HWND BlockingPopup(HWND top);
void UpdateKeyState(UINT vk, bool down);
void ResetKeyState();

// ---- Hooks ----
BOOL CallFilterHooks(LPMSG msg, int code);
LRESULT CallCbtHook(int code, WPARAM wParam, LPARAM lParam);

// ---- Non-client area ----
void CalcNonClient(Window* w, RECT* rect);  // window rectangle in, client rectangle out
LRESULT HitTest(Window* w, POINT screen);
void PaintNonClient(Window* w, BOOL active);
// Flashes the caption a few times, as a window does that the user must attend to.
void FlashCaption(HWND hwnd);
void RunMoveSizeLoop(HWND hwnd, WPARAM command);
void TrackCaptionButton(HWND hwnd, int hit);
RECT CaptionButtonRect(Window* w, int hit);  // window coordinates; empty when absent
void GetMinMaxInfo(Window* w, MINMAXINFO* mmi);
Window* WindowAt(POINT screen);
// Where input goes when the child w answers HTTRANSPARENT at a screen point: the
// window of its thread lying beneath it among its siblings, else its parent; null for
// a window that is not a child.
Window* WindowBeneath(Window* w, POINT screen);
gfx::Region VisibleRegion(Window* w, bool client, bool clipChildren, bool clipSiblings, bool ignoreLock);
void BroadcastSettingChange(UINT action);
void BroadcastSysColorChange();

// ---- Windows ----
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool IsActiveWindow(Window* w);
HWND ActiveWindow();
// Called from the menu code of a later layer: the height the frame's menu bar takes.
extern int (*g_menuBarHeight)(HWND hwnd, int width);
extern void (*g_paintMenuBar)(HWND hwnd, HDC hdc, const RECT& bar);
extern LRESULT (*g_menuSysCommand)(HWND hwnd, WPARAM command, LPARAM lParam);
extern void (*g_clipboardChanged)(backend::Event& ev);
// The drag-and-drop code takes the drags of other programs (DragOver, DragLeave,
// DragDrop events).
extern void (*g_outsideDrag)(backend::Event& ev);
// The shell takes the notification area's events.
extern void (*g_trayEvent)(backend::Event& ev);
// The scroll-bar code draws a window's scroll bars after its frame.
extern void (*g_paintScrollBars)(HWND hwnd, HDC hdc);
// ... and runs the tracking loop of a press on one (hit HTVSCROLL or HTHSCROLL).
extern void (*g_trackScrollBar)(HWND hwnd, int hit, POINT screen);
// Where a window scroll bar lies, in window coordinates; empty when it takes no room.
RECT ScrollBarRect(Window* w, bool vertical);

// ---- Menus ----
// The menu bar a new top-level window starts with: the one given, else its class menu.
HMENU InitialMenu(HMENU given, const WindowClass* cls, HINSTANCE instance);
// A window's menu bar and its copy of the system menu go with it, and so does a menu
// loop it owns.
void DestroyWindowMenus(Window* w);
// WM_CANCELMODE ends the menu loop the window owns.
void CancelMenuOf(HWND owner);

}  // namespace user
