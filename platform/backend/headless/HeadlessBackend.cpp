/*
 * Stands in for a display by keeping windows, focus, pointer, clipboard, drags and tray icons as
 * plain records in memory. Scripted input waits in script_ until Wait moves one event to queue_,
 * from which NextEvent takes it; Inject puts outside events straight into queue_ and wakes the
 * waiter. The state is shared between threads under one non-recursive mutex, so a method that
 * calls another locking method first closes its own lock scope. Window records live in windows_
 * and their order, bottom to top, in stacking_; the two must list the same handles.
 */
#include "backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "seam/Png.h"
#include "seam/Region.h"

namespace backend {

std::unique_ptr<Backend> CreateHeadless() { return std::make_unique<HeadlessBackend>(); }

// HasCurrent is asked first because Current() would otherwise choose a backend, or end the program
// when it finds no display.
HeadlessBackend* Headless() {
  if (!HasCurrent()) return nullptr;
  return dynamic_cast<HeadlessBackend*>(&Current());
}

HeadlessBackend::HeadlessBackend() {
  overlay_.Resize(screen_.cx, screen_.cy);
  shownOverlay_.Resize(screen_.cx, screen_.cy);
}

// Both overlays must keep the same size: DesktopOverlayChanged clips to overlay_ alone and writes
// to shownOverlay_ with those bounds.
void HeadlessBackend::SetScreenSize(int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  screen_ = SIZE{width, height};
  overlay_.Resize(width, height);
  shownOverlay_.Resize(width, height);
}

void HeadlessBackend::SetWindowManager(bool running) {
  std::lock_guard<std::mutex> lock(mutex_);
  windowManager_ = running;
}

bool HeadlessBackend::WindowManagerRunning() {
  std::lock_guard<std::mutex> lock(mutex_);
  return windowManager_;
}

// Only this moves clock_; real time spent in Wait does not. From the starting 100000, advancing by
// 250 makes Now() 100250.
void HeadlessBackend::AdvanceClock(DWORD ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ += ms;
}

void HeadlessBackend::Script(const Event& ev) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.push_back(ev);
}

// The action travels as an event through Wait and NextEvent; nothing here calls it, so it runs
// only once the loop takes that event.
void HeadlessBackend::ScriptRun(std::function<void()> action) {
  Event ev;
  ev.type = EventType::Run;
  ev.run = std::move(action);
  Script(ev);
}

// Key state changes when the key is scripted, not when it is fed, so ScriptHolds and ScriptToggled
// run ahead of what the loop has seen.
void HeadlessBackend::ScriptKey(KeyStroke key) {
  std::vector<Event> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    UINT vk = key.vk & 0xFF;
    // Must read held_ before it is updated below. Press, press, release gives repeat false, true,
    // false, and the toggle flips once, at the first press.
    key.repeat = key.press && held_[vk];
    if (key.press && !held_[vk]) toggled_.flip(vk);
    held_[vk] = key.press;
  }
  // The lock is gone by now because Script takes it again for each event.
  AppendKeyEvents(key, events);
  for (const Event& ev : events) Script(ev);
}

bool HeadlessBackend::ScriptHolds(UINT vk) {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_[vk & 0xFF];
}

bool HeadlessBackend::ScriptToggled(UINT vk) {
  std::lock_guard<std::mutex> lock(mutex_);
  return toggled_[vk & 0xFF];
}

void HeadlessBackend::ScriptAdvance(DWORD ms) {
  ScriptRun([this, ms] { AdvanceClock(ms); });
}

size_t HeadlessBackend::ScriptPending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return script_.size();
}

// Events already moved to queue_ stay, and so do the held and toggled keys.
void HeadlessBackend::ClearScript() {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.clear();
}

void HeadlessBackend::Inject(Event ev) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(ev));
  }
  Wake();
}

SIZE HeadlessBackend::ScreenSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  return screen_;
}

DWORD HeadlessBackend::Now() {
  std::lock_guard<std::mutex> lock(mutex_);
  return clock_;
}

