// How a key and what it types cross the seam, the same from every backend. A press
// carries the printable characters the keyboard layout gave it on its KeyDown, where
// TranslateMessage takes them from, so that one key makes its characters once, and
// only for a loop that translates it. Text that no key of its own typed (an input
// method's composition, a symbol no virtual key names) comes alone as a Text event.
#pragma once

#include <string>
#include <vector>

#include "seam/Event.h"

namespace backend {

struct KeyStroke {
  bool press = true;
  UINT vk = 0;  // 0: the layout names no virtual key for it
  UINT scan = 0;
  bool extended = false;
  bool repeat = false;
  std::string typed;  // UTF-8, what the press typed
};

void AppendKeyEvents(const KeyStroke& key, std::vector<Event>& out);

// UTF-8 text without its control characters and malformed sequences: the control
// characters of Return, Tab or Ctrl+letter are made from the key itself, as on Win32.
std::string PrintableText(const std::string& utf8);

}  // namespace backend
