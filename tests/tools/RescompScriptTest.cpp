// The compiler's grammar, run in this process on scripts written for each test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BinaryFile.h"
#include "BuiltinSymbols.h"
#include "CompileError.h"
#include "LayoutBuilder.h"
#include "Parser.h"
#include "Preprocessor.h"
#include "ResourceSet.h"
#include "TempFolder.h"
#include "user/winuser.h"

namespace {

using Files = std::map<std::string, std::u8string>;

// Resources by "type/name", a number name written "#n"; empty with the message when
// the script has a fault.
struct Compiled {
  std::map<std::string, std::vector<uint8_t>> resources;
  std::string error;

  // Get(6, "#1") looks up "6/#1". A missing resource looks the same as one without bytes, so tests
  // check `error` first for a clear message.
  std::vector<uint8_t> Get(int type, const std::string& name) const {
    auto it = resources.find(std::to_string(type) + "/" + name);
    return it == resources.end() ? std::vector<uint8_t>{} : it->second;
  }
};

// Runs the whole chain on real files: the scripts are written to a temporary folder, the
// preprocessor reads main.rc, the parser fills the set, and Finish yields the resources. Only
// CompileError is turned into text; any other exception escapes and fails the test.
Compiled CompileScript(const std::u8string& script, const Files& others = {}) {
  TempFolder folder;
  folder.Write("main.rc", std::string(script.begin(), script.end()));
  for (const auto& [name, text] : others) folder.Write(name, std::string(text.begin(), text.end()));
  Compiled out;
  try {
    rescomp::Preprocessor source(folder.Path("main.rc"));
    rescomp::ResourceSet set;
    rescomp::Parser(source, set).Run();
    for (const rescomp::Resource& r : set.Finish()) {
      // The "#" keeps the number 1 apart from a resource named "1".
      std::string name = r.name.isNumber ? "#" + std::to_string(r.name.number) : r.name.text;
      out.resources[std::to_string(r.type) + "/" + name] = r.data;
    }
  } catch (const rescomp::CompileError& e) {
    out.error = e.what();
  }
  return out;
}

// The block expected when string 1 is the only string: slot 0 empty, the text in slot 1, then
// fourteen empty slots.
std::vector<uint8_t> FirstBlock(std::u16string_view text) {
  LayoutBuilder b;
  b.Word(0).Counted(text);
  for (int i = 2; i < 16; ++i) b.Word(0);
  return b.Bytes();
}

// Decodes little-endian words from byte offset `from`. An odd last byte is dropped, and an offset
// past the end gives an empty vector.
std::vector<uint16_t> Words(const std::vector<uint8_t>& bytes, size_t from) {
  std::vector<uint16_t> out;
  for (size_t i = from; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
  return out;
}

// The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24 would
// overflow an int. The caller must make sure that four bytes exist at `at`.
uint32_t DwordAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

TEST(RescompScript, ConditionalsChooseTheLinesThatCount) {
  // Each script must end with string 1 as "yes", so a wrongly chosen line shows up in the one
  // comparison below. In the nested case the second `#elif LEVEL == 2` is true as well, yet must
  // be skipped because a branch was already taken, and the #error after it must not fire.
  struct Case {
    const char* what;
    std::u8string script;
  } cases[] = {
      {"arithmetic and defined", u8"#define A 2\n#if A * 3 == 6 && !defined(B)\nSTRINGTABLE { 1 \"yes\" }\n"
                                 u8"#else\nSTRINGTABLE { 1 \"no\" }\n#endif\n"},
      {"the compiler's own mark", u8"#ifndef RC_INVOKED\nSTRINGTABLE { 1 \"no\" }\n#else\nSTRINGTABLE { 1 \"yes\" }\n#endif\n"},
      {"elif after a nested block", u8"#define LEVEL 2\n#if LEVEL == 1\nSTRINGTABLE { 1 \"no\" }\n#elif LEVEL == 2\n"
                                    u8"#if 0\nSTRINGTABLE { 1 \"no\" }\n#else\nSTRINGTABLE { 1 \"yes\" }\n#endif\n"
                                    u8"#elif LEVEL == 2\nSTRINGTABLE { 1 \"no\" }\n#else\n#error not here\n#endif\n"},
      {"skipped branches hold anything", u8"#if 0\n@@ not a script \"\n#include \"missing.h\"\n#endif\n"
                                         u8"STRINGTABLE { 1 \"yes\" }\n"},
      {"undef", u8"#define GONE\n#undef GONE\n#ifdef GONE\nSTRINGTABLE { 1 \"no\" }\n#else\nSTRINGTABLE { 1 \"yes\" }\n#endif\n"},
      {"only a header's directives", u8"#include \"code.h\"\n#ifdef FAKE\nSTRINGTABLE { 1 \"no\" }\n#endif\n"
                                     u8"STRINGTABLE { REAL \"yes\" }\n"},
      {"continued #define", u8"#define LONG (1 + \\\n 0)\nSTRINGTABLE { LONG \"yes\" }\n"},
      {"pragma once", u8"#include \"once.rc\"\n#include \"once.rc\"\n"},
  };
  // code.h is full of decoys: a comment opener inside a string literal, a '#' in a character
  // constant and a #define inside a real comment. Taking the first for a comment would swallow
  // REAL, and missing the last would define FAKE. once.rc is included twice and must count once.
  Files others = {
      {"code.h", u8"#pragma once\nconst char* s = \"/*\";\n#define REAL 1\nchar c = '#';\n/* a comment\n#define FAKE 1\n*/\n"
                 u8"struct S { int x; };\n"},
      {"once.rc", u8"#pragma once\nSTRINGTABLE { 1 \"yes\" }\n"},
  };
  for (const Case& c : cases) {
    // Names the failing case, since all of them share the same two expectations.
    SCOPED_TRACE(c.what);
    Compiled r = CompileScript(c.script, others);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.Get(6, "#1"), FirstBlock(u"yes"));
  }
}

TEST(RescompScript, ByteOrderMarkAndCrLfLines) {
  // Both the script and its header begin with a byte order mark; if either were kept as text, the
  // directive right behind it would not be recognised.
  Compiled r = CompileScript(u8"\uFEFF#include \"ids.h\"\r\nSTRINGTABLE\r\n{\r\n IDS_A \"a\"\r\n}\r\n",
                             {{"ids.h", u8"\uFEFF#pragma once\r\n#define IDS_A 3\r\n"}});
  ASSERT_EQ(r.error, "");
  LayoutBuilder b;
  // Id 3 sits in slot 3, so three empty slots come before it and twelve after.
  for (int i = 0; i < 3; ++i) b.Word(0);
  b.Counted(u"a");
  for (int i = 4; i < 16; ++i) b.Word(0);
  EXPECT_EQ(r.Get(6, "#1"), b.Bytes());
}

// Toolbar buttons serve as probes: each expression becomes a button id, stored as one 16-bit word.
// So -1 reads back as 0xFFFF, and 100 / 7 % 5 goes left to right as 14 % 5 = 4.
TEST(RescompScript, ExpressionsFollowCPrecedence) {
  struct Case {
    const char* expression;
    uint16_t value;
  } cases[] = {
      {"1 + 2 * 3", 7},      {"(1 + 2) * 3", 9},  {"-1", 0xFFFF},   {"~0xFFF0 & 0xFF", 0x0F},
      {"010", 8},            {"1 << 4 | 1", 17},  {"100 / 7 % 5", 4}, {"0x10 - 0X1", 15},
      {"ONE + TWO", 3},      {"2U * 3L", 6},      {"!0 + !5", 1},    {"VK_F1 ^ 1", 0x71},
  };
  // TWO expands to an expression that uses ONE, so `ONE + TWO` also checks nested macros: 1 + (1 +
  // 1) = 3.
  std::u8string script = u8"#define ONE 1\n#define TWO (ONE + ONE)\n1 TOOLBAR 16, 16 {\n";
  for (const Case& c : cases) script += u8"BUTTON " + std::u8string(c.expression, c.expression + strlen(c.expression)) + u8"\n";
  Compiled r = CompileScript(script + u8"}\n");
  ASSERT_EQ(r.error, "");
  // The four header words of a toolbar take 8 bytes; the ids follow.
  std::vector<uint16_t> ids = Words(r.Get(241, "#1"), 8);
  // Stops before the loop would index `cases` with a differing count.
  ASSERT_EQ(ids.size(), std::size(cases));
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], cases[i].value) << cases[i].expression;
}

