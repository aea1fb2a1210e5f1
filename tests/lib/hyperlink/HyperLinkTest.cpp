// Hyperlink controls in a window of the framework, followed through the desktop's
// opener (a recording script here) and the registry's browser when the opener fails.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "vantle.h"

namespace {

const UINT kLinkId = 100;

// Exposes the protected parts the tests look at.
class TestLink : public CHyperLink {
 public:
  using CHyperLink::ReportError;
  BOOL Hover() const { return m_bHover; }
  BOOL Active() const { return m_bActive; }
};

// A folder with two recording programs (the opener and a browser) and a desktop whose
// web-page default is that browser.
class Desktop {
 public:
  Desktop() {
    char tmpl[] = "/tmp/hyperlinkXXXXXX";
    dir_ = mkdtemp(tmpl);
    for (const char* v : {"PLATFORM_OPEN_COMMAND", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* old = getenv(v);
      saved_.push_back({v, old ? old : "", old != nullptr});
    }
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir_ + "/etc").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir_ + "/share").c_str(), 1);
    SetOpenerExit(0);
  }
  ~Desktop() {
    for (const Saved& s : saved_) {
      if (s.set) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
  }
  // The opener records its arguments and exits with `status` (3: no program for it).
  void SetOpenerExit(int status) {
    std::string opener = Program("opener", status);
    setenv("PLATFORM_OPEN_COMMAND", opener.c_str(), 1);
  }
  // The desktop's browser for web pages, started with this Exec line (BROWSER names it).
  void SetBrowser(const std::string& exec) {
    std::string browser = Program("browser", 0);
    std::string line = exec;
    line.replace(line.find("BROWSER"), 7, browser);
    Write("config/mimeapps.list", "[Default Applications]\ntext/html=web.desktop\n");
    Write("share/applications/web.desktop", "[Desktop Entry]\nExec=" + line + "\n");
  }
  std::vector<std::string> Args(const char* program, bool wait) const {
    std::string path = dir_ + "/" + program + ".args";
    for (int i = 0; wait && access(path.c_str(), F_OK) != 0 && i < 500; ++i) usleep(10 * 1000);
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  void Forget() const {
    unlink((dir_ + "/opener.args").c_str());
    unlink((dir_ + "/browser.args").c_str());
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::string Program(const char* name, int status) {
    std::string path = dir_ + "/" + name;
    std::string body = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path + ".part'\nmv '" + path + ".part' '" + path +
                       ".args'\nexit " + std::to_string(status) + "\n";
    std::ofstream(path) << body;
    chmod(path.c_str(), 0755);
    return path;
  }
  void Write(const std::string& rel, const std::string& text) {
    std::string path = dir_ + "/" + rel;
    for (size_t s = path.find('/', dir_.size() + 1); s != std::string::npos; s = path.find('/', s + 1))
      mkdir(path.substr(0, s).c_str(), 0700);
    std::ofstream(path) << text;
  }
  std::string dir_;
  std::vector<Saved> saved_;
};

// The texts of a message box's static controls.
std::string BoxText(HWND box) {
  std::string text;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = "", buf[512] = "";
    GetClassNameA(c, cls, sizeof cls);
    if (lstrcmpiA(cls, "STATIC") != 0) continue;
    GetWindowTextA(c, buf, sizeof buf);
    text += buf;
  }
  return text;
}

class HyperLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "links", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 400, 300), nullptr, 0));
    app_.m_pMainWnd = &parent_;
    font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System");
    CHyperLink::SetColors(RGB(0, 0, 255), RGB(0, 128, 128), RGB(128, 0, 128), RGB(255, 0, 0));
  }
  void TearDown() override {
    if (link_.GetSafeHwnd()) link_.DestroyWindow();
    app_.m_pMainWnd = nullptr;
    parent_.DestroyWindow();
    DeleteObject(font_);
    script::Headless().ClearScript();
    testwin::Reset();
  }

  // A static control of the parent made a link.
  HWND MakeLink(const char* text, const char* url = nullptr, DWORD style = SS_NOTIFY, bool withFont = true) {
    HWND hwnd = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 20, 30, 300, 40,
                                parent_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kLinkId)), nullptr,
                                nullptr);
    if (withFont) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    EXPECT_TRUE(link_.SubclassDlgItem(kLinkId, &parent_, url));
    return hwnd;
  }

  // The link's text colour as the screen shows it: the one colour inside it that is not
  // the parent's background.
  COLORREF Ink() {
    script::Pump();
    CRect r;
    link_.GetWindowRect(&r);
    gfx::Surface screen = script::Headless().ComposeScreen();
    gfx::Pixel background = screen.Row(r.top)[r.left - 1], ink = background;  // the parent's
    for (int y = r.top; y < r.bottom && ink == background; ++y)
      for (int x = r.left; x < r.right && ink == background; ++x) ink = screen.Row(y)[x];
    return gfx::ColorrefFromPixel(ink);
  }
  // The middle of the link in screen coordinates, with the pointer first taken away from
  // it: a move to where the pointer already is tells the window nothing.
  POINT Centre() {
    script::MouseMove(1, 1);
    script::Pump();
    CRect r;
    link_.GetWindowRect(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Clicks the link and answers the message box that follows, if any, with its text.
  std::string ClickAndReadBox() {
    std::string text;
    POINT c = Centre();
    script::Click(c.x, c.y);
    script::Headless().ScriptRun([&] {
      HWND active = GetActiveWindow();
      if (active != parent_.m_hWnd) {
        text = BoxText(active);
        script::Key(VK_RETURN);
      }
    });
    script::Pump();
    script::Headless().ClearScript();
    return text;
  }

  CWinApp app_{"Links"};
  CWnd parent_;
  HFONT font_ = nullptr;
  TestLink link_;
  Desktop desktop_;
};

TEST_F(HyperLink, TakesItsTextAsTheUrlOrShowsTheUrlAndSizesItselfToTheText) {
  HWND hwnd = MakeLink("https://quillet.example/");
  EXPECT_EQ(std::string(link_.GetURL()), "https://quillet.example/");
  link_.DestroyWindow();

  hwnd = MakeLink("", "mailto:author@quillet.example");
  char text[64] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  EXPECT_STREQ(text, "mailto:author@quillet.example");
  // Auto-sized: as wide and high as its text, at its place.
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
  SIZE extent;
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  CRect r;
  link_.GetWindowRect(&r);
  parent_.ScreenToClient(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(20, 30));
  EXPECT_EQ(r.Width(), extent.cx);
  EXPECT_EQ(r.Height(), extent.cy);
  // Its font is its own, underlined.
  LOGFONT lf;
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_TRUE(lf.lfUnderline);

  // Without a font it keeps its size and stops sizing itself.
  link_.DestroyWindow();
  MakeLink("x", nullptr, SS_NOTIFY, false);
  EXPECT_FALSE(link_.GetLinkStyle() & CHyperLink::StyleAutoSize);
  link_.GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 300);
}

