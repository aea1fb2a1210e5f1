/*
 * Turns icon and cursor data, from files or module resources, into Icon objects. ReadDirectory
 * brings both directory layouts into one list of entries, Choose picks the best match for the
 * wanted size, and IconFromImage decodes that entry's DIB with its mask, alpha and hot spot,
 * scaling if asked. The Icons returned by the gdi functions are not yet in the handle table; the
 * CreateIconFromResource calls at the end add theirs through NewIcon.
 */
#include "gdi/IconResource.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/winbase.h"
#include "gdi/Dib.h"
#include "user/winuser.h"

namespace gdi {

namespace {

WORD Word(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// The top byte is widened to DWORD first, because shifting an int by 24 could run into its sign
// bit.
DWORD Dword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD{p[3]} << 24); }

// A directory entry in a form common to files and groups; idOrOffset is a byte offset in the first
// case and a resource id in the second.
struct Entry {
  int width;
  int height;
  int bitCount;
  DWORD size;
  DWORD idOrOffset;
  POINT hotspot;
};

// Directory entries: 14 bytes with a resource id in groups, 16 bytes with a file
// offset in files.
bool ReadDirectory(const uint8_t* data, size_t size, bool file, std::vector<Entry>& out) {
  // The six-byte header is a zero word, the type (1 for icons, 2 for cursors) and the count. An
  // empty directory is refused, so after success the list has at least one entry and Choose finds
  // an index.
  if (!data || size < 6 || Word(data) != 0) return false;
  WORD type = Word(data + 2), count = Word(data + 4);
  if ((type != 1 && type != 2) || count == 0) return false;
  size_t entrySize = file ? 16 : 14;
  // The whole directory has to fit before an entry is read: a file with two images needs 6 + 2 *
  // 16 = 38 bytes.
  if (size < 6 + count * entrySize) return false;
  for (WORD i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + i * entrySize;
    Entry en;
    // The size has one byte here, in which 0 stands for 256.
    en.width = e[0] ? e[0] : 256;
    en.height = e[1] ? e[1] : 256;
    en.bitCount = Word(e + 6);
    // Some directories leave the depth at zero and give only a colour count: 2 colours mean 1 bit,
    // 16 mean 4 bits, more mean 8.
    if (en.bitCount == 0 && e[2]) en.bitCount = e[2] <= 2 ? 1 : e[2] <= 16 ? 4 : 8;
    en.size = Dword(e + 8);
    en.idOrOffset = file ? Dword(e + 12) : Word(e + 12);
    // In a cursor file the planes and bit count fields hold the hot spot.
    en.hotspot = POINT{Word(e + 4), Word(e + 6)};
    if (type == 2) {
      // The depth read above was really the hot spot's y, and would otherwise sway the score in
      // Choose.
      if (file) en.bitCount = 0;
      // A cursor group gives the size as WORDs, the height of both halves.
      if (!file) {
        // A 32x32 cursor is stored as 32 and 64, so the height is halved to compare with the
        // wanted size.
        en.width = Word(e);
        en.height = Word(e + 2) / 2;
      }
    }
    out.push_back(en);
  }
  return true;
}

// The entry closest in size to the one wanted, then the deepest colour.
int Choose(const std::vector<Entry>& entries, int cx, int cy) {
  int best = -1;
  long bestScore = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    long diff = std::labs(e.width - cx) + std::labs(e.height - cy);
    // Larger images scale down better than smaller ones scale up.
    if (e.width < cx || e.height < cy) diff *= 2;
    // One pixel of size difference weighs 64 and depth at most 32, so depth decides only between
    // equal differences. Wanting 32x32, a 48x48 image differs by 32 and a 16x16 one by 32 doubled
    // to 64, so the larger wins. On a tie the earlier entry stays.
    long score = diff * 64 - (e.bitCount <= 32 ? e.bitCount : 0);
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

// Nearest-neighbour scaling: going from 32 to 16 pixels reads source columns 0, 2, 4 up to 30. The
// monochrome flag is carried over, as a new surface would not have it.
gfx::Surface Scale(const gfx::Surface& s, int w, int h) {
  gfx::Surface out(w, h);
  out.monochrome = s.monochrome;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.Row(y)[x] = s.Row(y * s.Height() / h)[x * s.Width() / w];
  return out;
}

int DefaultSize(bool isIcon, bool height) {
  return GetSystemMetrics(isIcon ? (height ? SM_CYICON : SM_CXICON) : (height ? SM_CYCURSOR : SM_CXCURSOR));
}

}  // namespace

// Decodes one image as stored in a resource or file, answering null when the data is too short or
// no usable DIB. The image keeps its stored size unless cx and cy are both positive.
std::unique_ptr<Icon> IconFromImage(const uint8_t* data, size_t size, bool isIcon, bool withHotspot, int cx, int cy) {
  if (!data) return nullptr;
  POINT hotspot{0, 0};
  if (withHotspot) {
    if (size < 4) return nullptr;
    // In a cursor resource two words with the hot spot precede the DIB header; they are stepped
    // over so that the header is parsed from its start.
    hotspot = POINT{Word(data), Word(data + 2)};
    data += 4;
    size -= 4;
  }
  DibFormat f;
  if (!ParseDibFormat(data, size, DIB_RGB_COLORS, f) || f.height < 2) return nullptr;
  // The header counts both halves: the colour image, then the AND mask.
  DibFormat color = f;
  color.height = f.height / 2;
  DibFormat mask = MakeDibFormat(f.width, color.height, 1, f.topDown);
  // Checked before decoding, since both decodes read from the raw data. A 32x32 image of 4 bits
  // with 16 palette entries needs 104 + 512 + 128 = 744 bytes.
  size_t need = f.infoSize + color.ImageSize() + mask.ImageSize();
  if (size < need) return nullptr;
  auto icon = std::make_unique<Icon>();
  icon->color.Resize(color.width, color.height);
  icon->mask.Resize(color.width, color.height);
  icon->mask.monochrome = true;
  const uint8_t* bits = data + f.infoSize;
  DecodeDibRows(color, bits, 0, color.height, icon->color);
  // The mask bits follow directly after the colour bits and run in the same vertical direction.
  DecodeDibRows(mask, bits + color.ImageSize(), 0, mask.height, icon->mask);
  if (color.bitCount == 32 && color.compression == BI_RGB) {
    std::vector<uint8_t> alpha(static_cast<size_t>(color.width) * color.height);
    bool any = false;
    for (int scan = 0; scan < color.height; ++scan)
      for (int x = 0; x < color.width; ++x) {
        uint8_t a = bits[scan * color.Stride() + 4 * x + 3];
        alpha[static_cast<size_t>(color.RowOfScan(scan)) * color.width + x] = a;
        any = any || a;
      }
    // An alpha channel that is zero everywhere counts as absent, leaving transparency to the AND
    // mask.
    if (any) icon->alpha = std::move(alpha);
  }
  if (cx > 0 && cy > 0 && (cx != icon->Width() || cy != icon->Height())) {
    if (!icon->alpha.empty()) {
      std::vector<uint8_t> a(static_cast<size_t>(cx) * cy);
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
          a[static_cast<size_t>(y) * cx + x] =
              icon->alpha[static_cast<size_t>(y * icon->Height() / cy) * icon->Width() + x * icon->Width() / cx];
      icon->alpha = std::move(a);
    }
    // Must come before the mask is replaced, because Width() and Height() read the mask and would
    // give the new size. Scaling 32x32 to 64x64 moves a hot spot of (8, 8) to (16, 16).
    hotspot = POINT{hotspot.x * cx / icon->Width(), hotspot.y * cy / icon->Height()};
    icon->color = Scale(icon->color, cx, cy);
    icon->mask = Scale(icon->mask, cx, cy);
  }
  icon->isIcon = isIcon;
  icon->hotspot = isIcon ? POINT{icon->Width() / 2, icon->Height() / 2} : hotspot;
  return icon;
}

std::unique_ptr<Icon> IconFromFile(const uint8_t* data, size_t size, bool isIcon, int cx, int cy) {
  std::vector<Entry> entries;
  if (!ReadDirectory(data, size, true, entries)) return nullptr;
  int i = Choose(entries, cx > 0 ? cx : DefaultSize(isIcon, false), cy > 0 ? cy : DefaultSize(isIcon, true));
  const Entry& e = entries[i];
  // Written as a subtraction so that offset plus size cannot wrap around in 32 bits and pass the
  // test.
  if (e.idOrOffset > size || e.size > size - e.idOrOffset) return nullptr;
  auto icon = IconFromImage(data + e.idOrOffset, e.size, isIcon, false, cx, cy);
  if (icon && !isIcon) icon->hotspot = e.hotspot;
  return icon;
}

// Works in two lookups: the group resource holds only the directory, and the id of the chosen
// entry leads to the resource with the image itself.
std::unique_ptr<Icon> IconFromResource(HMODULE module, LPCSTR name, bool isIcon, int cx, int cy) {
  HRSRC group = FindResourceA(module, name, isIcon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
  if (!group) return nullptr;
  const uint8_t* dir = static_cast<const uint8_t*>(LockResource(LoadResource(module, group)));
  std::vector<Entry> entries;
  if (!ReadDirectory(dir, SizeofResource(module, group), false, entries)) return nullptr;
  int i = Choose(entries, cx > 0 ? cx : DefaultSize(isIcon, false), cy > 0 ? cy : DefaultSize(isIcon, true));
  HRSRC image = FindResourceA(module, MAKEINTRESOURCE(entries[i].idOrOffset), isIcon ? RT_ICON : RT_CURSOR);
  if (!image) return nullptr;
  const uint8_t* bits = static_cast<const uint8_t*>(LockResource(LoadResource(module, image)));
  auto icon = IconFromImage(bits, SizeofResource(module, image), isIcon, !isIcon, cx, cy);
  if (icon && isIcon) {
    icon->groupModule = module;
    // A numbered resource name is an integer in a pointer, not text to copy. Number 101 is kept as
    // "#101", a form FindResourceA accepts, so IconGroupImages can look the group up again.
    icon->groupName = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
  }
  return icon;
}

// Loads every size in the icon's group, each at its stored size, leaving out images that are not
// found or do not decode.
std::vector<std::unique_ptr<Icon>> IconGroupImages(const Icon& icon) {
  std::vector<std::unique_ptr<Icon>> images;
  HRSRC group = icon.groupModule ? FindResourceA(icon.groupModule, icon.groupName.c_str(), RT_GROUP_ICON) : nullptr;
  std::vector<Entry> entries;
  if (group) {
    const uint8_t* dir = static_cast<const uint8_t*>(LockResource(LoadResource(icon.groupModule, group)));
    ReadDirectory(dir, SizeofResource(icon.groupModule, group), false, entries);
  }
  for (const Entry& e : entries) {
    HRSRC image = FindResourceA(icon.groupModule, MAKEINTRESOURCE(e.idOrOffset), RT_ICON);
    if (!image) continue;
    const uint8_t* bits = static_cast<const uint8_t*>(LockResource(LoadResource(icon.groupModule, image)));
    if (auto one = IconFromImage(bits, SizeofResource(icon.groupModule, image), true, false, 0, 0))
      images.push_back(std::move(one));
  }
  // With no group or no usable image the icon's own picture stands in, so the result always has at
  // least one image.
  if (images.empty()) {
    auto copy = std::make_unique<Icon>();
    copy->color = icon.color;
    copy->mask = icon.mask;
    copy->alpha = icon.alpha;
    images.push_back(std::move(copy));
  }
  return images;
}

}  // namespace gdi

// For cursors the bits must begin with the hot spot words, as they do in a cursor resource.
// Without LR_DEFAULTSIZE a zero size keeps the image's own.
HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD, int cx, int cy, UINT flags) {
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR);
    if (cy == 0) cy = GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR);
  }
  auto i = gdi::IconFromImage(bits, size, icon != FALSE, icon == FALSE, cx, cy);
  return i ? gdi::NewIcon(std::move(i)) : nullptr;
}

HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version) {
  return CreateIconFromResourceEx(bits, size, icon, version, 0, 0, LR_DEFAULTSIZE);
}

// Answers the resource id of the best matching image in a group directory, or 0 when the directory
// cannot be read. A zero size asks for the system's icon or cursor size.
int LookupIconIdFromDirectoryEx(PBYTE dir, BOOL icon, int cx, int cy, UINT) {
  std::vector<gdi::Entry> entries;
  // The directory's own size is not given: it is read as far as its count says.
  if (!dir || !gdi::ReadDirectory(dir, 6 + 14 * static_cast<size_t>(dir[4] | (dir[5] << 8)), false, entries))
    return 0;
  if (cx == 0) cx = GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR);
  if (cy == 0) cy = GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR);
  return static_cast<int>(entries[gdi::Choose(entries, cx, cy)].idOrOffset);
}

int LookupIconIdFromDirectory(PBYTE dir, BOOL icon) { return LookupIconIdFromDirectoryEx(dir, icon, 0, 0, 0); }
