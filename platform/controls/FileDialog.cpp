/*
 * Runs the Open and Save As dialogs, and extracts file titles. Run checks the caller's
 * OPENFILENAMEA, picks a starting folder, builds the template and stays in the modal loop while
 * Proc passes messages to the caller's hook and then to the dialog's own handlers. Navigate and
 * Refresh keep the folder, the pattern and the entries in step with the controls, whose item
 * indices serve directly as indices into the vectors here. Accept turns the typed name into a
 * path, Check asks the questions the flags call for, and Store writes the results back before the
 * dialog ends.
 */
#include "controls/FileDialog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "base/FileSystem.h"
#include "controls/CommonDialog.h"
#include "controls/CommonDialogIds.h"
#include "controls/CommonDialogTemplate.h"
#include "controls/FileIcons.h"
#include "controls/comboboxapi.h"
#include "controls/listboxapi.h"

namespace commdlg {
namespace {

const char kOpenTitle[] = "ファイルを開く";
const char kSaveTitle[] = "名前を付けて保存";
const char kOpenButton[] = "開く(&O)";
const char kSaveButton[] = "保存(&S)";
const char kCancel[] = "キャンセル";
const char kHelp[] = "ヘルプ(&H)";
const char kFolderLabel[] = "ファイルの場所(&I):";
const char kNameLabel[] = "ファイル名(&N):";
const char kTypeLabel[] = "ファイルの種類(&T):";
const char kReadOnlyLabel[] = "読み取り専用(&R)";
const char kUpLabel[] = "↑";
const char kPathMissing[] = "%s\nパスが存在しません。\nパスが正しいかどうか確認してください。";
const char kFileMissing[] = "%s\nファイルが見つかりません。\nファイル名を確認して再実行してください。";
const char kOverwrite[] = "%s は既に存在します。\n上書きしますか?";
const char kCreate[] = "%s は存在しません。\n作成しますか?";
const char kReadOnlyFile[] = "%s\nこのファイルは読み取り専用です。\n別の名前で保存してください。";

const int kLookIn = cmb2;
const int kFolderUp = psh1;
const int kEntries = lst1;
const int kTypes = cmb1;
const int kName = edt1;
const int kReadOnly = chx1;
const int kIconGap = 3;       // between a picture and its name
const int kLookInIndent = 10;  // a level deeper in the folder list
const INT_PTR kTooSmall = 100;  // the dialog's result when lpstrFile cannot hold the name

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Where the name after the last separator starts; a backslash that is the second byte
// of a character does not separate.
size_t NameStart(const std::string& path) {
  // The walk steps by whole characters, so a trail byte is never compared. "/save/a.txt" gives 6,
  // a path without a separator gives 0, and one that ends in a separator gives its own size.
  const char* p = path.c_str();
  const char* end = p + path.size();
  size_t start = 0;
  for (const char* q = p; q < end; q += mbcs::CharLength(q, end))
    if (IsSeparator(*q)) start = static_cast<size_t>(q - p) + 1;
  return start;
}

// A plain byte search is enough, because '*' and '?' lie below the range of Shift_JIS trail bytes.
bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Strips spaces only; a string of nothing but spaces becomes empty, which Accept and MatchesAny
// take as nothing entered.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }
bool IsFolder(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool IsReadOnly(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// A typed name, relative to `folder` unless it starts at the root, as a full path.
std::string FullPath(const std::string& folder, const std::string& typed) {
  std::string joined = !typed.empty() && IsSeparator(typed[0]) ? typed : folder + "/" + typed;
  std::vector<char> buf(joined.size() + MAX_PATH);
  DWORD n = GetFullPathNameA(joined.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
  // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small; both
  // fall back to the joined path. Separators at the end are then dropped, so "/save/" becomes
  // "/save", while "/" stays and a last backslash that belongs to a double-byte character is kept.
  std::string full = n && n < buf.size() ? std::string(buf.data(), n) : joined;
  while (full.size() > 1 && IsSeparator(full.back()) && NameStart(full) == full.size()) full.pop_back();
  return full;
}

// Characters of a name for matching: a single byte upper-cased, a double-byte one as
// lead * 256 + trail.
std::vector<unsigned> Characters(const std::string& s) {
  // Whole characters let '?' stand for one double-byte character and keep a trail byte from
  // matching on its own. Only a to z are folded: "a" becomes 65, and the bytes 0x82 0xA0 become
  // 130 * 256 + 160 = 33440.
  std::vector<unsigned> out;
  const char* p = s.c_str();
  const char* end = p + s.size();
  while (p < end) {
    size_t n = mbcs::CharLength(p, end);
    unsigned c = static_cast<unsigned char>(p[0]);
    if (n == 2) c = c * 256 + static_cast<unsigned char>(p[1]);
    else if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    out.push_back(c);
    p += n;
  }
  return out;
}

// Matches without recursion: star remembers the last '*' and mark the place in the name where its
// run ends. On a mismatch that run grows by one character and the rest of the pattern is tried
// again. For "a.b.txt" and "*.txt" the first dot fails at "b", mark moves on to the second dot,
// and the rest fits. "*.*" is answered at once, so it also takes names without a dot.
bool Matches(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  std::vector<unsigned> n = Characters(name), p = Characters(pattern);
  size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

// Whether the name matches one of the patterns of a "*.qlt;*.txt" list.
bool MatchesAny(const std::string& name, const std::string& patterns) {
  // "*.qlt;*.txt" is cut at 5 and then at its end, 11; at becomes 12 and the loop stops. Empty
  // parts are skipped, so an empty list matches nothing.
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t semi = patterns.find(';', at);
    if (semi == std::string::npos) semi = patterns.size();
    std::string one = Trim(patterns.substr(at, semi - at));
    if (!one.empty() && Matches(name, one)) return true;
    at = semi + 1;
  }
  return false;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || IsSeparator(folder.back()) ? folder + name : folder + "/" + name;
}

}  // namespace

FileDialog::FileDialog(OPENFILENAMEA& ofn, bool save) : ofn_(ofn), save_(save) {}

// Runs before the dialog exists and sets the error code for the first failed test. The older,
// shorter structure size is accepted too, so the members added after it must not be read here.
bool FileDialog::Validate() {
  if (ofn_.lStructSize != sizeof(OPENFILENAMEA) && ofn_.lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
    SetError(CDERR_STRUCTSIZE);
    return false;
  }
  if (ofn_.hwndOwner && !IsWindow(ofn_.hwndOwner)) {
    SetError(CDERR_DIALOGFAILURE);
    return false;
  }
  if (!ofn_.lpstrFile || ofn_.nMaxFile == 0) {
    SetError(CDERR_INITIALIZATION);
    return false;
  }
  if ((ofn_.Flags & OFN_ENABLEHOOK) && !ofn_.lpfnHook) {
    SetError(CDERR_NOHOOK);
    return false;
  }
  return true;
}

// Both sources hold a name and its pattern as neighbouring null-terminated strings:
// "Text\0*.txt\0\0" gives one filter. The caller's custom filter takes index 0 if it has a
// pattern, and hasCustom_ records that the filters after it are shifted by one.
void FileDialog::ReadFilters() {
  filters_.clear();
  hasCustom_ = false;
  if (const char* c = ofn_.lpstrCustomFilter) {
    const char* pattern = c + std::strlen(c) + 1;
    if (*pattern) {
      filters_.push_back({c, pattern});
      hasCustom_ = true;
    }
  }
  for (const char* p = ofn_.lpstrFilter; p && *p;) {
    std::string name = p;
    p += name.size() + 1;
    if (!*p) break;  // a name without its pattern ends the list
    std::string pattern = p;
    p += pattern.size() + 1;
    filters_.push_back({name, pattern});
  }
}

// Each label comes just before its control, since a static control's mnemonic moves the focus to
// the next control that can take it. The HASSTRINGS styles let the drawing code read item texts
// back, and LBS_WANTKEYBOARDINPUT brings the WM_VKEYTOITEM that Proc uses for Backspace.
void FileDialog::Layout(CommonDialogTemplate& t) const {
  const DWORD label = SS_LEFT | WS_GROUP;
  const DWORD choice = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
  t.Add(label, 7, 8, 75, 8, stc4, "STATIC", kFolderLabel);
  t.Add(choice | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 85, 6, 183, 150, kLookIn, "COMBOBOX", "");
  t.Add(BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, 273, 6, 20, 13, kFolderUp, "BUTTON", kUpLabel);
  t.Add(LBS_MULTICOLUMN | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
            LBS_WANTKEYBOARDINPUT | WS_HSCROLL | WS_TABSTOP | WS_GROUP,
        7, 24, 286, 110, kEntries, "LISTBOX", "", WS_EX_CLIENTEDGE);
  t.Add(label, 7, 142, 75, 8, stc3, "STATIC", kNameLabel);
  t.Add(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 85, 140, 150, 12, kName, "EDIT", "");
  t.Add(label, 7, 158, 75, 8, stc2, "STATIC", kTypeLabel);
  t.Add(choice, 85, 156, 150, 80, kTypes, "COMBOBOX", "");
  // Without this box GetDlgItem returns null, which Init and Store both test for.
  if (!(ofn_.Flags & OFN_HIDEREADONLY))
    t.Add(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 85, 175, 120, 10, kReadOnly, "BUTTON", kReadOnlyLabel);
  t.Add(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 243, 139, 50, 14, IDOK, "BUTTON",
        save_ ? kSaveButton : kOpenButton);
  t.Add(BS_PUSHBUTTON | WS_TABSTOP, 243, 156, 50, 14, IDCANCEL, "BUTTON", kCancel);
  if (ofn_.Flags & OFN_SHOWHELP) t.Add(BS_PUSHBUTTON | WS_TABSTOP, 243, 173, 50, 14, pshHelp, "BUTTON", kHelp);
}

void FileDialog::Init() {
  // A hook pointer without OFN_ENABLEHOOK is ignored; hook_ then stays null and CallHook answers
  // 0.
  if (ofn_.Flags & OFN_ENABLEHOOK) hook_ = ofn_.lpfnHook;
  HWND types = GetDlgItem(dialog_, kTypes);
  for (const Filter& f : filters_) SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
  int selected = 0;
  // nFilterIndex counts the caller's filters from 1, and 0 means the custom filter. An index of 2
  // selects entry 1 without a custom filter and entry 2 with one; an index past the end is clamped
  // to the last entry.
  if (ofn_.nFilterIndex > 0) selected = static_cast<int>(ofn_.nFilterIndex) - 1 + (hasCustom_ ? 1 : 0);
  selected = std::clamp(selected, 0, std::max(0, static_cast<int>(filters_.size()) - 1));
  if (!filters_.empty()) SendMessageA(types, CB_SETCURSEL, selected, 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the pattern has to be set here. One that Run took from
  // lpstrFile wins over the selected filter.
  if (pattern_.empty()) pattern_ = filters_.empty() ? "*.*" : filters_[selected].pattern;
  if (HWND box = GetDlgItem(dialog_, kReadOnly))
    SendMessageA(box, BM_SETCHECK, (ofn_.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED, 0);
  SetDlgItemTextA(dialog_, kName, startName_.c_str());
  Navigate(folder_);
  CenterOver(dialog_, ofn_.hwndOwner ? GetAncestor(ofn_.hwndOwner, GA_ROOT) : nullptr);
  // Moves the focus to the name edit; Proc returns FALSE without a hook, so the dialog manager
  // leaves it there.
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kName)), TRUE);
}

void FileDialog::Navigate(const std::string& folder) {
  // The copy must come first: LookInChosen passes an element of lookIn_, which FillLookIn
  // rebuilds, so the parameter is not to be used after that call. The process's current directory
  // follows each move, and Run puts it back only for OFN_NOCHANGEDIR.
  folder_ = folder;
  SetCurrentDirectoryA(folder_.c_str());
  FillLookIn();
  HWND up = GetDlgItem(dialog_, kFolderUp);
  bool atRoot = folder_ == "/";
  // The focus has to leave the button before it is disabled, or keystrokes would go to a window
  // that cannot take them.
  if (atRoot && GetFocus() == up) SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kEntries)), TRUE);
  EnableWindow(up, !atRoot);
  Refresh();
}

