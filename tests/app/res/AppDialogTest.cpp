// The dialog templates: styles, sizes, font, and each control's kind, id, text and
// place in dialog units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "ResourceData.h"

namespace {

constexpr WORD kButton = 0x80;
constexpr WORD kEdit = 0x81;
constexpr WORD kStatic = 0x82;
constexpr WORD kNoId = 0xFFFF;  // IDC_STATIC

// What a control is: its class and the type bits of its style.
enum class Kind { Text, Icon, Edit, AutoCheck, DefPush, Group };

struct Control {
  Kind kind;
  WORD id;
  const char* text;
  short x, y, cx, cy;
};

WORD ClassOf(Kind k) {
  switch (k) {
    case Kind::Text:
    case Kind::Icon: return kStatic;
    case Kind::Edit: return kEdit;
    default: return kButton;
  }
}

bool HasKind(const DialogTemplate::Item& item, Kind k) {
  switch (k) {
    case Kind::Text: return (item.style & SS_TYPEMASK) == SS_LEFT;
    case Kind::Icon: return (item.style & SS_TYPEMASK) == SS_ICON;
    case Kind::Edit: return (item.style & ES_AUTOHSCROLL) && (item.style & WS_TABSTOP);
    case Kind::AutoCheck:
      return (item.style & BS_TYPEMASK) == BS_AUTOCHECKBOX && (item.style & WS_TABSTOP);
    case Kind::DefPush:
      return (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (item.style & WS_TABSTOP);
    case Kind::Group: return (item.style & BS_TYPEMASK) == BS_GROUPBOX;
  }
  return false;
}

DialogTemplate Load(UINT id) {
  DialogTemplate t;
  EXPECT_TRUE(t.Parse(ResourceData(RT_DIALOG, id))) << "dialog " << id;
  return t;
}

void ExpectControls(const DialogTemplate& t, const std::vector<Control>& expected, UINT dialog) {
  ASSERT_EQ(t.items.size(), expected.size()) << "dialog " << dialog;
  for (size_t i = 0; i < expected.size(); ++i) {
    const Control& e = expected[i];
    const DialogTemplate::Item& item = t.items[i];
    std::string at = "dialog " + std::to_string(dialog) + " control " + std::to_string(i);
    EXPECT_EQ(item.id, e.id) << at;
    EXPECT_TRUE(item.windowClass.isOrdinal) << at;
    EXPECT_EQ(item.windowClass.ordinal, ClassOf(e.kind)) << at;
    EXPECT_TRUE(HasKind(item, e.kind)) << at << " style " << std::hex << item.style;
    EXPECT_TRUE((item.style & WS_CHILD) && (item.style & WS_VISIBLE)) << at;
    if (e.text) {
      EXPECT_FALSE(item.text.isOrdinal) << at;
      EXPECT_EQ(item.text.text, e.text) << at;
    }
    EXPECT_EQ(item.x, e.x) << at;
    EXPECT_EQ(item.y, e.y) << at;
    EXPECT_EQ(item.cx, e.cx) << at;
    EXPECT_EQ(item.cy, e.cy) << at;
  }
}

void ExpectFrame(const DialogTemplate& t, const char* caption, short cx, short cy) {
  EXPECT_EQ(t.caption, caption);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, cx);
  EXPECT_EQ(t.cy, cy);
  EXPECT_TRUE(t.style & DS_SETFONT);
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.face, "ＭＳ Ｐゴシック");
  EXPECT_TRUE(t.style & WS_CAPTION);
  EXPECT_FALSE(t.style & WS_SYSMENU);
  EXPECT_FALSE(t.menu.isOrdinal || !t.menu.text.empty());
  EXPECT_FALSE(t.windowClass.isOrdinal || !t.windowClass.text.empty());
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

const DialogTemplate::Item* Find(const DialogTemplate& t, WORD id) {
  for (const auto& item : t.items)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace

TEST(AppDialogs, AboutBoxIsAModalPopupWithoutSystemMenu) {
  DialogTemplate t = Load(100);
  ExpectFrame(t, "ﾊﾞｰｼﾞｮﾝ情報", 154, 95);
  EXPECT_TRUE(t.style & WS_POPUP);
  EXPECT_TRUE(t.style & DS_MODALFRAME);
  EXPECT_FALSE(t.style & WS_CHILD);
  // Texts left as nullptr are the release's own.
  ExpectControls(t,
                 {{Kind::Icon, 1001, nullptr, 5, 5, 20, 20},
                  {Kind::Text, kNoId, "Quillet version 1.31", 30, 6, 75, 8},
                  {Kind::Text, kNoId, nullptr, 30, 15, 60, 8},
                  {Kind::DefPush, 1, "OK", 115, 10, 32, 14},
                  {Kind::Group, kNoId, "ｻﾎﾟｰﾄﾍﾟｰｼﾞ", 5, 30, 143, 25},
                  {Kind::Text, 1000, nullptr, 10, 40, 123, 8},
                  {Kind::Group, kNoId, nullptr, 5, 60, 143, 26},
                  {Kind::Text, 1005, nullptr, 10, 70, 128, 8},
                  {Kind::Text, 1004, nullptr, 95, 15, 11, 8}},
                 100);
}

TEST(AppDialogs, AboutBoxLinksCarryTheirTargetsAndIcon) {
  DialogTemplate t = Load(100);
  // A link without a target follows its own text, so the two page links show their
  // addresses.
  for (WORD id : {1000, 1005}) {
    const DialogTemplate::Item* link = Find(t, id);
    ASSERT_NE(link, nullptr) << id;
    EXPECT_EQ(link->text.text.rfind("https://", 0), 0u) << id << ": " << link->text.text;
    EXPECT_TRUE(link->style & SS_NOTIFY) << id;
  }
  const DialogTemplate::Item* mail = Find(t, 1004);
  ASSERT_NE(mail, nullptr);
  EXPECT_FALSE(mail->text.text.empty());
  const DialogTemplate::Item* icon = Find(t, 1001);
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->text.isOrdinal);
  EXPECT_EQ(icon->text.ordinal, 137);
  EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(137), RT_GROUP_ICON), nullptr);
}