// The order of the checks matters: pending wakes and events first, then the script, then the
// timeout, and last a short real wait for other threads. A return does not promise an event, since
// a wake alone also ends the wait.
void HeadlessBackend::Wait(DWORD timeoutMs, const char* waiter) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The script is left alone while anything is queued, which keeps its events from piling up ahead
  // of the loop. One return uses up the wake, however many Wake() calls came before it.
  if (woken_ || !queue_.empty()) {
    woken_ = false;
    return;
  }
  // Comes before the timeout test, so even a poll with a timeout of 0 takes a script event.
  if (!script_.empty()) {
    Event ev = std::move(script_.front());
    script_.pop_front();
    // A time of 0 means unset: the event gets the clock as it stands when fed, including advances
    // already run.
    if (ev.time == 0) ev.time = clock_;
    // The cursor moves as the event is fed, so CursorPos() already agrees with it when the loop
    // takes it.
    if (ev.type == EventType::MouseMove || ev.type == EventType::ButtonDown ||
        ev.type == EventType::ButtonUp || ev.type == EventType::Wheel ||
        ev.type == EventType::TrayButtonDown || ev.type == EventType::TrayButtonUp ||
        ev.type == EventType::TrayMouseMove)
      cursorPos_ = ev.pt;
    // Runs before the press is queued, so the loop sees FocusOut, FocusIn and then ButtonDown. A
    // grab keeps the focus where it is.
    if (ev.type == EventType::ButtonDown && windowManager_ && !grab_) FocusClicked(ev.pt);
    queue_.push_back(std::move(ev));
    return;
  }
  if (timeoutMs == 0) return;
  // Another thread may still post or send; listen for it a little in real time.
  DWORD limit = std::min(timeoutMs, grace_);
  // With the default grace_ of 1000, an INFINITE wait listens for one second and a wait of 50 for
  // 50 ms; if nothing comes, both end in the exception below.
  cv_.wait_for(lock, std::chrono::milliseconds(limit), [this] { return woken_ || !queue_.empty(); });
  if (woken_ || !queue_.empty()) {
    woken_ = false;
    return;
  }
  throw ScriptExhausted(waiter ? waiter : "a loop");
}

// Looks only at queue_, so a loop that never calls Wait gets no scripted input.
bool HeadlessBackend::NextEvent(Event& ev) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (queue_.empty()) return false;
  ev = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

// The flag outlasts the notification, so a wake sent while nobody waits ends the next Wait.
// Setting it under the mutex keeps it from slipping between a waiter's check and its sleep.
void HeadlessBackend::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

// The window starts hidden, at the top of stacking_. Its handle must not be listed already, as the
// push does not check for duplicates.
void HeadlessBackend::CreateNativeWindow(const NativeWindowParams& p) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWindow& w = windows_[p.hwnd];
  w.rect = p.rect;
  w.popup = p.popup;
  w.toolWindow = p.toolWindow;
  w.topmost = p.topmost;
  w.owner = p.owner;
  w.title = p.title;
  stacking_.push_back(p.hwnd);
}

// Focus and grab are dropped with the window, without a focus event. The handle must leave
// stacking_ too, because lookups by windows_[h] would bring back an empty record.
void HeadlessBackend::DestroyNativeWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.erase(hwnd);
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), hwnd), stacking_.end());
  if (focused_ == hwnd) focused_ = nullptr;
  if (grab_ == hwnd) grab_ = nullptr;
}

void HeadlessBackend::SetNativeRect(HWND hwnd, const RECT& r) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.rect = r;
}

// Called with the mutex held and a known handle: one missing from stacking_ would be added.
void HeadlessBackend::Raise(HWND hwnd) {
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), hwnd), stacking_.end());
  stacking_.push_back(hwnd);
}

// Called with the mutex held. Popups take no focus from a window manager.
void HeadlessBackend::FocusClicked(POINT pt) {
  HWND hit = nullptr;
  // Going bottom to top, a later hit replaces an earlier one unless that would put an ordinary
  // window over a topmost one. With topmost A below ordinary B in stacking_, a point in both hits
  // A.
  for (HWND h : stacking_) {
    const NativeWindow& w = windows_[h];
    if (w.visible && !w.iconic && !w.popup && pt.x >= w.rect.left && pt.x < w.rect.right &&
        pt.y >= w.rect.top && pt.y < w.rect.bottom && (!hit || !windows_[hit].topmost || w.topmost))
      hit = h;
  }
  // A press on the bare desktop or on the focused window queues nothing and raises nothing.
  if (!hit || hit == focused_) return;
  Event ev;
  ev.time = clock_;
  ev.pt = pt;
  if (focused_) {
    ev.type = EventType::FocusOut;
    ev.hwnd = focused_;
    queue_.push_back(ev);
  }
  ev.type = EventType::FocusIn;
  ev.hwnd = hit;
  queue_.push_back(ev);
  focused_ = hit;
  Raise(hit);
}

