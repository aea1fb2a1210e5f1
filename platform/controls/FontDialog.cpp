/*
 * Runs the modal font dialog and writes the chosen font back into the caller's CHOOSEFONT record.
 * Run validates the record, collects the faces, builds the template and starts the dialog, where
 * Proc calls Init once and then Command for the controls. The three edits hold the choice and the
 * lists only help to fill them; Current turns the edits into a LOGFONT for the sample, for Accept
 * and for WM_CHOOSEFONT_GETLOGFONT. Sizes are carried in tenths of a point throughout, and dpi_,
 * set by ReadFaces, converts them to pixels. The caller's record changes only after Accept has
 * passed all its checks.
 */
#include "controls/FontDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/CommonDialog.h"
#include "controls/CommonDialogIds.h"
#include "controls/CommonDialogTemplate.h"
#include "controls/listboxapi.h"

namespace commdlg {
namespace {

const char kTitle[] = "フォント";
const char kFaceLabel[] = "フォント名(&F):";
const char kStyleLabel[] = "スタイル(&Y):";
const char kSizeLabel[] = "サイズ(&S):";
const char kEffects[] = "文字飾り";
const char kStrikeOut[] = "取り消し線(&K)";
const char kUnderline[] = "下線(&U)";
const char kSampleGroup[] = "サンプル";
const char kSampleText[] = "Aaあぁアァ亜宇";
const char kCancel[] = "キャンセル";
const char kApply[] = "適用(&A)";
const char kHelp[] = "ヘルプ(&H)";
const char kNoSuchFace[] = "その名前のフォントはありません。\nフォントの一覧からフォントを選んでください。";
const char kNoSuchStyle[] = "その名前のスタイルはありません。\nスタイルの一覧からスタイルを選んでください。";
const char kNoFace[] = "フォント名を入力してください。";
const char kSizeNumber[] = "サイズは数値で入力してください。";
const char kSizeRange[] = "サイズは %s ポイントの範囲で入力してください。";

// Bit 0 is italic, bit 1 bold.
const char* const kStyles[] = {"標準", "斜体", "太字", "太字 斜体"};
// In whole points; Init multiplies them by ten for SizeText.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

const int kFaceEdit = edt1, kStyleEdit = edt2, kSizeEdit = edt3;
const int kFaceList = lst1, kStyleList = lst2, kSizeList = lst3;
const int kStrikeOutBox = chx1, kUnderlineBox = chx2;
const int kSample = stc5;
const int kApplyButton = psh3;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "10", "10.5": tenths of a point, rounded; false for anything else or nothing.
bool ParseTenths(const std::string& text, int& tenths) {
  std::string s = Trim(text);
  if (s.empty()) return false;
  long whole = 0;
  size_t i = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    whole = whole * 10 + (s[i] - '0');
    // Stops long before a row of digits could overflow; 10000 itself still passes.
    if (whole > 10000) return false;
  }
  long fraction = 0;  // in hundredths
  if (i < s.size() && s[i] == '.') {
    ++i;
    long scale = 10;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      // The first digit counts 10 hundredths, the second 1, and later ones nothing because scale
      // has reached 0.
      fraction += (s[i] - '0') * scale;
      scale /= 10;
    }
  }
  // Refuses trailing characters and a lone "."; "10." and ".5" are accepted.
  if (i != s.size() || (i == 1 && s[0] == '.')) return false;
  // "10.25" gives 100 + (25 + 5) / 10 = 103, and "10.96" carries over to 110. Zero is refused.
  tenths = static_cast<int>(whole * 10 + (fraction + 5) / 10);
  return tenths > 0;
}

// Writes 105 as "10.5" and 100 as "10". Leaving out ".0" matters, since Init looks the text up in
// the size list by exact match.
std::string SizeText(int tenths) {
  char text[16];
  if (tenths % 10) std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
  else std::snprintf(text, sizeof text, "%d", tenths / 10);
  return text;
}

// The index doubles as the style bits, so 3 is bold and italic. The comparison is exact apart from
// outer spaces; -1 means no such style.
int StyleIndex(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (Trim(name) == kStyles[i]) return i;
  return -1;
}

}  // namespace

FontDialog::FontDialog(CHOOSEFONTA& cf) : cf_(cf) {}