// Splits the open folder into its chain of ancestors: "/home/save" gives "/", "/home" and
// "/home/save". A combo index is therefore also the depth of the folder, and the last entry is the
// open one; LookInChosen, Command and DrawLookIn rely on both.
void FileDialog::FillLookIn() {
  lookIn_.assign(1, "/");
  const char* p = folder_.c_str();
  const char* end = p + folder_.size();
  std::string path;
  for (const char* q = p; q < end;) {
    while (q < end && IsSeparator(*q)) ++q;
    const char* start = q;
    while (q < end && !IsSeparator(*q)) q += mbcs::CharLength(q, end);
    if (q == start) break;
    path += "/" + std::string(start, q);
    lookIn_.push_back(path);
  }
  HWND combo = GetDlgItem(dialog_, kLookIn);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& f : lookIn_) {
    std::string name = f == "/" ? f : f.substr(NameStart(f));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageA(combo, CB_SETCURSEL, lookIn_.size() - 1, 0);
}

// A folder chosen in the look-in list is opened; a choice given up leaves the one shown.
void FileDialog::LookInChosen() {
  int chosen = static_cast<int>(SendDlgItemMessageA(dialog_, kLookIn, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 without a selection, and choosing the folder already open does not read
  // it again.
  if (chosen < 0 || chosen >= static_cast<int>(lookIn_.size()) || lookIn_[chosen] == folder_) return;
  Navigate(lookIn_[chosen]);
}

// Reads the folder again and refills the list. A folder that cannot be opened gives an empty list,
// without a message.
void FileDialog::Refresh() {
  entries_.clear();
  std::string native = base::NativePath(folder_.c_str());
  bool hidden = (ofn_.Flags & OFN_FORCESHOWHIDDEN) != 0;
  if (DIR* dir = opendir(native.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == ".." || (!hidden && name[0] == '.')) continue;
      struct stat st;
      // stat follows symbolic links, so a link to a folder is listed as a folder and a link to
      // nothing is left out.
      if (stat(Joined(native, name).c_str(), &st) != 0) continue;
      Entry entry{base::AnsiPath(name), S_ISDIR(st.st_mode)};
      // Folders skip the pattern, or a filter such as "*.txt" would leave no way down into them.
      if (!entry.folder && !MatchesAny(entry.name, pattern_)) continue;
      entries_.push_back(std::move(entry));
    }
    closedir(dir);
  }
  // Folders come first, then names without regard to case. The byte comparison at the end gives
  // names that differ only in case a fixed order.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    int c = lstrcmpiA(a.name.c_str(), b.name.c_str());
    return c != 0 ? c < 0 : a.name < b.name;
  });
  // The list box has no LBS_SORT, so items stay in the order of entries_ and a selected index can
  // be used on the vector. The item data carries the folder flag that DrawEntry reads.
  HWND list = GetDlgItem(dialog_, kEntries);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // The columns are as wide as the longest name with its picture.
  HDC dc = GetDC(list);
  // A DC from GetDC starts with the system font, so the list's own font is selected before
  // measuring.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    int at = static_cast<int>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str())));
    SendMessageA(list, LB_SETITEMDATA, at, e.folder);
    SIZE size{};
    GetTextExtentPoint32A(dc, e.name.c_str(), static_cast<int>(e.name.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  RECT c;
  GetClientRect(list, &c);
  // The 2 is the left margin from DrawEntry and the 4 the extra label width from
  // DrawPictureAndName; the last 12 keep columns apart. The width stays between 60 and the client
  // width, and the inner max keeps that upper bound at 60 or more, as std::clamp needs a range
  // that is not reversed.
  int column = 2 + kFileIconSize + kIconGap + widest + 4 + 12;
  SendMessageA(list, LB_SETCOLUMNWIDTH, std::clamp<int>(column, 60, std::max<int>(60, c.right)), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Takes a combo index, which may be -1, and replaces whatever pattern was in force, a typed one
// included.
void FileDialog::SelectFilter(int index) {
  if (index < 0 || index >= static_cast<int>(filters_.size())) return;
  pattern_ = filters_[index].pattern;
  Refresh();
}

// Returns true for the ids it knows, even when the notification code calls for nothing. entry
// stays null without a valid selection, so the list case can leave early.
bool FileDialog::Command(WORD id, WORD code) {
  HWND list = GetDlgItem(dialog_, kEntries);
  int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  const Entry* entry = selected >= 0 && selected < static_cast<int>(entries_.size()) ? &entries_[selected] : nullptr;
  switch (id) {
    case IDOK:
      Accept();
      return true;
    case IDCANCEL:
      EndDialog(dialog_, IDCANCEL);
      return true;
    case kFolderUp:
      if (code == BN_CLICKED) Navigate(FullPath(folder_, ".."));
      return true;
    case kEntries:
      if (!entry) return true;
      // Selecting a folder leaves the name edit alone, so a name typed for saving survives
      // browsing.
      if (code == LBN_SELCHANGE && !entry->folder) SetDlgItemTextA(dialog_, kName, entry->name.c_str());
      if (code == LBN_DBLCLK) {
        if (entry->folder) Navigate(Joined(folder_, entry->name));
        else Accept();
      }
      return true;
    case kTypes:
      if (code == CBN_SELCHANGE)
        SelectFilter(static_cast<int>(SendMessageA(GetDlgItem(dialog_, kTypes), CB_GETCURSEL, 0, 0)));
      return true;
    case kLookIn: {
      HWND combo = GetDlgItem(dialog_, kLookIn);
      // While the list is down, the arrows only point; the choice is made when it closes.
      if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)))
        LookInChosen();
      if (code == CBN_SELENDCANCEL) SendMessageA(combo, CB_SETCURSEL, lookIn_.size() - 1, 0);
      return true;
    }
    case pshHelp:
      // The owner gets the registered help message with the dialog and the structure; without an
      // owner the button does nothing.
      if (ofn_.hwndOwner)
        SendMessageA(ofn_.hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog_),
                     reinterpret_cast<LPARAM>(&ofn_));
      return true;
  }
  return false;
}