// Showing also restores a minimized window. A popup is raised even without activation but then
// takes no focus; another window shown without activation keeps its place. Focus changes made here
// queue no events.
void HeadlessBackend::ShowNativeWindow(HWND hwnd, bool visible, bool activate) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  it->second.visible = visible;
  if (visible) {
    it->second.iconic = false;
    if (activate || it->second.popup) Raise(hwnd);
    if (activate) focused_ = hwnd;
  } else if (focused_ == hwnd) {
    focused_ = nullptr;
  }
}

void HeadlessBackend::SetNativeTitle(HWND hwnd, const std::string& utf8) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.title = utf8;
}

void HeadlessBackend::SetNativeTopmost(HWND hwnd, bool topmost) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.topmost = topmost;
}

// visible stays true, so drawing and hit testing must check iconic as well.
void HeadlessBackend::IconifyNativeWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.iconic = true;
  if (focused_ == hwnd) focused_ = nullptr;
}

void HeadlessBackend::FocusNativeWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (windows_.count(hwnd)) {
    focused_ = hwnd;
    Raise(hwnd);
  }
}

void HeadlessBackend::Present(HWND hwnd, const gfx::Surface& pixels, const RECT* rects, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  gfx::Surface& dst = it->second.pixels;
  // After a size change the old pixels no longer fit, so the whole surface is taken and the
  // rectangles are ignored.
  if (dst.Width() != pixels.Width() || dst.Height() != pixels.Height()) {
    dst = pixels;
    return;
  }
  RECT all{0, 0, pixels.Width(), pixels.Height()};
  for (int i = 0; i < count; ++i) {
    // Clipping keeps a rectangle that reaches past the surface from reading or writing outside its
    // rows.
    RECT r = gfx::RectIntersect(rects[i], all);
    for (int y = r.top; y < r.bottom; ++y)
      std::copy(pixels.Row(y) + r.left, pixels.Row(y) + r.right, dst.Row(y) + r.left);
  }
}

void HeadlessBackend::SetCursorShape(HWND, const CursorShape& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  cursor_ = shape;
}

POINT HeadlessBackend::CursorPos() {
  std::lock_guard<std::mutex> lock(mutex_);
  return cursorPos_;
}

void HeadlessBackend::SetCursorPos(POINT pt) {
  std::lock_guard<std::mutex> lock(mutex_);
  cursorPos_ = pt;
}

// Scripted events keep their own window; the grab's effect here is to stop a click from moving the
// focus.
void HeadlessBackend::GrabPointer(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  grab_ = hwnd;
}

// Callers draw straight into overlay_; the screen shows it only after DesktopOverlayChanged copies
// the changed part.
gfx::Surface& HeadlessBackend::DesktopOverlay() { return overlay_; }

void HeadlessBackend::DesktopOverlayChanged(const RECT& dirty) {
  int x0 = std::max(0, static_cast<int>(dirty.left)), y0 = std::max(0, static_cast<int>(dirty.top));
  int x1 = std::min(overlay_.Width(), static_cast<int>(dirty.right));
  int y1 = std::min(overlay_.Height(), static_cast<int>(dirty.bottom));
  // On a screen 1024 wide, a dirty span of 900 to 1100 copies columns 900 to 1023. The max in the
  // copy turns a reversed span into an empty one.
  for (int y = y0; y < y1; ++y)
    std::copy(overlay_.Row(y) + x0, overlay_.Row(y) + std::max(x0, x1), shownOverlay_.Row(y) + x0);
}

bool HeadlessBackend::GetClipboardText(std::string& utf8, size_t* tooLarge) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Set before the test for text, so that a caller answered false can tell an overlong text from
  // an empty clipboard.
  if (tooLarge) *tooLarge = clipboardTooLarge_;
  if (!clipboardHasText_) return false;
  utf8 = clipboard_;
  return true;
}

