// DIALOG and DIALOGEX, both written as the standard dialog template: the header
// (style, extended style, item count, position and size, menu, class, caption, and
// with DS_SETFONT the point size and face), then each item on a DWORD boundary
// (style, extended style, position and size, id, class, text, a zero creation-data
// size). What only the extended template holds (help ids, font weight, italic and
// character set) is read and dropped.
#include <vector>

#include "BuiltinSymbols.h"
#include "ByteWriter.h"
#include "CompileError.h"
#include "Statements.h"
#include "Text.h"

namespace rescomp {
namespace {

constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kPopup = 0x80000000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kSysMenu = 0x00080000;
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kGroup = 0x00020000;
constexpr uint32_t kTabStop = 0x00010000;
constexpr uint32_t kVScroll = 0x00200000;
constexpr uint32_t kSetFont = 0x40;

constexpr uint16_t kButton = 0x80;
constexpr uint16_t kEdit = 0x81;
constexpr uint16_t kStatic = 0x82;
constexpr uint16_t kListBox = 0x83;
constexpr uint16_t kScrollBar = 0x84;
constexpr uint16_t kComboBox = 0x85;

// A class, menu or text field: nothing, 0xFFFF and an ordinal, or a string.
struct Field {
  enum { None, Ordinal, String } kind = None;
  uint16_t ordinal = 0;
  std::u16string text;

