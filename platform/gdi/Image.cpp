// Loading bitmaps, icons and cursors from modules, files and the system.
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "base/FileSystem.h"
#include "base/winbase.h"
#include "gdi/Bitmap.h"
#include "gdi/Dib.h"
#include "gdi/IconResource.h"
#include "gdi/SystemImages.h"
#include "user/winuser.h"

namespace {

// Turns bitmap, icon and cursor data from files, module resources or the system's own set into GDI
// handles. LoadImageA picks the bitmap path or the icon path by type, and the shorter Load calls
// enter those same paths with fixed flags. Bitmaps are parsed as a DIB, recoloured, decoded to a
// surface, scaled and then wrapped in a handle. Icons go through the icon resource loader, and
// shared ones are kept in a map under a mutex so that a repeated request gets the same handle.
// CopyImage works from an existing handle instead.
constexpr size_t kMaxImageFile = 64 << 20;

// Opens at the end so that tellg gives the size before anything is allocated. An empty file fails,
// as does one over kMaxImageFile, and a short read returns false although `out` has already been
// resized.
bool ReadFile(LPCSTR path, std::vector<uint8_t>& out) {
  if (!path) return false;
  std::ifstream f(base::NativePath(path), std::ios::binary | std::ios::ate);
  if (!f) return false;
  std::streamoff size = f.tellg();
  if (size <= 0 || static_cast<size_t>(size) > kMaxImageFile) return false;
  out.resize(static_cast<size_t>(size));
  f.seekg(0);
  return static_cast<bool>(f.read(reinterpret_cast<char*>(out.data()), size));
}

// `data` points straight at the module's resource memory: the caller neither frees it nor may use
// it after the module is unloaded.
bool ResourceData(HMODULE module, LPCSTR name, LPCSTR type, const uint8_t*& data, size_t& size) {
  HRSRC r = FindResourceA(module, name, type);
  if (!r) return false;
  data = static_cast<const uint8_t*>(LockResource(LoadResource(module, r)));
  size = SizeofResource(module, r);
  return data != nullptr;
}

// LR_LOADMAP3DCOLORS and LR_LOADTRANSPARENT work on the colour table.
void MapColorTable(gdi::DibFormat& f, const uint8_t* bits, UINT flags) {
  // Direct-colour images have no table, so neither flag changes them.
  if (f.palette.empty()) return;
  auto set = [](RGBQUAD& q, COLORREF c) { q = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; };
  if (flags & LR_LOADTRANSPARENT) {
    // The entry of the first pixel (the top-left one) becomes the window colour.
    int scan = f.topDown ? 0 : f.height - 1;
    // Rows are stored bottom-up unless topDown is set, so the top row of a 32-row bottom-up image
    // is stored row 31.
    const uint8_t* row = bits + static_cast<size_t>(scan) * f.Stride();
    // The leftmost pixel sits in the high bits of the byte: all of it at 8 bits, the upper four at
    // 4 bits, otherwise the top bit. A first byte of 0x3A at 4 bits gives entry 3.
    int index = f.bitCount == 8 ? row[0] : f.bitCount == 4 ? row[0] >> 4 : row[0] >> 7;
    set(f.palette[index], GetSysColor(COLOR_WINDOW));
  }
  // Runs after the transparent step, so an entry just set to the window colour is mapped again if
  // that colour is one of these three greys.
  if (flags & LR_LOADMAP3DCOLORS) {
    for (RGBQUAD& q : f.palette) {
      COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      if (c == RGB(128, 128, 128)) set(q, GetSysColor(COLOR_3DSHADOW));
      else if (c == RGB(192, 192, 192)) set(q, GetSysColor(COLOR_3DFACE));
      else if (c == RGB(223, 223, 223)) set(q, GetSysColor(COLOR_3DLIGHT));
    }
  }
}

// A packed DIB (after any file header) into a bitmap handle.
HBITMAP BitmapFromDib(const uint8_t* dib, size_t size, const uint8_t* bits, size_t bitsSize, int cx, int cy,
                      UINT flags) {
  gdi::DibFormat f;
  if (!gdi::ParseDibFormat(dib, size, DIB_RGB_COLORS, f)) return nullptr;
  // The decoder reads ImageSize() bytes from `bits`, so shorter data is refused before any pixel
  // is touched.
  if (bitsSize < f.ImageSize()) return nullptr;
  // Must come before decoding, which turns palette indexes into pixels using the table in `f`.
  // Only this local copy changes, not the caller's data.
  MapColorTable(f, bits, flags);
  gfx::Surface s(f.width, f.height);
  gdi::DecodeDibRows(f, bits, 0, f.height, s);
  s.monochrome = f.BlackAndWhite() || (flags & LR_MONOCHROME);
  if (flags & LR_MONOCHROME)
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        gfx::Pixel p = s.Row(y)[x];
        int sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        // The threshold is about half of the largest sum, 765: grey 128 adds up to 384 and turns
        // white, grey 127 adds up to 381 and turns black.
        s.Row(y)[x] = sum >= 384 ? 0xFFFFFF : 0;
      }
  // Scaling needs both sizes; with either at zero the bitmap keeps its own.
  if (cx > 0 && cy > 0 && (cx != s.Width() || cy != s.Height())) {
    gfx::Surface scaled(cx, cy);
    scaled.monochrome = s.monochrome;
    // Nearest-neighbour sampling: going from 32 columns to 16, column 5 reads source column 10. No
    // new colours arise, so a black and white image stays so.
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) scaled.Row(y)[x] = s.Row(y * s.Height() / cy)[x * s.Width() / cx];
    s = std::move(scaled);
  }
  if (flags & LR_CREATEDIBSECTION) {
    // The section is 1 or 32 bits deep whatever the depth of the source.
    gdi::DibFormat out = gdi::MakeDibFormat(s.Width(), s.Height(), s.monochrome ? 1 : 32, false);
    BITMAPINFO info{};
    gdi::WriteDibInfo(out, &info, false);
    void* dibBits = nullptr;
    // BITMAPINFO has room for one colour entry only, while a 1-bit section needs two, so the
    // header is rebuilt in a larger buffer.
    std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    std::memcpy(header.data(), &info.bmiHeader, sizeof(BITMAPINFOHEADER));
    if (s.monochrome) {
      RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
      std::memcpy(header.data() + sizeof(BITMAPINFOHEADER), bw, sizeof(bw));
    }
    HBITMAP h = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(header.data()), DIB_RGB_COLORS, &dibBits,
                                 nullptr, 0);
    if (!h) return nullptr;
    // CreateDIBSection supplies the memory behind dibBits, so the pixels can be written only after
    // it succeeds.
    gdi::EncodeDibRows(s, out, static_cast<uint8_t*>(dibBits), 0, s.Height());
    return h;
  }
  return gdi::NewBitmap(s);
}

