// Disabled statics and buttons show their text embossed, as the classic look does.
#include <gtest/gtest.h>

#include <string>

#include "Script.h"
#include "TestWindow.h"

namespace {

// Each test gets its own visible parent window, and the controls are its children, so what they
// paint is read back from the parent's surface.
class ControlDisabledText : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }
  HWND parent_ = nullptr;
};

}  // namespace

// Each control is built once enabled and once disabled, and the pixels of three system colours are
// counted inside its label rectangle. Enabled, the text colour must show without any highlight;
// disabled, gray and highlight must replace it completely.
TEST_F(ControlDisabledText, TheLabelsOfDisabledStaticsAndButtonsAreEmbossed) {
  struct Case {
    const char* cls;
    DWORD style;
    RECT label;  // where the text lies, in the control's client area
    int textColor;
  } cases[] = {
      {"STATIC", SS_LEFT, {0, 0, 120, 20}, COLOR_WINDOWTEXT},
      {"BUTTON", BS_PUSHBUTTON, {4, 4, 116, 20}, COLOR_BTNTEXT},
      {"BUTTON", BS_AUTOCHECKBOX, {18, 0, 120, 24}, COLOR_BTNTEXT},
      {"BUTTON", BS_GROUPBOX, {8, 0, 38, 12}, COLOR_BTNTEXT},  // short of the frame line
  };
  auto pixel = [](int index) { return gfx::PixelFromColorref(GetSysColor(index)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.style));
    for (bool enabled : {true, false}) {
      HWND w = CreateWindowExA(0, c.cls, "&Label", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 120, 24, parent_,
                               nullptr, nullptr, nullptr);
      EnableWindow(w, enabled);
      script::Pump();
      RECT wr, pr;
      GetWindowRect(w, &wr);
      GetWindowRect(parent_, &pr);
      const gfx::Surface& px = script::Headless().Native(parent_)->pixels;
      // The surface begins at the parent's outer corner, so the offset is the distance between the
      // two window rectangles. These controls have no border, so client coordinates can be added
      // to it directly.
      auto at = [&](int x, int y) { return px.At(wr.left - pr.left + x, wr.top - pr.top + y); };
      int light = 0, gray = 0, text = 0;
      bool lightUnderGray = true;
      for (int y = c.label.top; y < c.label.bottom; ++y)
        for (int x = c.label.left; x < c.label.right; ++x) {
          gfx::Pixel p = at(x, y);
          if (p == pixel(COLOR_3DHILIGHT)) {
            ++light;
            // The highlight copy of the text lies one pixel right and down of the gray one, so a
            // highlight pixel at (5, 7) needs gray at (4, 6). At x = 0 this reads the parent's
            // column beside the control, which exists because the control stands at (10, 10).
            if (at(x - 1, y - 1) != pixel(COLOR_GRAYTEXT)) lightUnderGray = false;
          }
          gray += p == pixel(COLOR_GRAYTEXT);
          text += p == pixel(c.textColor);
        }
      if (enabled) {
        EXPECT_GT(text, 10);
        EXPECT_EQ(light, 0);
      } else {
        EXPECT_EQ(text, 0);
        EXPECT_GT(gray, 10);
        EXPECT_GT(light, 5);
        EXPECT_TRUE(lightUnderGray);
      }
      DestroyWindow(w);
    }
  }
}