// Tries the meanings of the input in a fixed order: a folder selected in the focused list, a
// wildcard, a typed folder, and last a file name. Only the file name can end the dialog; the
// others move to a folder, change the pattern or ask again.
void FileDialog::Accept() {
  HWND list = GetDlgItem(dialog_, kEntries);
  HWND edit = GetDlgItem(dialog_, kName);
  int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  // The focus test tells Enter in the list from a click on the button, which takes the focus
  // itself; after a click the name edit decides.
  if (GetFocus() == list && selected >= 0 && selected < static_cast<int>(entries_.size()) &&
      entries_[selected].folder) {
    Navigate(Joined(folder_, entries_[selected].name));
    return;
  }
  std::string typed = Trim(ItemText(dialog_, kName));
  if (typed.empty()) return;
  // WM_NEXTDLGCTL also selects the edit's text, so the next typing replaces the rejected name.
  auto again = [&] { SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE); };
  if (HasWildcard(typed)) {
    size_t start = NameStart(typed);
    if (start) {
      std::string folder = FullPath(folder_, typed.substr(0, start));
      if (!IsFolder(folder)) {
        Ask(dialog_, kPathMissing, folder, MB_OK | MB_ICONEXCLAMATION);
        again();
        return;
      }
      folder_ = folder;
    }
    pattern_ = typed.substr(start);
    if (ofn_.lpstrCustomFilter) {
      char* c = ofn_.lpstrCustomFilter;
      size_t nameLen = std::strlen(c);
      // The buffer keeps its name and gets the new pattern behind it, closed by two nulls. "Own"
      // and "*.sav" need 3 + 5 + 3 = 11 bytes, the last null at index 10. If they do not fit, the
      // buffer stays unchanged and the pattern still applies to the dialog.
      if (nameLen + pattern_.size() + 3 <= ofn_.nMaxCustFilter) {
        std::memcpy(c + nameLen + 1, pattern_.c_str(), pattern_.size() + 1);
        c[nameLen + pattern_.size() + 2] = '\0';
      }
    }
    SetDlgItemTextA(dialog_, kName, pattern_.c_str());
    Navigate(folder_);
    again();
    return;
  }
  std::string path = FullPath(folder_, typed);
  // Tested before the default extension is added, so a typed folder name opens the folder.
  if (IsFolder(path)) {
    Navigate(path);
    SetDlgItemTextA(dialog_, kName, "");
    return;
  }
  if (IsSeparator(typed.back())) {
    Ask(dialog_, kPathMissing, path, MB_OK | MB_ICONEXCLAMATION);
    again();
    return;
  }
  std::string name = path.substr(NameStart(path));
  // "game" with the extension "sav" becomes "game.sav", while a name with a dot anywhere, even
  // "game.", is kept. This comes before Check, so the questions are about the final name.
  if (ofn_.lpstrDefExt && *ofn_.lpstrDefExt && name.find('.') == std::string::npos)
    path += std::string(".") + ofn_.lpstrDefExt;
  if (!Check(path)) {
    again();
    return;
  }
  // Store runs before the hook because the hook gets the finished structure to judge. If it
  // refuses, the dialog stays open with the results already written, and the next acceptance
  // writes them again.
  if (!Store(path)) {
    EndDialog(dialog_, kTooSmall);
    return;
  }
  if (hook_ && CallHook(RegisterWindowMessageA(FILEOKSTRINGA), 0, reinterpret_cast<LPARAM>(&ofn_))) {
    again();
    return;
  }
  EndDialog(dialog_, IDOK);
}

