// Resource data written by hand in the documented binary layouts (menu templates,
// accelerator tables, string blocks), kept alive for the module that reads it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "win32.h"

namespace resbytes {

// Resource data stays where the module can read it.
inline const void* Keep(std::vector<BYTE> data) {
  static std::deque<std::vector<BYTE>> kept;
  kept.push_back(std::move(data));
  return kept.back().data();
}

class Bytes {
 public:
  Bytes& Word(WORD w) {
    data.push_back(static_cast<BYTE>(w));
    data.push_back(static_cast<BYTE>(w >> 8));
    return *this;
  }
  Bytes& Text(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    return Word(0);
  }
  // Menu template items; option 0x80 ends a popup or the menu.
  Bytes& Item(WORD option, WORD id, const std::u16string& text) { return Word(option).Word(id).Text(text); }
  Bytes& Popup(WORD option, const std::u16string& text) { return Word(option | 0x10).Text(text); }
  std::vector<BYTE> data;
};

}  // namespace resbytes
