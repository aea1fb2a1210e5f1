/*
 * Checks the resource calls on data that the tests add to a module at run time. AddResource files
 * a block under module, type and name; FindResourceA turns these into a handle, and LoadResource,
 * LockResource and SizeofResource lead from the handle to the bytes. LoadStringA goes through the
 * same store but also decodes string tables and converts the text to CP932. Modules are shared by
 * the whole process, so most tests register their own under a separate name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Module.h"
#include "base/winbase.h"

namespace {

// A string table block in the Win32 layout: 16 counted UTF-16LE strings.
std::vector<unsigned char> Block(const std::vector<std::u16string>& strings) {
  std::vector<unsigned char> out;
  // Slots without a string are written with count 0, because a reader finds a string by stepping
  // over the counts before it. Counts are in UTF-16 units, low byte first: "OK" becomes 02 00 4F
  // 00 4B 00.
  for (size_t i = 0; i < 16; ++i) {
    std::u16string s = i < strings.size() ? strings[i] : u"";
    out.push_back(static_cast<unsigned char>(s.size()));
    out.push_back(static_cast<unsigned char>(s.size() >> 8));
    for (char16_t c : s) {
      out.push_back(static_cast<unsigned char>(c));
      out.push_back(static_cast<unsigned char>(c >> 8));
    }
  }
  return out;
}

}  // namespace

TEST(BaseResource, FindByIdOrNameWithoutCase) {
  // The data is static because the store keeps the pointer and not a copy: LockResource below
  // returns this very address.
  static const unsigned char bitmap[] = {1, 2, 3, 4};
  static const char png[] = "PNGDATA";
  HMODULE exe = GetModuleHandleA(nullptr);
  // A null module stands for the executable, so the lookups through exe below find the same
  // resource.
  base::AddResource(nullptr, RT_BITMAP, MAKEINTRESOURCE(130), bitmap, sizeof bitmap);
  base::AddResource(exe, "PNG", "Logo", png, 7);

  HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCE(130), RT_BITMAP);
  ASSERT_NE(res, nullptr);
  // "#130" is the text form of the number 130. The language passed in the next call does not
  // change the result.
  EXPECT_EQ(FindResourceA(exe, "#130", RT_BITMAP), res);
  EXPECT_EQ(FindResourceExA(exe, RT_BITMAP, MAKEINTRESOURCE(130), 0x0411), res);
  HGLOBAL loaded = LoadResource(exe, res);
  EXPECT_EQ(LockResource(loaded), bitmap);
  EXPECT_EQ(SizeofResource(exe, res), sizeof bitmap);
  // FALSE is the normal answer here and no sign of failure, since there is nothing to free.
  EXPECT_FALSE(FreeResource(loaded));

  HRSRC logo = FindResourceA(exe, "logo", "png");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(LockResource(LoadResource(exe, logo)), png);

  static const char newer[] = "NEW";
  // Adding under the same type and name, whatever the case, replaces the data but keeps the entry.
  // The handle found earlier now leads to the new bytes and size.
  base::AddResource(exe, "png", "LOGO", newer, 3);
  EXPECT_EQ(FindResourceA(exe, "Logo", "PNG"), logo);
  EXPECT_EQ(LockResource(LoadResource(exe, logo)), newer);
  EXPECT_EQ(SizeofResource(exe, logo), 3u);
}

TEST(BaseResource, MissingResourcesSayWhatIsMissing) {
  static const char data[] = "d";
  HMODULE mod = base::RegisterBuiltinModule("restest.dll", {});
  base::AddResource(mod, RT_RCDATA, MAKEINTRESOURCE(1), data, 1);
  // The three errors go from near to far: the type exists but not the name, the module lacks the
  // type, and the module has no resources at all.
  struct Case {
    HMODULE module;
    LPCSTR type;
    LPCSTR name;
    DWORD error;
  } cases[] = {
      {mod, RT_RCDATA, MAKEINTRESOURCE(2), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)},
      {mod, RT_MENU, MAKEINTRESOURCE(1), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND)},
      {base::RegisterBuiltinModule("empty.dll", {}), RT_RCDATA, MAKEINTRESOURCE(1),
       static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND)},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceA(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  HRSRC bogus = reinterpret_cast<HRSRC>(0x4321);
  EXPECT_EQ(LoadResource(mod, bogus), nullptr);
  EXPECT_EQ(SizeofResource(mod, bogus), 0u);

  // A resource taken out is missing, and the handle found before it went loads nothing.
  base::AddResource(mod, RT_RCDATA, MAKEINTRESOURCE(3), data, 1);
  // Found while the resource exists, so that its use after the removal can be tried below.
  HRSRC gone = FindResourceA(mod, MAKEINTRESOURCE(3), RT_RCDATA);
  ASSERT_NE(gone, nullptr);
  EXPECT_TRUE(base::RemoveResource(mod, RT_RCDATA, MAKEINTRESOURCE(3)));
  EXPECT_FALSE(base::RemoveResource(mod, RT_RCDATA, MAKEINTRESOURCE(3)));
  SetLastError(0);
  EXPECT_EQ(FindResourceA(mod, MAKEINTRESOURCE(3), RT_RCDATA), nullptr);
  // Resource 1 still has this type, so it is the name that is missing and not the type.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadResource(mod, gone), nullptr);
  EXPECT_NE(FindResourceA(mod, MAKEINTRESOURCE(1), RT_RCDATA), nullptr);
}

TEST(BaseResource, LoadStringReadsStringTablesAndTruncates) {
  // Strings 16 to 31 live in block 2.
  static const std::vector<unsigned char> block =
      Block({u"", u"ファイル(&F)", u"", u"", u"OK", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"",
             u"最後"});
  HMODULE mod = base::RegisterBuiltinModule("strings.dll", {});
  base::AddResource(mod, RT_STRING, MAKEINTRESOURCE(2), block.data(), static_cast<DWORD>(block.size()));

  char buf[64];
  // Block 17 / 16 + 1 = 2 and slot 17 % 16 = 1. The result counts CP932 bytes: four double-byte
  // characters and "(&F)" make 12.
  EXPECT_EQ(LoadStringA(mod, 17, buf, sizeof buf), 12);
  EXPECT_STREQ(buf, "ファイル(&F)");
  EXPECT_EQ(LoadStringA(mod, 20, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "OK");
  EXPECT_EQ(LoadStringA(mod, 31, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "最後");
  // The size is in bytes too: five hold two double-byte characters and the terminator.
  EXPECT_EQ(LoadStringA(mod, 17, buf, 5), 4);
  EXPECT_STREQ(buf, "ファ");
  EXPECT_EQ(LoadStringA(mod, 20, buf, 1), 0);
  EXPECT_STREQ(buf, "");
  // Puts text in the buffer so that the next call can be seen to clear it even though it returns
  // 0.
  strcpy(buf, "old");
  EXPECT_EQ(LoadStringA(mod, 18, buf, sizeof buf), 0);  // an empty string is no string
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(LoadStringA(mod, 40, buf, sizeof buf), 0);  // no block 3
  EXPECT_EQ(LoadStringA(mod, 17, nullptr, 10), 0);

  // A block cut short is read as far as it goes.
  static const std::vector<unsigned char> cut(block.begin(), block.begin() + 10);
  HMODULE other = base::RegisterBuiltinModule("cut.dll", {});
  base::AddResource(other, RT_STRING, MAKEINTRESOURCE(2), cut.data(), static_cast<DWORD>(cut.size()));
  EXPECT_EQ(LoadStringA(other, 17, buf, sizeof buf), 0);
  EXPECT_EQ(LoadStringA(other, 20, buf, sizeof buf), 0);
}
