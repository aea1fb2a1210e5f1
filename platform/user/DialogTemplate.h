// Dialog templates in memory, DLGTEMPLATE or DLGTEMPLATEEX with their items, read into
// a form the dialog manager creates windows from. Strings become CP932.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

namespace user {

// A name in a template: a string, or 0xFFFF and an ordinal.
struct TemplateName {
  std::string text;
  WORD ordinal = 0;
  bool isOrdinal = false;
  bool Empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  TemplateName className;  // ordinals 0x0080 to 0x0085 name the predefined classes
  TemplateName title;      // an ordinal names a resource, such as a static's icon
  std::vector<BYTE> creationData;  // with its leading size word, as the control gets it
};

class DialogTemplate {
 public:
  // Reads the template at `data`; false when it is not one.
  bool Read(const void* data);

  bool extended = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName className;
  std::string title;
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charSet = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

// The class name an item's ordinal stands for, null for an unknown one.
LPCSTR PredefinedClassName(WORD ordinal);

}  // namespace user