FontDialog::~FontDialog() {
  // The sample control does not own the font set with WM_SETFONT, so it is freed here, after the
  // modal dialog has ended.
  if (sample_) DeleteObject(sample_);
}

bool FontDialog::Validate() {
  if (cf_.lStructSize != sizeof(CHOOSEFONTA)) {
    SetError(CDERR_STRUCTSIZE);
    return false;
  }
  if (cf_.hwndOwner && !IsWindow(cf_.hwndOwner)) {
    SetError(CDERR_DIALOGFAILURE);
    return false;
  }
  if (!cf_.lpLogFont) {
    SetError(CDERR_INITIALIZATION);
    return false;
  }
  if ((cf_.Flags & CF_ENABLEHOOK) && !cf_.lpfnHook) {
    SetError(CDERR_NOHOOK);
    return false;
  }
  if ((cf_.Flags & CF_LIMITSIZE) && cf_.nSizeMax < cf_.nSizeMin) {
    SetError(CFERR_MAXLESSTHANMIN);
    return false;
  }
  return true;
}

// Called by GDI for each font found, once per character set, so one face can arrive several times.
// Returning 1 continues the enumeration, also for a face that is filtered out.
int CALLBACK FontDialog::Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
  auto* self = reinterpret_cast<FontDialog*>(param);
  DWORD flags = self->cf_.Flags;
  // Faces for vertical writing have names that start with '@'.
  if ((flags & CF_NOVERTFONTS) && lf->lfFaceName[0] == '@') return 1;
  if ((flags & CF_TTONLY) && !(type & TRUETYPE_FONTTYPE)) return 1;
  if ((flags & CF_SCALABLEONLY) && (type & RASTER_FONTTYPE)) return 1;
  // The pitch bit of the metrics is set for variable pitch.
  if ((flags & CF_FIXEDPITCHONLY) && (tm->tmPitchAndFamily & TMPF_FIXED_PITCH)) return 1;
  if ((flags & CF_SCRIPTSONLY) && (lf->lfCharSet == OEM_CHARSET || lf->lfCharSet == SYMBOL_CHARSET)) return 1;
  for (Face& f : self->faces_) {
    if (lstrcmpiA(f.name.c_str(), lf->lfFaceName) != 0) continue;
    // A face is listed once, and its Shift-JIS character set wins over whichever came first,
    // whatever the order of enumeration.
    if (lf->lfCharSet == SHIFTJIS_CHARSET) f.charSet = SHIFTJIS_CHARSET;
    return 1;
  }
  self->faces_.push_back({lf->lfFaceName, lf->lfCharSet, lf->lfPitchAndFamily});
  return 1;
}

