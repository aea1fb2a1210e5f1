// MENU: the standard menu template. A header of two zero words, then each item's
// option word (MF_END on the last item of its level), a command id for items that
// are no popup, and the zero-terminated text; a popup's items follow it.
#include "ByteWriter.h"
#include "CompileError.h"
#include "Statements.h"

namespace rescomp {
namespace {

constexpr uint16_t kGrayed = 0x0001;
constexpr uint16_t kInactive = 0x0002;
constexpr uint16_t kChecked = 0x0008;
constexpr uint16_t kPopup = 0x0010;
constexpr uint16_t kMenuBarBreak = 0x0020;
constexpr uint16_t kMenuBreak = 0x0040;
constexpr uint16_t kEnd = 0x0080;
constexpr uint16_t kHelp = 0x4000;

uint16_t Options(Parser& p) {
  static const struct {
    const char* keyword;
    uint16_t flag;
  } options[] = {{"GRAYED", kGrayed},         {"INACTIVE", kInactive}, {"CHECKED", kChecked},
                 {"MENUBARBREAK", kMenuBarBreak}, {"MENUBREAK", kMenuBreak}, {"HELP", kHelp}};
  uint16_t flags = 0;
  for (;;) {
    bool comma = p.Accept(",");
    bool found = false;
    for (const auto& o : options) {
      if (p.AcceptKeyword(o.keyword)) {
        flags |= o.flag;
        found = true;
        break;
      }
    }
    if (found) continue;
    if (comma) Fail(p.Peek().where, "expected a menu item option");
    return flags;
  }
}

// The items of one level up to its closing brace.
void Items(Parser& p, ByteWriter& w, const Location& opened) {
  size_t lastFlags = SIZE_MAX;
  uint16_t lastValue = 0;
  while (!p.CloseBlock()) {
    Token keyword = p.Next();
    if (Parser::IsKeyword(keyword, "MENUITEM")) {
      lastFlags = w.Size();
      if (p.AcceptKeyword("SEPARATOR")) {
        lastValue = 0;
        w.Word(0);
        w.Word(0);
        w.Word(0);
        continue;
      }
      std::u16string text = p.Text(p.ExpectString());
      p.Expect(",");
      uint16_t id = p.Word("menu item id");
      lastValue = Options(p);
      w.Word(lastValue);
      w.Word(id);
      w.Text(text);
    } else if (Parser::IsKeyword(keyword, "POPUP")) {
      std::u16string text = p.Text(p.ExpectString());
      lastFlags = w.Size();
      lastValue = static_cast<uint16_t>(kPopup | Options(p));
      w.Word(lastValue);
      w.Text(text);
      p.OpenBlock();
      Items(p, w, keyword.where);
    } else {
      Fail(keyword.where, "unknown keyword '" + keyword.text + "' in a menu");
    }
  }
  if (lastFlags == SIZE_MAX) Fail(opened, "a popup needs at least one item");
  w.PutWord(lastFlags, static_cast<uint16_t>(lastValue | kEnd));
}

}  // namespace

void ParseMenu(Parser& p, const ResourceName& name, const Location& where) {
  p.SkipOptions();
  p.OpenBlock();
  ByteWriter w;
  w.Word(0);
  w.Word(0);
  if (p.CloseBlock()) Fail(where, "a menu needs at least one item");
  Items(p, w, where);
  p.Out().Add(kMenu, name, w.Take(), where);
}

}  // namespace rescomp
