// The options sheet: its two pages, what they show and check, what Apply, OK and Cancel
// write and apply to the running program.
#include <functional>
#include <string>
#include <vector>

#include "FrameTest.h"
#include "controls/TabControlApi.h"
#include "controls/prshtapi.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "user/metricsapi.h"

namespace {

using frametest::ClickOn;
using frametest::FrameTest;
using frametest::Inside;
using frametest::Retype;
using frametest::TextOf;

HWND CurrentPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
HWND Control(HWND sheet, int id) { return GetDlgItem(CurrentPage(sheet), id); }
bool Checked(HWND sheet, int id) { return SendMessageA(Control(sheet, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool ApplyEnabled(HWND sheet) { return IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)) != FALSE; }

// What the screen got of the current page, but for one control of it.
std::vector<gfx::Pixel> PageShown(HWND sheet, int leftOut) {
  RECT page, skip;
  GetWindowRect(CurrentPage(sheet), &page);
  GetWindowRect(Control(sheet, leftOut), &skip);
  return script::Shown(sheet, page, skip);
}

void ClickTab(HWND sheet, int index) {
  HWND tab = PropSheet_GetTabControl(sheet);
  RECT r;
  SendMessageA(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Each step runs with the sheet up, once the input of the one before is done.
using Step = std::function<void(HWND sheet)>;
void Steps(std::vector<Step> steps) {
  if (steps.empty()) return;
  Inside([steps](HWND active) {
    HWND sheet = active;
    // A message box of the sheet is up at some steps: the sheet is its owner.
    if (HWND owner = GetWindow(active, GW_OWNER); owner != nullptr && PropSheet_GetCurrentPageHwnd(owner) != nullptr)
      sheet = owner;
    steps.front()(sheet);
    Steps(std::vector<Step>(steps.begin() + 1, steps.end()));
  });
}

class OptionSheet : public FrameTest {
 protected:
  void Open() {
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_OPTIONS);
    script::Pump();
  }
  bool TopMost() const { return (Frame()->GetExStyle() & WS_EX_TOPMOST) != 0; }
};

TEST_F(OptionSheet, ShowsTheStoredSettingsOnTwoPages) {
  Start("[General]\nAutoSave=1\nAutoSavePerSec=7\nUndoBufSize=512\nHScrollSize=4\n"
        "[View]\nFullDrag=0\nSnap=1\nSnapSize=21\n");
  std::string caption;
  std::vector<std::string> tabs, general, view;
  bool applyAtFirst = true, applyOnViewPage = true;
  Steps({
      [&](HWND sheet) {
        caption = TextOf(sheet);
        HWND tab = PropSheet_GetTabControl(sheet);
        for (int i = 0; i < static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)); ++i) {
          char text[64] = "";
          TCITEMA item{};
          item.mask = TCIF_TEXT;
          item.pszText = text;
          item.cchTextMax = sizeof text;
          SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
          tabs.push_back(text);
        }
        general = {std::to_string(Checked(sheet, IDC_AUTOSAVE)), TextOf(Control(sheet, IDC_AUTOSAVE_INTERVAL)),
                   TextOf(Control(sheet, IDC_UNDO_BUFFER)), TextOf(Control(sheet, IDC_HSCROLL_SIZE))};
        applyAtFirst = ApplyEnabled(sheet);
        ClickTab(sheet, 1);
      },
      [&](HWND sheet) {
        view = {std::to_string(Checked(sheet, IDC_FULLDRAG)), std::to_string(Checked(sheet, IDC_SNAP)),
                TextOf(Control(sheet, IDC_SNAP_SIZE)), std::to_string(Checked(sheet, IDC_TOPMOST))};
        applyOnViewPage = ApplyEnabled(sheet);
        ClickOn(GetDlgItem(sheet, IDCANCEL));
      },
  });
  Open();
  EXPECT_EQ(caption, "ｵﾌﾟｼｮﾝ");
  EXPECT_EQ(tabs, (std::vector<std::string>{"一般", "表示"}));
  EXPECT_EQ(general, (std::vector<std::string>{"1", "7", "512", "4"}));
  EXPECT_EQ(view, (std::vector<std::string>{"0", "1", "21", "0"}));
  // The values the pages put in are no change.
  EXPECT_FALSE(applyAtFirst);
  EXPECT_FALSE(applyOnViewPage);
}

TEST_F(OptionSheet, EveryControlsChangeEnablesApply) {
  struct Case {
    int page;
    int id;
    bool edit;
  } cases[] = {
      {0, IDC_AUTOSAVE, false}, {0, IDC_AUTOSAVE_INTERVAL, true}, {0, IDC_UNDO_BUFFER, true},
      {0, IDC_HSCROLL_SIZE, true}, {1, IDC_FULLDRAG, false},       {1, IDC_SNAP, false},
      {1, IDC_TOPMOST, false},  {1, IDC_SNAP_SIZE, true},
  };
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    bool before = true, after = false;
    Steps({
        [&](HWND sheet) {
          if (c.page == 1) ClickTab(sheet, 1);
        },
        [&](HWND sheet) {
          before = ApplyEnabled(sheet);
          if (c.edit)
            Retype(Control(sheet, c.id), "9");
          else
            ClickOn(Control(sheet, c.id));
        },
        [&](HWND sheet) {
          after = ApplyEnabled(sheet);
          ClickOn(GetDlgItem(sheet, IDCANCEL));
        },
    });
    Open();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
  }
}