bool FontDialog::ReadFaces() {
  faces_.clear();
  LOGFONTA want{};
  // With DEFAULT_CHARSET and an empty face name, the enumeration covers all faces in all character
  // sets.
  want.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  if (screen) {
    if (cf_.Flags & CF_SCREENFONTS) EnumFontFamiliesExA(screen, &want, Collect, reinterpret_cast<LPARAM>(this), 0);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if ((cf_.Flags & CF_PRINTERFONTS) && cf_.hDC) {
    EnumFontFamiliesExA(cf_.hDC, &want, Collect, reinterpret_cast<LPARAM>(this), 0);
    // The printer's resolution counts only when screen fonts are not asked for; with both, pixel
    // heights follow the screen.
    if (!(cf_.Flags & CF_SCREENFONTS)) dpi_ = GetDeviceCaps(cf_.hDC, LOGPIXELSY);
  }
  if (dpi_ <= 0) dpi_ = 96;
  // The list box has no sorting style, so the order made here is the order shown.
  std::sort(faces_.begin(), faces_.end(),
            [](const Face& a, const Face& b) { return lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0; });
  return !faces_.empty();
}

// Each column is a label, an edit and a list. The label directly before the edit lets its mnemonic
// move the focus there.
void FontDialog::Layout(CommonDialogTemplate& t) const {
  const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
  const DWORD label = SS_LEFT | WS_GROUP;
  t.Add(label, 7, 7, 110, 8, static_cast<DWORD>(-1), "STATIC", kFaceLabel);
  t.Add(edit, 7, 17, 110, 12, kFaceEdit, "EDIT", "");
  t.Add(list, 7, 31, 110, 70, kFaceList, "LISTBOX", "");
  t.Add(label, 124, 7, 64, 8, static_cast<DWORD>(-1), "STATIC", kStyleLabel);
  t.Add(edit, 124, 17, 64, 12, kStyleEdit, "EDIT", "");
  t.Add(list, 124, 31, 64, 70, kStyleList, "LISTBOX", "");
  t.Add(label, 195, 7, 40, 8, static_cast<DWORD>(-1), "STATIC", kSizeLabel);
  t.Add(edit, 195, 17, 40, 12, kSizeEdit, "EDIT", "");
  t.Add(list, 195, 31, 40, 70, kSizeList, "LISTBOX", "");
  // The sample box takes the full width of 286 unless the effects group stands to its left.
  short sampleX = 7, sampleW = 286;
  if (cf_.Flags & CF_EFFECTS) {
    t.Add(BS_GROUPBOX | WS_GROUP, 7, 106, 100, 44, grp1, "BUTTON", kEffects);
    t.Add(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 13, 119, 88, 10, kStrikeOutBox, "BUTTON", kStrikeOut);
    t.Add(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 13, 133, 88, 10, kUnderlineBox, "BUTTON", kUnderline);
    sampleX = 113;
    sampleW = 180;
  }
  t.Add(BS_GROUPBOX | WS_GROUP, sampleX, 106, sampleW, 44, grp2, "BUTTON", kSampleGroup);
  t.Add(SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, static_cast<short>(sampleX + 6), 117,
        static_cast<short>(sampleW - 12), 28, kSample, "STATIC", kSampleText);
  t.Add(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 243, 17, 50, 14, IDOK, "BUTTON", "OK");
  t.Add(BS_PUSHBUTTON | WS_TABSTOP, 243, 34, 50, 14, IDCANCEL, "BUTTON", kCancel);
  // Apply and help are optional, and help moves up to 51 when there is no apply button.
  short y = 51;
  if (cf_.Flags & CF_APPLY) {
    t.Add(BS_PUSHBUTTON | WS_TABSTOP, 243, y, 50, 14, kApplyButton, "BUTTON", kApply);
    y += 17;
  }
  if (cf_.Flags & CF_SHOWHELP) t.Add(BS_PUSHBUTTON | WS_TABSTOP, 243, y, 50, 14, pshHelp, "BUTTON", kHelp);
}

void FontDialog::Init() {
  if (cf_.Flags & CF_ENABLEHOOK) hook_ = cf_.lpfnHook;
  HWND faces = GetDlgItem(dialog_, kFaceList);
  for (const Face& f : faces_) SendMessageA(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
  HWND styles = GetDlgItem(dialog_, kStyleList);
  for (const char* s : kStyles) SendMessageA(styles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  HWND sizes = GetDlgItem(dialog_, kSizeList);
  for (int points : kSizes) {
    // Only the offered sizes are filtered here; a typed size is checked against the same limits in
    // Accept.
    if ((cf_.Flags & CF_LIMITSIZE) && (points < cf_.nSizeMin || points > cf_.nSizeMax)) continue;
    sizes_.push_back(points);
    SendMessageA(sizes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SizeText(points * 10).c_str()));
  }

  std::string face = kFace;
  int style = 0;
  int tenths = 100;
  const LOGFONTA& lf = *cf_.lpLogFont;
  if (cf_.Flags & CF_INITTOLOGFONTSTRUCT) {
    face = lf.lfFaceName;
    style = (lf.lfItalic ? 1 : 0) | (lf.lfWeight >= FW_SEMIBOLD ? 2 : 0);
    if (lf.lfHeight < 0) {
      // Turns pixels into tenths of a point and rounds to half points. At 96 dpi a height of -13
      // gives 98, then (98 + 2) / 5 * 5 = 100, so 10 points rather than 9.8.
      tenths = (MulDiv(-lf.lfHeight, 720, dpi_) + 2) / 5 * 5;
    } else if (lf.lfHeight > 0) {
      // A cell height: the character height leaves the internal leading out.
      HDC dc = CreateCompatibleDC(nullptr);
      // The font has to be created and measured, because the internal leading is known only from
      // its metrics. It is deselected before it is deleted, as GDI requires.
      HFONT font = CreateFontIndirectA(&lf);
      HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICA tm{};
      GetTextMetricsA(dc, &tm);
      SelectObject(dc, old);
      DeleteObject(font);
      DeleteDC(dc);
      tenths = (MulDiv(tm.tmHeight - tm.tmInternalLeading, 720, dpi_) + 2) / 5 * 5;
    }
    if (cf_.Flags & CF_EFFECTS) {
      CheckDlgButton(dialog_, kStrikeOutBox, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog_, kUnderlineBox, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    }
  } else if (!faces_.empty() && SendMessageA(faces, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(kFace)) < 0) {
    // The default face is not in the list, so the first one is taken.
    face = faces_.front().name;
  }
  // A style name that is recognized overrides the weight and italic of the LOGFONT; an unknown one
  // is ignored.
  if ((cf_.Flags & CF_USESTYLE) && cf_.lpszStyle && StyleIndex(cf_.lpszStyle) >= 0) style = StyleIndex(cf_.lpszStyle);
  if (tenths <= 0) tenths = 100;

  // Setting an edit's text sends EN_CHANGE at once. The flag keeps Command from searching the
  // lists and rebuilding the sample while the fields are only partly filled.
  filling_ = true;
  if (!(cf_.Flags & CF_NOFACESEL)) {
    SetDlgItemTextA(dialog_, kFaceEdit, face.c_str());
    // A face that is not listed gives LB_ERR, which is -1 and clears the selection, while the edit
    // still shows the name.
    SendMessageA(faces, LB_SETCURSEL, SendMessageA(faces, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(face.c_str())), 0);
  }
  if (!(cf_.Flags & CF_NOSTYLESEL)) {
    SetDlgItemTextA(dialog_, kStyleEdit, kStyles[style]);
    // The style list is unsorted too, so its positions equal the indexes in kStyles.
    SendMessageA(styles, LB_SETCURSEL, style, 0);
  }
  if (!(cf_.Flags & CF_NOSIZESEL)) {
    std::string size = SizeText(tenths);
    SetDlgItemTextA(dialog_, kSizeEdit, size.c_str());
    SendMessageA(sizes, LB_SETCURSEL, SendMessageA(sizes, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(size.c_str())), 0);
  }
  filling_ = false;
  // The changes above were kept from updating the sample, so it is drawn once now.
  UpdateSample();
  CenterOver(dialog_, cf_.hwndOwner ? GetAncestor(cf_.hwndOwner, GA_ROOT) : nullptr);
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kFaceEdit)), TRUE);
}