// The order matters: a missing path or file is reported before any question is asked, and the
// read-only test comes after the user has agreed to overwrite. OFN_NOVALIDATE skips all of it, and
// OFN_FILEMUSTEXIST implies the test of the path.
bool FileDialog::Check(const std::string& path) {
  if (ofn_.Flags & OFN_NOVALIDATE) return true;
  UINT warn = MB_OK | MB_ICONEXCLAMATION;
  if ((ofn_.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(path.substr(0, NameStart(path)))) {
    Ask(dialog_, kPathMissing, path, warn);
    return false;
  }
  bool exists = Exists(path);
  if (!exists && (ofn_.Flags & OFN_FILEMUSTEXIST)) {
    Ask(dialog_, kFileMissing, path, warn);
    return false;
  }
  if (exists && save_ && (ofn_.Flags & OFN_OVERWRITEPROMPT) &&
      Ask(dialog_, kOverwrite, path, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return false;
  if (!exists && (ofn_.Flags & OFN_CREATEPROMPT) && Ask(dialog_, kCreate, path, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (exists && (ofn_.Flags & OFN_NOREADONLYRETURN) && IsReadOnly(path)) {
    Ask(dialog_, kReadOnlyFile, path, warn);
    return false;
  }
  return true;
}

bool FileDialog::Store(const std::string& path) {
  // The size counts the terminating null. On failure the first two bytes of the buffer receive the
  // size needed, 301 for a path of 300 bytes, capped at 0xFFFF; nothing else in the structure
  // changes. memcpy is used because a char buffer need not be aligned for a WORD.
  if (path.size() + 1 > ofn_.nMaxFile) {
    if (ofn_.nMaxFile >= 2) {
      WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(ofn_.lpstrFile, &need, sizeof need);
    }
    return false;
  }
  std::memcpy(ofn_.lpstrFile, path.c_str(), path.size() + 1);
  size_t start = NameStart(path);
  std::string name = path.substr(start);
  size_t dot = name.rfind('.');
  // Both offsets count bytes from the start of the path. "/save/a.b.txt" gives 6 for the name and
  // 6 + 3 + 1 = 10 for the extension. Without a dot the extension offset points at the terminating
  // null, and a name ending in a dot gives 0.
  ofn_.nFileOffset = static_cast<WORD>(start);
  if (dot == std::string::npos) ofn_.nFileExtension = static_cast<WORD>(path.size());
  else if (dot + 1 == name.size()) ofn_.nFileExtension = 0;
  else ofn_.nFileExtension = static_cast<WORD>(start + dot + 1);
  if (ofn_.lpstrFileTitle && ofn_.nMaxFileTitle)
    lstrcpynA(ofn_.lpstrFileTitle, name.c_str(), static_cast<int>(ofn_.nMaxFileTitle));
  // The flag is cleared first, so a value left by an earlier call does not survive. The comparison
  // ignores case: "SAV" and "sav" count as the same extension.
  ofn_.Flags &= ~OFN_EXTENSIONDIFFERENT;
  if (ofn_.lpstrDefExt && *ofn_.lpstrDefExt) {
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (lstrcmpiA(ext.c_str(), ofn_.lpstrDefExt) != 0) ofn_.Flags |= OFN_EXTENSIONDIFFERENT;
  }
  // When the box was left out, the caller's OFN_READONLY stays as it came.
  if (HWND box = GetDlgItem(dialog_, kReadOnly)) {
    if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) ofn_.Flags |= OFN_READONLY;
    else ofn_.Flags &= ~OFN_READONLY;
  }
  int type = static_cast<int>(SendMessageA(GetDlgItem(dialog_, kTypes), CB_GETCURSEL, 0, 0));
  // Reverses the mapping in Init: entry 0 is reported as 0 when it is the custom filter and as 1
  // otherwise. With no filters the selection is -1 and nFilterIndex keeps its value.
  if (type >= 0) ofn_.nFilterIndex = static_cast<DWORD>(hasCustom_ ? type : type + 1);
  return true;
}

UINT_PTR FileDialog::CallHook(UINT msg, WPARAM wParam, LPARAM lParam) {
  return hook_ ? hook_(dialog_, msg, wParam, lParam) : 0;
}

INT_PTR CALLBACK FileDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until WM_INITDIALOG stores the one Run passed, so messages that arrive
  // earlier fall through to the FALSE below.
  auto* self = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<FileDialog*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    self->dialog_ = dialog;
    self->Init();
    // The hook sees WM_INITDIALOG after the controls are filled, and its answer decides whether
    // the dialog manager sets the focus.
    return self->hook_ ? static_cast<INT_PTR>(self->CallHook(msg, wParam, reinterpret_cast<LPARAM>(&self->ofn_)))
                       : FALSE;
  }
  // Owner-drawn controls are measured while the dialog is made, before WM_INITDIALOG.
  if (msg == WM_MEASUREITEM) {
    Measure(dialog, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (!self) return FALSE;
  // A nonzero answer from the hook ends the handling here, so it can override the commands and the
  // drawing below.
  if (self->CallHook(msg, wParam, lParam)) return TRUE;
  LRESULT answer = 0;
  if (self->Answer(msg, wParam, lParam, &answer)) {
    // A dialog procedure's TRUE only says the message was handled; the value for the sender has to
    // go through DWLP_MSGRESULT.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
    return TRUE;
  }
  switch (msg) {
    case WM_COMMAND:
      return self->Command(LOWORD(wParam), HIWORD(wParam));
    case WM_DRAWITEM:
      self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    // This message is answered through the return value itself: -2 tells the list box that the key
    // is dealt with, and -1 asks for its default action.
    case WM_VKEYTOITEM:
      // Backspace in the list goes up a folder.
      if (LOWORD(wParam) == VK_BACK && IsWindowEnabled(GetDlgItem(dialog, kFolderUp))) {
        self->Navigate(FullPath(self->folder_, ".."));
        return -2;
      }
      return -1;
  }
  return FALSE;
}

// Static because no FileDialog is attached yet; the height comes from the dialog's font or the
// picture, whichever is taller, plus 2 pixels.
void FileDialog::Measure(HWND dialog, MEASUREITEMSTRUCT& m) {
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  m.itemHeight = static_cast<UINT>(std::max<int>(kFileIconSize, tm.tmHeight) + 2);
}

// Handles the messages a hook sends to query or change the dialog, and returns false for other
// messages. The text queries share the copying at the end.
bool FileDialog::Answer(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  std::string text;
  switch (msg) {
    case CDM_GETSPEC:
      text = ItemText(dialog_, kName);
      break;
    case CDM_GETFILEPATH: {
      std::string typed = Trim(ItemText(dialog_, kName));
      // A blank name yields the open folder itself.
      text = typed.empty() ? folder_ : FullPath(folder_, typed);
      break;
    }
    case CDM_GETFOLDERPATH:
      text = folder_;
      break;
    case CDM_SETCONTROLTEXT:
      *result = SetDlgItemTextA(dialog_, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
      return true;
    case CDM_HIDECONTROL:
      *result = ShowWindow(GetDlgItem(dialog_, static_cast<int>(wParam)), SW_HIDE);
      return true;
    default:
      return false;
  }
  auto* out = reinterpret_cast<char*>(lParam);
  size_t need = text.size() + 1;
  // Nothing is copied unless the text fits whole, and the size needed is returned either way.
  // "/save" needs 6: a buffer of 5 stays untouched and the answer is 6, so a caller can ask with a
  // null buffer first.
  if (out && wParam >= need) std::memcpy(out, text.c_str(), need);
  *result = static_cast<LRESULT>(need);
  return true;
}

void FileDialog::Draw(const DRAWITEMSTRUCT& d) {
  if (d.CtlID == static_cast<UINT>(kEntries)) DrawEntry(d);
  else if (d.CtlID == static_cast<UINT>(kLookIn)) DrawLookIn(d);
  else if (d.CtlID == static_cast<UINT>(kFolderUp)) DrawParentButton(d);
}

namespace {

// A picture and a name beside it; a selected name is highlighted, the picture not.
void DrawPictureAndName(const DRAWITEMSTRUCT& d, int x, FileIcon icon, const std::string& name, bool enabled) {
  HDC dc = d.hDC;
  const RECT& r = d.rcItem;
  // The whole item is cleared first, so the highlight or focus frame of an earlier state does not
  // remain.
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  DrawFileIcon(dc, x, r.top + (r.bottom - r.top - kFileIconSize) / 2, icon);
  SIZE size{};
  GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
  int left = x + kFileIconSize + kIconGap;
  // The label is the text's width plus 4, with the text 2 pixels in, and is cut at the item's
  // right edge; ETO_CLIPPED keeps a long name inside it.
  RECT label{left, r.top + 1, std::min<LONG>(r.right, left + size.cx + 4), r.bottom - 1};
  bool selected = (d.itemState & ODS_SELECTED) != 0;
  if (selected) FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ExtTextOutA(dc, label.left + 2, label.top + (label.bottom - label.top - size.cy) / 2, ETO_CLIPPED, &label,
              name.c_str(), static_cast<UINT>(name.size()), nullptr);
  if (d.itemState & ODS_FOCUS) DrawFocusRect(dc, &label);
}

// Returns an empty string for an item the control does not have. The buffer has room for the null,
// and the result is then cut at it, since the reported length may exceed the text's.
std::string ItemString(HWND control, UINT item, bool combo) {
  LRESULT n = SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, item, 0);
  if (n < 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, item, reinterpret_cast<LPARAM>(s.data()));
  s.resize(std::strlen(s.c_str()));
  return s;
}

}  // namespace

void FileDialog::DrawEntry(const DRAWITEMSTRUCT& d) {
  // An empty list box sends item -1 to have its focus drawn; there is no text to fetch then.
  if (d.itemID == static_cast<UINT>(-1)) return;
  std::string name = ItemString(d.hwndItem, d.itemID, false);
  FileIcon icon = d.itemData ? FileIcon::Folder : FileIcon::Document;
  DrawPictureAndName(d, d.rcItem.left + 2, icon, name, !(d.itemState & ODS_DISABLED));
}

// The look-in list indents each folder a level below the one above it; the field shows
// the folder open, without the indent.
void FileDialog::DrawLookIn(const DRAWITEMSTRUCT& d) {
  // FillLookIn rebuilds lookIn_ before it empties the combo, so an index can briefly lie past the
  // end.
  if (d.itemID == static_cast<UINT>(-1) || d.itemID >= lookIn_.size()) {
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(COLOR_WINDOW));
    return;
  }
  bool field = (d.itemState & ODS_COMBOBOXEDIT) != 0;
  int depth = static_cast<int>(d.itemID);
  // Depth 0 is tested first, so the root keeps the drive picture even when it is the open folder.
  FileIcon icon = depth == 0 ? FileIcon::Drive
                  : d.itemID + 1 == lookIn_.size() ? FileIcon::OpenFolder
                                                   : FileIcon::Folder;
  // In the list, a folder at depth 2 starts at 2 + 2 * 10 = 22 pixels; in the field it starts at
  // 2.
  int x = d.rcItem.left + 2 + (field ? 0 : depth * kLookInIndent);
  DrawPictureAndName(d, x, icon, ItemString(d.hwndItem, d.itemID, true), !(d.itemState & ODS_DISABLED));
}

void FileDialog::DrawParentButton(const DRAWITEMSTRUCT& d) {
  RECT r = d.rcItem;
  bool pushed = (d.itemState & ODS_SELECTED) != 0;
  bool enabled = !(d.itemState & ODS_DISABLED);
  DrawFrameControl(d.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  // The picture is centred and moves one pixel right and down with the pushed button.
  int x = (r.left + r.right - kFileIconSize) / 2 + (pushed ? 1 : 0);
  int y = (r.top + r.bottom - kFileIconSize) / 2 + (pushed ? 1 : 0);
  if (enabled) {
    DrawFileIcon(d.hDC, x, y, FileIcon::ParentFolder);
  } else {
    // Disabled, the picture is embossed like any disabled control's.
    HDC mem = CreateCompatibleDC(d.hDC);
    // Made compatible with the target DC, because a new memory DC holds a monochrome bitmap. It is
    // filled with white since its first contents are undefined, and taken out of the memory DC
    // before DrawStateA uses it.
    HBITMAP bits = CreateCompatibleBitmap(d.hDC, kFileIconSize, kFileIconSize);
    HGDIOBJ old = SelectObject(mem, bits);
    PatBlt(mem, 0, 0, kFileIconSize, kFileIconSize, WHITENESS);
    DrawFileIcon(mem, 0, 0, FileIcon::ParentFolder);
    SelectObject(mem, old);
    DeleteDC(mem);
    DrawStateA(d.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(bits), 0, x, y, kFileIconSize, kFileIconSize,
               DST_BITMAP | DSS_DISABLED);
    DeleteObject(bits);
  }
  if (d.itemState & ODS_FOCUS) {
    InflateRect(&r, -3, -3);
    DrawFocusRect(d.hDC, &r);
  }
}

// Validate comes before SetError(0), so its error code survives; afterwards a cancelled dialog
// returns FALSE with the code 0, which tells it from a failure.
BOOL FileDialog::Run() {
  if (!Validate()) return FALSE;
  SetError(0);
  ReadFilters();
  char cwd[MAX_PATH * 4] = "";
  GetCurrentDirectoryA(sizeof cwd, cwd);
  savedDirectory_ = cwd;

  std::string file(ofn_.lpstrFile, strnlen(ofn_.lpstrFile, ofn_.nMaxFile));
  size_t start = NameStart(file);
  startName_ = file.substr(start);
  if (HasWildcard(startName_)) {
    pattern_ = startName_;
    startName_.clear();
  }
  std::string fileFolder = start ? FullPath(savedDirectory_, file.substr(0, start)) : std::string();
  std::string initial = ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir
                            ? FullPath(savedDirectory_, ofn_.lpstrInitialDir)
                            : std::string();
  // The folder in lpstrFile wins over lpstrInitialDir, and one that does not exist is passed over;
  // the current directory is the last resort.
  if (!fileFolder.empty() && IsFolder(fileFolder)) folder_ = fileFolder;
  else if (!initial.empty() && IsFolder(initial)) folder_ = initial;
  else folder_ = savedDirectory_;

  std::string title = ofn_.lpstrTitle ? ofn_.lpstrTitle : (save_ ? kSaveTitle : kOpenTitle);
  // The shorter dialog leaves out the row of the read-only box, which ends at 175 + 10 = 185.
  short height = (ofn_.Flags & OFN_HIDEREADONLY) ? 193 : 206;
  CommonDialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, 300, height, title);
  Layout(t);
  INT_PTR r = DialogBoxIndirectParamA(nullptr, t.Get(), ofn_.hwndOwner, Proc, reinterpret_cast<LPARAM>(this));
  // Done before the result is looked at, so failure and cancelling restore the directory too.
  if (ofn_.Flags & OFN_NOCHANGEDIR) SetCurrentDirectoryA(savedDirectory_.c_str());
  if (r == -1) {
    SetError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  if (r == kTooSmall) {
    SetError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  return r == IDOK;
}

}  // namespace commdlg

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
  if (!ofn) {
    commdlg::SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return commdlg::FileDialog(*ofn, false).Run();
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) {
  if (!ofn) {
    commdlg::SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return commdlg::FileDialog(*ofn, true).Run();
}

// Returns 0 on success, -1 for a name that is empty or has wildcards, and otherwise the size
// needed. "/save/a.txt" with a size of 4 returns 6 and leaves title untouched.
short GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
  if (!file || !*file) return -1;
  std::string path = file;
  std::string name = path.substr(commdlg::NameStart(path));
  if (name.empty() || commdlg::HasWildcard(name)) return -1;
  if (!title || name.size() + 1 > size) return static_cast<short>(name.size() + 1);
  std::memcpy(title, name.c_str(), name.size() + 1);
  return 0;
}
