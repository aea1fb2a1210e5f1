// Dialog items by id: numbers in their text, button checks; dialog units.
#include <cstdio>
#include <string>

#include "base/winbase.h"
#include "user/DialogInternal.h"

using namespace user;

// Converts dialog units to pixels and reads or sets controls by their id. MapDialogRect scales
// with the base units kept in the dialog's record, so it fails for a window without one, while
// GetDialogBaseUnits measures the system font. The other functions keep no state and work through
// control text and button messages.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogInfo* info = DialogOf(dialog);
  if (!info || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SIZE u = info->baseUnits;
  rect->left = MulDiv(rect->left, u.cx, 4);
  rect->right = MulDiv(rect->right, u.cx, 4);
  rect->top = MulDiv(rect->top, u.cy, 8);
  rect->bottom = MulDiv(rect->bottom, u.cy, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE units = BaseUnitsOf(nullptr);
  return MAKELONG(units.cx, units.cy);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set first, so every early return reports failure and a caller can tell it from a real 0.
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  int length = GetWindowTextLengthA(item);
  // The extra character holds the terminating null.
  std::string text(length + 1, '\0');
  GetWindowTextA(item, text.data(), length + 1);
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
    // Stopping here keeps a long run of digits from overflowing the 64-bit value.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  // The negative side reaches one further: "-2147483648" is accepted as signed, "2147483648" is
  // not.
  unsigned long long limit = isSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
  if (value > limit) return 0;
  if (translated) *translated = TRUE;
  // Unsigned subtraction gives the two's complement form, so "-5" returns 0xFFFFFFFB.
  return negative ? static_cast<UINT>(0u - static_cast<UINT>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!IsWindow(dialog)) return FALSE;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    // Both ends of the range are included, and siblings outside it keep their state.
    if (id >= firstId && id <= lastId) SendMessageA(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
