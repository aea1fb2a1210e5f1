/*
 * Gives the common dialogs a per-thread error code that CommDlgExtendedError reads back, a
 * position inside the work area, and control text and message boxes built on the text of their
 * windows.
 */
#include "controls/CommonDialog.h"

#include <algorithm>

#include "controls/commdlgapi.h"

namespace commdlg {
namespace {

thread_local DWORD t_error = 0;

}  // namespace

const char kFace[] = "ＭＳ Ｐゴシック";

void SetError(DWORD code) { t_error = code; }

void CenterOver(HWND dialog, HWND owner) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT over = work;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
  RECT r{};
  GetWindowRect(dialog, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // The inner max keeps the clamp's bounds in order when the dialog is wider than the work area;
  // it then sits at the left edge. An owner from 100 to 500 and w = 200 give x = 200.
  int x = std::clamp<int>((over.left + over.right - w) / 2, work.left, std::max<int>(work.left, work.right - w));
  int y = std::clamp<int>((over.top + over.bottom - h) / 2, work.top, std::max<int>(work.top, work.bottom - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  if (n <= 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  // The length asked for beforehand may be too large, so the string shrinks to what was really
  // copied.
  int got = GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

int Ask(HWND dialog, const char* format, const std::string& arg, UINT type) {
  std::string text = format;
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  std::string caption = WindowText(dialog);
  return MessageBoxA(dialog, text.c_str(), caption.c_str(), type);
}

}  // namespace commdlg

DWORD CommDlgExtendedError() { return commdlg::t_error; }