TEST(AppDialogs, GeneralPageHoldsAutoSaveUndoBufferAndWidth) {
  DialogTemplate t = Load(134);
  ExpectFrame(t, "一般", 158, 59);
  EXPECT_TRUE(t.style & WS_CHILD);
  ExpectControls(t,
                 {{Kind::AutoCheck, 1006, "自動保存する", 8, 8, 56, 12},
                  {Kind::Edit, 1010, "", 72, 8, 20, 12},
                  {Kind::Text, kNoId, "分毎", 96, 8, 32, 12},
                  {Kind::Text, kNoId, "やり直しﾊﾞｯﾌｧｻｲｽﾞ:", 8, 24, 60, 12},
                  {Kind::Edit, 1011, "", 72, 24, 20, 12},
                  {Kind::Text, kNoId, "ｷﾛﾊﾞｲﾄ (0～1024)", 96, 24, 56, 12},
                  {Kind::Text, kNoId, "最大作業領域の幅:", 8, 40, 60, 12},
                  {Kind::Edit, 1012, "", 72, 40, 20, 12},
                  {Kind::Text, kNoId, "画面分 (0～20)", 96, 40, 50, 12}},
                 134);
}

TEST(AppDialogs, ViewPageHoldsDraggingSnappingAndTopMost) {
  DialogTemplate t = Load(102);
  ExpectFrame(t, "表示", 158, 59);
  EXPECT_TRUE(t.style & WS_CHILD);
  ExpectControls(t,
                 {{Kind::AutoCheck, 1014, "ｳｨﾝﾄﾞｳの内容を表示したまま移動(&F)", 8, 8, 130, 12},
                  {Kind::AutoCheck, 1015, "ｳｨﾝﾄﾞｳをｽﾅｯﾌﾟする(&N)  精度:", 8, 24, 100, 12},
                  {Kind::Edit, 1007, "", 108, 24, 20, 12},
                  {Kind::AutoCheck, 1016, "常に手前に表示(&M)", 8, 40, 90, 12},
                  {Kind::Text, kNoId, "ﾋﾟｸｾﾙ", 132, 24, 18, 12}},
                 102);
  for (const auto& item : t.items)
    EXPECT_EQ((item.style & BS_VCENTER) == BS_VCENTER, item.id == 1015) << item.id;
}

TEST(AppDialogs, EachDialogComesUpWithEveryControlAndTheIcon) {
  // The pages are children: the sheet is their parent.
  HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  for (UINT id : {100, 102, 134}) {
    DialogTemplate t = Load(id);
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id), owner,
                                     QuietDialogProc, 0);
    ASSERT_NE(dialog, nullptr) << id;
    for (const auto& item : t.items) {
      if (item.id == kNoId) continue;
      HWND control = GetDlgItem(dialog, item.id);
      ASSERT_NE(control, nullptr) << "dialog " << id << " control " << item.id;
      if ((item.style & SS_TYPEMASK) == SS_ICON && item.windowClass.ordinal == kStatic) {
        EXPECT_NE(SendMessageA(control, STM_GETICON, 0, 0), 0) << "dialog " << id;
      }
    }
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}
