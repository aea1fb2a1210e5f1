// Icons and cursors: made from bitmaps, read from .ico data and icon and cursor
// resources, drawn with their masks, the system's own, and cursor shapes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Module.h"
#include "gdi/CursorShape.h"
#include "win32.h"

namespace {

// Makes icons and cursors from bitmaps, files and resources, and checks them by drawing on a
// Canvas and reading pixels, or through the shape a cursor yields. IconImage builds the bytes of
// one image. IconFile puts a file directory in front of such images, while Group builds a resource
// directory that refers to separately registered images by id. The images have plain colours and
// often a transparent 2x2 corner, so a single pixel tells which image was chosen and whether its
// mask was used.
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// A memory DC with its own 32-bit bitmap, filled with one colour. The destructor restores the old
// bitmap before it deletes the new one, since a selected bitmap cannot be deleted.
struct Canvas {
  Canvas(int w, int h, COLORREF fill) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

// One icon image: a DIB of twice the height, 32-bit colour rows then 1-bit AND rows,
// both bottom-up. `transparent` marks AND bits; `alpha` fills the fourth byte.
std::vector<uint8_t> IconImage(int size, COLORREF color, const std::function<bool(int, int)>& transparent,
                               int alpha = 0) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(h);
  h.biWidth = size;
  // The header counts the colour rows and the AND rows together, so a 16-pixel icon states a
  // height of 32.
  h.biHeight = 2 * size;
  h.biPlanes = 1;
  h.biBitCount = 32;
  std::vector<uint8_t> out(sizeof(h));
  std::memcpy(out.data(), &h, sizeof(h));
  for (int scan = 0; scan < size; ++scan) {
    // The first row stored is the lowest one of the picture. For size 16, scan 0 is y = 15, and
    // transparent is asked in top-down coordinates.
    int y = size - 1 - scan;
    for (int x = 0; x < size; ++x) {
      bool clear = transparent(x, y);
      // The bytes go in the order blue, green, red, alpha. Transparent pixels are all zero, so
      // they add nothing to the background that the mask lets through.
      uint8_t px[4] = {static_cast<uint8_t>(clear ? 0 : GetBValue(color)), static_cast<uint8_t>(clear ? 0 : GetGValue(color)),
                       static_cast<uint8_t>(clear ? 0 : GetRValue(color)), static_cast<uint8_t>(clear ? 0 : alpha)};
      out.insert(out.end(), px, px + 4);
    }
  }
  // Mask rows are padded to 32 bits. A width of 16 gives (16 + 31) / 32 * 4 = 4 bytes, and so does
  // a width of 32.
  size_t stride = (static_cast<size_t>(size) + 31) / 32 * 4;
  for (int scan = 0; scan < size; ++scan) {
    int y = size - 1 - scan;
    std::vector<uint8_t> row(stride, 0);
    // The leftmost pixel is the highest bit of its byte. With Corner the first two pixels of a row
    // are set, which gives 0xC0.
    for (int x = 0; x < size; ++x)
      if (transparent(x, y)) row[x / 8] |= 0x80 >> (x % 8);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Writes the low byte first, as icon files and resources store their numbers: 0x0102 becomes 02
// 01. Higher bits of x are dropped.
void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, unsigned x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// An .ico (type 1) or .cur (type 2) file holding the images.
std::vector<uint8_t> IconFile(int type, const std::vector<std::pair<int, std::vector<uint8_t>>>& images,
                              POINT hotspot = {0, 0}) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<unsigned>(images.size()));
  // The first image follows the 6-byte header and one 16-byte entry per image, so it starts at 22
  // for one image and at 38 for two.
  size_t offset = 6 + 16 * images.size();
  for (auto& [size, data] : images) {
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(0);
    out.push_back(0);
    // These two words depend on the type: a cursor entry holds the hot spot here, an icon entry
    // the number of planes and the bits per pixel.
    Put16(out, type == 2 ? hotspot.x : 1);
    Put16(out, type == 2 ? hotspot.y : 32);
    Put32(out, static_cast<unsigned>(data.size()));
    Put32(out, static_cast<unsigned>(offset));
    offset += data.size();
  }
  // The images are appended in the order of the directory, because the offsets above were added up
  // in that order.
  for (auto& img : images) out.insert(out.end(), img.second.begin(), img.second.end());
  return out;
}

// A group directory resource: entries of 14 bytes naming RT_ICON / RT_CURSOR ids.
std::vector<uint8_t> Group(int type, const std::vector<std::tuple<int, int, int>>& entries) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<unsigned>(entries.size()));
  for (auto& [size, bytes, id] : entries) {
    out.push_back(static_cast<uint8_t>(size));
    // A cursor entry states the height of colour and mask together, so a 32-pixel cursor is listed
    // as 64 high.
    out.push_back(static_cast<uint8_t>(type == 2 ? 2 * size : size));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<unsigned>(bytes));
    // Unlike a file entry, this one ends in the 16-bit id of the image resource instead of an
    // offset.
    Put16(out, id);
  }
  return out;
}

