// The help program's module, built in: programs load it from the Windows directory for
// its pointing-hand cursor (resource 106), which links show. The artwork is our own.
#include <cstring>
#include <vector>

#include "base/Module.h"
#include "base/winbase.h"

namespace user {
namespace {

const int kSize = 32;
const WORD kHandCursor = 106;
const WORD kHandImage = 1;

// '#' black, '.' white, anything else shows what lies beneath. The finger's tip is
// the hot spot.
const char* const kHand[] = {
    "     ##",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..###",
    "    #..#..###",
    "    #..#..#..##",
    "    #..#..#..#.#",
    "### #..#..#..#..#",
    "#..##........#..#",
    "#...#...........#",
    " #..#...........#",
    "  #.............#",
    "  #.............#",
    "   #............#",
    "   #...........#",
    "    #..........#",
    "    #.........#",
    "     #........#",
    "     #........#",
    "     ##########",
};
const POINT kHotspot{5, 0};

void Put(std::vector<BYTE>& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A cursor image as its resource holds it: the hot spot, then a 1-bit DIB of twice
// the height, the colour rows above the mask rows, both bottom-up.
std::vector<BYTE> HandImage() {
  const int rowBytes = kSize / 8;
  std::vector<BYTE> xorBits(rowBytes * kSize, 0), andBits(rowBytes * kSize, 0xFF);
  for (size_t y = 0; y < sizeof kHand / sizeof kHand[0]; ++y)
    for (size_t x = 0; kHand[y][x]; ++x) {
      char c = kHand[y][x];
      if (c != '#' && c != '.') continue;
      size_t row = (kSize - 1 - y) * rowBytes + x / 8;
      BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      andBits[row] &= static_cast<BYTE>(~bit);
      if (c == '.') xorBits[row] |= bit;
    }
  std::vector<BYTE> out;
  Put(out, kHotspot.x, 2);
  Put(out, kHotspot.y, 2);
  Put(out, 40, 4);  // BITMAPINFOHEADER
  Put(out, kSize, 4);
  Put(out, kSize * 2, 4);
  Put(out, 1, 2);
  Put(out, 1, 2);
  Put(out, 0, 4);
  Put(out, static_cast<unsigned>(xorBits.size() + andBits.size()), 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  Put(out, 2, 4);
  Put(out, 0, 4);
  Put(out, 0x000000, 4);  // black, then white
  Put(out, 0xFFFFFF, 4);
  out.insert(out.end(), xorBits.begin(), xorBits.end());
  out.insert(out.end(), andBits.begin(), andBits.end());
  return out;
}

std::vector<BYTE> HandGroup(size_t imageSize) {
  std::vector<BYTE> out;
  Put(out, 0, 2);
  Put(out, 2, 2);  // cursors
  Put(out, 1, 2);
  Put(out, kSize, 2);
  Put(out, kSize * 2, 2);
  Put(out, 1, 2);
  Put(out, 1, 2);
  Put(out, static_cast<unsigned>(imageSize), 4);
  Put(out, kHandImage, 2);
  return out;
}

struct Registration {
  Registration() {
    static const std::vector<BYTE> image = HandImage();
    static const std::vector<BYTE> group = HandGroup(image.size());
    HMODULE module = base::RegisterBuiltinModule("winhlp32.exe", {});
    base::AddResource(module, RT_CURSOR, MAKEINTRESOURCE(kHandImage), image.data(), static_cast<DWORD>(image.size()));
    base::AddResource(module, RT_GROUP_CURSOR, MAKEINTRESOURCE(kHandCursor), group.data(),
                      static_cast<DWORD>(group.size()));
  }
} registration;

}  // namespace
}  // namespace user
