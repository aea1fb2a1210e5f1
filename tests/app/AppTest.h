// What the program's tests share: a frame holding a history view of a chosen class and
// its document, wired as the document template wires them, with a message bar that
// keeps the last status message; a folder of their own for files; the clipboard.
#pragma once

#include <string>
#include <vector>

#include "Script.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"
#include "listview/DragListView.h"

class CQuilletDoc;

namespace apptest {

// A folder under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Long texts shortened to their length, their first bytes and a hash of all of them, so
// that a failed comparison stays readable.
std::vector<std::string> Brief(const std::vector<std::string>& texts);

std::string ReadFile(const std::string& path);
// The bytes of a history file of fewer than 255 texts, each shorter than 255 bytes.
std::string ShortHistoryFile(const std::vector<std::string>& texts);
void WriteFile(const std::string& path, const std::string& bytes);

// The clipboard's CF_TEXT, put there by this process.
void SetClipboardText(const std::string& cp932);
void EmptyTheClipboard();
// "<none>" when the clipboard holds no text.
std::string ClipboardText();

// A press at `from`, moves to `to`, and the release there, in screen coordinates; Ctrl
// held over the target when asked.
void Drag(POINT from, POINT to, bool ctrl = false);

// Texts a Unicode program gives, in UTF-8 as the backend speaks it.
std::u16string Utf16Of(const std::string& utf8);
std::string Utf8Of(const std::u16string& utf16);
// A text as it comes from a Unicode program: with its original when the code page
// cannot hold it.
CHistoryText UnicodeText(const std::string& utf8);
// The text the system clipboard holds (UTF-8); "<none>" without one.
std::string SystemClipboardText();

// The text of the message box's prompt, read while the box is up.
std::string MessageBoxPrompt(HWND box);

// The program's loop: each message passes the application's PreTranslateMessage (the
// frame's accelerators, a modeless dialog's keys) before it is dispatched. Returns when
// the queue and the input script are empty.
void RunLoop(CWinApp& app);

// The application object of a test: its settings go to an ini file in a folder of the
// test's own.
class TestApp : public CWinApp {
 public:
  TestApp();
  std::string IniPath() const { return m_pszProfileName; }

 private:
  TempDir dir_;
};

// A frame with one view of viewClass over a new CQuilletDoc, made the application's
// main window and shown.
class Host {
 public:
  Host(CWinApp& app, CRuntimeClass* viewClass);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  CFrameWnd* Frame() const { return frame_; }
  CQuilletDoc* Doc() const { return doc_; }
  CDragListView* View() const { return view_; }
  template <class T>
  T* ViewAs() const {
    return static_cast<T*>(view_);
  }

  // A command as a menu sends it to the frame: not run while its update handler
  // disables it.
  void Command(UINT id);
  // The state (MF_CHECKED, MF_GRAYED) of the item in the main menu once the frame has
  // updated the popup that holds it.
  UINT MenuState(UINT id);

  // The last status message shown on the frame.
  std::string Message() const;
  void ClearMessage();

  // The full texts of the view's string list, and the lines its list box shows.
  std::vector<std::string> Texts() const;
  // Each item's whole text in UTF-8: its original, or its bytes converted.
  std::vector<std::string> Wholes() const;
  // Which items keep an original.
  std::vector<bool> Lossy() const;
  std::vector<std::string> Shown() const;
  int Selection() const;
  // Appends texts without marking the document modified, through the list operations.
  void Fill(const std::vector<std::string>& texts);
  // The same for texts given in UTF-8, as a Unicode program gives them.
  void FillUnicode(const std::vector<std::string>& utf8);
  // The centre of an item's visible part, in screen coordinates.
  POINT ItemCentre(int index) const;
  // A point of the list box below its last item, in screen coordinates.
  POINT BelowItems() const;

 private:
  void Add(const std::vector<CHistoryText>& texts);

  CWinApp& app_;
  CFrameWnd* frame_ = nullptr;
  HWND hwndFrame_ = nullptr;  // tells whether frame_ still lives
  CQuilletDoc* doc_ = nullptr;
  CDragListView* view_ = nullptr;
  CWnd messageBar_;
};

}  // namespace apptest
