// The main frame's accelerator table, and the key names the menus show for it.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ResourceData.h"

namespace {

constexpr BYTE kCtrl = FVIRTKEY | FCONTROL | FNOINVERT;
constexpr BYTE kPlain = FVIRTKEY | FNOINVERT;
constexpr BYTE kShift = FVIRTKEY | FSHIFT | FNOINVERT;

struct Entry {
  BYTE flags;
  WORD key;
  WORD command;
};

const Entry kTable[] = {
    {kCtrl, 'A', 57633},        {kCtrl, 'C', 57634},         {kCtrl, 'F', 57636},
    {kCtrl, 'N', 57600},        {kCtrl, 'O', 57601},         {kCtrl, 'S', 57603},
    {kCtrl, 'T', 32785},        {kCtrl, 'V', 57637},         {kPlain, VK_DELETE, 57632},
    {kShift, VK_DELETE, 57635}, {kCtrl, 'X', 57635},         {kPlain, VK_F6, 57680},
    {kShift, VK_F6, 57681},     {kCtrl, 'Y', 57644},         {kCtrl, 'Z', 57643},
};

std::vector<ACCEL> LoadTable() {
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(128));
  if (!table) return {};
  int n = CopyAcceleratorTableA(table, nullptr, 0);
  std::vector<ACCEL> entries(static_cast<size_t>(n > 0 ? n : 0));
  CopyAcceleratorTableA(table, entries.data(), n);
  DestroyAcceleratorTable(table);
  return entries;
}

// "Ctrl+N" or "Del" as a menu shows it, as an accelerator's flags and key.
bool ParseKeyName(const std::string& name, BYTE& flags, WORD& key) {
  std::string rest = name;
  flags = FVIRTKEY;
  const std::string ctrl = "Ctrl+";
  if (rest.compare(0, ctrl.size(), ctrl) == 0) {
    flags |= FCONTROL;
    rest = rest.substr(ctrl.size());
  }
  if (rest == "Del") {
    key = VK_DELETE;
    return true;
  }
  if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
    key = static_cast<BYTE>(rest[0]);
    return true;
  }
  return false;
}

void CollectKeyNames(HMENU menu, std::vector<std::pair<UINT, std::string>>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectKeyNames(sub, out);
      continue;
    }
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const char* tab = strchr(text, '\t');
    if (tab) out.emplace_back(GetMenuItemID(menu, i), tab + 1);
  }
}

}  // namespace

TEST(AppAccelerators, TableHoldsEveryKeyInOrder) {
  std::vector<ACCEL> entries = LoadTable();
  ASSERT_EQ(entries.size(), std::size(kTable));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].fVirt, kTable[i].flags) << "entry " << i;
    EXPECT_EQ(entries[i].key, kTable[i].key) << "entry " << i;
    EXPECT_EQ(entries[i].cmd, kTable[i].command) << "entry " << i;
  }
}

TEST(AppAccelerators, KeysShownInTheMenusAreTheTablesKeys) {
  std::vector<ACCEL> entries = LoadTable();
  ASSERT_FALSE(entries.empty());
  for (UINT id : {128, 133, 136}) {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id));
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<UINT, std::string>> names;
    CollectKeyNames(menu, names);
    EXPECT_FALSE(names.empty()) << "menu " << id;
    for (const auto& [command, name] : names) {
      BYTE flags;
      WORD key;
      ASSERT_TRUE(ParseKeyName(name, flags, key)) << name;
      bool found = false;
      for (const ACCEL& a : entries)
        found |= a.cmd == command && a.key == key && (a.fVirt & ~FNOINVERT) == flags;
      EXPECT_TRUE(found) << "menu " << id << " shows " << name << " for " << command;
    }
    DestroyMenu(menu);
  }
}