  void Write(ByteWriter& w) const {
    if (kind == Ordinal) {
      w.Word(0xFFFF);
      w.Word(ordinal);
    } else {
      w.Text(kind == String ? text : std::u16string());
    }
  }
};

Field Ordinal(uint16_t n) {
  Field f;
  f.kind = Field::Ordinal;
  f.ordinal = n;
  return f;
}

Field Named(std::u16string text) {
  Field f;
  f.kind = Field::String;
  f.text = std::move(text);
  return f;
}

enum class Form {
  Text,    // text, id, x, y, cx, cy [, style [, exstyle]]
  NoText,  // id, x, y, cx, cy [, style [, exstyle]]
  Icon,    // text, id, x, y [, cx, cy [, style [, exstyle]]]
};

const struct {
  const char* keyword;
  Form form;
  uint16_t atom;
  uint32_t style;  // besides WS_CHILD | WS_VISIBLE
} kControls[] = {
    {"LTEXT", Form::Text, kStatic, 0x0 | kGroup},           // SS_LEFT
    {"RTEXT", Form::Text, kStatic, 0x2 | kGroup},           // SS_RIGHT
    {"CTEXT", Form::Text, kStatic, 0x1 | kGroup},           // SS_CENTER
    {"PUSHBUTTON", Form::Text, kButton, 0x0 | kTabStop},    // BS_PUSHBUTTON
    {"DEFPUSHBUTTON", Form::Text, kButton, 0x1 | kTabStop}, // BS_DEFPUSHBUTTON
    {"PUSHBOX", Form::Text, kButton, 0xA | kTabStop},
    {"GROUPBOX", Form::Text, kButton, 0x7},
    {"CHECKBOX", Form::Text, kButton, 0x2 | kTabStop},
    {"AUTOCHECKBOX", Form::Text, kButton, 0x3 | kTabStop},
    {"STATE3", Form::Text, kButton, 0x5 | kTabStop},
    {"AUTO3STATE", Form::Text, kButton, 0x6 | kTabStop},
    {"RADIOBUTTON", Form::Text, kButton, 0x4 | kTabStop},
    {"AUTORADIOBUTTON", Form::Text, kButton, 0x9 | kTabStop},
    {"EDITTEXT", Form::NoText, kEdit, 0x0 | kBorder | kTabStop},  // ES_LEFT
    {"LISTBOX", Form::NoText, kListBox, 0x1 | kBorder | kVScroll}, // LBS_NOTIFY
    {"COMBOBOX", Form::NoText, kComboBox, 0x1 | kTabStop},         // CBS_SIMPLE
    {"SCROLLBAR", Form::NoText, kScrollBar, 0x0},                  // SBS_HORZ
    {"ICON", Form::Icon, kStatic, 0x3},                            // SS_ICON
};

struct Control {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  Field cls;
  Field text;
};

// The predefined classes go by atom, whether named by keyword or by string.
Field ClassField(Parser& p) {
  static const struct {
    const char* name;
    uint16_t atom;
  } classes[] = {{"BUTTON", kButton},       {"EDIT", kEdit},          {"STATIC", kStatic},
                 {"LISTBOX", kListBox},     {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};
  Token t = p.Next();
  std::string upper = AsciiUpper(t.text);
  if (t.kind == TokenKind::String || t.kind == TokenKind::Identifier)
    for (const auto& c : classes)
      if (upper == c.name) return Ordinal(c.atom);
  if (t.kind != TokenKind::String) Fail(t.where, "unknown control class '" + t.text + "'");
  if (t.text.empty()) Fail(t.where, "empty control class");
  return Named(p.Text(t));
}

Field TextField(Parser& p) {
  if (p.Peek().kind == TokenKind::String) return Named(p.Text(p.Next()));
  return Ordinal(p.Word("resource id"));
}

// A menu or window class named by string, plain name or number.
Field NameField(Parser& p) {
  const Token& t = p.Peek();
  int64_t builtin;
  if (t.kind == TokenKind::String) return Named(p.Text(p.Next()));
  if (t.kind == TokenKind::Identifier && !BuiltinSymbol(t.text, builtin)) return Named(p.Text(p.Next()));
  return Ordinal(p.Word("resource id"));
}

void Rect(Parser& p, Control& c) {
  c.x = p.Short("x");
  p.Expect(",");
  c.y = p.Short("y");
  p.Expect(",");
  c.cx = p.Short("width");
  p.Expect(",");
  c.cy = p.Short("height");
}

// ", style [, exstyle [, help id]]" as far as given.
void Tail(Parser& p, Control& c, bool extended, bool withStyle) {
  if (withStyle) {
    if (!p.Accept(",")) return;
    c.style = p.Style(c.style);
  }
  if (!p.Accept(",")) return;
  c.exStyle = p.Style(0);
  if (extended && p.Accept(",")) p.Dword("help id");
}

Control ParseControl(Parser& p, const Token& keyword, bool extended) {
  Control c;
  c.style = kChild | kVisible;
  if (Parser::IsKeyword(keyword, "CONTROL")) {
    c.text = TextField(p);
    p.Expect(",");
    c.id = p.Word("control id");
    p.Expect(",");
    c.cls = ClassField(p);
    p.Expect(",");
    c.style = p.Style(c.style);
    p.Expect(",");
    Rect(p, c);
    Tail(p, c, extended, false);
    return c;
  }
  for (const auto& kind : kControls) {
    if (!Parser::IsKeyword(keyword, kind.keyword)) continue;
    c.cls = Ordinal(kind.atom);
    c.style |= kind.style;
    if (kind.form != Form::NoText) {
      c.text = TextField(p);
      p.Expect(",");
    }
    c.id = p.Word("control id");
    p.Expect(",");
    if (kind.form == Form::Icon) {
      c.x = p.Short("x");
      p.Expect(",");
      c.y = p.Short("y");
      if (!p.Accept(",")) return c;
      c.cx = p.Short("width");
      p.Expect(",");
      c.cy = p.Short("height");
    } else {
      Rect(p, c);
    }
    Tail(p, c, extended, true);
    return c;
  }
  Fail(keyword.where, "unknown keyword '" + keyword.text + "' in a dialog");
}

}  // namespace

void ParseDialog(Parser& p, const ResourceName& name, const Location& where, bool extended) {
  p.SkipOptions();
  int16_t x = p.Short("x");
  p.Expect(",");
  int16_t y = p.Short("y");
  p.Expect(",");
  int16_t cx = p.Short("width");
  p.Expect(",");
  int16_t cy = p.Short("height");
  if (extended && p.Accept(",")) p.Dword("help id");

  uint32_t style = kPopup | kBorder | kSysMenu;
  uint32_t exStyle = 0;
  bool hasCaption = false, hasFont = false;
  std::u16string caption, face;
  uint16_t pointSize = 0;
  Field menu, cls;
  for (;;) {
    if (p.AcceptKeyword("STYLE")) {
      style = p.Style(0);
    } else if (p.AcceptKeyword("EXSTYLE")) {
      exStyle = p.Style(0);
    } else if (p.AcceptKeyword("CAPTION")) {
      caption = p.Text(p.ExpectString());
      hasCaption = true;
    } else if (p.AcceptKeyword("FONT")) {
      pointSize = p.Word("point size");
      p.Expect(",");
      face = p.Text(p.ExpectString());
      hasFont = true;
      for (const char* what : {"weight", "italic", "character set"})
        if (p.Accept(",")) p.Word(what);
    } else if (p.AcceptKeyword("MENU")) {
      menu = NameField(p);
    } else if (p.AcceptKeyword("CLASS")) {
      cls = NameField(p);
    } else if (p.AcceptKeyword("LANGUAGE")) {
      p.Number();
      p.Expect(",");
      p.Number();
    } else if (p.AcceptKeyword("VERSION") || p.AcceptKeyword("CHARACTERISTICS")) {
      p.Number();
    } else {
      break;
    }
  }
  // A caption needs a title bar to show in.
  if (hasCaption) style |= kCaption;
  if (hasFont) style |= kSetFont;

  p.OpenBlock();
  std::vector<Control> controls;
  while (!p.CloseBlock()) {
    if (controls.size() == 65535) Fail(p.Peek().where, "too many controls");
    controls.push_back(ParseControl(p, p.Next(), extended));
  }

  ByteWriter w;
  w.Dword(style);
  w.Dword(exStyle);
  w.Word(static_cast<uint16_t>(controls.size()));
  for (int16_t v : {x, y, cx, cy}) w.Word(static_cast<uint16_t>(v));
  menu.Write(w);
  cls.Write(w);
  w.Text(caption);
  if (style & kSetFont) {
    w.Word(pointSize);
    w.Text(face);
  }
  for (const Control& c : controls) {
    w.Align(4);
    w.Dword(c.style);
    w.Dword(c.exStyle);
    for (int16_t v : {c.x, c.y, c.cx, c.cy}) w.Word(static_cast<uint16_t>(v));
    w.Word(c.id);
    c.cls.Write(w);
    c.text.Write(w);
    w.Word(0);
  }
  p.Out().Add(kDialog, name, w.Take(), where);
}

}  // namespace rescomp
