// BITMAP, ICON and CURSOR statements, each naming an image file.
#include "BinaryFile.h"
#include "ByteWriter.h"
#include "CompileError.h"
#include "Statements.h"

namespace rescomp {
namespace {

std::vector<uint8_t> Load(Parser& p, std::string& path, Location& at) {
  p.SkipOptions();
  Token file = p.ExpectString();
  at = file.where;
  path = p.FilePath(file);
  std::vector<uint8_t> data;
  if (!ReadBinary(path, data)) Fail(at, "cannot read '" + path + "'");
  return data;
}

}  // namespace

void ParseBitmap(Parser& p, const ResourceName& name, const Location& where) {
  std::string path, problem;
  Location at;
  std::vector<uint8_t> file = Load(p, path, at);
  std::vector<uint8_t> dib;
  if (!PackedBitmap(file, dib, problem)) Fail(at, path + ": " + problem);
  p.Out().Add(kBitmap, name, std::move(dib), where);
}

// Each image becomes an RT_ICON of its own id; the group lists them as the icon
// file's directory does, with a resource id in place of the file offset.
void ParseIcon(Parser& p, const ResourceName& name, const Location& where) {
  std::string path, problem;
  Location at;
  std::vector<IconImage> images;
  if (!ReadIconFile(Load(p, path, at), 1, images, problem)) Fail(at, path + ": " + problem);
  ByteWriter group;
  group.Word(0);
  group.Word(1);
  group.Word(static_cast<uint16_t>(images.size()));
  for (IconImage& image : images) {
    uint16_t id = p.Out().NextImageId();
    uint16_t planes = image.planes, bitCount = image.bitCount;
    if (planes == 0 || bitCount == 0) ImageFormat(image.data, planes, bitCount);
    group.Byte(image.width);
    group.Byte(image.height);
    group.Byte(image.colorCount);
    group.Byte(0);
    group.Word(planes);
    group.Word(bitCount);
    group.Dword(static_cast<uint32_t>(image.data.size()));
    group.Word(id);
    ResourceName imageName;
    imageName.number = id;
    p.Out().Add(kIcon, imageName, std::move(image.data), where);
  }
  p.Out().Add(kGroupIcon, name, group.Take(), where);
}

// A cursor image starts with its hot spot; its group entry gives the size as WORDs,
// the height doubled as in the image's own header (colour and mask).
void ParseCursor(Parser& p, const ResourceName& name, const Location& where) {
  std::string path, problem;
  Location at;
  std::vector<IconImage> images;
  if (!ReadIconFile(Load(p, path, at), 2, images, problem)) Fail(at, path + ": " + problem);
  ByteWriter group;
  group.Word(0);
  group.Word(2);
  group.Word(static_cast<uint16_t>(images.size()));
  for (IconImage& image : images) {
    uint16_t id = p.Out().NextImageId();
    uint16_t planes, bitCount;
    ImageFormat(image.data, planes, bitCount);
    ByteWriter data;
    data.Word(image.planes);
    data.Word(image.bitCount);
    data.Append(image.data);
    group.Word(image.width ? image.width : 256);
    group.Word(static_cast<uint16_t>((image.height ? image.height : 256) * 2));
    group.Word(planes);
    group.Word(bitCount);
    group.Dword(static_cast<uint32_t>(data.Size()));
    group.Word(id);
    ResourceName imageName;
    imageName.number = id;
    p.Out().Add(kCursor, imageName, data.Take(), where);
  }
  p.Out().Add(kGroupCursor, name, group.Take(), where);
}

}  // namespace rescomp
