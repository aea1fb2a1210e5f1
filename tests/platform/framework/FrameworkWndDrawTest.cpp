#include <gtest/gtest.h>

#include <thread>

#include "Script.h"
#include "TestWindow.h"
#include "framework/ClientDC.h"
#include "framework/DC.h"
#include "framework/PaintDC.h"
#include "framework/Wnd.h"

namespace {

// A memory DC on a colour bitmap, filled white.
class Canvas {
 public:
  Canvas(int cx, int cy) {
    CClientDC screen(nullptr);
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, cx, cy);
    pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
  }
  ~Canvas() { dc.SelectObject(pOld); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* pOld = nullptr;
};

TEST(FrameworkWndDraw, SelectingAnObjectAnswersThePreviousOneAsAnObjectOfItsKind) {
  Canvas canvas(10, 10);
  CDC& dc = canvas.dc;
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOld = dc.SelectObject(&pen);
  ASSERT_NE(pOld, nullptr);
  EXPECT_TRUE(pOld->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_EQ(pOld->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(pOld), &pen);
  CBrush brush(RGB(0, 0, 255));
  CBrush* pOldBrush = dc.SelectObject(&brush);
  ASSERT_NE(pOldBrush, nullptr);
  EXPECT_TRUE(pOldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_EQ(dc.GetCurrentBrush(), &brush);
  dc.SelectObject(pOldBrush);
  CGdiObject* pStock = dc.SelectStockObject(NULL_PEN);
  EXPECT_EQ(pStock->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(NULL_PEN));
  // A region becomes the clip: the answer is its kind.
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 5, 5);
  EXPECT_EQ(dc.SelectObject(&rgn), SIMPLEREGION);
  CRect clip;
  dc.GetClipBox(&clip);
  EXPECT_EQ(clip, CRect(0, 0, 5, 5));
}

TEST(FrameworkWndDraw, HandlesOfUnknownObjectsGetTemporaryObjectsOfTheirKind) {
  struct Case {
    int nStock;
    CRuntimeClass* pClass;
  } cases[] = {{WHITE_BRUSH, RUNTIME_CLASS(CBrush)}, {BLACK_PEN, RUNTIME_CLASS(CPen)},
               {DEFAULT_GUI_FONT, RUNTIME_CLASS(CFont)}};
  for (const Case& c : cases) {
    CGdiObject* pObject = CGdiObject::FromHandle(GetStockObject(c.nStock));
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(c.pClass));
  }
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(0x7ffff0)), nullptr);
  CPen pen;
  EXPECT_FALSE(pen.Attach(reinterpret_cast<HGDIOBJ>(0x7ffff0)));
  EXPECT_FALSE(pen.DeleteObject());
  // An owned object deletes its handle with itself.
  HGDIOBJ hBrush;
  {
    CBrush brush(RGB(1, 2, 3));
    hBrush = brush.m_hObject;
    EXPECT_NE(GetObjectType(hBrush), 0u);
  }
  EXPECT_EQ(GetObjectType(hBrush), 0u);
}

TEST(FrameworkWndDraw, SolidAnd3dRectanglesPaintTheirPixels) {
  Canvas canvas(12, 10);
  CDC& dc = canvas.dc;
  dc.FillSolidRect(CRect(2, 2, 4, 4), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 255, 255));
  // The background colour stays as FillSolidRect set it.
  EXPECT_EQ(dc.GetBkColor(), RGB(10, 20, 30));

  const COLORREF light = RGB(250, 250, 250), dark = RGB(5, 5, 5);
  dc.Draw3dRect(CRect(5, 1, 11, 9), light, dark);
  EXPECT_EQ(dc.GetPixel(5, 1), light);   // top-left corner
  EXPECT_EQ(dc.GetPixel(9, 1), light);   // top row to the last but one
  EXPECT_EQ(dc.GetPixel(10, 1), dark);   // top-right corner
  EXPECT_EQ(dc.GetPixel(5, 7), light);   // left column to the last but one
  EXPECT_EQ(dc.GetPixel(5, 8), dark);    // bottom-left corner
  EXPECT_EQ(dc.GetPixel(10, 5), dark);   // right column
  EXPECT_EQ(dc.GetPixel(7, 5), RGB(255, 255, 255));
}