// Queues no ClipboardChanged event, unlike a change from outside.
bool HeadlessBackend::SetClipboardText(const std::string& utf8) {
  std::lock_guard<std::mutex> lock(mutex_);
  clipboard_ = utf8;
  clipboardHasText_ = true;
  clipboardTooLarge_ = 0;
  return true;
}

void HeadlessBackend::SetClipboardFromOutside(const std::string& utf8) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboard_ = utf8;
    clipboardHasText_ = true;
    clipboardTooLarge_ = 0;
  }
  Event ev;
  ev.type = EventType::ClipboardChanged;
  ev.text = utf8;
  ev.hasText = true;
  ev.time = Now();
  Inject(std::move(ev));
}

// A size of 0 marks the clipboard as having no text at all, rather than one that is too long.
void HeadlessBackend::ClearClipboardFromOutside() { OfferTooLargeTextFromOutside(0); }

void HeadlessBackend::OfferTooLargeTextFromOutside(size_t size) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboard_.clear();
    clipboardHasText_ = false;
    clipboardTooLarge_ = size;
  }
  Event ev;
  ev.type = EventType::ClipboardChanged;
  ev.tooLarge = size;
  ev.time = Now();
  Inject(std::move(ev));
}

size_t HeadlessBackend::AddOutsideWindow(const RECT& rect, DWORD takes) {
  std::lock_guard<std::mutex> lock(mutex_);
  OutsideWindow w;
  w.rect = rect;
  w.takes = takes;
  outside_.push_back(w);
  return outside_.size() - 1;
}

// Returns a copy, and a blank record for an unknown number. Numbers hold until ResetOutside.
HeadlessBackend::OutsideWindow HeadlessBackend::Outside(size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  return n < outside_.size() ? outside_[n] : OutsideWindow{};
}

std::vector<std::pair<HWND, DWORD>> HeadlessBackend::DragAnswers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_;
}

void HeadlessBackend::ResetOutside() {
  std::lock_guard<std::mutex> lock(mutex_);
  outside_.clear();
  answers_.clear();
  // The index would otherwise point into the emptied list.
  over_ = SIZE_MAX;
}

void HeadlessBackend::BeginDragOut(const DragOffer& offer) {
  std::lock_guard<std::mutex> lock(mutex_);
  offer_ = offer;
  over_ = SIZE_MAX;
  accepted_ = 0;
}

// Enters and leaves count only crossings, positions every call over a window. A window that takes
// the request gets it as asked; asked to move but taking only copies, it answers copy if that is
// allowed, else 0. The result is true even for 0, and accepted_ is kept for DragOutDrop.
bool HeadlessBackend::DragOutOver(POINT pt, DWORD requested, DWORD allowed, DWORD* accepted) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t hit = SIZE_MAX;
  // The latest window lies on top.
  for (size_t i = outside_.size(); i-- > 0;) {
    const RECT& r = outside_[i].rect;
    if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) {
      hit = i;
      break;
    }
  }
  if (hit != over_) {
    if (over_ != SIZE_MAX) ++outside_[over_].leaves;
    over_ = hit;
    if (hit != SIZE_MAX) ++outside_[hit].enters;
  }
  if (hit == SIZE_MAX) return false;
  OutsideWindow& w = outside_[hit];
  ++w.positions;
  w.lastPt = pt;
  w.requested = requested;
  // As another program's window would: what was asked for when it takes that, else a copy.
  accepted_ = (requested & w.takes) ? requested : (w.takes & allowed & kDragCopy);
  if (accepted) *accepted = accepted_;
  return true;
}

DWORD HeadlessBackend::DragOutDrop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (over_ == SIZE_MAX) return 0;
  OutsideWindow& w = outside_[over_];
  w.dropped = true;
  w.performed = accepted_;
  w.data = offer_;
  // Forgetting the window here keeps a following EndDragOut from counting a leave after the drop.
  over_ = SIZE_MAX;
  return accepted_;
}

void HeadlessBackend::EndDragOut() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (over_ != SIZE_MAX) ++outside_[over_].leaves;
  over_ = SIZE_MAX;
}