HBITMAP LoadBitmapImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
  if (flags & LR_LOADFROMFILE) {
    std::vector<uint8_t> file;
    // The 12 bytes are the smallest DIB header, BITMAPCOREHEADER.
    if (!ReadFile(name, file) || file.size() < sizeof(BITMAPFILEHEADER) + 12 || file[0] != 'B' || file[1] != 'M')
      return nullptr;
    const uint8_t* dib = file.data() + sizeof(BITMAPFILEHEADER);
    size_t dibSize = file.size() - sizeof(BITMAPFILEHEADER);
    gdi::DibFormat f;
    if (!gdi::ParseDibFormat(dib, dibSize, DIB_RGB_COLORS, f)) return nullptr;
    DWORD off = file[10] | (file[11] << 8) | (file[12] << 16) | (DWORD{file[13]} << 24);
    // An offset pointing into the headers or colour table is replaced by the first byte after
    // them. With a 40-byte header and 256 colours that is 14 + 40 + 1024 = 1078.
    size_t bitsAt = off >= sizeof(BITMAPFILEHEADER) + f.infoSize ? off : sizeof(BITMAPFILEHEADER) + f.infoSize;
    // Keeps the subtraction on the next line from wrapping round.
    if (bitsAt > file.size()) return nullptr;
    return BitmapFromDib(dib, dibSize, file.data() + bitsAt, file.size() - bitsAt, cx, cy, flags);
  }
  // Without a module, a numeric name means a system bitmap, returned at its own size.
  if (!instance && IS_INTRESOURCE(name)) {
    gfx::Surface s;
    if (!gdi::SystemBitmap(static_cast<int>(reinterpret_cast<uintptr_t>(name)), s)) return nullptr;
    return gdi::NewBitmap(s);
  }
  const uint8_t* data;
  size_t size;
  if (!ResourceData(instance, name, RT_BITMAP, data, size)) return nullptr;
  gdi::DibFormat f;
  if (!gdi::ParseDibFormat(data, size, DIB_RGB_COLORS, f) || size < f.infoSize) return nullptr;
  // A resource has no file header, so the pixels follow the header and colour table directly.
  return BitmapFromDib(data, size, data + f.infoSize, size - f.infoSize, cx, cy, flags);
}

// Shared icons and cursors: one handle per module, kind and name.
struct SharedImages {
  std::mutex mutex;
  // The size is part of the key too, so one icon asked for at 16 and at 32 pixels has two entries.
  std::map<std::tuple<HMODULE, bool, std::string, int, int>, HICON> handles;
};

