// The compiler run as the build runs it: its exit status, its messages, its outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

// One run's outcome: the compiler's exit code, or -1 when the shell did not exit normally, and all
// the compiler wrote to stderr.
struct ToolRun {
  int status;
  std::string errors;
};

// Runs the compiler in `folder` so that messages name files as the script does.
ToolRun Compile(const TempFolder& folder, const std::string& arguments) {
  // The shell enters the folder first, so names in `arguments` are relative to it and errors.txt
  // lands there. `&&` keeps the compiler from running elsewhere should `cd` fail.
  std::string command = "cd '" + folder.Path() + "' && '" RESCOMP_PATH "' " + arguments + " 2> errors.txt";
  int raw = std::system(command.c_str());
  // std::system gives a wait status, not the exit code; the macros take it apart.
  return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, folder.Read("errors.txt")};
}

// u8 literals are made of char8_t, which std::string does not take, so the bytes are copied one by
// one.
std::string Bytes(std::u8string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(RescompTool, EachErrorStopsWithFileLineAndMessage) {
  struct Case {
    const char* what;
    std::u8string script;
    std::string expected;  // the whole of stderr
  } cases[] = {
      {"unknown keyword", u8"#include \"ids.h\"\n\nIDM_MAIN MENUE { }\n", "main.rc:3: unknown keyword 'MENUE'\n"},
      {"misspelt statement", u8"\nSTRINGTABEL { 1 \"a\" }\n", "main.rc:2: unknown keyword 'STRINGTABEL'\n"},
      {"undefined symbol", u8"#include \"ids.h\"\n1 MENU {\n POPUP \"x\" {\n  MENUITEM \"a\", IDM_NONE\n }\n}\n",
       "main.rc:4: undefined symbol 'IDM_NONE'\n"},
      {"bad number", u8"STRINGTABLE {\n 0x1G \"a\"\n}\n", "main.rc:2: bad number '0x1G'\n"},
      {"bad octal", u8"1 TOOLBAR 16, 09 { BUTTON 1 }\n", "main.rc:1: bad number '09'\n"},
      {"unreadable file", u8"\n1 BITMAP \"missing.bmp\"\n", "main.rc:2: cannot read 'missing.bmp'\n"},
      {"malformed bitmap", u8"1 BITMAP \"bad.bmp\"\n", "main.rc:1: bad.bmp: not a BMP file\n"},
      {"truncated bitmap", u8"1 BITMAP \"short.bmp\"\n", "main.rc:1: short.bmp: the file ends inside its pixels\n"},
      {"malformed icon", u8"\n\n1 ICON \"bad.ico\"\n", "main.rc:3: bad.ico: image 1 lies outside the file\n"},
      {"icon given as cursor", u8"1 CURSOR \"good.ico\"\n", "main.rc:1: good.ico: not a .cur file\n"},
      {"not CP932", u8"STRINGTABLE {\n 1 \"ok\"\n 2 \"한글\"\n}\n", "main.rc:3: CP932 has no character U+D55C\n"},
      {"not CP932 in a menu", u8"1 MENU { MENUITEM \"😀\", 1 }\n", "main.rc:1: CP932 has no character U+1F600\n"},
      {"unclosed string", u8"STRINGTABLE {\n 1 \"abc\n}\n", "main.rc:2: string not closed\n"},
      {"unclosed block", u8"STRINGTABLE {\n 1 \"abc\"\n", "main.rc:3: block not closed at the end of the file\n"},
      {"missing include", u8"\n#include \"nothere.h\"\n", "main.rc:2: cannot open include file 'nothere.h'\n"},
      {"error inside a header", u8"#include \"ids.h\"\n#include \"broken.h\"\n", "broken.h:3: #else after #else\n"},
      {"unterminated #if", u8"#ifdef IDM_MAIN\n1 TOOLBAR 1, 1 { }\n", "main.rc:1: #if without #endif\n"},
      {"string defined twice", u8"STRINGTABLE { 5 \"a\" }\nSTRINGTABLE {\n 5 \"b\"\n}\n",
       "main.rc:3: string 5 defined again (first at main.rc:1)\n"},
      {"resource defined twice", u8"1 TOOLBAR 1, 1 { }\n1 TOOLBAR 2, 2 { }\n",
       "main.rc:2: resource defined again (first at main.rc:1)\n"},
      {"empty popup", u8"1 MENU {\n POPUP \"x\" { }\n}\n", "main.rc:2: a popup needs at least one item\n"},
      {"virtual key from ^", u8"1 ACCELERATORS {\n \"^C\", 1, VIRTKEY\n}\n", "main.rc:2: a ^ key cannot be a VIRTKEY\n"},
      {"SHIFT on an ASCII key", u8"1 ACCELERATORS { \"a\", 1, SHIFT }\n",
       "main.rc:1: SHIFT and CONTROL apply to VIRTKEY accelerators only\n"},
      {"unknown control", u8"1 DIALOG 0, 0, 10, 10 {\n BUTTON \"x\", 1, 0, 0, 1, 1\n}\n",
       "main.rc:2: unknown keyword 'BUTTON' in a dialog\n"},
      {"id out of range", u8"1 MENU { MENUITEM \"x\", 70000 }\n", "main.rc:1: menu item id 70000 is out of range\n"},
      {"line count after a block comment", u8"/* one\n two\n*/\nSTRINGTABLE { 1 \"a\" 2 X }\n",
       "main.rc:4: expected a string, found 'X'\n"},
      {"fault inside a macro, told where it is used", u8"#define BAD (1 +)\n\n1 TOOLBAR 1, 1 { BUTTON BAD }\n",
       "main.rc:3: expected a number, found ')'\n"},
      {"macro with arguments", u8"#define ID(x) (x + 1)\n1 MENU { MENUITEM \"x\", ID(1) }\n",
       "main.rc:2: macro 'ID' takes arguments; only plain #defines can be used here\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("main.rc", Bytes(c.script));
    folder.Write("ids.h", "#pragma once\n#define IDM_MAIN 100\n");
    folder.Write("broken.h", "#if IDM_MAIN > 50\n#else\n#else\n#endif\n");
    folder.Write("bad.bmp", "BX not a bitmap at all, long enough to have a header");
    // A 4x4 24-bit bitmap whose file stops after one row.
    std::string shortBmp = std::string("BM") + std::string(8, '\0') + std::string("\x36\0\0\0", 4) +
                           std::string("\x28\0\0\0\x04\0\0\0\x04\0\0\0\x01\0\x18\0", 16) + std::string(24, '\0') +
                           std::string(12, '\x7f');
    // A row of four 24-bit pixels takes 12 bytes and needs no padding, so four rows need 48; only
    // 12 are there.
    folder.Write("short.bmp", shortBmp);
    // The length is passed because the literal begins with a zero byte; without it std::string
    // would stop there and the file would be empty.
    folder.Write("bad.ico", std::string("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0\xff\0\0\0\x16\0\0\0", 22));
    folder.Write("good.ico", std::string("\0\0\1\0\1\0", 6));
    ToolRun run = Compile(folder, "-o out.cpp main.rc");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, c.expected);
    EXPECT_FALSE(folder.Exists("out.cpp"));
  }
}

// Status 2 stands for arguments the compiler cannot make sense of, status 1 for a script it cannot
// compile. A script that cannot be opened is of the second kind; its message starts with the
// program's name, as there is no line to point to.
TEST(RescompTool, MisuseOfTheCommandLineIsNoCompileError) {
  TempFolder folder;
  EXPECT_EQ(Compile(folder, "").status, 2);
  EXPECT_EQ(Compile(folder, "-o out.cpp").status, 2);
  EXPECT_EQ(Compile(folder, "-x out.cpp main.rc").status, 2);
  ToolRun missing = Compile(folder, "-o out.cpp absent.rc");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors, "rescomp: cannot open 'absent.rc'\n");
}

