/*
 * Pins down the values that GetSystemMetrics and SystemParametersInfoA report, how they depend on
 * each other and on the screen size, and which settings can be changed. Output records are filled
 * with a marker beforehand, so a field left unwritten, or one written by a refused call, shows up.
 * Changes are followed through a notifier that records the action codes in g_changes. The settings
 * are shared by the whole process, so a test that alters one relies on the fixture's TearDown or
 * restores it itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "base/wintypes.h"

#include "user/Metrics.h"
#include "user/winuser.h"

namespace {

// TearDown returns the screen size, the drag setting, the notifier and the double-click time to
// their defaults. The non-client fonts are not among them.
class UserMetrics : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the backend
  // pointer without checking it.
  void SetUp() override { ASSERT_NE(backend::Headless(), nullptr); }
  void TearDown() override {
    backend::Headless()->SetScreenSize(1024, 768);
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    user::SetSettingChangeNotifier(nullptr);
    SetDoubleClickTime(0);
  }
};

// Keeps every announced action in order, so tests can check both which one came and how often. It
// is not cleared by the fixture; a test that reads it clears it first.
std::vector<UINT> g_changes;
void RecordChange(UINT action) { g_changes.push_back(action); }

// The face name as a Japanese system spells it, in CP932 like every literal here.
const char kGothic[] = "ＭＳ Ｐゴシック";

}  // namespace

TEST_F(UserMetrics, ScreenDependentMetricsFollowTheScreen) {
  struct Case {
    int width, height;
  } sizes[] = {{1024, 768}, {1280, 1024}, {640, 480}};
  for (const Case& s : sizes) {
    SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
    backend::Headless()->SetScreenSize(s.width, s.height);
    // With a frame of 4 and a caption of 19, a 1024x768 screen gives a maximized size of 1032x776,
    // a largest track size of 1036x780 and a full-screen client height of 749.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), s.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), s.height);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), s.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), s.height - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), s.width + 2 * frame);
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), s.height + 2 * frame);
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), s.width + 2 * frame + 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK), s.height + 2 * frame + 4);
    // Starts at -1 so that a call which succeeds without writing is caught. The work area is the
    // whole screen, with nothing reserved for a taskbar.
    RECT work{-1, -1, -1, -1};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, 0);
    EXPECT_EQ(work.top, 0);
    EXPECT_EQ(work.right, s.width);
    EXPECT_EQ(work.bottom, s.height);
  }
}

// The sizes the non-client layout is built from, at 96 dpi.
TEST_F(UserMetrics, ClassicFixedMetrics) {
  // Some values hang together and must change together: the caption's 19 is the 18 of its buttons
  // plus a border of 1, and the minimum height of 27 is that caption plus two frames of 4. Unknown
  // indices, below or above the valid ones, give 0.
  struct Case {
    int index;
    int value;
  } cases[] = {
      {SM_CXBORDER, 1},
      {SM_CYBORDER, 1},
      {SM_CXDLGFRAME, 3},
      {SM_CYFIXEDFRAME, 3},
      {SM_CXFRAME, 4},
      {SM_CYSIZEFRAME, 4},
      {SM_CXEDGE, 2},
      {SM_CYEDGE, 2},
      {SM_CYCAPTION, 19},
      {SM_CXSIZE, 18},
      {SM_CYSIZE, 18},
      {SM_CYSMCAPTION, 16},
      {SM_CXSMSIZE, 12},
      {SM_CYSMSIZE, 15},
      {SM_CYMENU, 19},
      {SM_CXMENUSIZE, 18},
      {SM_CYMENUSIZE, 18},
      {SM_CXVSCROLL, 16},
      {SM_CYHSCROLL, 16},
      {SM_CYVSCROLL, 16},
      {SM_CXHSCROLL, 16},
      {SM_CYVTHUMB, 16},
      {SM_CXHTHUMB, 16},
      {SM_CXICON, 32},
      {SM_CYICON, 32},
      {SM_CXSMICON, 16},
      {SM_CYSMICON, 16},
      {SM_CXCURSOR, 32},
      {SM_CYCURSOR, 32},
      {SM_CXMENUCHECK, 13},
      {SM_CYMENUCHECK, 13},
      {SM_CXDOUBLECLK, 4},
      {SM_CYDOUBLECLK, 4},
      {SM_CXDRAG, 4},
      {SM_CYDRAG, 4},
      {SM_CXMIN, 112},
      {SM_CYMIN, 27},
      {SM_CXMINTRACK, 112},
      {SM_CYMINTRACK, 27},
      {SM_CXMINIMIZED, 160},
      {SM_CYMINIMIZED, 24},
      {SM_MOUSEPRESENT, 1},
      {SM_CMOUSEBUTTONS, 3},
      {SM_MOUSEWHEELPRESENT, 1},
      {SM_DBCSENABLED, 1},
      {SM_SWAPBUTTON, 0},
      {SM_CMONITORS, 1},
      {SM_CYKANJIWINDOW, 0},
      {-1, 0},
      {9999, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "index " << c.index;
}

TEST_F(UserMetrics, NonClientMetricsNeedTheirExactSize) {
  // No size, one field too short and one field too long: the size must match exactly, not just be
  // large enough.
  for (UINT size : {0u, UINT(sizeof(NONCLIENTMETRICSA) - 4), UINT(sizeof(NONCLIENTMETRICSA) + 4)}) {
    NONCLIENTMETRICSA ncm;
    // The marker must survive the refused call, which proves that nothing was written, not even in
    // part.
    std::memset(&ncm, 0x5A, sizeof ncm);
    ncm.cbSize = size;
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, size, &ncm, 0)) << size;
    EXPECT_EQ(ncm.iBorderWidth, 0x5A5A5A5A);
    EXPECT_EQ(ncm.lfMessageFont.lfFaceName[0], 0x5A);
  }
  // Here the size is right and only the pointer is missing.
  EXPECT_FALSE(
      SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(NONCLIENTMETRICSA), nullptr, 0));
}

TEST_F(UserMetrics, NonClientMetricsAgreeWithTheSystemMetrics) {
  NONCLIENTMETRICSA ncm;
  std::memset(&ncm, 0x5A, sizeof ncm);
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_EQ(ncm.cbSize, sizeof ncm);
  EXPECT_EQ(ncm.iBorderWidth, 1);
  EXPECT_EQ(ncm.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(ncm.iScrollHeight, GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(ncm.iCaptionWidth, GetSystemMetrics(SM_CXSIZE));
  EXPECT_EQ(ncm.iCaptionHeight, GetSystemMetrics(SM_CYSIZE));
  // The record holds the heights without the border line, the system metrics include it: 18 + 1 =
  // 19 for the caption and the menu, 15 + 1 = 16 for the small caption.
  EXPECT_EQ(ncm.iCaptionHeight + GetSystemMetrics(SM_CYBORDER), GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(ncm.iSmCaptionWidth, GetSystemMetrics(SM_CXSMSIZE));
  EXPECT_EQ(ncm.iSmCaptionHeight, GetSystemMetrics(SM_CYSMSIZE));
  EXPECT_EQ(ncm.iSmCaptionHeight + GetSystemMetrics(SM_CYBORDER), GetSystemMetrics(SM_CYSMCAPTION));
  EXPECT_EQ(ncm.iMenuWidth, GetSystemMetrics(SM_CXMENUSIZE));
  EXPECT_EQ(ncm.iMenuHeight, GetSystemMetrics(SM_CYMENUSIZE));
  EXPECT_EQ(ncm.iMenuHeight + GetSystemMetrics(SM_CYBORDER), GetSystemMetrics(SM_CYMENU));
}

TEST_F(UserMetrics, UiFontsAreNinePointGothicInShiftJis) {
  // A check that the literal really is CP932: Ｍ is 82 6C there.
  ASSERT_EQ(static_cast<unsigned char>(kGothic[0]), 0x82);
  ASSERT_EQ(static_cast<unsigned char>(kGothic[1]), 0x6C);

  NONCLIENTMETRICSA ncm;
  std::memset(&ncm, 0x5A, sizeof ncm);
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  // Only the caption is bold. Nine points at 96 dpi are 9 * 96 / 72 = 12 pixels, negative because
  // lfHeight then gives the character height. The font member refers into ncm, so ncm must outlive
  // the table.
  struct Case {
    const char* what;
    const LOGFONTA& font;
    LONG weight;
  } cases[] = {
      {"caption", ncm.lfCaptionFont, 700}, {"small caption", ncm.lfSmCaptionFont, 400},
      {"menu", ncm.lfMenuFont, 400},       {"status", ncm.lfStatusFont, 400},
      {"message", ncm.lfMessageFont, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(c.font.lfFaceName, kGothic);
    EXPECT_EQ(c.font.lfHeight, -12);
    EXPECT_EQ(c.font.lfWidth, 0);
    EXPECT_EQ(c.font.lfWeight, c.weight);
    // 128 is SHIFTJIS_CHARSET, which has to go with a face name in CP932.
    EXPECT_EQ(c.font.lfCharSet, 128);
    EXPECT_EQ(c.font.lfItalic, 0);
    EXPECT_EQ(c.font.lfUnderline, 0);
  }

  LOGFONTA icon;
  std::memset(&icon, 0x5A, sizeof icon);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof icon, &icon, 0));
  // This compares whole records, including the bytes after the face name's terminator. Both
  // buffers had the same fill, so bytes that neither call writes still match.
  EXPECT_EQ(std::memcmp(&icon, &ncm.lfMessageFont, sizeof icon), 0);
}

TEST_F(UserMetrics, SimpleParameters) {
  struct Case {
    UINT action;
    UINT value;
  } cases[] = {
      {SPI_GETKEYBOARDCUES, TRUE},
      {SPI_GETMENUSHOWDELAY, 400},
      {SPI_GETMOUSEHOVERTIME, 400},
      {SPI_GETBORDER, 1},
      {SPI_GETBEEP, TRUE},
      {SPI_GETFLATMENU, FALSE},
      {SPI_GETDRAGFULLWINDOWS, TRUE},
  };
  for (const Case& c : cases) {
    // All four bytes must be overwritten; a call that stored only one byte would leave part of the
    // marker and fail the comparison.
    UINT out = 0xAAAAAAAA;
    EXPECT_TRUE(SystemParametersInfoA(c.action, 0, &out, 0)) << std::hex << c.action;
    EXPECT_EQ(out, c.value) << std::hex << c.action;
    EXPECT_FALSE(SystemParametersInfoA(c.action, 0, nullptr, 0)) << std::hex << c.action;
  }
  UINT out = 0xAAAAAAAA;
  EXPECT_FALSE(SystemParametersInfoA(0xFFFF, 0, &out, 0));
  // The setter needs a full record of the right size, so a bare UINT with size 0 must be refused.
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, 0, &out, 0));
  EXPECT_EQ(out, 0xAAAAAAAAu);
}

TEST_F(UserMetrics, DragFullWindowsIsStoredAndAnnouncedOnRequest) {
  g_changes.clear();
  user::SetSettingChangeNotifier(RecordChange);
  BOOL on = -1;

  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &on, 0));
  EXPECT_FALSE(on);
  EXPECT_TRUE(g_changes.empty());

  // SPIF_UPDATEINIFILE alone stores the value silently; only SPIF_SENDCHANGE makes the call
  // announce it.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, SPIF_UPDATEINIFILE));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &on, 0));
  EXPECT_TRUE(on);
  EXPECT_TRUE(g_changes.empty());

  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr,
                                    SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &on, 0));
  EXPECT_FALSE(on);
  EXPECT_EQ(g_changes, std::vector<UINT>{SPI_SETDRAGFULLWINDOWS});

  // A failed call announces nothing.
  EXPECT_FALSE(SystemParametersInfoA(0xFFFF, 0, nullptr, SPIF_SENDCHANGE));
  EXPECT_EQ(g_changes.size(), 1u);

  user::SetSettingChangeNotifier(nullptr);
  // Without a notifier the call still succeeds, and the old one is no longer reached.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, SPIF_SENDCHANGE));
  EXPECT_EQ(g_changes.size(), 1u);
}

TEST_F(UserMetrics, TheNonClientFontsCanBeChangedButNotTheSizes) {
  g_changes.clear();
  user::SetSettingChangeNotifier(RecordChange);
  NONCLIENTMETRICSA before{};
  before.cbSize = sizeof before;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof before, &before, 0));
  // Starting from the current record, two fonts and one size are altered, so everything else
  // should read back unchanged.
  NONCLIENTMETRICSA changed = before;
  changed.lfStatusFont.lfHeight = -20;
  std::strcpy(changed.lfMenuFont.lfFaceName, "Courier");
  // The call accepts this value but does not take it over: the height read back below is still the
  // old one.
  changed.iCaptionHeight = 40;
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, SPIF_SENDCHANGE));
  EXPECT_EQ(g_changes, std::vector<UINT>{SPI_SETNONCLIENTMETRICS});

  NONCLIENTMETRICSA now{};
  now.cbSize = sizeof now;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof now, &now, 0));
  EXPECT_EQ(now.lfStatusFont.lfHeight, -20);
  EXPECT_STREQ(now.lfMenuFont.lfFaceName, "Courier");
  EXPECT_STREQ(now.lfCaptionFont.lfFaceName, kGothic);
  EXPECT_EQ(now.iCaptionHeight, before.iCaptionHeight);

  // A record of another size is refused and changes nothing.
  changed.cbSize = sizeof changed - 4;
  changed.lfStatusFont.lfHeight = -30;
  // The size argument is correct and only cbSize is 4 short, so the field inside the record must
  // be checked too. The height stays -20, not -30, and no second change is announced.
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof changed, &changed, SPIF_SENDCHANGE));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof now, &now, 0));
  EXPECT_EQ(now.lfStatusFont.lfHeight, -20);
  EXPECT_EQ(g_changes.size(), 1u);

  // Puts the fonts back by hand, since later tests expect the defaults.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof before, &before, 0));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof now, &now, 0));
  EXPECT_EQ(std::memcmp(&now.lfStatusFont, &before.lfStatusFont, sizeof now.lfStatusFont), 0);
}

TEST_F(UserMetrics, DoubleClickTime) {
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  ASSERT_TRUE(SetDoubleClickTime(250));
  EXPECT_EQ(GetDoubleClickTime(), 250u);
  // Zero means the default of 500 ms, which TearDown relies on.
  ASSERT_TRUE(SetDoubleClickTime(0));
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  // Values above the limit are accepted but cut down to 5000 ms.
  ASSERT_TRUE(SetDoubleClickTime(60000));
  EXPECT_EQ(GetDoubleClickTime(), 5000u);
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
}

TEST_F(UserMetrics, BeepsAreCounted) {
  // The counter runs for the whole process, so only the difference is checked.
  const int before = user::BeepCount();
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  EXPECT_TRUE(Beep(750, 300));
  EXPECT_EQ(user::BeepCount(), before + 3);
  // Frequencies outside 37..32767 Hz are refused.
  EXPECT_FALSE(Beep(36, 300));
  // One below and one above the limits; a refused beep must not be counted either.
  EXPECT_FALSE(Beep(32768, 300));
  EXPECT_EQ(user::BeepCount(), before + 3);
}