TEST(FrameworkWndDraw, ADragFrameDrawnAndErasedLeavesThePixelsAsTheyWere) {
  Canvas canvas(40, 40);
  CDC& dc = canvas.dc;
  const COLORREF white = RGB(255, 255, 255);
  CRect first(5, 5, 25, 25), second(10, 10, 30, 30);
  CSize size(3, 3);
  dc.DrawDragRect(&first, size, nullptr, size);
  EXPECT_TRUE(dc.GetPixel(5, 5) != white || dc.GetPixel(6, 5) != white);  // the halftone frame
  EXPECT_EQ(dc.GetPixel(15, 15), white);                     // its inside is not touched
  // Moving: the old frame goes where the new one is not.
  dc.DrawDragRect(&second, size, &first, size);
  EXPECT_EQ(dc.GetPixel(5, 5), white);
  EXPECT_EQ(dc.GetPixel(6, 5), white);
  // Erasing: a frame of no thickness in place of the last one.
  dc.DrawDragRect(&second, CSize(0, 0), &second, size);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(dc.GetPixel(x, y), white) << x << "," << y;
}

TEST(FrameworkWndDraw, FontsInPointsBecomePixelHeightsAtTheDevicesResolution) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "ＭＳ ゴシック"));
  LOGFONT lf;
  ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  Canvas canvas(10, 10);
  CFont* pOld = canvas.dc.SelectObject(&font);
  TEXTMETRIC tm;
  ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
  // A double-byte character is twice as wide as a single-byte one with the built-in font.
  EXPECT_EQ(canvas.dc.GetTextExtent("あ").cx, 2 * canvas.dc.GetTextExtent("a").cx);
  canvas.dc.SelectObject(pOld);
}

// Paints its client area in one colour through CPaintDC.
class PaintedWnd : public CWnd {
 public:
  int nPaints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++nPaints;
    CRect rect;
    GetClientRect(&rect);
    dc.FillSolidRect(&rect, RGB(0, 128, 0));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintedWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(FrameworkWndDraw, APaintDCPaintsTheWindowAndValidatesIt) {
  PaintedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP | WS_VISIBLE, 20, 20, 60, 40, nullptr,
                           nullptr));
  script::Pump();
  EXPECT_GE(wnd.nPaints, 1);
  CRect update;
  EXPECT_FALSE(wnd.GetUpdateRect(&update));
  CClientDC dc(&wnd);
  EXPECT_EQ(dc.GetPixel(30, 20), RGB(0, 128, 0));
  EXPECT_EQ(dc.GetWindow(), &wnd);
  wnd.DestroyWindow();
  testwin::DestroyAll();
}

}  // namespace

// A static object of a library is destroyed when the process ends, after the thread's
// own state with its handle maps: such an object's font is still let go, and no map
// that is gone is read (a sanitizer build sees the read).
TEST(FrameworkWndDraw, AnObjectThatOutlivesItsThreadsStateStillLetsItsHandleGo) {
  struct Holder {
    CFont font;
    HGDIOBJ* pGone;
    ~Holder() {
      HGDIOBJ h = font.m_hObject;
      font.DeleteObject();
      *pGone = ::GetObjectType(h) == 0 ? h : nullptr;
    }
  };
  HGDIOBJ gone = nullptr;
  HGDIOBJ made = nullptr;
  std::thread([&] {
    // Made before the thread's state, so destroyed after it.
    thread_local Holder holder{{}, &gone};
    ASSERT_TRUE(holder.font.CreatePointFont(90, "System"));
    made = holder.font.m_hObject;
  }).join();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(gone, made);
}