TEST(RescompTool, DepfileNamesTheScriptsHeadersAndFiles) {
  TempFolder folder;
  std::string data = RESCOMP_DATA;
  ToolRun run = Compile(folder, "-o out.cpp -d out.d '" + data + "/sample.rc'");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string deps = folder.Read("out.d");
  EXPECT_EQ(deps.rfind("out.cpp:", 0), 0u) << deps;
  // One line of names, each followed by a space.
  std::string words;
  // Joins continued lines: a backslash before a newline is dropped and each newline becomes a
  // space, so a name at the end of a line is followed by one too.
  for (size_t i = 0; i < deps.size(); ++i) {
    if (deps[i] == '\\' && i + 1 < deps.size() && deps[i + 1] == '\n') continue;
    words += deps[i] == '\n' ? ' ' : deps[i];
  }
  for (const char* name : {"sample.rc", "sample.h", "tiny.bmp", "tiny.ico", "tiny.cur"}) {
    // The slash and the space make the entry match a whole file name, not the tail or start of a
    // longer one.
    std::string entry = "/" + std::string(name) + " ";
    size_t at = words.find(entry);
    EXPECT_NE(at, std::string::npos) << name << " in " << deps;
    EXPECT_EQ(words.find(entry, at + 1), std::string::npos) << name << " twice in " << deps;
  }
  EXPECT_EQ(deps.find("windows.h"), std::string::npos);
}

