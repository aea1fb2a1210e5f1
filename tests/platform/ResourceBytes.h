// Resource data written by hand in the documented binary layouts (menu templates,
// accelerator tables, string blocks), kept alive for the module that reads it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/Module.h"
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
  // A string block: sixteen counted texts without terminators.
  Bytes& Strings(const std::u16string (&texts)[16]) {
    for (const std::u16string& t : texts) {
      Word(static_cast<WORD>(t.size()));
      for (char16_t c : t) Word(c);
    }
    return *this;
  }
  // Adds the data to the program's own resources, kept alive.
  void AddTo(LPCSTR type, UINT id) const {
    base::AddResource(nullptr, type, MAKEINTRESOURCE(id), Keep(data), static_cast<DWORD>(data.size()));
  }
  std::vector<BYTE> data;
};

}  // namespace resbytes
