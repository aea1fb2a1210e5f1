// Drawing and measuring one run of CP932 text with a device context's font: what
// TextOut, ExtTextOut, DrawText and DrawState all come down to.
#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/FontEngine.h"

namespace gdi {

FontFace& FaceOf(DeviceContext& dc);

// Sum of the advances, with the device context's extra spacing per character.
int TextWidth(DeviceContext& dc, const char* text, int count);

struct TextRunOptions {
  UINT align = TA_LEFT | TA_TOP;
  const INT* dx = nullptr;      // per-byte advances (a double-byte character uses both)
  const RECT* clip = nullptr;   // target coordinates
  bool background = false;      // fill the text's cells with the background colour
};

// Draws at `ref` (target coordinates) and answers the run's width.
int DrawTextRun(DeviceContext& dc, POINT ref, const char* text, int count, const TextRunOptions& options);

// A horizontal bar under upright text (the prefix underline): [x0, x1) in target
// coordinates, below the baseline of text whose top is at `top`.
void DrawUnderlineBar(DeviceContext& dc, int x0, int x1, int top, const RECT* clip);

}  // namespace gdi
