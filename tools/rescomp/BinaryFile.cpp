/*
 * Reads files into memory and takes bitmaps, icons and cursors apart for use as resources.
 * PackedBitmap and ReadIconFile work on bytes already loaded, check each offset against the file's
 * size before using it, and on failure return false with the reason in `problem`. ImageFormat
 * looks into a single image of the kind ReadIconFile extracts. The small readers at the top do no
 * bounds checks, so callers must test the size first.
 */
#include "BinaryFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace rescomp {
namespace {

// Low byte first: 0x34 0x12 gives 0x1234. Both bytes must lie inside `d`.
uint16_t Word(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }

uint32_t Dword(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(Word(d, at)) | static_cast<uint32_t>(Word(d, at + 2)) << 16;
}

// Signed, because a bitmap stored from the top down has a negative height: 0xFFFFFFF6 is -10.
int32_t Long(const std::vector<uint8_t>& d, size_t at) { return static_cast<int32_t>(Dword(d, at)); }

bool IsPng(const std::vector<uint8_t>& d, size_t at, size_t size) {
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= sizeof signature && std::memcmp(d.data() + at, signature, sizeof signature) == 0;
}

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

}  // namespace

// Replaces the contents of `data`. An empty file is a success with no bytes.
bool ReadBinary(const std::string& path, std::vector<uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// An absolute name ignores the folder, and "." adds nothing; "res" and "a.ico" give "res/a.ico".
std::string JoinPath(const std::string& folder, const std::string& name) {
  if ((!name.empty() && name[0] == '/') || folder == ".") return name;
  return folder + "/" + name;
}

// Drops the 14-byte file header and any gap before the pixels, so that header, masks, colour table
// and pixels follow each other directly. `dib` is changed only on success.
bool PackedBitmap(const std::vector<uint8_t>& file, std::vector<uint8_t>& dib, std::string& problem) {
  constexpr size_t kFileHeader = 14;
  if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M') {
    problem = "not a BMP file";
    return false;
  }
  uint32_t bitsAt = Dword(file, 10);
  uint32_t headerSize = Dword(file, kFileHeader);
  static const uint32_t known[] = {12, 40, 52, 56, 64, 108, 124};
  bool knownSize = false;
  for (uint32_t k : known) knownSize = knownSize || headerSize == k;
  if (!knownSize || kFileHeader + headerSize > file.size()) {
    problem = "unknown bitmap header size " + std::to_string(headerSize);
    return false;
  }
  // 64 bits, so that negating the lowest 32-bit height cannot overflow.
  int64_t width, height;
  uint32_t planes, bitCount, compression = kBiRgb, colorsUsed = 0;
  size_t colorSize = 4;
  if (headerSize == 12) {
    width = Word(file, 18);
    height = Word(file, 20);
    planes = Word(file, 22);
    bitCount = Word(file, 24);
    // The old 12-byte header goes with three-byte colours and unsigned 16-bit dimensions.
    colorSize = 3;
  } else {
    width = Long(file, 18);
    height = Long(file, 22);
    planes = Word(file, 26);
    bitCount = Word(file, 28);
    compression = Dword(file, 30);
    colorsUsed = Dword(file, 46);
  }
  if (width <= 0 || height == 0 || planes != 1) {
    problem = "bad bitmap size or planes";
    return false;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
    problem = "unsupported bits per pixel " + std::to_string(bitCount);
    return false;
  }
  // Zero means a full table up to 8 bits, 16 colours for 4 bits, and none above.
  uint64_t colors = colorsUsed ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0);
  // Only behind the 40-byte header do the masks stand apart, as three or four double words; longer
  // headers contain them.
  uint64_t masks = headerSize == 40 && compression == kBiBitfields      ? 12
                   : headerSize == 40 && compression == kBiAlphaBitfields ? 16
                                                                           : 0;
  // With 8 bits and a 40-byte header this is 14 + 40 + 256 * 4 = 1078.
  uint64_t tableEnd = kFileHeader + headerSize + masks + colors * colorSize;
  if (tableEnd > file.size() || bitsAt < tableEnd || bitsAt > file.size()) {
    problem = "the pixel data does not follow the colour table";
    return false;
  }
  uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, so 151 / 32 * 4 = 16 bytes.
  uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
  // For the other compressions the size does not follow from the dimensions, so everything up to
  // the end of the file is kept. Otherwise trailing bytes are cut off below.
  uint64_t bitsSize = file.size() - bitsAt;
  if (compression == kBiRgb || compression == kBiBitfields || compression == kBiAlphaBitfields) {
    if (stride * rows > bitsSize) {
      problem = "the file ends inside its pixels";
      return false;
    }
    bitsSize = stride * rows;
  }
  dib.assign(file.begin() + kFileHeader, file.begin() + static_cast<ptrdiff_t>(tableEnd));
  dib.insert(dib.end(), file.begin() + bitsAt, file.begin() + static_cast<ptrdiff_t>(bitsAt + bitsSize));
  return true;
}

// Images are appended to `images`, and those read before a failure stay there.
bool ReadIconFile(const std::vector<uint8_t>& file, uint16_t type, std::vector<IconImage>& images,
                  std::string& problem) {
  const char* kind = type == 1 ? "icon" : "cursor";
  if (file.size() < 6 || Word(file, 0) != 0 || Word(file, 2) != type) {
    problem = type == 1 ? "not an .ico file" : "not a .cur file";
    return false;
  }
  size_t count = Word(file, 4);
  if (count == 0 || 6 + 16 * count > file.size()) {
    problem = std::string("bad ") + kind + " directory";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    uint32_t size = Dword(file, e + 8);
    uint32_t at = Dword(file, e + 12);
    // Image data may not start inside the directory, which ends at 6 + 32 = 38 for two images. The
    // sum is made in 64 bits so it cannot wrap.
    if (size == 0 || at < 6 + 16 * count || static_cast<uint64_t>(at) + size > file.size()) {
      problem = "image " + std::to_string(i + 1) + " lies outside the file";
      return false;
    }
    // The size test comes first, so the header length is read only if 40 bytes are there.
    if (!IsPng(file, at, size) && (size < 40 || Dword(file, at) != 40)) {
      problem = "image " + std::to_string(i + 1) + " is neither a bitmap nor a PNG";
      return false;
    }
    // The two words are planes and bit count in an icon, but the hotspot in a cursor.
    IconImage image{file[e], file[e + 1], file[e + 2], Word(file, e + 4), Word(file, e + 6),
                    std::vector<uint8_t>(file.begin() + at, file.begin() + at + size)};
    images.push_back(std::move(image));
  }
  return true;
}

// A PNG is given as one plane of 32 bits without reading its header. Other data needs at least 16
// bytes, which ReadIconFile ensures.
void ImageFormat(const std::vector<uint8_t>& image, uint16_t& planes, uint16_t& bitCount) {
  if (IsPng(image, 0, image.size())) {
    planes = 1;
    bitCount = 32;
    return;
  }
  planes = Word(image, 12);
  bitCount = Word(image, 14);
}

}  // namespace rescomp
