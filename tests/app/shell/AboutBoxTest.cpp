// The About box: one at a time, its links bound in their order with the release's
// addresses, and moved by any empty spot.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameTest.h"
#include "framework/CmdUI.h"
#include "res/resource.h"

namespace {

using frametest::FrameTest;
using frametest::Inside;
using frametest::TextOf;

// The command's state as its update handler leaves it.
class StateOf : public CCmdUI {
 public:
  // The update handler runs inside the constructor, so the object is already an answer when it is
  // made. The id must be set first, because the command is routed by it.
  explicit StateOf(CCmdTarget* target) {
    m_nID = ID_APP_ABOUT;
    m_nIndexMax = 1;
    DoUpdate(target, TRUE);
  }
  // Only records the state, as there is no menu item or button behind this object. Setting
  // m_bEnableChanged tells DoUpdate that a handler has decided, so it does not put its own default
  // over the answer.
  void Enable(BOOL bOn) override {
    enabled = bOn != FALSE;
    m_bEnableChanged = TRUE;
  }
  bool enabled = true;
};

// The windows of a class: top-level ones with a null parent.
std::vector<HWND> WindowsOf(HWND parent, const char* cls) {
  struct Find {
    const char* cls;
    std::vector<HWND> found;
  } find{cls, {}};
  // The callback must be a plain function pointer, so the lambda captures nothing and gets the
  // Find through the LPARAM.
  WNDENUMPROC each = [](HWND hwnd, LPARAM l) -> BOOL {
    Find* f = reinterpret_cast<Find*>(l);
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    // Window class names ignore case, so "STATIC" also finds windows that report "Static".
    if (lstrcmpiA(name, f->cls) == 0) f->found.push_back(hwnd);
    return TRUE;
  };
  if (parent) EnumChildWindows(parent, each, reinterpret_cast<LPARAM>(&find));
  else EnumWindows(each, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// A link's target, as the tip that every link keeps for itself shows it.
std::string LinkTarget(HWND dialog, int id) {
  char url[256] = "";
  // Which tooltip belongs to the link is not known here, so each one is asked for the same tool
  // until one fills the buffer. If none does, the result is an empty string.
  for (HWND tip : WindowsOf(nullptr, TOOLTIPS_CLASS)) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = GetDlgItem(dialog, id);
    // A tool is identified by its window together with this id, so both must match what the link
    // registered.
    ti.uId = 1;
    ti.lpszText = url;
    SendMessageA(tip, TTM_GETTEXTA, sizeof url, reinterpret_cast<LPARAM>(&ti));
    if (*url) break;
  }
  return url;
}

std::vector<std::string> StaticTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (HWND s : WindowsOf(dialog, "STATIC")) texts.push_back(TextOf(s));
  return texts;
}

class AboutBox : public FrameTest {};

TEST_F(AboutBox, OpensOnceWithItsTextsAndLinks) {
  Start(nullptr);
  ASSERT_TRUE(StateOf(app_.get()).enabled);
  bool enabledWhileOpen = true;
  std::string caption;
  std::vector<std::string> texts;
  std::vector<std::string> links;
  // Neither 0 nor 1, so a callback that did not run cannot pass for a box that opened nothing.
  int nestedBoxes = -1;
  // Set up before the command is sent: the box is modal, so the send below does not return until
  // this callback has had it closed.
  Inside([&](HWND box) {
    caption = TextOf(box);
    texts = StaticTexts(box);
    enabledWhileOpen = StateOf(app_.get()).enabled;
    for (int id : {IDC_SUPPORT_LINK, IDC_DESIGNER_LINK, IDC_MAIL_LINK, IDC_ICON_LINK})
      links.push_back(LinkTarget(box, id));
    // A second About command while the box is up opens nothing.
    Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    // A second box would have become the active window in place of this one.
    nestedBoxes = GetActiveWindow() == box ? 0 : 1;
    script::Key(VK_RETURN);
  });
  Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
  script::Pump();
  EXPECT_EQ(caption, "ﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Quillet version 1.31"), texts.end());
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_EQ(nestedBoxes, 0);
  // The order is that of the four ids queried above, so two links with their targets swapped would
  // fail.
  EXPECT_EQ(links, (std::vector<std::string>{"https://quillet.example/", "https://quillet.example/icons/",
                                             "mailto:author@quillet.example", "https://quillet.example/download/"}));
  EXPECT_FALSE(app_->m_bAboutOpen);
  EXPECT_TRUE(StateOf(app_.get()).enabled);
}

TEST_F(AboutBox, AnyEmptySpotIsItsCaptionAndTheLinksTakeTheMouse) {
  Start(nullptr);
  struct Hit {
    const char* where;
    LRESULT hit;
  };
  std::vector<Hit> hits;
  Inside([&](HWND box) {
    RECT r;
    GetWindowRect(box, &r);
    RECT ok;
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    RECT link;
    GetWindowRect(GetDlgItem(box, IDC_SUPPORT_LINK), &link);
    // WM_NCHITTEST takes screen coordinates, which is why the rectangles come from GetWindowRect
    // and are not converted.
    auto at = [](int x, int y) { return MAKELPARAM(x, y); };
    hits.push_back({"below the OK button", SendMessageA(box, WM_NCHITTEST, 0, at(ok.left + 2, ok.bottom + 3))});
    // Asked of the link's own window. A plain static control answers HTTRANSPARENT and passes the
    // mouse to the dialog, where the link could not be clicked.
    hits.push_back({"the support link", SendMessageA(GetDlgItem(box, IDC_SUPPORT_LINK), WM_NCHITTEST, 0,
                                                     at(link.left + 2, link.top + 2))});
    hits.push_back({"the border", SendMessageA(box, WM_NCHITTEST, 0, at(r.left, (r.top + r.bottom) / 2))});
    script::Key(VK_RETURN);
  });
  Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
  script::Pump();
  // Guards the indexing below in case the callback did not run to its end.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].hit, HTCAPTION) << hits[0].where;
  EXPECT_EQ(hits[1].hit, HTCLIENT) << hits[1].where;
  // The border must keep its own hit code. A dialog that turned every answer into HTCAPTION would
  // pass the first check and fail here.
  EXPECT_NE(hits[2].hit, HTCAPTION) << hits[2].where;
  EXPECT_NE(hits[2].hit, HTCLIENT) << hits[2].where;
}

}  // namespace
