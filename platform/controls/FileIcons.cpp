/*
 * Paints 16 by 16 icons one pixel at a time from grids of letters kept as strings. DrawFileIcon
 * chooses a grid for the icon kind, and each letter in it is turned into a colour and set on the
 * device context. Letters without a colour are skipped, so the background shows through and one
 * grid can be laid over another. Nothing is cached between calls and no GDI object is created.
 */
#include "controls/FileIcons.h"

namespace commdlg {
namespace {

// One letter a pixel: k black, o dark yellow, y yellow, w white, g light gray, d dark gray,
// L green; a space is not drawn.
const char* const kFolder[kFileIconSize] = {
    "                ",
    "                ",
    "  kkkkk         ",
    " kywyywk        ",
    "kyyyyyyykkkkkk  ",
    "kwwwwwwwwwwwwwk ",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kwyyyyyyyyyyyyok",
    "kooooooooooooook",
    " kkkkkkkkkkkkkkk",
    "                ",
};

const char* const kOpenFolder[kFileIconSize] = {
    "                ",
    "                ",
    "  kkkkk         ",
    " kywyywk        ",
    "kyyyyyyykkkkkk  ",
    "kwyyyyyyyyyyyyk ",
    "kwyyykkkkkkkkkkk",
    "kwyykwwwwwwwwwwk",
    "kwykwyyyyyyyyyok",
    "kwykwyyyyyyyyyok",
    "kwkwyyyyyyyyyok ",
    "kwkwyyyyyyyyyok ",
    "kkwyyyyyyyyyok  ",
    "kkoooooooooook  ",
    " kkkkkkkkkkkkk  ",
    "                ",
};

const char* const kDocument[kFileIconSize] = {
    "  kkkkkkkkk     ",
    "  kwwwwwwwkk    ",
    "  kwwwwwwwkwk   ",
    "  kwwwwwwwkkkk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kkkkkkkkkkkk  ",
    "                ",
};

// The two L pixels, columns 12 and 13 of the eleventh row, are the only green in the pictures.
const char* const kDrive[kFileIconSize] = {
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "  wwwwwwwwwwwwk ",
    " wggggggggggggdk",
    " wggggggggggggdk",
    " wddddddddddddgk",
    " wggggggggggggdk",
    " wggggggggggLLdk",
    " wggggggggggggdk",
    " ddddddddddddddk",
    "  kkkkkkkkkkkkkk",
    "                ",
    "                ",
};

// Drawn over the folder for the parent folder's button.
const char* const kUpArrow[kFileIconSize] = {
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "       k        ",
    "      kkk       ",
    "     kkkkk      ",
    "       k        ",
    "       k        ",
    "       kkkkk    ",
    "                ",
    "                ",
    "                ",
    "                ",
};

// A space, or a letter not listed here, ends as CLR_INVALID. RGB leaves the top byte zero, so no
// real colour can equal that marker.
COLORREF ColorOf(char c) {
  switch (c) {
    case 'k': return RGB(0, 0, 0);
    case 'o': return RGB(128, 128, 0);
    case 'y': return RGB(255, 255, 0);
    case 'w': return RGB(255, 255, 255);
    case 'g': return RGB(192, 192, 192);
    case 'd': return RGB(128, 128, 128);
    case 'L': return RGB(0, 255, 0);
  }
  return CLR_INVALID;
}

// ParentFolder shares the closed folder's grid; its arrow is added by DrawFileIcon.
const char* const* PictureOf(FileIcon icon) {
  switch (icon) {
    case FileIcon::Folder:
    case FileIcon::ParentFolder: return kFolder;
    case FileIcon::OpenFolder: return kOpenFolder;
    case FileIcon::Document: return kDocument;
    case FileIcon::Drive: return kDrive;
  }
  // Reached only for a value outside the enumeration.
  return kDocument;
}

// Reads exactly kFileIconSize letters from each of kFileIconSize rows without looking for a
// terminator, so a grid must have 16 full rows, padded with spaces.
void DrawPicture(HDC dc, int x, int y, const char* const* rows) {
  for (int j = 0; j < kFileIconSize; ++j)
    for (int i = 0; i < kFileIconSize; ++i) {
      COLORREF c = ColorOf(rows[j][i]);
      if (c != CLR_INVALID) SetPixelV(dc, x + i, y + j, c);
    }
}

}  // namespace

void DrawFileIcon(HDC dc, int x, int y, FileIcon icon) {
  DrawPicture(dc, x, y, PictureOf(icon));
  // The arrow has to come second: drawn first, it would be covered by the folder's yellow pixels.
  if (icon == FileIcon::ParentFolder) DrawPicture(dc, x, y, kUpArrow);
}

}  // namespace commdlg