TEST_F(HyperLink, ShowsItsStateInItsColours) {
  MakeLink("https://quillet.example/");
  EXPECT_EQ(Ink(), RGB(0, 0, 255));

  link_.SetFocus();
  EXPECT_EQ(Ink(), RGB(0, 128, 128));
  link_.ModifyLinkStyle(0, CHyperLink::StyleNoActiveColor);
  link_.Invalidate();
  EXPECT_EQ(Ink(), RGB(0, 0, 255));
  link_.ModifyLinkStyle(CHyperLink::StyleNoActiveColor, 0);

  // Hover wins while the mouse is over it, with the hover style, and goes with the mouse.
  link_.ModifyLinkStyle(0, CHyperLink::StyleUseHover);
  POINT c = Centre();
  script::MouseMove(c.x, c.y);
  script::Pump();
  EXPECT_TRUE(link_.Hover());
  EXPECT_EQ(GetCapture(), link_.m_hWnd);
  EXPECT_EQ(Ink(), RGB(255, 0, 0));
  script::MouseMove(c.x, c.y + 100);
  script::Pump();
  EXPECT_FALSE(link_.Hover());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Ink(), RGB(0, 128, 128));

  // Followed: visited, once the focus is elsewhere.
  std::string box = ClickAndReadBox();
  EXPECT_EQ(box, "");
  EXPECT_EQ(desktop_.Args("opener", true), std::vector<std::string>{"https://quillet.example/"});
  EXPECT_TRUE(link_.IsVisited());
  parent_.SetFocus();
  EXPECT_EQ(Ink(), RGB(128, 0, 128));

  // The colours are every link's.
  tagHYPERLINKCOLORS colors;
  CHyperLink::SetColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  CHyperLink::GetColors(colors);
  EXPECT_EQ(colors.crHover, GetSysColor(COLOR_HIGHLIGHT));
  link_.Invalidate();
  EXPECT_EQ(Ink(), RGB(7, 8, 9));
}

TEST_F(HyperLink, LosingTheFocusUnderThePointerGivesTheMouseBack) {
  MakeLink("https://quillet.example/");
  POINT c = Centre();
  script::MouseMove(c.x, c.y);
  script::Pump();
  ASSERT_EQ(GetCapture(), link_.m_hWnd);
  link_.SetFocus();
  parent_.SetFocus();
  EXPECT_EQ(GetCapture(), nullptr);
  // A click elsewhere then does not follow the link.
  script::Click(c.x, c.y + 150);
  script::Pump();
  EXPECT_TRUE(desktop_.Args("opener", false).empty());
}

