// The string table: every text the program shows from it, byte for byte in CP932.
#include <gtest/gtest.h>

#include <string>

#include "ResourceData.h"

namespace {

struct StringCase {
  UINT id;
  const char* text;
};

// Literals here are CP932, as LoadStringA hands them out.
const StringCase kStrings[] = {
    {128, "Quillet\nHistory\nQuil\nQuillet(*.qlt)\n.qlt\nQuillet2.Document\nQuil Document"},
    {57344, "Quillet"},
    {57345, "Quillet version1.31"},
    {61204, "現在項目"},
    {59138, "項目数"},
    {61205, "総ﾊﾞｲﾄ"},
    {57600, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {57601, "既存のﾌｧｲﾙを開く\n開く"},
    {57603, "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {57604, "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {57616, "指定のﾌｧｲﾙを開く"},
    {57665, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {57632, "選択項目を削除\n削除"},
    {57634, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
    {57637, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
    {57643, "直前に行った動作を元に戻す\n元に戻す"},
    {57644, "直前に行った動作を繰り返す\n繰り返す"},
    {57636, "指定した文字列の検索\n検索"},
    {32791, "a,b,c,...のように並び替えます"},
    {32792, "z,y,x,...のように並び替えます"},
    {32785, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの監視を一時停止します\nｸﾘｯﾌﾟﾎﾞｰﾄﾞ監視停止"},
    {57633, "すべて削除\nすべて削除"},
    {32786, "ｵﾌﾟｼｮﾝの変更\nｵﾌﾟｼｮﾝ"},
    {59392, "ﾂｰﾙ ﾊﾞｰの 表示/非表示\nﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {59393, "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    {32774, "ﾌｫﾝﾄを設定します"},
    {57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {32787, "ｳｨﾝﾄﾞｳを元に戻します"},
};

}  // namespace

// Text and id sit side by side in kStrings, and the id is added to the failure message because a
// mismatch in CP932 bytes is hard to read on its own.
TEST(AppStringTable, EveryTextIsExact) {
  for (const StringCase& c : kStrings) EXPECT_EQ(LoadedString(c.id), c.text) << "string " << c.id;
}

// The expected text is spelled as six byte values, two for the first character and one for each of
// the other four, so this check does not depend on how the source literals are encoded, as the
// entry for 61205 in kStrings does.
TEST(AppStringTable, HalfWidthKatakanaStaysOneByteACharacter) {
  // 総 is a double-byte character, ﾊﾞｲﾄ four single bytes.
  EXPECT_EQ(LoadedString(61205), std::string("\x91\x8D\xCA\xDE\xB2\xC4"));
}

// These ids are not in kStrings. Only their shape is checked: a prompt that is not empty, and no
// tip part.
TEST(AppStringTable, SystemMenuCommandsHaveOnePromptEach) {
  const UINT ids[] = {61184, 61185, 61186, 61187, 61188, 61189, 61190, 61202, 61203};
  for (UINT id : ids) {
    PromptAndTip p = SplitPrompt(LoadedString(id));
    EXPECT_FALSE(p.prompt.empty()) << "string " << id;
    EXPECT_FALSE(p.hasTip) << "string " << id;
  }
}

TEST(AppStringTable, EveryMainToolbarButtonHasATooltip) {
  std::vector<UINT> buttons = ToolbarButtons(128);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(buttons.empty());
  for (UINT id : buttons) {
    // Zero marks a separator, which has no string to load.
    if (id == 0) continue;
    PromptAndTip p = SplitPrompt(LoadedString(id));
    EXPECT_FALSE(p.prompt.empty()) << "command " << id;
    EXPECT_FALSE(p.tip.empty()) << "command " << id;
  }
}