void HeadlessBackend::AnswerDrag(HWND hwnd, DWORD effect) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.emplace_back(hwnd, effect);
}

// Setting the same state again does nothing, so TrayReset comes only on a real appearance;
// disappearing queues no event.
void HeadlessBackend::SetTrayPresent(bool present) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (trayPresent_ == present) return;
    trayPresent_ = present;
    trayIcons_.clear();
  }
  if (present) RestartTray();
}

void HeadlessBackend::RestartTray() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!trayPresent_) return;
    trayIcons_.clear();
  }
  Event ev;
  ev.type = EventType::TrayReset;
  ev.time = Now();
  Inject(ev);
}

std::vector<HeadlessBackend::TrayCall> HeadlessBackend::TrayCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return trayCalls_;
}

void HeadlessBackend::ClearTrayCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  trayCalls_.clear();
}

std::vector<TrayIcon> HeadlessBackend::TrayIcons() {
  std::lock_guard<std::mutex> lock(mutex_);
  return trayIcons_;
}

bool HeadlessBackend::ShowTrayIcon(const TrayIcon& icon) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Recorded before the presence test, so refused attempts show up in TrayCalls() too.
  trayCalls_.push_back(TrayCall{true, icon.hwnd, icon.id, icon.tip});
  if (!trayPresent_) return false;
  auto it = std::find_if(trayIcons_.begin(), trayIcons_.end(),
                         [&](const TrayIcon& t) { return t.hwnd == icon.hwnd && t.id == icon.id; });
  // An icon with the same window and id is replaced in place and keeps its position in the
  // oldest-first order.
  if (it != trayIcons_.end())
    *it = icon;
  else
    trayIcons_.push_back(icon);
  return true;
}

void HeadlessBackend::RemoveTrayIcon(HWND hwnd, UINT id) {
  std::lock_guard<std::mutex> lock(mutex_);
  trayCalls_.push_back(TrayCall{false, hwnd, id, {}});
  std::erase_if(trayIcons_, [&](const TrayIcon& t) { return t.hwnd == hwnd && t.id == id; });
}

// The pointer outlives the lock. It stays valid until that window is destroyed, though its fields
// may change meanwhile.
const HeadlessBackend::NativeWindow* HeadlessBackend::Native(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

// Three passes keep the relative order within each group: topmost A, plain B, popup C, plain D
// come out as B, D, A, C.
std::vector<HWND> HeadlessBackend::Stacking() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<HWND> order;
  // Topmost windows and popups stay above the others.
  for (HWND h : stacking_)
    if (!windows_[h].topmost && !windows_[h].popup) order.push_back(h);
  for (HWND h : stacking_)
    if (windows_[h].topmost && !windows_[h].popup) order.push_back(h);
  for (HWND h : stacking_)
    if (windows_[h].popup) order.push_back(h);
  return order;
}

gfx::Surface HeadlessBackend::ComposeScreen() {
  // Fetched before locking because Stacking() takes the same mutex.
  std::vector<HWND> order = Stacking();
  std::lock_guard<std::mutex> lock(mutex_);
  gfx::Surface screen(screen_.cx, screen_.cy, 0x008080);
  for (HWND h : order) {
    const NativeWindow& w = windows_[h];
    if (!w.visible || w.iconic) continue;
    for (int y = 0; y < w.pixels.Height(); ++y)
      for (int x = 0; x < w.pixels.Width(); ++x)
        screen.Set(w.rect.left + x, w.rect.top + y, w.pixels.Row(y)[x]);
  }
  // A zero overlay pixel changes nothing; 0xFFFFFF over the 0x008080 background gives 0xFF7F7F.
  for (int y = 0; y < screen.Height() && y < shownOverlay_.Height(); ++y)
    for (int x = 0; x < screen.Width() && x < shownOverlay_.Width(); ++x)
      screen.Row(y)[x] ^= shownOverlay_.Row(y)[x];
  return screen;
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
  return gfx::WritePng(ComposeScreen(), path);
}

// Writes the window's own last presented pixels, without overlay or covering windows, so it also
// works for hidden and minimized ones.
bool HeadlessBackend::SaveWindowShot(HWND hwnd, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return false;
  return gfx::WritePng(it->second.pixels, path);
}

}  // namespace backend
