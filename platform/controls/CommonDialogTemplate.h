// Dialog templates written in memory, for the dialogs the common dialogs and property
// sheets lay out themselves, and for page templates they restyle.
#pragma once

#include <string>
#include <vector>

#include "user/DialogTemplate.h"
#include "win32.h"

namespace commdlg {

class CommonDialogTemplate {
 public:
  // A dialog of cx by cy dialog units in the common dialogs' font.
  CommonDialogTemplate(DWORD style, short cx, short cy, const std::string& title);
  // A copy of the template at `data`; Valid() tells whether it was one.
  explicit CommonDialogTemplate(const void* data);

  bool Valid() const { return valid_; }
  user::DialogTemplate& Header() { return t_; }
  // Adds a control of a class named by its name; the template's order is the tab order.
  void Add(DWORD style, short x, short y, short cx, short cy, DWORD id, const char* cls,
           const std::string& text, DWORD exStyle = 0);
  // The template as DLGTEMPLATEEX, valid until the next change.
  const DLGTEMPLATE* Get();
  // The size in bytes of what Get wrote last.
  DWORD Size() const { return static_cast<DWORD>(words_.size() * sizeof(WORD)); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d);
  void String(const std::string& cp932);
  void Name(const user::TemplateName& n);
  void AlignDword();

  user::DialogTemplate t_;
  bool valid_ = true;
  std::vector<WORD> words_;
};

}  // namespace commdlg
