/*
 * Writes a dialog description out as the word stream of a DLGTEMPLATEEX. The description starts
 * either empty in the common font or as a copy read from an existing template, and can be changed
 * through Header and Add. Get then rebuilds words_ from scratch, so a pointer it gave earlier must
 * not be used after the next call.
 */
#include "controls/CommonDialogTemplate.h"

#include "controls/CommonDialog.h"

namespace commdlg {

CommonDialogTemplate::CommonDialogTemplate(DWORD style, short cx, short cy, const std::string& title) {
  t_.extended = true;
  t_.style = style | DS_SETFONT;
  t_.cx = cx;
  t_.cy = cy;
  t_.title = title;
  t_.hasFont = true;
  t_.pointSize = kPoints;
  t_.weight = FW_NORMAL;
  t_.charSet = SHIFTJIS_CHARSET;
  t_.faceName = kFace;
}

CommonDialogTemplate::CommonDialogTemplate(const void* data) { valid_ = t_.Read(data); }

void CommonDialogTemplate::Add(DWORD style, short x, short y, short cx, short cy, DWORD id, const char* cls,
                               const std::string& text, DWORD exStyle) {
  user::DialogItemTemplate item;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.exStyle = exStyle;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.id = id;
  item.className.text = cls;
  item.title.text = text;
  t_.items.push_back(std::move(item));
}

void CommonDialogTemplate::Dword(DWORD d) {
  Word(LOWORD(d));
  Word(HIWORD(d));
}

void CommonDialogTemplate::String(const std::string& cp932) {
  for (char16_t c : mbcs::Utf16FromAnsi(cp932)) Word(c);
  Word(0);
}

void CommonDialogTemplate::Name(const user::TemplateName& n) {
  if (n.isOrdinal) {
    Word(0xFFFF);
    Word(n.ordinal);
  } else {
    String(n.text);
  }
}

void CommonDialogTemplate::AlignDword() {
  while (words_.size() % 2) Word(0);
}

const DLGTEMPLATE* CommonDialogTemplate::Get() {
  words_.clear();
  // The flag has to agree with hasFont: a reader looks for the font fields after the title exactly
  // when DS_SETFONT is set.
  DWORD style = t_.hasFont ? (t_.style | DS_SETFONT) : (t_.style & ~DS_SETFONT);
  Word(1);
  Word(0xFFFF);
  Dword(0);
  Dword(t_.exStyle);
  Dword(style);
  Word(static_cast<WORD>(t_.items.size()));
  for (short v : {t_.x, t_.y, t_.cx, t_.cy}) Word(static_cast<WORD>(v));
  Name(t_.menu);
  Name(t_.className);
  String(t_.title);
  if (t_.hasFont) {
    Word(t_.pointSize);
    Word(t_.weight);
    // Italic fills the low byte and the character set the high one: 1 and 128 give 0x8001.
    Word(static_cast<WORD>(t_.italic | (t_.charSet << 8)));
    String(t_.faceName);
  }
  for (const user::DialogItemTemplate& item : t_.items) {
    // An item starts on a DWORD boundary, so after 27 words one word of padding goes in.
    AlignDword();
    Dword(0);
    Dword(item.exStyle);
    Dword(item.style);
    for (short v : {item.x, item.y, item.cx, item.cy}) Word(static_cast<WORD>(v));
    Dword(item.id);
    Name(item.className);
    Name(item.title);
    // The data keeps its leading size word; the extended form counts only what follows.
    size_t extra = item.creationData.size() >= 2 ? item.creationData.size() - 2 : 0;
    Word(static_cast<WORD>(extra));
    // Bytes pair up low byte first, and an odd last byte gets a zero above it: five bytes become
    // three words, though the count still says five.
    for (size_t i = 0; i < extra; i += 2) {
      BYTE lo = item.creationData[2 + i];
      BYTE hi = i + 1 < extra ? item.creationData[3 + i] : 0;
      Word(static_cast<WORD>(lo | (hi << 8)));
    }
  }
  return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
}

}  // namespace commdlg