TEST_F(OptionSheet, ValuesOutsideTheirRangesAreRefusedAndTheFieldGetsTheFocus) {
  struct Case {
    int page;
    int id;
    const char* typed;
    const char* written;  // what the settings file gets, null for a refusal
  } cases[] = {
      {0, IDC_AUTOSAVE_INTERVAL, "0", nullptr},
      {0, IDC_AUTOSAVE_INTERVAL, "61", nullptr},
      {0, IDC_AUTOSAVE_INTERVAL, "1", "AutoSavePerSec=1\n"},
      {0, IDC_AUTOSAVE_INTERVAL, "60", "AutoSavePerSec=60\n"},
      {0, IDC_AUTOSAVE_INTERVAL, "x", nullptr},
      {0, IDC_UNDO_BUFFER, "0", "UndoBufSize=0\n"},
      {0, IDC_UNDO_BUFFER, "1024", "UndoBufSize=1024\n"},
      {0, IDC_UNDO_BUFFER, "1025", nullptr},
      {0, IDC_HSCROLL_SIZE, "0", "HScrollSize=0\n"},
      {0, IDC_HSCROLL_SIZE, "20", "HScrollSize=20\n"},
      {0, IDC_HSCROLL_SIZE, "21", nullptr},
      {1, IDC_SNAP_SIZE, "0", "SnapSize=0\n"},
      {1, IDC_SNAP_SIZE, "30", "SnapSize=30\n"},
      {1, IDC_SNAP_SIZE, "31", nullptr},
      {1, IDC_SNAP_SIZE, "-1", nullptr},
  };
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
    std::string before = Ini();
    std::string prompt;
    bool focused = false, stillOpen = false;
    std::vector<Step> steps = {
        [&](HWND sheet) {
          if (c.page == 1) ClickTab(sheet, 1);
        },
        [&](HWND sheet) {
          Retype(Control(sheet, c.id), c.typed);
          ClickOn(GetDlgItem(sheet, ID_APPLY_NOW));
        },
    };
    if (c.written == nullptr)
      steps.push_back([&](HWND) {
        prompt = apptest::MessageBoxPrompt(GetActiveWindow());
        script::Key(VK_RETURN);
      });
    steps.push_back([&](HWND sheet) {
      stillOpen = CurrentPage(sheet) != nullptr;
      focused = GetFocus() == Control(sheet, c.id);
      ClickOn(GetDlgItem(sheet, IDCANCEL));
    });
    Steps(steps);
    Open();
    EXPECT_TRUE(stillOpen);
    if (c.written == nullptr) {
      EXPECT_NE(prompt, "");
      EXPECT_TRUE(focused);
      EXPECT_EQ(Ini(), before);
    } else {
      EXPECT_EQ(prompt, "");
      EXPECT_NE(Ini().find(c.written), std::string::npos) << Ini();
    }
  }
}

