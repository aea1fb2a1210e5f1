/*
 * Checks the modal font dialog: what it shows for a given record, what it writes back, and which
 * input or records it refuses. ChooseFontA doesn't return until the dialog closes, so a test
 * queues its keys and its look at the controls beforehand, and the dialog's own message loop plays
 * them. Closures queued this way copy what they see into locals of the test, which are checked
 * after the call. The script must therefore end with a key that closes the dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/CommonDialogIds.h"
#include "controls/commdlgapi.h"
#include "controls/listboxapi.h"

namespace {

std::string TextOf(HWND hwnd) {
  char text[512] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Splits the text by UTF-8 lead byte and sends one key per character, so a three-byte character
// arrives whole. The string must start on a character boundary.
void Type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// LB_GETCURSEL answers LB_ERR, which is negative, when nothing is selected; the caller then gets
// an empty string.
std::string Selected(HWND list) {
  int i = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  if (i < 0) return "";
  char text[256] = "";
  SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
  return text;
}

// Clicks the list's item with this text.
void ClickItem(HWND list, const std::string& text) {
  // Starting at -1 searches the list from its first item.
  int i = static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(text.c_str())));
  // A failed ASSERT leaves this helper but not the test, so the steps after it still run.
  ASSERT_GE(i, 0) << text;
  RECT r;
  SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
  // The item's rectangle is in the list's client coordinates, and the click needs screen ones. The
  // RECT is mapped as two points. The list isn't scrolled, so the item has to be in view already.
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::string BoxText(HWND box) { return TextOf(GetDlgItem(box, 0xFFFF)); }

class CommonDialogFont : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
    lf_ = LOGFONTA{};
    cf_ = CHOOSEFONTA{};
    cf_.lStructSize = sizeof cf_;
    cf_.hwndOwner = owner_;
    cf_.lpLogFont = &lf_;
    cf_.Flags = CF_SCREENFONTS;
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Queues a look at whichever window is active when the step's turn comes, which may be the font
  // dialog or a message box above it. The closure is copied because it runs after this method
  // returns. What it captures by reference must live until ChooseFontA is done.
  void Inside(std::function<void(HWND dialog)> inside) {
    script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
  }
  HWND owner_ = nullptr;
  LOGFONTA lf_{};
  CHOOSEFONTA cf_{};
};

TEST_F(CommonDialogFont, ALogFontGoesInAndComesBackOut) {
  std::strcpy(lf_.lfFaceName, "ＭＳ ゴシック");
  lf_.lfHeight = -14;
  lf_.lfWeight = FW_BOLD;
  lf_.lfItalic = TRUE;
  lf_.lfUnderline = TRUE;
  lf_.lfCharSet = SHIFTJIS_CHARSET;
  // Without CF_INITTOLOGFONTSTRUCT the dialog would not start from the font set above.
  cf_.Flags |= CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  std::string face, style, size, caption, faceSelected, sizeSelected;
  // Each starts as the opposite of what is expected, so the checks fail if the closure never runs.
  bool underline = false, strikeOut = true;
  LONG sampleHeight = 0;
  Inside([&](HWND d) {
    caption = TextOf(d);
    face = TextOf(GetDlgItem(d, edt1));
    style = TextOf(GetDlgItem(d, edt2));
    size = TextOf(GetDlgItem(d, edt3));
    faceSelected = Selected(GetDlgItem(d, lst1));
    sizeSelected = Selected(GetDlgItem(d, lst3));
    underline = IsDlgButtonChecked(d, chx2) == BST_CHECKED;
    strikeOut = IsDlgButtonChecked(d, chx1) == BST_CHECKED;
    LOGFONTA sample{};
    // The sample's font is read back from its control, which shows that the preview follows the
    // record and not just the edit boxes.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(d, stc5), WM_GETFONT, 0, 0)), sizeof sample, &sample);
    sampleHeight = sample.lfHeight;
    script::Key(VK_RETURN);
  });
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(caption, "フォント");
  EXPECT_EQ(face, "ＭＳ ゴシック");
  EXPECT_EQ(faceSelected, "ＭＳ ゴシック");
  EXPECT_EQ(style, "太字 斜体");
  EXPECT_EQ(size, "10.5");
  EXPECT_EQ(sizeSelected, "");  // 10.5 is not among the listed sizes
  EXPECT_TRUE(underline);
  EXPECT_FALSE(strikeOut);
  EXPECT_EQ(sampleHeight, -14);
  EXPECT_EQ(lf_.lfHeight, -14);
  // Tenths of a point: a height of 14 pixels at 96 per inch is 14 * 72 / 96 = 10.5 points.
  EXPECT_EQ(cf_.iPointSize, 105);
  EXPECT_EQ(lf_.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf_.lfItalic);
  EXPECT_TRUE(lf_.lfUnderline);
  EXPECT_FALSE(lf_.lfStrikeOut);
  EXPECT_STREQ(lf_.lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(lf_.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(cf_.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(CommonDialogFont, ListsAndTypedSizesChooseTheFont) {
  struct Case {
    const char* face;
    const char* style;
    const char* size;
    LONG weight;
    BYTE italic;
    INT tenths;
    LONG height;
  } cases[] = {
      {"MS UI Gothic", "太字", "8", FW_BOLD, FALSE, 80, -11},
      {"ＭＳ Ｐゴシック", "標準", "11.5", FW_NORMAL, FALSE, 115, -15},
      {"System", "斜体", "12.25", FW_NORMAL, TRUE, 123, -16},
      {"ＭＳ ゴシック", "太字 斜体", "72", FW_BOLD, TRUE, 720, -96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The clicks need the lists' handles, which don't exist until the dialog is open, so they are
    // made from inside it.
    Inside([&](HWND d) {
      ClickItem(GetDlgItem(d, lst1), c.face);
      ClickItem(GetDlgItem(d, lst2), c.style);
      AltKey('S');
      Type(c.size);
      script::Key(VK_RETURN);
    });
    ASSERT_TRUE(ChooseFontA(&cf_));
    EXPECT_STREQ(lf_.lfFaceName, c.face);
    EXPECT_EQ(lf_.lfWeight, c.weight);
    EXPECT_EQ(lf_.lfItalic, c.italic);
    EXPECT_EQ(cf_.iPointSize, c.tenths);
    EXPECT_EQ(lf_.lfHeight, c.height);
    script::Pump();
  }
}

TEST_F(CommonDialogFont, FacesComeFromTheDrawingLayerOncePerName) {
  std::vector<std::string> faces, styles, sizes;
  Inside([&](HWND d) {
    faces = ListItems(GetDlgItem(d, lst1));
    styles = ListItems(GetDlgItem(d, lst2));
    sizes = ListItems(GetDlgItem(d, lst3));
    script::Key(VK_ESCAPE);
  });
  EXPECT_FALSE(ChooseFontA(&cf_));
  // Zero tells a cancelled dialog from one that failed, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  std::vector<std::string> engine;
  HDC dc = GetDC(nullptr);
  LOGFONTA all{};
  // With DEFAULT_CHARSET and an empty face name, the enumeration covers all families in all
  // character sets. One face may come up several times, so the callback keeps the first and
  // returns 1 to go on.
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(
      dc, &all,
      [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM p) {
        auto* names = reinterpret_cast<std::vector<std::string>*>(p);
        for (const std::string& n : *names)
          if (n == lf->lfFaceName) return 1;
        names->push_back(lf->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&engine), 0);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(faces.size(), engine.size());
  for (const std::string& n : engine) EXPECT_NE(std::find(faces.begin(), faces.end(), n), faces.end()) << n;
  // Strictly less, so this proves both the order and that no name is listed twice, even in another
  // case. Together with the equal counts and the search above, the two sets of names must match.
  for (size_t i = 1; i < faces.size(); ++i) EXPECT_LT(lstrcmpiA(faces[i - 1].c_str(), faces[i].c_str()), 0);
  EXPECT_EQ(styles, (std::vector<std::string>{"標準", "斜体", "太字", "太字 斜体"}));
  EXPECT_EQ(sizes, (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                                             "28", "36", "48", "72"}));
  EXPECT_EQ(lf_.lfFaceName[0], '\0');  // Cancel leaves the record
}

TEST_F(CommonDialogFont, SizesThatAreNotNumbersOrOutOfRangeAreRefused) {
  cf_.Flags |= CF_LIMITSIZE;
  cf_.nSizeMin = 8;
  cf_.nSizeMax = 12;
  std::vector<std::string> sizes;
  std::string notNumber, outOfRange;
  // The script is laid out in full before the call. A refused size opens a message box, the next
  // closure reads it as the active window, and Enter closes it. "abc" fails as a number, 14 fails
  // the limit of 12, and 9 passes.
  Inside([&](HWND d) { sizes = ListItems(GetDlgItem(d, lst3)); });
  AltKey('S');
  Type("abc");
  script::Key(VK_RETURN);
  Inside([&](HWND box) { notNumber = BoxText(box); });
  script::Key(VK_RETURN);
  Type("14");  // the refused size is selected, so typing replaces it
  script::Key(VK_RETURN);
  Inside([&](HWND box) { outOfRange = BoxText(box); });
  script::Key(VK_RETURN);
  Type("9");
  script::Key(VK_RETURN);
  ASSERT_TRUE(ChooseFontA(&cf_));
  // The limits also trim the list, so the usual sizes above 12 are missing.
  EXPECT_EQ(sizes, (std::vector<std::string>{"8", "9", "10", "11", "12"}));
  EXPECT_EQ(notNumber, "サイズは数値で入力してください。");
  EXPECT_EQ(outOfRange, "サイズは 8 から 12 ポイントの範囲で入力してください。");
  EXPECT_EQ(cf_.iPointSize, 90);
  // 9 * 96 / 72 = 12 pixels.
  EXPECT_EQ(lf_.lfHeight, -12);
}

TEST_F(CommonDialogFont, TypedFacesAreTakenUnlessTheFontMustExist) {
  for (bool force : {false, true}) {
    SCOPED_TRACE(force);
    cf_.Flags = CF_SCREENFONTS | (force ? CF_FORCEFONTEXIST : 0);
    std::string message;
    // Typed with no Alt key first, so this also relies on the face box having the focus when the
    // dialog opens.
    Type("Unknown Face");
    script::Key(VK_RETURN);
    if (force) {
      Inside([&](HWND box) { message = BoxText(box); });
      script::Key(VK_RETURN);
      Type("system");  // a known face, typed in another case
      script::Key(VK_RETURN);
    }
    ASSERT_TRUE(ChooseFontA(&cf_));
    if (force) {
      EXPECT_EQ(message, "その名前のフォントはありません。\nフォントの一覧からフォントを選んでください。");
      // The name comes back as the list spells it, not as it was typed, and brings a character set
      // with it. An unknown face gets DEFAULT_CHARSET.
      EXPECT_STREQ(lf_.lfFaceName, "System");
      EXPECT_EQ(lf_.lfCharSet, SHIFTJIS_CHARSET);
    } else {
      EXPECT_STREQ(lf_.lfFaceName, "Unknown Face");
      EXPECT_EQ(lf_.lfCharSet, DEFAULT_CHARSET);
    }
    script::Pump();
  }
}

TEST_F(CommonDialogFont, StyleNamesGoInAndOut) {
  // Read for the first style and overwritten with the chosen one, so it must be a writable buffer
  // with room for any style name.
  char style[LF_FACESIZE] = "斜体";
  cf_.Flags |= CF_USESTYLE;
  cf_.lpszStyle = style;
  std::string shown;
  Inside([&](HWND d) {
    shown = TextOf(GetDlgItem(d, edt2));
    ClickItem(GetDlgItem(d, lst2), "太字");
    script::Key(VK_RETURN);
  });
  ASSERT_TRUE(ChooseFontA(&cf_));
  EXPECT_EQ(shown, "斜体");
  EXPECT_STREQ(style, "太字");
  EXPECT_EQ(cf_.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
}

TEST_F(CommonDialogFont, BadRecordsFail) {
  struct Case {
    const char* name;
    std::function<void(CHOOSEFONTA&)> spoil;
    DWORD error;
  } cases[] = {
      {"size", [](CHOOSEFONTA& c) { c.lStructSize = 8; }, CDERR_STRUCTSIZE},
      {"no record", [](CHOOSEFONTA& c) { c.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
      {"no hook", [](CHOOSEFONTA& c) { c.Flags |= CF_ENABLEHOOK; }, CDERR_NOHOOK},
      {"bad owner", [](CHOOSEFONTA& c) { c.hwndOwner = reinterpret_cast<HWND>(0x7FFF1234); }, CDERR_DIALOGFAILURE},
      {"no kind of font", [](CHOOSEFONTA& c) { c.Flags = 0; }, CFERR_NOFONTS},
      {"limits crossed",
       [](CHOOSEFONTA& c) {
         c.Flags |= CF_LIMITSIZE;
         c.nSizeMin = 20;
         c.nSizeMax = 10;
       },
       CFERR_MAXLESSTHANMIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No script is queued here, so each call has to fail before a dialog opens; nothing would
    // close it. The copy keeps one case's damage out of the next.
    CHOOSEFONTA bad = cf_;
    c.spoil(bad);
    EXPECT_FALSE(ChooseFontA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
}

}  // namespace
