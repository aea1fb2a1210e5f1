/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives: TRUE reads and checks the controls, FALSE fills them. A DDX function first prepares its
 * control, which the CDataExchange remembers as the last one; a DDV check then works on that
 * memory, so it must directly follow the DDX call for its field. Input that is refused shows a
 * message, puts the focus back on the remembered control and throws a user exception, which ends
 * the whole exchange at the first bad field.
 */
#include "framework/DataExchange.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/FrameworkStrings.h"
#include "framework/NotSupportedException.h"
#include "framework/UserException.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

struct Prompt {
  UINT nID;
  const char* lpszText;
};

// Fallback texts for when the string resource cannot be loaded; %1 and %2 are filled in by
// PromptText.
const Prompt kPrompts[] = {
    {AFX_IDP_PARSE_INT, "整数を入力してください。"},
    {AFX_IDP_PARSE_REAL, "数値を入力してください。"},
    {AFX_IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
    {AFX_IDP_PARSE_REAL_RANGE, "%1 から %2 までの数値を入力してください。"},
    {AFX_IDP_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
    {AFX_IDP_PARSE_RADIO_BUTTON, "項目を 1 つ選んでください。"},
    {AFX_IDP_PARSE_BYTE, "0 から 255 までの整数を入力してください。"},
    {AFX_IDP_PARSE_UINT, "0 以上の整数を入力してください。"},
};

// An ID found neither in the resources nor in the table leaves the text as the failed load left
// it.
CString PromptText(UINT nIDPrompt, LPCTSTR lpsz1 = nullptr, LPCTSTR lpsz2 = nullptr) {
  CString text;
  if (!AfxLoadFrameworkString(nIDPrompt, text)) {
    for (const Prompt& p : kPrompts)
      if (p.nID == nIDPrompt) text = p.lpszText;
  }
  if (lpsz1 != nullptr) text.Replace("%1", lpsz1);
  if (lpsz2 != nullptr) text.Replace("%2", lpsz2);
  return text;
}

// Does not return, because Fail throws; callers rely on this and store the value right after their
// check. The box comes before Fail, so the focus lands on the control after the user has closed
// it.
[[noreturn]] void Refuse(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR lpsz1 = nullptr, LPCTSTR lpsz2 = nullptr) {
  AfxMessageBox(PromptText(nIDPrompt, lpsz1, lpsz2), MB_ICONEXCLAMATION, nIDPrompt);
  pDX->Fail();
}

CString TextOf(HWND hWnd) {
  CString s;
  // The length leaves out the terminating null, hence the n + 1 for both the buffer and the copy.
  int n = ::GetWindowTextLengthA(hWnd);
  ::GetWindowTextA(hWnd, s.GetBuffer(n + 1), n + 1);
  s.ReleaseBuffer();
  return s;
}

// Sets the text only when it changes, so that an unchanged field neither flickers nor
// reports a change.
void SetText(HWND hWnd, LPCTSTR lpszText) {
  if (TextOf(hWnd) != lpszText) ::SetWindowTextA(hWnd, lpszText);
}

// The number in the text with nothing but blanks around it.
bool ParseInteger(const CString& text, bool bSigned, long long& out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Checks for a digit after the optional sign, as strtoll would accept more than is wanted here.
  // With bSigned false, "-5" stops at the minus sign and is refused.
  const char* digits = p + ((*p == '-' && bSigned) || *p == '+' ? 1 : 0);
  if (*digits < '0' || *digits > '9') return false;
  // strtoll reports overflow only through errno and does not reset it, so an older ERANGE would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(p, &end, 10);
  if (errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Anything left after the blanks refuses the text, so "12 a" is not read as 12.
  if (*end != '\0') return false;
  out = v;
  return true;
}

bool ParseReal(const CString& text, double& out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return false;
  char* end = nullptr;
  double v = std::strtod(p, &end);
  // end == p means that no number was found. The finite check turns away "inf" and "nan", which
  // strtod accepts, and values too large for a double.
  if (end == p || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  out = v;
  return true;
}

// Reads a whole number of a type within [lo, hi]; a text that is none refuses the field.
template <typename T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool bSigned,
                     UINT nIDPrompt, const char* format) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    CString text = TextOf(hWndCtrl);
    long long v = 0;
    // The range is tested on the long long, before the cast to T could cut the value down: 300 in
    // a BYTE field is refused rather than stored as 44.
    if (!ParseInteger(text, bSigned, v) || v < lo || v > hi) {
      // A minus sign in an unsigned field gets its own explanation.
      long long ignored = 0;
      // For "-5" in a UINT field the unsigned parse fails and this signed one succeeds, so the
      // prompt becomes AFX_IDP_PARSE_UINT. A BYTE field passes its own prompt and keeps it.
      bool negative = !bSigned && nIDPrompt == AFX_IDP_PARSE_INT && ParseInteger(text, true, ignored);
      Refuse(pDX, negative ? AFX_IDP_PARSE_UINT : nIDPrompt);
    }
    value = static_cast<T>(v);
  } else {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    SetText(hWndCtrl, buffer);
  }
}

template <typename T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int nDigits) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(TextOf(hWndCtrl), v)) Refuse(pDX, AFX_IDP_PARSE_REAL);
    value = static_cast<T>(v);
  } else {
    char buffer[64];
    // nDigits counts significant digits, not decimals: with 6, 1234.5678 is shown as 1234.57.
    std::snprintf(buffer, sizeof buffer, "%.*g", nDigits, static_cast<double>(value));
    SetText(hWndCtrl, buffer);
  }
}