TEST_F(OptionSheet, ApplyAndOkWriteAndApplyBothPages) {
  Start(nullptr);
  std::vector<Step> steps = {
      [](HWND sheet) {
        ClickOn(Control(sheet, IDC_AUTOSAVE));
        Retype(Control(sheet, IDC_AUTOSAVE_INTERVAL), "5");
        Retype(Control(sheet, IDC_UNDO_BUFFER), "8");
        Retype(Control(sheet, IDC_HSCROLL_SIZE), "3");
        ClickTab(sheet, 1);
      },
      [](HWND sheet) {
        ClickOn(Control(sheet, IDC_FULLDRAG));
        Retype(Control(sheet, IDC_SNAP_SIZE), "9");
        ClickOn(GetDlgItem(sheet, ID_APPLY_NOW));
      },
  };
  UINT timer = 0, limit = 0;
  int extent = 0;
  BOOL fullDrag = TRUE;
  CSize snap;
  std::string ini;
  steps.push_back([&](HWND sheet) {
    // Applied at once, the sheet still up.
    timer = Frame()->m_nAutoSaveTimer;
    limit = View()->m_history.m_nLimit;
    extent = static_cast<int>(View()->SendMessage(LB_GETHORIZONTALEXTENT));
    fullDrag = Frame()->m_fullDragger.m_bValid;
    snap = Frame()->m_fullDragger.m_sizeSnap;
    ini = Ini();
    ClickOn(Control(sheet, IDC_SNAP));
    script::Key(VK_RETURN);
  });
  Steps(steps);
  Open();
  EXPECT_EQ(timer, 1u);
  EXPECT_EQ(limit, 8u * 1024);
  EXPECT_EQ(extent, 3 * GetSystemMetrics(SM_CXSCREEN));
  EXPECT_FALSE(fullDrag);
  EXPECT_EQ(snap, CSize(9, 9));
  EXPECT_EQ(ini,
            "[General]\nAutoSave=1\nAutoSavePerSec=5\nUndoBufSize=8\nHScrollSize=3\n"
            "[View]\nFullDrag=0\nSnap=1\nSnapSize=9\n");
  // OK: snapping off, so no snap distance; the distance itself is kept.
  EXPECT_EQ(Frame()->m_fullDragger.m_sizeSnap, CSize(0, 0));
  EXPECT_NE(Ini().find("[View]\nFullDrag=0\nSnap=0\nSnapSize=9\n"), std::string::npos) << Ini();
  EXPECT_EQ(Frame()->m_nAutoSaveTimer, 1u);
}

TEST_F(OptionSheet, ConfirmingEmptiesTheUndoHistoryAndANoughtBufferKeepsNothing) {
  Start(nullptr);
  View()->InsertText(0, "undoable");
  ASSERT_TRUE(View()->m_history.CanUndo());
  Steps({[](HWND) { script::Key(VK_RETURN); }});
  Open();
  EXPECT_FALSE(View()->m_history.CanUndo());
  EXPECT_EQ(View()->m_history.m_nLimit, 64u * 1024);

  View()->InsertText(0, "again");
  ASSERT_TRUE(View()->m_history.CanUndo());
  Steps({[](HWND sheet) {
    Retype(Control(sheet, IDC_UNDO_BUFFER), "0");
    script::Key(VK_RETURN);
  }});
  Open();
  EXPECT_EQ(View()->m_history.m_nLimit, 0u);
  View()->InsertText(0, "not undoable");
  EXPECT_EQ(View()->GetCount(), 3);
  EXPECT_FALSE(View()->m_history.CanUndo());
}

TEST_F(OptionSheet, CancelAfterApplyKeepsWhatWasApplied) {
  Start(nullptr);
  Steps({
      [](HWND sheet) {
        Retype(Control(sheet, IDC_UNDO_BUFFER), "8");
        ClickOn(GetDlgItem(sheet, ID_APPLY_NOW));
      },
      [](HWND sheet) {
        Retype(Control(sheet, IDC_UNDO_BUFFER), "16");
        ClickOn(GetDlgItem(sheet, IDCANCEL));
      },
  });
  Open();
  EXPECT_EQ(View()->m_history.m_nLimit, 8u * 1024);
  EXPECT_NE(Ini().find("UndoBufSize=8\n"), std::string::npos) << Ini();
}

