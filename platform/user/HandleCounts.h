// How many handles of each kind are alive: the layer's own query, not a Win32 call, for
// the tests that look for leaks.
#pragma once

#include <cstddef>
#include <ostream>

namespace user {

struct HandleCounts {
  size_t menus = 0;
  size_t bitmaps = 0;
  size_t dcs = 0;  // window and memory DCs
  size_t brushes = 0;
  size_t fonts = 0;
  size_t icons = 0;  // icons and cursors
  bool operator==(const HandleCounts&) const = default;
};

HandleCounts CountHandles();

inline std::ostream& operator<<(std::ostream& os, const HandleCounts& c) {
  return os << "menus " << c.menus << ", bitmaps " << c.bitmaps << ", DCs " << c.dcs << ", brushes " << c.brushes
            << ", fonts " << c.fonts << ", icons " << c.icons;
}

}  // namespace user