TEST(RescompScript, ControlStatementsGiveTheirClassAndDefaultStyle) {
  constexpr DWORD base = WS_CHILD | WS_VISIBLE;
  // Styles given in a statement add to its defaults, and NOT takes a bit away. EDITTEXT starts
  // with border and tab stop; `ES_MULTILINE | NOT WS_BORDER | WS_VSCROLL` drops the border and
  // adds 0x4 and the scroll bar. The CONTROL rows name the class themselves, quoted or bare and in
  // mixed case, and still get its atom.
  struct Case {
    const char* statement;
    DWORD style;
    uint16_t atom;
  } cases[] = {
      {"LTEXT \"t\", 1, 0, 0, 1, 1", base | WS_GROUP | 0x0, 0x82},
      {"RTEXT \"t\", 1, 0, 0, 1, 1", base | WS_GROUP | 0x2, 0x82},
      {"CTEXT \"t\", 1, 0, 0, 1, 1", base | WS_GROUP | 0x1, 0x82},
      {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1", base | WS_TABSTOP | 0x0, 0x80},
      {"DEFPUSHBUTTON \"t\", 1, 0, 0, 1, 1", base | WS_TABSTOP | 0x1, 0x80},
      {"GROUPBOX \"t\", 1, 0, 0, 1, 1", base | 0x7, 0x80},
      {"CHECKBOX \"t\", 1, 0, 0, 1, 1", base | WS_TABSTOP | 0x2, 0x80},
      {"AUTOCHECKBOX \"t\", 1, 0, 0, 1, 1", base | WS_TABSTOP | 0x3, 0x80},
      {"RADIOBUTTON \"t\", 1, 0, 0, 1, 1", base | WS_TABSTOP | 0x4, 0x80},
      {"AUTORADIOBUTTON \"t\", 1, 0, 0, 1, 1", base | WS_TABSTOP | 0x9, 0x80},
      {"EDITTEXT 1, 0, 0, 1, 1", base | WS_BORDER | WS_TABSTOP, 0x81},
      {"LISTBOX 1, 0, 0, 1, 1", base | WS_BORDER | WS_VSCROLL | 0x1, 0x83},
      {"COMBOBOX 1, 0, 0, 1, 1, CBS_DROPDOWNLIST", base | WS_TABSTOP | 0x3, 0x85},
      {"SCROLLBAR 1, 0, 0, 1, 1, SBS_VERT", base | 0x1, 0x84},
      {"ICON 5, 1, 0, 0", base | 0x3, 0x82},
      {"EDITTEXT 1, 0, 0, 1, 1, ES_MULTILINE | NOT WS_BORDER | WS_VSCROLL", base | WS_TABSTOP | WS_VSCROLL | 0x4, 0x81},
      {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1, NOT WS_TABSTOP | WS_DISABLED", base | WS_DISABLED, 0x80},
      {"CONTROL \"t\", 1, \"Button\", BS_AUTORADIOBUTTON, 0, 0, 1, 1", base | 0x9, 0x80},
      {"CONTROL \"t\", 1, STATIC, SS_ETCHEDHORZ | NOT WS_VISIBLE, 0, 0, 1, 1", WS_CHILD | 0x10, 0x82},
      {"control \"t\", 1, \"scrollbar\", 0, 0, 0, 1, 1", base, 0x84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::u8string statement(c.statement, c.statement + strlen(c.statement));
    // Each statement is the only item of its dialog, so it can be found at a fixed offset.
    Compiled r = CompileScript(u8"1 DIALOG 0, 0, 10, 10 {\n" + statement + u8"\n}\n");
    ASSERT_EQ(r.error, "");
    std::vector<uint8_t> d = r.Get(5, "#1");
    // A header without caption or font is 24 bytes, so the item starts there.
    ASSERT_GE(d.size(), 46u);
    EXPECT_EQ(DwordAt(d, 24), c.style);
    EXPECT_EQ(Words(d, 42)[0], 0xFFFF);
    EXPECT_EQ(Words(d, 44)[0], c.atom);
  }
}

TEST(RescompScript, DialogMenuClassAndCaption) {
  // The first dialog uses the extended syntax, but the expected bytes are a plain template: help
  // id 99, weight 700, the italic flag and the character set have no field in it and leave no
  // trace.
  Compiled r = CompileScript(
      u8"1 DIALOGEX 1, 2, 3, 4, 99\nSTYLE WS_POPUP\nMENU 100\nCLASS \"MyClass\"\nCAPTION \"題\"\n"
      u8"FONT 8, \"Tahoma\", 700, 1, 0\n{ }\n"
      u8"2 DIALOG 0, 0, 1, 1 MENU MainMenu FONT 9, \"A\" { }\n");
  ASSERT_EQ(r.error, "");
  LayoutBuilder one;
  // A caption brings its title bar; FONT brings DS_SETFONT.
  one.Dword(WS_POPUP | WS_CAPTION | 0x40).Dword(0).Word(0).Word(1).Word(2).Word(3).Word(4);
  // A numeric menu is written as 0xFFFF and its id, while a class given by name is written as
  // text.
  one.Word(0xFFFF).Word(100).Text(u"MyClass").Text(u"題").Word(8).Text(u"Tahoma");
  EXPECT_EQ(r.Get(5, "#1"), one.Bytes());
  LayoutBuilder two;
  // Without a STYLE line the default popup style applies, and FONT still adds its bit.
  two.Dword(WS_POPUP | WS_BORDER | WS_SYSMENU | 0x40).Dword(0).Word(0).Word(0).Word(0).Word(1).Word(1);
  // A menu given by name is stored as text and keeps its case here, unlike the resource names in
  // the next test.
  two.Text(u"MainMenu").Word(0).Text(u"").Word(9).Text(u"A");
  EXPECT_EQ(r.Get(5, "#2"), two.Bytes());
}

TEST(RescompScript, NamesAreNumbersOrUpperCaseStrings) {
  Compiled r = CompileScript(
      u8"#define IDR_X (100 + 1)\nIDR_X RCDATA { 1 }\nLogo RCDATA { 2 }\n\"two words\" RCDATA { 3 }\n"
      u8"IDOK RCDATA { 4 }\n");
  ASSERT_EQ(r.error, "");
  // The name IDR_X is a macro, so it is evaluated first: (100 + 1) files the resource under number
  // 101.
  EXPECT_EQ(r.Get(10, "#101"), LayoutBuilder().Word(1).Bytes());
  EXPECT_EQ(r.Get(10, "LOGO"), LayoutBuilder().Word(2).Bytes());
  // Quoting allows a space in a name but does not preserve its case.
  EXPECT_EQ(r.Get(10, "TWO WORDS"), LayoutBuilder().Word(3).Bytes());
  // A built-in symbol is a number.
  EXPECT_EQ(r.Get(10, "#1"), LayoutBuilder().Word(4).Bytes());
  // Zero is refused as an id, with the number quoted in the message.
  EXPECT_NE(CompileScript(u8"0 RCDATA { 1 }\n").error.find("resource id 0 is out of range"), std::string::npos);
}

TEST(RescompScript, MenuOptionsAndKeywordsWithoutCase) {
  // Mixes lower-case begin and end with braces, and separates options by a space in one item and
  // by a comma in the other; both spellings must parse alike.
  Compiled r = CompileScript(
      u8"1 menu begin\n menuitem \"a\", 1, checked grayed\n popup \"p\", MENUBARBREAK, HELP { MENUITEM \"b\", 2 }\nend\n");
  ASSERT_EQ(r.error, "");
  LayoutBuilder m;
  m.Word(0).Word(0).Word(0x08 | 0x01).Word(1).Text(u"a");
  // The popup is the last entry of the bar and "b" is the last inside the popup, so both carry
  // 0x80, while "a" does not.
  m.Word(0x10 | 0x20 | 0x4000 | 0x80).Text(u"p").Word(0x80).Word(2).Text(u"b");
  EXPECT_EQ(r.Get(4, "#1"), m.Bytes());
}

// A bitmap file may leave a gap before its pixels; the resource, read without the
// file header, has them right after the colour table.
TEST(RescompScript, BitmapPixelsFollowTheColourTable) {
  LayoutBuilder info;
  // A 3 pixel wide, 8-bit image with height -2, meaning its rows run from the top down. The size
  // of the pixel data is left 0, so it has to be worked out from the dimensions.
  info.Dword(40).Dword(3).Dword(static_cast<uint32_t>(-2)).Word(1).Word(8).Dword(0).Dword(0).Dword(0).Dword(0);
  info.Dword(2).Dword(0).Dword(0x000000).Dword(0xFFFFFF);
  // Rows are padded to 4 bytes: three pixels and one filler byte, twice.
  std::vector<uint8_t> pixels = {0, 1, 0, 0, 1, 0, 1, 0};
  LayoutBuilder file;
  // The last field is the pixel offset: 14 for the file header, 48 for the info header with its
  // two colours, and 6 for the gap, 68 in all.
  file.Byte('B').Byte('M').Dword(14 + 48 + 6 + 8).Dword(0).Dword(14 + 48 + 6).Raw(info.Bytes());
  // The gap is filled with 0xEE, a value found nowhere else in the image, so any of it left in the
  // result is easy to see.
  file.Raw({0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}).Raw(pixels);
  std::vector<uint8_t> dib, expected = LayoutBuilder().Raw(info.Bytes()).Raw(pixels).Bytes();
  std::string problem;
  ASSERT_TRUE(rescomp::PackedBitmap(file.Bytes(), dib, problem)) << problem;
  EXPECT_EQ(dib, expected);

  // Each case spoils one byte of the good file, at an offset from the start of the file. Changing
  // the low byte is enough, as the fields are little-endian. In the last case the pixel offset
  // becomes 54, inside the colour table, which ends at 14 + 48 = 62.
  struct Bad {
    const char* what;
    size_t at;
    uint8_t value;
    const char* problem;
  } bad[] = {
      {"header size", 14, 39, "unknown bitmap header size 39"},
      {"planes", 26, 2, "bad bitmap size or planes"},
      {"depth", 28, 7, "unsupported bits per pixel 7"},
      {"pixels inside the table", 10, 14 + 40, "the pixel data does not follow the colour table"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    // A fresh copy for each case keeps the faults from adding up and hiding one another.
    std::vector<uint8_t> broken = file.Bytes();
    broken[b.at] = b.value;
    EXPECT_FALSE(rescomp::PackedBitmap(broken, dib, problem));
    EXPECT_EQ(problem, b.problem);
  }
}

TEST(RescompScript, BuiltinSymbolsHaveTheValuesOfWinuser) {
  // X pairs each constant's spelling with its value; #name stringises the argument before macro
  // expansion, so the text stays "WS_POPUP". The cast through uint32_t keeps values with the top
  // bit set positive: WS_POPUP becomes 0x80000000, not a negative number.
  struct Expected {
    const char* name;
    int64_t value;
  } symbols[] = {
#define X(name) {#name, static_cast<int64_t>(static_cast<uint32_t>(name))},
    X(WS_OVERLAPPED) X(WS_POPUP) X(WS_CHILD) X(WS_MINIMIZE) X(WS_VISIBLE) X(WS_DISABLED)
    X(WS_CLIPSIBLINGS) X(WS_CLIPCHILDREN) X(WS_MAXIMIZE) X(WS_CAPTION) X(WS_BORDER) X(WS_DLGFRAME)
    X(WS_VSCROLL) X(WS_HSCROLL) X(WS_SYSMENU) X(WS_THICKFRAME) X(WS_GROUP) X(WS_TABSTOP)
    X(WS_MINIMIZEBOX) X(WS_MAXIMIZEBOX) X(WS_TILED) X(WS_ICONIC) X(WS_SIZEBOX)
    X(WS_OVERLAPPEDWINDOW) X(WS_POPUPWINDOW) X(WS_CHILDWINDOW) X(WS_TILEDWINDOW)
    X(WS_EX_DLGMODALFRAME) X(WS_EX_NOPARENTNOTIFY) X(WS_EX_TOPMOST) X(WS_EX_ACCEPTFILES)
    X(WS_EX_TRANSPARENT) X(WS_EX_MDICHILD) X(WS_EX_TOOLWINDOW) X(WS_EX_WINDOWEDGE)
    X(WS_EX_CLIENTEDGE) X(WS_EX_CONTEXTHELP) X(WS_EX_RIGHT) X(WS_EX_LEFT) X(WS_EX_RTLREADING)
    X(WS_EX_LEFTSCROLLBAR) X(WS_EX_CONTROLPARENT) X(WS_EX_STATICEDGE) X(WS_EX_APPWINDOW)
    X(WS_EX_OVERLAPPEDWINDOW) X(WS_EX_PALETTEWINDOW) X(VK_LBUTTON) X(VK_RBUTTON) X(VK_CANCEL)
    X(VK_MBUTTON) X(VK_BACK) X(VK_TAB) X(VK_CLEAR) X(VK_RETURN) X(VK_SHIFT) X(VK_CONTROL) X(VK_MENU)
    X(VK_PAUSE) X(VK_CAPITAL) X(VK_KANA) X(VK_KANJI) X(VK_ESCAPE) X(VK_CONVERT) X(VK_NONCONVERT)
    X(VK_SPACE) X(VK_PRIOR) X(VK_NEXT) X(VK_END) X(VK_HOME) X(VK_LEFT) X(VK_UP) X(VK_RIGHT)
    X(VK_DOWN) X(VK_SELECT) X(VK_PRINT) X(VK_EXECUTE) X(VK_SNAPSHOT) X(VK_INSERT) X(VK_DELETE)
    X(VK_HELP) X(VK_LWIN) X(VK_RWIN) X(VK_APPS) X(VK_NUMPAD0) X(VK_NUMPAD1) X(VK_NUMPAD2)
    X(VK_NUMPAD3) X(VK_NUMPAD4) X(VK_NUMPAD5) X(VK_NUMPAD6) X(VK_NUMPAD7) X(VK_NUMPAD8)
    X(VK_NUMPAD9) X(VK_MULTIPLY) X(VK_ADD) X(VK_SEPARATOR) X(VK_SUBTRACT) X(VK_DECIMAL) X(VK_DIVIDE)
    X(VK_F1) X(VK_F2) X(VK_F3) X(VK_F4) X(VK_F5) X(VK_F6) X(VK_F7) X(VK_F8) X(VK_F9) X(VK_F10)
    X(VK_F11) X(VK_F12) X(VK_NUMLOCK) X(VK_SCROLL) X(VK_LSHIFT) X(VK_RSHIFT) X(VK_LCONTROL)
    X(VK_RCONTROL) X(VK_LMENU) X(VK_RMENU) X(VK_OEM_1) X(VK_OEM_PLUS) X(VK_OEM_COMMA)
    X(VK_OEM_MINUS) X(VK_OEM_PERIOD) X(VK_OEM_2) X(VK_OEM_3) X(VK_OEM_4) X(VK_OEM_5) X(VK_OEM_6)
    X(VK_OEM_7) X(VK_OEM_102)
#undef X
  };
  for (const Expected& s : symbols) {
    // No expected value can be -1 after that cast, so a lookup that reports success without
    // storing a value still fails.
    int64_t value = -1;
    EXPECT_TRUE(rescomp::BuiltinSymbol(s.name, value)) << s.name;
    EXPECT_EQ(value, s.value) << s.name;
  }
  int64_t ignored;
  // Symbols are matched by exact case, unlike the script's keywords.
  EXPECT_FALSE(rescomp::BuiltinSymbol("ws_caption", ignored));
}