TEST_F(OptionSheet, OkWithoutVisitingTheViewPageStillWritesAndAppliesItsValues) {
  Start("[View]\nFullDrag=0\n");
  // Changed behind the options' back: OK gives them the values read once more.
  Frame()->m_fullDragger.m_bValid = TRUE;
  Frame()->m_fullDragger.m_sizeSnap = CSize(1, 2);
  Steps({[](HWND) { script::Key(VK_RETURN); }});
  Open();
  EXPECT_FALSE(Frame()->m_fullDragger.m_bValid);
  EXPECT_EQ(Frame()->m_fullDragger.m_sizeSnap, CSize(15, 15));
  EXPECT_NE(Ini().find("[View]\nFullDrag=0\nSnap=1\nSnapSize=15\n"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("[General]\nAutoSave=0\nAutoSavePerSec=3\nUndoBufSize=64\nHScrollSize=2\n"), std::string::npos)
      << Ini();
}

TEST_F(OptionSheet, AlwaysOnTopFollowsTheWindowAndIsNotStoredByThePage) {
  Start(nullptr);
  ASSERT_FALSE(TopMost());
  Frame()->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_TRUE(TopMost());
  bool shownChecked = false, topAfterApply = true;
  Steps({
      [](HWND sheet) { ClickTab(sheet, 1); },
      [&](HWND sheet) {
        shownChecked = Checked(sheet, IDC_TOPMOST);
        ClickOn(Control(sheet, IDC_TOPMOST));
        ClickOn(GetDlgItem(sheet, ID_APPLY_NOW));
      },
      [&](HWND sheet) {
        topAfterApply = TopMost();
        ClickOn(GetDlgItem(sheet, IDCANCEL));
      },
  });
  Open();
  EXPECT_TRUE(shownChecked);
  EXPECT_FALSE(topAfterApply);
  EXPECT_FALSE(TopMost());
  EXPECT_FALSE(script::Headless().Native(Frame()->m_hWnd)->topmost);
  EXPECT_NE(Ini().find("[View]"), std::string::npos);
  EXPECT_EQ(Ini().find("Top"), std::string::npos) << Ini();

  // Checked again and confirmed with OK.
  bool shownAgain = true;
  Steps({
      [](HWND sheet) { ClickTab(sheet, 1); },
      [&](HWND sheet) {
        shownAgain = Checked(sheet, IDC_TOPMOST);
        ClickOn(Control(sheet, IDC_TOPMOST));
        script::Key(VK_RETURN);
      },
  });
  Open();
  EXPECT_FALSE(shownAgain);
  EXPECT_TRUE(TopMost());
  EXPECT_EQ(Ini().find("Top"), std::string::npos) << Ini();
}

TEST_F(OptionSheet, TheViewPageStaysDrawnWhenAlwaysOnTopIsTickedAndApplied) {
  Start(nullptr);
  std::vector<gfx::Pixel> before, afterTick, afterApply;
  std::vector<HWND> stacking;
  HWND shownSheet = nullptr;
  Steps({
      [](HWND sheet) { ClickTab(sheet, 1); },
      [&](HWND sheet) {
        before = PageShown(sheet, IDC_TOPMOST);
        ClickOn(Control(sheet, IDC_TOPMOST));
      },
      [&](HWND sheet) {
        afterTick = PageShown(sheet, IDC_TOPMOST);
        ClickOn(GetDlgItem(sheet, ID_APPLY_NOW));
      },
      [&](HWND sheet) {
        afterApply = PageShown(sheet, IDC_TOPMOST);
        // Of the windows shown (a hidden tooltip may lie anywhere), the sheet must be on top.
        for (HWND h : script::Headless().Stacking())
          if (script::Headless().Native(h)->visible) stacking.push_back(h);
        shownSheet = sheet;
        ClickOn(GetDlgItem(sheet, IDCANCEL));
      },
  });
  Open();
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(afterTick == before);
  EXPECT_TRUE(afterApply == before);
  // Both always on top now, the sheet still over its frame.
  EXPECT_TRUE(TopMost());
  ASSERT_GE(stacking.size(), 2u);
  EXPECT_EQ(stacking.back(), shownSheet);
}

TEST_F(OptionSheet, WhileUpTheListTakesNoClickOrDragAndTheKeyboardStaysWithTheSheet) {
  Start(nullptr);
  Fill({"one", "two", "three"});
  Select(0);
  ASSERT_TRUE(script::Headless().SetClipboardText("kept"));
  HWND list = View()->m_hWnd;
  auto itemCentre = [list](int index) {
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    // Items are as wide as the list's scroll range: a point near their left end.
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  };
  int selected = -1;
  std::vector<std::string> texts;
  std::string clipboard;
  HWND active = nullptr, shownSheet = nullptr;
  bool focusInSheet = false;
  Steps({
      [&](HWND sheet) {
        shownSheet = sheet;
        POINT two = itemCentre(1), three = itemCentre(2);
        // A double click would put the item on the clipboard, a drag would move it.
        script::Click(two.x, two.y);
        script::Click(two.x, two.y);
        script::MouseDown(three.x, three.y);
        script::MouseMove(three.x, three.y - 40);
        script::MouseMove(two.x, two.y - 30);
        script::MouseUp(two.x, two.y - 30);
      },
      [&](HWND sheet) {
        selected = View()->GetListBox().GetCurSel();
        texts.clear();
        for (int i = 0; i < View()->GetCount(); ++i) {
          CString t;
          View()->GetText(i, t);
          texts.emplace_back(static_cast<const char*>(t));
        }
        script::Headless().GetClipboardText(clipboard);
        active = GetActiveWindow();
        focusInSheet = IsChild(sheet, GetFocus()) != FALSE;
        script::Key(VK_ESCAPE);
      },
  });
  Open();
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(clipboard, "kept");
  EXPECT_EQ(active, shownSheet);
  EXPECT_TRUE(focusInSheet);
  // Escape reached the sheet: it is closed, and the frame has the activation back.
  EXPECT_EQ(GetActiveWindow(), Frame()->m_hWnd);
}

}  // namespace