// Writes the bytes to the test's temporary directory and returns the path. The caller removes the
// file once it has been loaded.
std::string WriteTemp(const std::vector<uint8_t>& data, const char* name) {
  std::string path = std::string(::testing::TempDir()) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return path;
}

bool Corner(int x, int y) { return x < 2 && y < 2; }

TEST(GdiIcon, IndirectIconsDrawThroughTheirMask) {
  // A 4x4 red icon whose top-left 2x2 is transparent.
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
  HBITMAP color = CreateBitmap(4, 4, 1, 32, nullptr);
  {
    HDC m = CreateCompatibleDC(nullptr);
    HGDIOBJ o = SelectObject(m, mask);
    // In the mask black means opaque and white transparent, so the white 2x2 square becomes the
    // see-through corner.
    PatBlt(m, 0, 0, 4, 4, BLACKNESS);
    PatBlt(m, 0, 0, 2, 2, WHITENESS);
    SelectObject(m, color);
    HBRUSH r = CreateSolidBrush(kRed);
    RECT all{0, 0, 4, 4};
    FillRect(m, &all, r);
    // The colour bitmap is black under the transparent part, so combining it with the background
    // after the mask changes nothing there.
    PatBlt(m, 0, 0, 2, 2, BLACKNESS);
    DeleteObject(r);
    // The bitmaps are taken out of the DC before the icon is made from them, since a bitmap can be
    // selected into one DC at a time.
    SelectObject(m, o);
    DeleteDC(m);
  }
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  Canvas c(12, 4, kGreen);
  // A width and height of zero without DI_DEFAULTSIZE mean the icon's own size, here 4x4.
  ASSERT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.At(0, 0), kGreen);
  EXPECT_EQ(c.At(3, 3), kRed);
  // DI_IMAGE alone leaves the mask out, so the black under the transparent corner shows instead of
  // the green.
  DrawIconEx(c.dc, 4, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
  EXPECT_EQ(c.At(4, 0), RGB(0, 0, 0));
  DrawIconEx(c.dc, 8, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(c.At(8, 0), kGreen);  // AND with white keeps the background
  EXPECT_EQ(c.At(11, 3), RGB(0, 0, 0));
  // Sizes stretch the icon.
  Canvas big(8, 8, kGreen);
  // Doubling the size stretches the mask as well: the 2x2 corner covers x and y from 0 to 3, so
  // (3, 3) is still green and (4, 4) is the first red pixel.
  DrawIconEx(big.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(big.At(3, 3), kGreen);
  EXPECT_EQ(big.At(4, 4), kRed);
  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  EXPECT_TRUE(back.fIcon);
  // An icon's hot spot is its centre, 4 / 2 = 2, whatever was passed in ICONINFO.
  EXPECT_EQ(back.xHotspot, 2u);
  BITMAP bm{};
  GetObject(back.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 4);
  GetObject(back.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // GetIconInfo hands out new bitmaps on each call, and they belong to the caller.
  DeleteObject(back.hbmColor);
  DeleteObject(back.hbmMask);
  HICON copy = CopyIcon(icon);
  EXPECT_NE(copy, icon);
  EXPECT_TRUE(DestroyIcon(icon));
  // A handle can be destroyed once. The second call has to fail, and so do the drawing and the
  // query through the old handle further down, while the copy lives on.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_TRUE(DrawIconEx(c.dc, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_TRUE(DestroyIcon(copy));
  EXPECT_FALSE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(GetIconInfo(icon, &back));
  DeleteObject(mask);
  DeleteObject(color);
}

TEST(GdiIcon, IcoFilesGiveTheBestSizeAndAlpha) {
  auto file = IconFile(1, {{16, IconImage(16, kRed, Corner)}, {32, IconImage(32, kBlue, Corner)}});
  std::string path = WriteTemp(file, "gdi_two.ico");
  // LR_DEFAULTSIZE with zero sizes asks for the system icon size, so the 32-pixel image is taken.
  // The next call names 16 and gets the other one.
  HICON big = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  HICON small = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  // The big icon covers x = 0 to 31 and the small one x = 40 to 55, so (50, 10) lies in the second
  // and (56, 10) just past it.
  Canvas c(64, 32, kGreen);
  DrawIconEx(c.dc, 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL);
  DrawIconEx(c.dc, 40, 0, small, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(c.At(10, 10), kBlue);
  EXPECT_EQ(c.At(31, 31), kBlue);
  EXPECT_EQ(c.At(1, 1), kGreen);
  EXPECT_EQ(c.At(50, 10), kRed);
  EXPECT_EQ(c.At(56, 10), kGreen);  // beyond the 16-pixel image
  DestroyIcon(big);
  DestroyIcon(small);
  unlink(path.c_str());

  // A 32-bit image with alpha is blended: half alpha mixes with the background.
  auto alpha = IconFile(1, {{8, IconImage(8, RGB(0, 0, 255), [](int, int) { return false; }, 128)}});
  path = WriteTemp(alpha, "gdi_alpha.ico");
  HICON a = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(a, nullptr);
  Canvas w(8, 8, RGB(255, 255, 255));
  DrawIconEx(w.dc, 0, 0, a, 0, 0, 0, nullptr, DI_NORMAL);
  COLORREF mixed = w.At(3, 3);
  // White keeps 255 * (255 - 128) / 255 = 127 of its red, as the image adds none. Blue is full in
  // both, so it stays 255.
  EXPECT_NEAR(GetRValue(mixed), 127, 2);
  EXPECT_EQ(GetBValue(mixed), 255);
  DestroyIcon(a);
  unlink(path.c_str());
}

TEST(GdiIcon, MalformedIconDataIsRefused) {
  auto good = IconFile(1, {{16, IconImage(16, kRed, Corner)}});
  std::vector<std::vector<uint8_t>> bad;
  // Four bytes end before the image count, which starts at byte 4.
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 4));  // no directory
  bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 40));    // image cut short
  auto zero = good;
  zero[4] = 0;  // no images
  bad.push_back(zero);
  auto type = good;
  // Bytes 2 and 3 hold the type, and 7 is neither icon nor cursor.
  type[2] = 7;
  bad.push_back(type);
  auto offset = good;
  // The first entry starts at byte 6 and its offset field 12 bytes later, at 18. Three bytes of FF
  // make it 0x00FFFFFF, or 16777215.
  offset[18] = 0xFF;  // offset far past the end
  offset[19] = 0xFF;
  offset[20] = 0xFF;
  bad.push_back(offset);
  auto huge = good;
  // The image header claims 100000 pixels square.
  BITMAPINFOHEADER h;
  // With one image the header lies at 6 + 16 = 22. It is copied out and back, since the bytes in
  // the vector need not be aligned for the structure.
  std::memcpy(&h, huge.data() + 22, sizeof(h));
  h.biWidth = 100000;
  // Twice the width, because the height includes the mask rows. The claimed size is then
  // consistent in itself, and what gives it away is the small amount of data behind it.
  h.biHeight = 200000;
  std::memcpy(huge.data() + 22, &h, sizeof(h));
  bad.push_back(huge);
  int n = 0;
  for (auto& data : bad) {
    std::string path = WriteTemp(data, ("gdi_badicon" + std::to_string(n) + ".ico").c_str());
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr) << n;
    unlink(path.c_str());
    ++n;
  }
  auto image = IconImage(16, kRed, Corner);
  // 30 bytes are less than the 40-byte header. The same data at its full length must load, so the
  // refusal is due to the length.
  EXPECT_EQ(CreateIconFromResourceEx(image.data(), 30, TRUE, 0x30000, 0, 0, 0), nullptr);
  EXPECT_NE(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x30000, 0, 0, 0),
            nullptr);
}