TEST_F(HyperLink, OpensOnTheSpaceBarAndOnThePressWithDownClick) {
  MakeLink("https://quillet.example/a");
  link_.SetFocus();
  script::Key(VK_SPACE, " ");
  script::Pump();
  EXPECT_EQ(desktop_.Args("opener", true), std::vector<std::string>{"https://quillet.example/a"});

  desktop_.Forget();
  link_.ModifyLinkStyle(0, CHyperLink::StyleDownClick);
  POINT c = Centre();
  script::MouseDown(c.x, c.y);
  script::Pump();
  EXPECT_EQ(desktop_.Args("opener", true).size(), 1u);
  desktop_.Forget();
  script::MouseUp(c.x, c.y);
  script::Pump();
  usleep(100 * 1000);
  EXPECT_TRUE(desktop_.Args("opener", false).empty());
}

TEST_F(HyperLink, AFailedOpenTriesTheBrowserForWebPagesAndReportsWhatFailed) {
  desktop_.SetOpenerExit(3);  // the opener knows no program
  desktop_.SetBrowser("BROWSER --new-window \"%u\" --after-url");
  MakeLink("https://quillet.example/a b\"c");
  EXPECT_EQ(ClickAndReadBox(), "");
  // The placeholder's place takes the URL as one argument; what followed is dropped.
  EXPECT_EQ(desktop_.Args("browser", true),
            (std::vector<std::string>{"--new-window", "https://quillet.example/a%20b%22c"}));
  EXPECT_TRUE(link_.IsVisited());

  // Without a browser of the desktop, the opener's error is reported.
  link_.DestroyWindow();
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
  setenv("XDG_DATA_DIRS", "/nonexistent", 1);
  setenv("XDG_DATA_HOME", "/nonexistent", 1);
  setenv("XDG_CONFIG_DIRS", "/nonexistent", 1);
  MakeLink("https://quillet.example/");
  link_.SetVisited(FALSE);
  EXPECT_EQ(ClickAndReadBox(),
            "Can't open link:\n\nThere is no application associated\nwith the given filename extension.");
  EXPECT_FALSE(link_.IsVisited());
}

TEST_F(HyperLink, NeitherAForeignSchemeNorAnOverlongCommandReachesTheBrowser) {
  desktop_.SetOpenerExit(3);
  desktop_.SetBrowser("BROWSER %u");
  MakeLink("file:///bin/sh");
  EXPECT_NE(ClickAndReadBox().find("denied"), std::string::npos);
  link_.DestroyWindow();

  std::string longUrl = "https://quillet.example/" + std::string(600, 'x');
  MakeLink("long", longUrl.c_str());
  EXPECT_NE(ClickAndReadBox().find("no application associated"), std::string::npos);
  usleep(100 * 1000);
  EXPECT_TRUE(desktop_.Args("browser", false).empty());
  EXPECT_TRUE(desktop_.Args("opener", true).size() == 1u);  // the opener saw it, whole
}

TEST_F(HyperLink, ReportsEveryErrorCodeInItsWords) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {31, "Can't open link:\n\nThere is no application associated\nwith the given filename extension."},
      {4, "Can't open link:\n\nUnknown Error (4) occurred."},
      {0, "Can't open link:\n\nThe operating system is out\nof memory or resources."},
      {26, "Can't open link:\n\nA sharing violation occurred. "},
  };
  for (const Case& c : cases) {
    std::string text;
    script::Headless().ScriptRun([&] {
      text = BoxText(GetActiveWindow());
      script::Key(VK_RETURN);
    });
    TestLink::ReportError(c.code);
    EXPECT_EQ(text, c.text) << c.code;
    script::Headless().ClearScript();
  }
}

TEST_F(HyperLink, StylesChangeTogetherOrNotAtAllAndTheHandShows) {
  MakeLink("https://quillet.example/");
  DWORD style = link_.GetLinkStyle();
  EXPECT_FALSE(link_.ModifyLinkStyle(CHyperLink::StyleUnderline, CHyperLink::StyleUnderline | CHyperLink::StyleUseHover));
  EXPECT_EQ(link_.GetLinkStyle(), style);
  EXPECT_TRUE(link_.ModifyLinkStyle(CHyperLink::StyleUnderline, 0));
  LOGFONT lf;
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(link_.m_hWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_FALSE(lf.lfUnderline);

  ASSERT_NE(CHyperLink::GetLinkCursor(), nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(CHyperLink::GetLinkCursor(), &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 5u);
  EXPECT_EQ(info.yHotspot, 0u);
  EXPECT_TRUE(SendMessageA(link_.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(link_.m_hWnd),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

}  // namespace
