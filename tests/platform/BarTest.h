// What the control bar tests share: a toolbar resource of 13 buttons (separators at 3,
// 7 and 10) with its bitmap of ten 16 x 15 images, each a square of its own colour on
// the light gray that becomes the face colour, the commands' strings ("prompt\ntip"),
// a frame with a status bar and a view, and a message pump that lets windows translate
// messages first, as the framework's message loop does.
#pragma once

#include <ostream>
#include <string>

#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "framework/View.h"

namespace bartest {

const UINT kToolBar = 4400;        // the good resource
const UINT kBadVersion = 4401;     // version 2
const UINT kShort = 4402;          // its count says 13, it holds 5
const UINT kNoBitmap = 4403;       // no bitmap of that id
const UINT kFirstCommand = 44000;  // the ten commands, 44000 to 44009
const int kButtons = 13;
extern const UINT kCommands[kButtons];
// The image of button i, -1 for a separator.
int ImageOf(int nButton);
COLORREF ImageColor(int nImage);
// Where in image's 16 x 15 cell its square lies.
const RECT kSquare{4, 4, 12, 11};

void AddResources();
std::string Prompt(UINT nCommand);
std::string Tip(UINT nCommand);

class BarView : public CView {
  DECLARE_DYNCREATE(BarView)

 public:
  void OnDraw(CDC*) override {}
};

// A frame whose commands 44000 to 44009 are counted when they run and disabled when
// their number is in `disabled`.
class BarFrame : public CFrameWnd {
 public:
  CStatusBar m_wndStatusBar;
  std::string strRan;  // the last digits of the commands that ran, in order
  std::string disabled;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnCommand(UINT nID);
  afx_msg void OnUpdateCommand(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()
};

// A visible frame at (x, y) of that size with a view; it deletes itself with its window.
BarFrame* NewFrame(int x = 0, int y = 0, int cx = 600, int cy = 400);
// Idle time as the application's loop has it: the frame and its windows update.
void Idle(CFrameWnd* pFrame);
// Dispatches all queued and scripted input, each message offered for translation first.
void Pump();
// Rectangles, sizes and points as text, for comparisons that show them when they fail.
std::string S(const RECT& r);
std::string S(SIZE s);
std::string S(POINT p);
// The window rectangle of pWnd in the client coordinates of pTo.
CRect RectIn(const CWnd* pWnd, const CWnd* pTo);
// How many pixels of the desktop overlay the screen shows drawn.
int OverlayPixels();

}  // namespace bartest