// Builds the font from the edits, not from the list selections. Returns false when the size is not
// a number; lf then holds just its starting contents, without the choices made in the dialog.
bool FontDialog::Current(LOGFONTA& lf, int& tenths) const {
  // Starting from the caller's record keeps its strikeout and underline when the effects are not
  // offered.
  lf = (cf_.Flags & CF_INITTOLOGFONTSTRUCT) ? *cf_.lpLogFont : LOGFONTA{};
  std::string face = Trim(ItemText(dialog_, kFaceEdit));
  // An unknown or empty style counts as the plain one, index 0.
  int style = std::max(0, StyleIndex(ItemText(dialog_, kStyleEdit)));
  if (!ParseTenths(ItemText(dialog_, kSizeEdit), tenths)) return false;
  // Negative means character height without internal leading. 100 tenths at 96 dpi give -13, which
  // Init reads back as 10 points.
  lf.lfHeight = -MulDiv(tenths, dpi_, 720);
  lf.lfWidth = 0;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & 1) ? TRUE : FALSE;
  if (cf_.Flags & CF_EFFECTS) {
    lf.lfStrikeOut = IsDlgButtonChecked(dialog_, kStrikeOutBox) == BST_CHECKED;
    lf.lfUnderline = IsDlgButtonChecked(dialog_, kUnderlineBox) == BST_CHECKED;
  }
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  for (const Face& f : faces_) {
    if (lstrcmpiA(f.name.c_str(), face.c_str()) != 0) continue;
    // Takes the listed spelling, so a name typed in another case comes back as the system writes
    // it.
    face = f.name;
    lf.lfCharSet = f.charSet;
    lf.lfPitchAndFamily = f.pitchAndFamily;
  }
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  return true;
}