// Refuses a value read outside [minVal, maxVal]; values put into the dialog are not
// checked.
template <typename T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, const char* format, UINT nIDPrompt) {
  // The DDX call has already stored the value by now, so a refusal leaves the variable with what
  // the user typed.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  char lo[64], hi[64];
  std::snprintf(lo, sizeof lo, format, minVal);
  std::snprintf(hi, sizeof hi, format, maxVal);
  Refuse(pDX, nIDPrompt, lo, hi);
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate),
      m_pDlgWnd(pDlgWnd),
      m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
  // A missing control is a mistake in the program, not in the input, so it throws a different
  // exception from Fail and shows no prompt.
  if (hWndCtrl == nullptr) AfxThrowNotSupportedException();
  m_hWndLastControl = hWndCtrl;
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears it.
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

// Selects the whole text of an edit control, so that typing replaces the refused input. When
// filling the dialog it leaves the focus alone and just throws.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  ExchangeInteger(pDX, nIDC, value, 0, 255, false, AFX_IDP_PARSE_BYTE, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  ExchangeInteger(pDX, nIDC, value, -32768, 32767, true, AFX_IDP_PARSE_INT, "%d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, true, AFX_IDP_PARSE_INT, "%d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  ExchangeInteger(pDX, nIDC, value, 0, UINT32_MAX, false, AFX_IDP_PARSE_INT, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  ExchangeInteger(pDX, nIDC, value, INT64_MIN, INT64_MAX, true, AFX_IDP_PARSE_INT, "%ld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, 15); }

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, 6); }

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = TextOf(hWndCtrl);
  else SetText(hWndCtrl, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
  } else {
    // An unknown state is corrected in the caller's variable too, not just in the control.
    if (value < BST_UNCHECKED || value > BST_INDETERMINATE) value = BST_UNCHECKED;
    ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// nIDC is the first button of the group, and value is the index of the checked button, counted
// from 0. Reading gives -1 if none is checked; writing -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from the first button up to the next control that starts a group.
  int nButton = 0;
  for (HWND h = hWndCtrl; h != nullptr;) {
    // Other controls within the group are passed over and not counted, so a label between two
    // buttons does not shift the index.
    if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (!pDX->m_bSaveAndValidate)
        ::SendMessageA(h, BM_SETCHECK, nButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
      else if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
        value = nButton;
      ++nButton;
    }
    h = ::GetWindow(h, GW_HWNDNEXT);
    // Tested only after stepping on, because the first button normally carries WS_GROUP itself.
    if (h != nullptr && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_GROUP)) break;
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // The exchange runs many times over a dialog's life, but a control may be subclassed only once.
  if (rControl.m_hWnd != nullptr) return;
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

// When filling the dialog it limits how much can be typed into the edit control prepared last;
// when reading it checks the length.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_bEditLastControl && pDX->m_hWndLastControl != nullptr)
      ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    return;
  }
  if (value.GetLength() <= nChars) return;
  char count[16];
  std::snprintf(count, sizeof count, "%d", nChars);
  Refuse(pDX, AFX_IDP_PARSE_STRING_SIZE, count);
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  // Widened to unsigned so that the values match the %u used to print the limits; the short
  // version widens to int for %d.
  CheckRange<unsigned>(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  CheckRange<int>(pDX, value, minVal, maxVal, "%d", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%d", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%ld", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%.15g", AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
  // Compared as double, which holds each float exactly; the 6 digits affect only the limits shown
  // in the message.
  CheckRange<double>(pDX, value, minVal, maxVal, "%.6g", AFX_IDP_PARSE_REAL_RANGE);
}