// Bytes above 0x7F must come out as escapes. In the check of the name, \203 is octal for 0x83; an
// octal escape has at most three digits, so the `a` after it stays a character of its own.
TEST(RescompTool, GeneratedSourceIsAsciiWhateverTheText) {
  TempFolder folder;
  folder.Write("main.rc", Bytes(u8"STRINGTABLE { 1 \"日本語のテキスト\" }\n\"ヂッ\" RCDATA { \"ｶﾅ\\\\\" }\n"));
  ToolRun run = Compile(folder, "-o out.cpp main.rc");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string source = folder.Read("out.cpp");
  // An empty source would pass the loop below without a single check.
  ASSERT_FALSE(source.empty());
  // Where char is signed, a byte such as 0x83 is negative and would pass as less than 0x80 without
  // the cast.
  for (char c : source) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  // The name is registered as its CP932 bytes, 0x83 0x61 0x83 0x62: upper case
  // leaves the second bytes of double-byte characters alone.
  EXPECT_NE(source.find("\"\\203a\\203b\""), std::string::npos) << source;
}

// The scripts of one module go into one source: image ids run on across them, a name
// may be used once, and each script has its own #defines.
TEST(RescompTool, ScriptsOfOneModuleShareIdsAndNames) {
  TempFolder folder;
  folder.Write("tiny.ico", ReadFileBytes(std::string(RESCOMP_DATA) + "/tiny.ico"));
  folder.Write("a.rc", "#define IDI_A 10\nIDI_A ICON \"tiny.ico\"\n");
  folder.Write("b.rc", "\n11 ICON \"tiny.ico\"\n");
  ToolRun run = Compile(folder, "-o out.cpp a.rc b.rc");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string source = folder.Read("out.cpp");
  // Resource type 3 is a single icon image. Two uses of tiny.ico take ids 1 to 4, two images each;
  // numbering that began anew in b.rc would never reach 3 and 4.
  for (int id = 1; id <= 4; ++id)
    EXPECT_NE(source.find("MAKEINTRESOURCE(3), MAKEINTRESOURCE(" + std::to_string(id) + ")"), std::string::npos) << id;
  EXPECT_EQ(source.find("MAKEINTRESOURCE(3), MAKEINTRESOURCE(5)"), std::string::npos);

  // IDI_A stands for 10 in a.rc, so the clash shows only after macros are expanded; the message
  // points to the icon's line there, not the #define's.
  folder.Write("c.rc", "\n\n10 ICON \"tiny.ico\"\n");
  EXPECT_EQ(Compile(folder, "-o out.cpp a.rc c.rc").errors, "c.rc:3: resource defined again (first at a.rc:2)\n");
  folder.Write("d.rc", "IDI_A ICON \"tiny.ico\"\n12 MENU { MENUITEM \"x\", IDI_A }\n");
  EXPECT_EQ(Compile(folder, "-o out.cpp a.rc d.rc").errors, "d.rc:2: undefined symbol 'IDI_A'\n");
}