// A size that cannot be read, or a font that cannot be created, leaves the previous sample in
// place.
void FontDialog::UpdateSample() {
  LOGFONTA lf;
  int tenths = 0;
  if (!Current(lf, tenths)) return;
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return;
  HWND sample = GetDlgItem(dialog_, kSample);
  SendMessageA(sample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  InvalidateRect(sample, nullptr, TRUE);
  // The old font goes only after the control has the new one; otherwise the control could paint
  // with a deleted font.
  if (sample_) DeleteObject(sample_);
  sample_ = font;
}

bool FontDialog::Command(WORD id, WORD code) {
  // An edit follows its list; a list follows what is typed in its edit.
  auto follow = [&](int listId, int editId) {
    HWND list = GetDlgItem(dialog_, listId);
    if (code == LBN_SELCHANGE) {
      int i = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
      if (i < 0) return;
      // The reported length leaves out the terminator, hence the extra byte.
      std::vector<char> text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1);
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      // Without the flag the new text would come back as EN_CHANGE and start a search in the list
      // it was just taken from.
      filling_ = true;
      SetDlgItemTextA(dialog_, editId, text.data());
      filling_ = false;
      UpdateSample();
    }
  };
  auto find = [&](int listId, int editId, bool prefix) {
    if (code != EN_CHANGE || filling_) return;
    std::string typed = Trim(ItemText(dialog_, editId));
    HWND list = GetDlgItem(dialog_, listId);
    // An empty edit clears the selection rather than searching for an empty prefix.
    LRESULT at = typed.empty() ? LB_ERR
                               : SendMessageA(list, prefix ? LB_FINDSTRING : LB_FINDSTRINGEXACT, -1,
                                              reinterpret_cast<LPARAM>(typed.c_str()));
    SendMessageA(list, LB_SETCURSEL, at, 0);
    UpdateSample();
  };
  switch (id) {
    case kFaceList: follow(kFaceList, kFaceEdit); return true;
    case kStyleList: follow(kStyleList, kStyleEdit); return true;
    case kSizeList: follow(kSizeList, kSizeEdit); return true;
    // Faces match by prefix, so the list moves along while a name is typed. Styles and sizes need
    // the whole text; otherwise typing "1" would already select 10.
    case kFaceEdit: find(kFaceList, kFaceEdit, true); return true;
    case kStyleEdit: find(kStyleList, kStyleEdit, false); return true;
    case kSizeEdit: find(kSizeList, kSizeEdit, false); return true;
    case kStrikeOutBox:
    case kUnderlineBox:
      if (code == BN_CLICKED) UpdateSample();
      return true;
    case IDOK:
      Accept();
      return true;
    case IDCANCEL:
      EndDialog(dialog_, IDCANCEL);
      return true;
    case pshHelp:
      if (cf_.hwndOwner)
        SendMessageA(cf_.hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog_),
                     reinterpret_cast<LPARAM>(&cf_));
      return true;
  }
  return false;
}