SharedImages& Shared() {
  // Allocated once and never deleted, so it stays usable while other statics are destroyed at
  // exit.
  static SharedImages* s = new SharedImages;
  return *s;
}

// Numeric names become text such as "#101"; strings are upper-cased because resource names ignore
// case.
std::string NameKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string s = name;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

HICON LoadIconImage(HINSTANCE instance, LPCSTR name, bool isIcon, int cx, int cy, UINT flags) {
  if (!name) return nullptr;
  // Defaults are filled in before the key is built, so a default request and one naming the same
  // size explicitly share an entry.
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = GetSystemMetrics(isIcon ? SM_CXICON : SM_CXCURSOR);
    if (cy == 0) cy = GetSystemMetrics(isIcon ? SM_CYICON : SM_CYCURSOR);
  }
  if (flags & LR_LOADFROMFILE) {
    std::vector<uint8_t> file;
    if (!ReadFile(name, file)) return nullptr;
    auto icon = gdi::IconFromFile(file.data(), file.size(), isIcon, cx, cy);
    return icon ? gdi::NewIcon(std::move(icon)) : nullptr;
  }
  bool shared = flags & LR_SHARED;
  auto key = std::make_tuple(static_cast<HMODULE>(instance), isIcon, NameKey(name), cx, cy);
  SharedImages& cache = Shared();
  if (shared) {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.handles.find(key);
    // A handle in the map may have been destroyed since; it counts only while the handle table
    // still knows it as an icon, otherwise the image is loaded again and the entry replaced.
    if (it != cache.handles.end() && gdi::HandleTable::Find<gdi::Icon>(it->second)) return it->second;
  }
  std::unique_ptr<gdi::Icon> icon;
  if (!instance && IS_INTRESOURCE(name)) {
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    icon = isIcon ? gdi::SystemIcon(id) : gdi::SystemCursor(id);
  } else {
    icon = gdi::IconFromResource(instance, name, isIcon, cx, cy);
  }
  if (!icon) return nullptr;
  // Set before NewIcon takes ownership, as `icon` is empty afterwards.
  icon->shared = shared;
  HICON h = gdi::NewIcon(std::move(icon));
  if (shared) {
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.handles[key] = h;
  }
  return h;
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) { return LoadBitmapImage(instance, name, 0, 0, 0); }

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  switch (type) {
    case IMAGE_BITMAP: return LoadBitmapImage(instance, name, cx, cy, flags);
    case IMAGE_ICON: return LoadIconImage(instance, name, true, cx, cy, flags);
    case IMAGE_CURSOR: return LoadIconImage(instance, name, false, cx, cy, flags);
    default: return nullptr;
  }
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return LoadIconImage(instance, name, true, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return LoadIconImage(instance, name, false, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
}

// Files bypass the shared map, so each call makes a new handle.
HCURSOR LoadCursorFromFileA(LPCSTR path) { return LoadIconImage(nullptr, path, false, 0, 0, LR_LOADFROMFILE); }

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
  HANDLE copy = nullptr;
  if (type == IMAGE_BITMAP) {
    gdi::Bitmap* b = gdi::HandleTable::Find<gdi::Bitmap>(image);
    if (!b) return nullptr;
    b->Refresh();
    gfx::Surface s = b->Pixels();
    if (cx > 0 && cy > 0 && (cx != s.Width() || cy != s.Height())) {
      gfx::Surface scaled(cx, cy);
      scaled.monochrome = s.monochrome;
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) scaled.Row(y)[x] = s.Row(y * s.Height() / cy)[x * s.Width() / cx];
      s = std::move(scaled);
    }
    if (flags & LR_MONOCHROME) s.monochrome = true;
    copy = gdi::NewBitmap(s);
  } else if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    // From the resource, the image of the group nearest the size asked for.
    gdi::Icon* icon = gdi::HandleTable::Find<gdi::Icon>(image);
    // Needs an icon that remembers its group; when that is missing or the load fails, `copy` stays
    // null and CopyIcon below duplicates the handle's own image.
    if (icon && (flags & LR_COPYFROMRESOURCE) && icon->groupModule) {
      std::unique_ptr<gdi::Icon> sized =
          gdi::IconFromResource(icon->groupModule, icon->groupName.c_str(), type == IMAGE_ICON, cx, cy);
      if (sized) copy = gdi::NewIcon(std::move(sized));
    }
    if (!copy) copy = CopyIcon(static_cast<HICON>(image));
  }
  // The original goes only once a copy exists. A bitmap still selected into a device context
  // survives, because DeleteObject refuses it.
  if (copy && (flags & LR_COPYDELETEORG)) {
    if (type == IMAGE_BITMAP) DeleteObject(image);
    else DestroyIcon(static_cast<HICON>(image));
  }
  return copy;
}