TEST(GdiIcon, IconAndCursorResources) {
  // Static, so the bytes handed to AddResource stay in place until the program ends.
  static const std::vector<uint8_t> small = IconImage(16, kRed, Corner);
  static const std::vector<uint8_t> large = IconImage(32, kBlue, Corner);
  // The ids 501 and 502 in the directory must match those under which the two images are
  // registered below.
  static const std::vector<uint8_t> group =
      Group(1, {{16, static_cast<int>(small.size()), 501}, {32, static_cast<int>(large.size()), 502}});
  base::AddResource(nullptr, RT_ICON, MAKEINTRESOURCE(501), small.data(), static_cast<DWORD>(small.size()));
  base::AddResource(nullptr, RT_ICON, MAKEINTRESOURCE(502), large.data(), static_cast<DWORD>(large.size()));
  base::AddResource(nullptr, RT_GROUP_ICON, MAKEINTRESOURCE(500), group.data(), static_cast<DWORD>(group.size()));
  EXPECT_EQ(LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group.data()), TRUE, 16, 16, 0), 501);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group.data()), TRUE, 32, 32, 0), 502);
  HINSTANCE exe = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(exe, MAKEINTRESOURCE(500));
  ASSERT_NE(icon, nullptr);
  // Shared: the same handle again, and DestroyIcon leaves it.
  EXPECT_EQ(LoadIconA(exe, MAKEINTRESOURCE(500)), icon);
  // For a shared icon the call reports success yet the handle stays usable, as the query that
  // follows shows.
  EXPECT_TRUE(DestroyIcon(icon));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  GetObject(info.hbmColor, sizeof(bm), &bm);
  // LoadIconA asks for the standard size, so the 32-pixel image was taken from the group.
  EXPECT_EQ(bm.bmWidth, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // Without LR_SHARED the icon is a private one, and the test destroys it itself.
  HICON sixteen = static_cast<HICON>(LoadImageA(exe, MAKEINTRESOURCE(500), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(sixteen, nullptr);
  Canvas c(16, 16, kGreen);
  DrawIconEx(c.dc, 0, 0, sixteen, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(c.At(8, 8), kRed);
  DestroyIcon(sixteen);
  EXPECT_EQ(LoadIconA(exe, MAKEINTRESOURCE(599)), nullptr);
  // Copied from its resource, the icon comes at the size asked for; a class given only
  // the icon takes the small one of its group as its small icon.
  HICON copied = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 16, 16, LR_COPYFROMRESOURCE));
  // WNDCLASSA has no field for a small icon. What the class chose is read back through hIconSm of
  // the extended structure.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hIcon = icon;
  wc.lpszClassName = "GdiIconClass";
  ASSERT_TRUE(RegisterClassA(&wc));
  WNDCLASSEXA got{};
  got.cbSize = sizeof got;
  ASSERT_TRUE(GetClassInfoExA(nullptr, "GdiIconClass", &got));
  for (HICON small16 : {copied, got.hIconSm}) {
    ASSERT_NE(small16, nullptr);
    ICONINFO si{};
    ASSERT_TRUE(GetIconInfo(small16, &si));
    GetObject(si.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    DeleteObject(si.hbmColor);
    DeleteObject(si.hbmMask);
    Canvas sc(16, 16, kGreen);
    DrawIconEx(sc.dc, 0, 0, small16, 0, 0, 0, nullptr, DI_NORMAL);
    // Red proves that the group's own 16-pixel image was used. The 32-pixel one scaled down would
    // be blue.
    EXPECT_EQ(sc.At(8, 8), kRed);
  }
  DestroyIcon(copied);
  UnregisterClassA("GdiIconClass", nullptr);

  // A cursor resource starts with its hot spot.
  static std::vector<uint8_t> cursor = [] {
    std::vector<uint8_t> c;
    // Two 16-bit words, x = 3 and y = 5, stand before the image. The directory entry's size below
    // includes these four bytes.
    Put16(c, 3);
    Put16(c, 5);
    // Opaque is the 9x9 square with x and y up to 8. The mask checks at (2, 2) and (20, 20) look
    // inside and outside it.
    auto img = IconImage(32, RGB(0, 0, 0), [](int x, int y) { return x > 8 || y > 8; });
    c.insert(c.end(), img.begin(), img.end());
    return c;
  }();
  static const std::vector<uint8_t> cgroup = Group(2, {{32, static_cast<int>(cursor.size()), 601}});
  base::AddResource(nullptr, RT_CURSOR, MAKEINTRESOURCE(601), cursor.data(), static_cast<DWORD>(cursor.size()));
  base::AddResource(nullptr, RT_GROUP_CURSOR, MAKEINTRESOURCE(600), cgroup.data(), static_cast<DWORD>(cgroup.size()));
  HCURSOR cur = LoadCursorA(exe, MAKEINTRESOURCE(600));
  ASSERT_NE(cur, nullptr);
  backend::CursorShape shape;
  ASSERT_TRUE(gdi_internal::CursorShapeOf(cur, shape));
  // A standardId of 0 marks a cursor with its own picture, which then comes in image and mask.
  EXPECT_EQ(shape.standardId, 0);
  EXPECT_EQ(shape.hotspot.x, 3);
  EXPECT_EQ(shape.hotspot.y, 5);
  ASSERT_NE(shape.image, nullptr);
  ASSERT_NE(shape.mask, nullptr);
  EXPECT_EQ(shape.mask->At(2, 2), 0u);
  EXPECT_EQ(shape.mask->At(20, 20), 0xFFFFFFu);
  GetIconInfo(cur, &info);
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 3u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(GdiIcon, SystemIconsAndCursors) {
  for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO}) {
    HICON icon = LoadIconA(nullptr, id);
    ASSERT_NE(icon, nullptr);
    // The system's icons are shared, so loading one again returns the same handle and the test
    // does not destroy it.
    EXPECT_EQ(LoadIconA(nullptr, id), icon);
    Canvas c(32, 32, kGreen);
    DrawIcon(c.dc, 0, 0, icon);
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) drawn += c.At(x, y) != kGreen;
    // More than 200 of the 1024 pixels must differ from the green ground, which rules out an empty
    // or fully masked icon.
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(c.At(0, 31), kGreen);  // transparent in the corner
  }
  EXPECT_EQ(LoadIconA(nullptr, IDI_WARNING), LoadIconA(nullptr, IDI_EXCLAMATION));
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(1)), nullptr);
  for (LPCSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_SIZENWSE, IDC_SIZENESW,
                    IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP}) {
    HCURSOR c = LoadCursorA(nullptr, id);
    ASSERT_NE(c, nullptr);
    backend::CursorShape shape;
    ASSERT_TRUE(gdi_internal::CursorShapeOf(c, shape));
    // For a system cursor the shape carries the number behind its IDC_ name, recovered here from
    // the pointer-sized id.
    EXPECT_EQ(shape.standardId, static_cast<int>(reinterpret_cast<uintptr_t>(id)));
    EXPECT_TRUE(DestroyCursor(c));
    // DestroyCursor reports success on a shared cursor but must leave it in place, so its shape
    // can still be read.
    EXPECT_TRUE(gdi_internal::CursorShapeOf(c, shape));
  }
  backend::CursorShape shape;
  EXPECT_FALSE(gdi_internal::CursorShapeOf(reinterpret_cast<HCURSOR>(0x3030), shape));
  // A cursor made from bits carries its own image and hot spot.
  std::vector<BYTE> andBits(4 * 32, 0xFF), xorBits(4 * 32, 0);
  // Each row has 32 pixels in 4 bytes. 0x0F clears the first four bits, so x = 0 to 3 of the top
  // row are opaque and x = 4 onwards stays transparent.
  andBits[0] = 0x0F;
  HCURSOR made = CreateCursor(nullptr, 1, 2, 32, 32, andBits.data(), xorBits.data());
  ASSERT_TRUE(gdi_internal::CursorShapeOf(made, shape));
  EXPECT_EQ(shape.standardId, 0);
  EXPECT_EQ(shape.hotspot.y, 2);
  EXPECT_EQ(shape.mask->At(0, 0), 0u);
  EXPECT_EQ(shape.mask->At(5, 0), 0xFFFFFFu);
  EXPECT_TRUE(DestroyCursor(made));
}

}  // namespace
