// The desktop's settings through XSETTINGS: the font read from a manager's list in
// either byte order, a damaged list read as none, and a manager of the test's own whose
// start, change and end arrive as SettingChange events with the font.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "X11TestSupport.h"
#include "backend/x11/X11Settings.h"

namespace x11test {
namespace {

struct Setting {
  uint8_t type;  // 0 integer, 1 string, 2 colour
  std::string name;
  std::string text;  // a string's value
};

// An _XSETTINGS_SETTINGS list of these settings, most significant byte first or last.
std::vector<uint8_t> List(const std::vector<Setting>& settings, bool msbFirst) {
  std::vector<uint8_t> v;
  auto number = [&](uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * (msbFirst ? bytes - 1 - i : i))));
  };
  auto padded = [&](const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    while (v.size() % 4) v.push_back(0);
  };
  v = {static_cast<uint8_t>(msbFirst ? 1 : 0), 0, 0, 0};
  number(7, 4);
  number(static_cast<uint32_t>(settings.size()), 4);
  for (const Setting& s : settings) {
    v.push_back(s.type);
    v.push_back(0);
    number(static_cast<uint32_t>(s.name.size()), 2);
    padded(s.name);
    number(3, 4);
    if (s.type == 0) {
      number(96 * 1024, 4);
    } else if (s.type == 1) {
      number(static_cast<uint32_t>(s.text.size()), 4);
      padded(s.text);
    } else {
      for (int i = 0; i < 4; ++i) number(0x8000, 2);
    }
  }
  return v;
}

const std::vector<Setting> kDesktop = {
    {0, "Xft/DPI", ""},
    {2, "Gtk/Color", ""},
    {1, "Net/ThemeName", "Adwaita"},
    {1, "Gtk/FontName", "Noto Sans CJK JP 11"},
};

TEST(X11Settings, TheFontIsReadFromEitherByteOrderAndNothingFromADamagedList) {
  using backend::X11Settings;
  EXPECT_EQ(X11Settings::FontOf(List(kDesktop, false)), "Noto Sans CJK JP 11");
  EXPECT_EQ(X11Settings::FontOf(List(kDesktop, true)), "Noto Sans CJK JP 11");
  EXPECT_EQ(X11Settings::FontOf(List({{1, "Net/ThemeName", "Adwaita"}}, false)), "");
  std::vector<uint8_t> cut = List(kDesktop, false);
  cut.resize(cut.size() - 6);
  EXPECT_EQ(X11Settings::FontOf(cut), "");
  std::vector<uint8_t> badType = List(kDesktop, false);
  badType[12] = 9;
  EXPECT_EQ(X11Settings::FontOf(badType), "");
  EXPECT_EQ(X11Settings::FontOf({}), "");
  std::vector<uint8_t> badOrder = List(kDesktop, false);
  badOrder[0] = 'B';
  EXPECT_EQ(X11Settings::FontOf(badOrder), "");
}

// A settings manager: owns _XSETTINGS_S0, announces itself and keeps its list.
class FakeManager {
 public:
  FakeManager() {
    Inspector& in = Inspector::Get();
    Display* d = in.Dpy();
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    Set("Sans 10");
    BecomeManager("_XSETTINGS_S0", window_);
  }
  ~FakeManager() {
    XDestroyWindow(Inspector::Get().Dpy(), window_);
    Inspector::Get().Sync();
  }
  void Set(const std::string& font) {
    Inspector& in = Inspector::Get();
    std::vector<uint8_t> list = List({{1, "Net/ThemeName", "Adwaita"}, {1, "Gtk/FontName", font}}, false);
    Atom settings = in.Intern("_XSETTINGS_SETTINGS");
    XChangeProperty(in.Dpy(), window_, settings, settings, 8, PropModeReplace, list.data(),
                    static_cast<int>(list.size()));
    in.Sync();
  }

 private:
  Window window_ = None;
};

// The fonts of the SettingChange events that arrive within half a second.
std::vector<std::string> FontsArriving() {
  std::vector<std::string> fonts;
  for (const Event& e : PumpFor(500))
    if (e.type == EventType::SettingChange) fonts.push_back(e.text);
  return fonts;
}

TEST(X11Settings, AManagersStartChangesAndEndBringTheDesktopsFont) {
  auto manager = std::make_unique<FakeManager>();
  EXPECT_EQ(FontsArriving(), std::vector<std::string>{"Sans 10"});
  manager->Set("Sans 16");
  EXPECT_EQ(FontsArriving(), std::vector<std::string>{"Sans 16"});
  // The same font again is no change.
  manager->Set("Sans 16");
  EXPECT_EQ(FontsArriving(), std::vector<std::string>{});
  manager->Set("IPAGothic 9");
  EXPECT_EQ(FontsArriving(), std::vector<std::string>{"IPAGothic 9"});
  manager.reset();
  EXPECT_EQ(FontsArriving(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace x11test
