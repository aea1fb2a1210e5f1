// The menus as the platform loads them: popups, items, ids, texts and states in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceData.h"

namespace {

struct Item {
  enum Kind { Command, Separator, Popup } kind;
  UINT id = 0;
  std::string text;
  bool grayed = false;
  std::vector<Item> items;
};

Item Cmd(UINT id, const char* text) { return Item{Item::Command, id, text, false, {}}; }
Item Grayed(UINT id, const char* text) { return Item{Item::Command, id, text, true, {}}; }
Item Sep() { return Item{Item::Separator, 0, "", false, {}}; }
Item Pop(const char* text, std::vector<Item> items) {
  return Item{Item::Popup, 0, text, false, std::move(items)};
}

const std::vector<Item>& MainMenu() {
  static const std::vector<Item> menu = {
      Pop("ﾌｧｲﾙ(&F)", {Cmd(57600, "新規作成(&N)\tCtrl+N"),
                         Cmd(57601, "開く(&O)...\tCtrl+O"),
                         Cmd(57603, "上書き保存(&S)\tCtrl+S"),
                         Cmd(57604, "名前を付けて保存(&A)..."),
                         Sep(),
                         Grayed(57616, "最近使ったﾌｧｲﾙ"),
                         Sep(),
                         Cmd(57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")}),
      Pop("編集(&E)", {Cmd(57632, "削除(&D)\tDel"),
                       Cmd(57634, "ｺﾋﾟｰ(&C)\tCtrl+C"),
                       Cmd(57637, "貼り付け(&P)\tCtrl+V"),
                       Sep(),
                       Cmd(57643, "元に戻す(&U)\tCtrl+Z"),
                       Cmd(57644, "やり直し(&R)\tCtrl+Y"),
                       Sep(),
                       Cmd(57636, "検索(&F)\tCtrl+F"),
                       Pop("並び替え(&S)", {Cmd(32791, "昇順(&U)"),
                                            Cmd(32792, "降順(&D)")}),
                       Sep(),
                       Cmd(32785, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ監視停止(&C)\tCtrl+T"),
                       Cmd(57633, "すべて削除(&A)\tCtrl+A"),
                       Sep(),
                       Cmd(32786, "ｵﾌﾟｼｮﾝ(&O)...")}),
      Pop("表示(&V)", {Cmd(59392, "ﾂｰﾙ ﾊﾞｰ(&T)"),
                       Cmd(59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"),
                       Sep(),
                       Cmd(32774, "ﾌｫﾝﾄ設定(&F)...")}),
      Pop("ﾍﾙﾌﾟ(&H)", {Cmd(57664, "ﾊﾞｰｼﾞｮﾝ情報(&A)...")}),
  };
  return menu;
}

const std::vector<Item>& TrayMenu() {
  static const std::vector<Item> menu = {
      Pop("TRAY_POPUP", {Cmd(32787, "元に戻す(&R)..."),
                         Cmd(32785, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ監視停止(&C)\tCtrl+T"),
                         Sep(),
                         Cmd(57664, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."),
                         Cmd(57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")}),
  };
  return menu;
}

// Only the first popup's items are shown; its own title never is.
const std::vector<Item>& ContextItems() {
  static const std::vector<Item> items = {
      Cmd(57632, "削除(&D)\tDel"),
      Cmd(57634, "ｺﾋﾟｰ(&C)\tCtrl+C"),
      Cmd(57637, "貼り付け(&P)\tCtrl+V"),
      Sep(),
      Cmd(57633, "すべて削除(&A)\tCtrl+A"),
  };
  return items;
}

struct Loaded {
  UINT type = 0;
  UINT state = 0;
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;
};

Loaded ItemAt(HMENU menu, int pos) {
  char buffer[256] = {};
  MENUITEMINFOA mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  mii.dwTypeData = buffer;
  mii.cch = sizeof buffer;
  Loaded l;
  if (!GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mii)) return l;
  l.type = mii.fType;
  l.state = mii.fState;
  l.id = mii.wID;
  l.sub = mii.hSubMenu;
  l.text = buffer;
  return l;
}

// Walks the loaded menu beside the expected one; where is the path for messages.
void ExpectMenu(HMENU menu, const std::vector<Item>& expected, const std::string& where) {
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size())) << where;
  for (size_t i = 0; i < expected.size(); ++i) {
    const Item& e = expected[i];
    std::string at = where + "/" + std::to_string(i);
    Loaded l = ItemAt(menu, static_cast<int>(i));
    if (e.kind == Item::Separator) {
      EXPECT_TRUE(l.type & MFT_SEPARATOR) << at;
      EXPECT_EQ(l.sub, nullptr) << at;
      continue;
    }
    EXPECT_FALSE(l.type & MFT_SEPARATOR) << at;
    EXPECT_EQ(l.text, e.text) << at;
    EXPECT_EQ((l.state & MF_GRAYED) != 0, e.grayed) << at << " " << e.text;
    EXPECT_FALSE(l.state & (MFS_CHECKED | MFS_DEFAULT)) << at;
    if (e.kind == Item::Popup) {
      ASSERT_NE(l.sub, nullptr) << at;
      EXPECT_EQ(GetSubMenu(menu, static_cast<int>(i)), l.sub) << at;
      ExpectMenu(l.sub, e.items, at);
    } else {
      EXPECT_EQ(l.sub, nullptr) << at;
      EXPECT_EQ(l.id, e.id) << at << " " << e.text;
    }
  }
}

void ForEachCommand(HMENU menu, std::vector<UINT>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    Loaded l = ItemAt(menu, i);
    if (l.sub)
      ForEachCommand(l.sub, out);
    else if (!(l.type & MFT_SEPARATOR))
      out.push_back(l.id);
  }
}

HMENU Load(UINT id) { return LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id)); }

}  // namespace

TEST(AppMenu, MainMenuHoldsEveryPopupAndItemInOrder) {
  HMENU menu = Load(128);
  ASSERT_NE(menu, nullptr);
  ExpectMenu(menu, MainMenu(), "128");
  DestroyMenu(menu);
}

TEST(AppMenu, TrayMenuHoldsOnePopupWithRestoreFirst) {
  HMENU menu = Load(133);
  ASSERT_NE(menu, nullptr);
  ExpectMenu(menu, TrayMenu(), "133");
  DestroyMenu(menu);
}

TEST(AppMenu, ContextMenuFirstPopupHoldsTheListCommands) {
  HMENU menu = Load(136);
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(GetMenuItemCount(menu), 1);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  ExpectMenu(popup, ContextItems(), "136/0");
  DestroyMenu(menu);
}

TEST(AppMenu, HalfWidthKatakanaTitleIsSingleBytes) {
  HMENU menu = Load(128);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ItemAt(menu, 0).text, std::string("\xCC\xA7\xB2\xD9(&F)"));
  DestroyMenu(menu);
}

TEST(AppMenu, EveryCommandOfEveryMenuHasAPrompt) {
  for (UINT id : {128, 133, 136}) {
    HMENU menu = Load(id);
    ASSERT_NE(menu, nullptr) << id;
    std::vector<UINT> commands;
    ForEachCommand(menu, commands);
    EXPECT_FALSE(commands.empty()) << id;
    for (UINT command : commands)
      EXPECT_FALSE(SplitPrompt(LoadedString(command)).prompt.empty())
          << "menu " << id << " command " << command;
    DestroyMenu(menu);
  }
}