// Checks face, style and size in that order and stops at the first failure, with a message and the
// focus on the edit concerned. Only then is the caller's record written and the dialog closed.
void FontDialog::Accept() {
  UINT warn = MB_OK | MB_ICONEXCLAMATION;
  auto refuse = [&](const char* text, const std::string& arg, int id) {
    Ask(dialog_, text, arg, warn);
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, id)), TRUE);
  };
  std::string face = Trim(ItemText(dialog_, kFaceEdit));
  bool known = std::any_of(faces_.begin(), faces_.end(),
                           [&](const Face& f) { return lstrcmpiA(f.name.c_str(), face.c_str()) == 0; });
  if (face.empty()) return refuse(kNoFace, "", kFaceEdit);
  // Without CF_FORCEFONTEXIST an unlisted name is accepted and goes into the LOGFONT as typed.
  if (!known && (cf_.Flags & CF_FORCEFONTEXIST)) return refuse(kNoSuchFace, "", kFaceEdit);
  std::string styleText = Trim(ItemText(dialog_, kStyleEdit));
  if (!styleText.empty() && StyleIndex(styleText) < 0 && (cf_.Flags & CF_FORCEFONTEXIST))
    return refuse(kNoSuchStyle, "", kStyleEdit);
  LOGFONTA lf;
  int tenths = 0;
  if (!Current(lf, tenths)) return refuse(kSizeNumber, "", kSizeEdit);
  // The limits are whole points and are scaled to tenths, so with a minimum of 8 a typed 7.5 is
  // refused as 75 < 80.
  if ((cf_.Flags & CF_LIMITSIZE) && (tenths < cf_.nSizeMin * 10 || tenths > cf_.nSizeMax * 10)) {
    char range[48];
    std::snprintf(range, sizeof range, "%d から %d", cf_.nSizeMin, cf_.nSizeMax);
    return refuse(kSizeRange, range, kSizeEdit);
  }
  *cf_.lpLogFont = lf;
  cf_.iPointSize = tenths;
  bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
  // When both sources were asked for the font is reported as a screen font. The regular bit is set
  // only when neither bold nor italic is.
  cf_.nFontType = static_cast<WORD>(((cf_.Flags & CF_SCREENFONTS) ? SCREEN_FONTTYPE : PRINTER_FONTTYPE) |
                                    (bold ? BOLD_FONTTYPE : 0) | (italic ? ITALIC_FONTTYPE : 0) |
                                    (!bold && !italic ? REGULAR_FONTTYPE : 0));
  // The style is rebuilt from the resulting weight and italic, so an empty style edit returns the
  // plain name.
  if ((cf_.Flags & CF_USESTYLE) && cf_.lpszStyle)
    lstrcpynA(cf_.lpszStyle, kStyles[(italic ? 1 : 0) | (bold ? 2 : 0)], LF_FACESIZE);
  EndDialog(dialog_, IDOK);
}

INT_PTR CALLBACK FontDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FontDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<FontDialog*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    self->dialog_ = dialog;
    self->Init();
    // The hook sees the caller's record in lParam instead of the object pointer. FALSE leaves the
    // focus on the face edit, where Init put it.
    return self->hook_ ? static_cast<INT_PTR>(self->hook_(dialog, msg, wParam, reinterpret_cast<LPARAM>(&self->cf_)))
                       : FALSE;
  }
  // Messages such as WM_SETFONT reach the procedure before WM_INITDIALOG has stored the object.
  if (!self) return FALSE;
  // The hook comes first, and a nonzero result keeps the message from the code below.
  if (self->hook_ && self->hook_(dialog, msg, wParam, lParam)) return TRUE;
  switch (msg) {
    case WM_COMMAND:
      return self->Command(LOWORD(wParam), HIWORD(wParam));
    case WM_CHOOSEFONT_GETLOGFONT: {
      // The same number as DM_SETDEFID, which never carries a record.
      auto* out = reinterpret_cast<LOGFONTA*>(lParam);
      if (!out) return FALSE;
      int tenths = 0;
      self->Current(*out, tenths);
      // A dialog procedure's return value only says that the message was handled; the sender's
      // result has to go through DWLP_MSGRESULT.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL FontDialog::Run() {
  if (!Validate()) return FALSE;
  // ReadFaces must run before the dialog starts, since Init needs both the faces and dpi_.
  if (!(cf_.Flags & CF_BOTH) || !ReadFaces()) {
    SetError(CFERR_NOFONTS);
    return FALSE;
  }
  // Clears any earlier error, so that after a cancel the caller sees FALSE with error 0 and can
  // tell it from a failure.
  SetError(0);
  CommonDialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, 300, 157, kTitle);
  Layout(t);
  // Blocks until EndDialog. The template, this object and the record are therefore all alive for
  // as long as the window is.
  INT_PTR r = DialogBoxIndirectParamA(nullptr, t.Get(), cf_.hwndOwner, Proc, reinterpret_cast<LPARAM>(this));
  if (r == -1) {
    SetError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  return r == IDOK;
}

}  // namespace commdlg

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
  // FontDialog holds a reference to the record, so null has to be caught before it is built.
  if (!cf) {
    commdlg::SetError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return commdlg::FontDialog(*cf).Run();
}
