// The main menu through the keyboard: the key that chooses an item opening a dialog is
// the menu's, and types nothing into the dialog that comes up.
#include <string>

#include "FrameTest.h"
#include "controls/CommonDialogIds.h"
#include "res/resource.h"

namespace {

using frametest::FrameTest;
using frametest::Inside;
using frametest::TextOf;

using MainFrameMenuKeys = FrameTest;

// What the dialog's first edit holds when it comes up; then the dialog is cancelled.
void ReadEditWhenUp(std::string* text) {
  Inside([text](HWND dialog) {
    *text = TextOf(GetDlgItem(dialog, edt1));
    script::Key(VK_ESCAPE);
  });
}

TEST_F(MainFrameMenuKeys, TheKeyThatChoseTheItemTypesNothingIntoItsDialog) {
  struct Case {
    const char* name;
    UINT menu, item, command;
  } cases[] = {
      {"File, Save As", 'F', 'A', ID_FILE_SAVE_AS},
      {"View, Font", 'V', 'F', ID_VIEW_FONT},
  };
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string byCommand = "(never up)", byKeys = "(never up)";
    ReadEditWhenUp(&byCommand);
    Frame()->SendMessage(WM_COMMAND, c.command);
    script::Pump();
    script::KeyDown(VK_MENU);
    script::Key(c.menu);
    script::KeyUp(VK_MENU);
    script::Key(c.item);
    ReadEditWhenUp(&byKeys);
    // The keys go through the frame's PreTranslateMessage, to the menu bar, as the
    // framework's message loop hands them.
    script::PumpTranslated();
    EXPECT_NE(byCommand, "(never up)");
    EXPECT_EQ(byKeys, byCommand);
  }
}

}  // namespace
