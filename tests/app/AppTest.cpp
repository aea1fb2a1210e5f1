/*
 * Lets a test drive a view of the program and read back what it did. Host builds the frame,
 * document and view and takes them down again; input goes in through the script helpers or as
 * window messages, and pumping the queue lets it take effect before a result is read. Texts cross
 * between CP932 bytes, UTF-8 and UTF-16 on the way, so each helper keeps to one encoding at its
 * edge. The clipboard belongs to the whole process, so what one test leaves there the next one
 * finds.
 */
#include "AppTest.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "controls/listboxapi.h"
#include "framework/CreateContext.h"
#include "history/QuilletDoc.h"
#include "res/resource.h"
#include "user/clipboardapi.h"

namespace apptest {

TempDir::TempDir() {
  // A writable array, since mkdtemp puts the chosen name over the six X's.
  char pattern[] = "/tmp/quillet-app-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code given, a file system error is dropped and does not throw out of the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> Brief(const std::vector<std::string>& texts) {
  std::vector<std::string> brief;
  for (const std::string& t : texts) {
    // A text of 64 bytes stays as it is; one of 65 becomes "<65 bytes: ", its first 8 bytes and 16
    // hex digits. The hash covers the whole text, so two long texts that differ only near the end
    // still compare as different.
    if (t.size() <= 64) {
      brief.push_back(t);
      continue;
    }
    char hash[32];
    snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>()(t));
    brief.push_back("<" + std::to_string(t.size()) + " bytes: " + t.substr(0, 8) + "..., " + hash + ">");
  }
  return brief;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SetClipboardText(const std::string& cp932) {
  // One byte more than the text, for the null that ends CF_TEXT data.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
  std::memcpy(GlobalLock(h), cp932.c_str(), cp932.size() + 1);
  GlobalUnlock(h);
  OpenClipboard(nullptr);
  EmptyClipboard();
  // The clipboard owns the memory from here on, so it is not freed here.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

void EmptyTheClipboard() {
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

std::string ClipboardText() {
  std::string text = "<none>";
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      // Copied while the memory is locked and the clipboard open; the pointer is not to be used
      // after either ends. The copy stops at the first null.
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

void Drag(POINT from, POINT to, bool ctrl) {
  // Far enough from the last press that this one is no double click.
  script::Advance(2000);
  script::MouseDown(from.x, from.y);
  script::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  // Ctrl goes down after the press and the first move, so the drag starts as a plain one, and it
  // comes up after the release, so the drop still sees it.
  if (ctrl) script::KeyDown(VK_CONTROL);
  script::MouseMove(to.x, to.y);
  script::MouseUp(to.x, to.y);
  if (ctrl) script::KeyUp(VK_CONTROL);
  script::Pump();
}

std::u16string Utf16Of(const std::string& utf8) {
  // The first call only measures, the second converts. The length is passed, so no closing null is
  // counted and nulls inside the text survive. Empty input makes the call return 0 and gives an
  // empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), reinterpret_cast<LPWSTR>(out.data()),
                        n);
  return out;
}

std::string Utf8Of(const std::u16string& utf16) {
  LPCWSTR p = reinterpret_cast<LPCWSTR>(utf16.data());
  int n = WideCharToMultiByte(CP_UTF8, 0, p, static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, p, static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

CHistoryText UnicodeText(const std::string& utf8) { return CHistoryText::FromUnicode(Utf16Of(utf8)); }

std::string SystemClipboardText() {
  std::string text;
  if (!script::Headless().GetClipboardText(text)) return "<none>";
  return text;
}

std::string ShortHistoryFile(const std::vector<std::string>& texts) {
  // 0x14 is 20, the length of the version string after it. The number of texts follows in two
  // bytes, low byte first: three texts give 03 00.
  std::string bytes = std::string("\x14") + "Quillet version 1.00" + static_cast<char>(texts.size()) + '\0';
  // One length byte and then the text without a null: "ab" becomes 02 61 62.
  for (const std::string& t : texts) bytes += static_cast<char>(t.size()) + t;
  return bytes;
}

std::string MessageBoxPrompt(HWND box) {
  char text[1024] = "";
  GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
  return text;
}

void RunLoop(CWinApp& app) {
  backend::HeadlessBackend& h = script::Headless();
  MSG m;
  for (;;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // Taking WM_QUIT off the queue used it up, so it is posted again with its exit code for
        // whoever looks at the queue after this loop.
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      if (app.PreTranslateMessage(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Asked only once the queue is empty: input still in the script means another round, and
    // without any the loop would have nothing left to wait for.
    if (h.ScriptPending() == 0) break;
    h.Wait(0, "the program's loop");
  }
}

namespace {

// The popup of `menu`, at any depth, that holds the command, and the item's position in it.
HMENU PopupHolding(HMENU menu, UINT id, int& index) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // Submenus are searched depth first, and the first match wins. An item that opens a submenu
    // has no command id of its own, so it is never compared. The index is written only on a match.
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (HMENU found = PopupHolding(sub, id, index)) return found;
    } else if (GetMenuItemID(menu, i) == id) {
      index = i;
      return menu;
    }
  }
  return nullptr;
}

}  // namespace

TestApp::TestApp() {
  // The name is heap memory released with free, so its replacement comes from strdup, which
  // allocates to match.
  std::free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = ::strdup(dir_.File("Quillet.ini").c_str());
}

Host::Host(CWinApp& app, CRuntimeClass* viewClass) : app_(app) {
  doc_ = new CQuilletDoc;
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = doc_;
  frame_ = new CFrameWnd;
  // The context has to be complete by now: creating the frame makes the view from the class and
  // document it names.
  if (!frame_->Create(nullptr, "history", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr, 0,
                      &context))
    throw std::runtime_error("the frame was not made");
  // Kept beside the pointer because a test may close the frame, after which only the handle can
  // still be asked whether the window exists.
  hwndFrame_ = frame_->m_hWnd;
  // Hidden: the frame lays out control bars only, and this one must not cover the view.
  messageBar_.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame_, AFX_IDW_STATUS_BAR);
  frame_->InitialUpdateFrame(doc_, TRUE);
  app_.m_pMainWnd = frame_;
  // Read only after the initial update has set the active view. The cast is unchecked, so
  // viewClass must derive from CDragListView.
  view_ = static_cast<CDragListView*>(frame_->GetActiveView());
  script::Pump();
  // The frame shows its idle text by now.
  ClearMessage();
}

Host::~Host() {
  // Cleared first, so the application does not point at a frame that is going away.
  app_.m_pMainWnd = nullptr;
  // The frame takes its view along, and the view's going deletes the document.
  if (IsWindow(hwndFrame_)) frame_->DestroyWindow();
  script::Pump();
  // What an idle time of the program would free.
  CWnd::DeleteTempMap();
}

void Host::Command(UINT id) { frame_->SendMessage(WM_COMMAND, id); }

UINT Host::MenuState(UINT id) {
  // A fresh copy from the resources, so the state read below owes nothing to earlier updates of
  // the frame's own menu.
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  if (menu == nullptr) throw std::runtime_error("no main menu");
  int index = -1;
  HMENU popup = PopupHolding(menu, id, index);
  // GetMenuState also answers -1 for an item it cannot find, so a command missing from the menu
  // gives the same result.
  UINT state = static_cast<UINT>(-1);
  if (popup != nullptr) {
    // Sent, not posted: the frame's update handlers have finished before the state is read.
    frame_->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    state = GetMenuState(popup, id, MF_BYCOMMAND);
  }
  DestroyMenu(menu);
  return state;
}

std::string Host::Message() const {
  CString text;
  messageBar_.GetWindowText(text);
  return static_cast<LPCTSTR>(text);
}

void Host::ClearMessage() { messageBar_.SetWindowText(""); }

std::vector<std::string> Host::Texts() const {
  std::vector<std::string> texts;
  const CStringList* list = view_->GetList();
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const CString& text = list->GetNext(pos);
    texts.emplace_back(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
  }
  return texts;
}

std::vector<std::string> Host::Wholes() const {
  std::vector<std::string> texts;
  const CStringList* list = view_->GetList();
  // GetNext is called only to move pos on, after the body has used it.
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr; list->GetNext(pos))
    texts.push_back(Utf8Of(view_->GetTextAt(pos).ToUnicode()));
  return texts;
}

std::vector<bool> Host::Lossy() const {
  std::vector<bool> lossy;
  for (int i = 0; i < view_->GetCount(); ++i) lossy.push_back(view_->GetOriginal(i) != nullptr);
  return lossy;
}

std::vector<std::string> Host::Shown() const {
  std::vector<std::string> lines;
  HWND list = view_->m_hWnd;
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXT also writes a closing null, which lands on the string's own terminator, so the
    // size leaves it out.
    std::string line(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
    lines.push_back(line);
  }
  return lines;
}

int Host::Selection() const { return static_cast<int>(SendMessageA(view_->m_hWnd, LB_GETCURSEL, 0, 0)); }

void Host::Fill(const std::vector<std::string>& texts) {
  std::vector<CHistoryText> all;
  for (const std::string& t : texts) all.emplace_back(CString(t.data(), static_cast<int>(t.size())));
  Add(all);
}

void Host::FillUnicode(const std::vector<std::string>& utf8) {
  std::vector<CHistoryText> all;
  for (const std::string& t : utf8) all.push_back(UnicodeText(t));
  Add(all);
}

void Host::Add(const std::vector<CHistoryText>& texts) {
  BOOL modifyDoc = view_->m_bModifyDoc;
  // Off while the texts go in, then put back to what it was, which need not be TRUE.
  view_->m_bModifyDoc = FALSE;
  for (const CHistoryText& text : texts) view_->AddString(text);
  view_->m_bModifyDoc = modifyDoc;
}

POINT Host::ItemCentre(int index) const {
  RECT r{}, client{};
  SendMessageA(view_->m_hWnd, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  // An item is as wide as the list's horizontal extent, which may pass the window's edge.
  GetClientRect(view_->m_hWnd, &client);
  // In a client area 200 wide, an item from 0 to 500 is cut to 0 to 200 and its centre is 100, not
  // 250, which lies outside. The item must be at least partly in view: one scrolled away leaves an
  // empty rectangle and no useful point.
  IntersectRect(&r, &r, &client);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(view_->m_hWnd, &p);
  return p;
}

POINT Host::BelowItems() const {
  RECT client{};
  GetClientRect(view_->m_hWnd, &client);
  // Three pixels above the bottom edge, which is below the items only while they do not fill the
  // list.
  POINT p{client.right / 2, client.bottom - 3};
  ClientToScreen(view_->m_hWnd, &p);
  return p;
}

}  // namespace apptest
