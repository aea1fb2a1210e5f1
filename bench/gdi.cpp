// The drawing layer on full-HD pixel buffers: fills, copies, pattern inversion, and
// a line of text with cached glyphs in both font engines.
#include <benchmark/benchmark.h>

#include <string>

#include "gdi/FontEngine.h"
#include "win32.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Owns a memory DC with its bitmap selected. The destructor puts the old bitmap back first,
// because a bitmap should not be deleted while a DC still holds it.
struct Canvas {
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

void BM_FillRect1080p(benchmark::State& state) {
  Canvas c;
  HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
  RECT r{0, 0, kWidth, kHeight};
  for (auto _ : state) FillRect(c.dc, &r, brush);
  DeleteObject(brush);
  // Four bytes per pixel at 32 bits: 1920 * 1080 * 4 = 8294400 bytes a pass.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FillRect1080p);

void BM_SrcCopy1080p(benchmark::State& state) {
  Canvas src, dst;
  // A bitmap created without initial bits has undefined contents, so the source is painted before
  // it is copied.
  PatBlt(src.dc, 0, 0, kWidth, kHeight, WHITENESS);
  for (auto _ : state) BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_SrcCopy1080p);

// PATINVERT XORs the brush into the destination, so each pass must read the pixels as well as
// write them. White flips every colour bit, and a second pass restores them.
void BM_PatInvert1080p(benchmark::State& state) {
  Canvas c;
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(c.dc, brush);
  for (auto _ : state) PatBlt(c.dc, 0, 0, kWidth, kHeight, PATINVERT);
  SelectObject(c.dc, old);
  DeleteObject(brush);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_PatInvert1080p);

void TextLine(benchmark::State& state, gdi::FontEngineKind kind) {
  gdi::SetFontEngine(kind);
  Canvas c;
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  HGDIOBJ old = SelectObject(c.dc, font);
  SetBkMode(c.dc, TRANSPARENT);
  // 100 characters: ASCII and kana.
  std::string line;
  while (line.size() < 80) line += "Clipboard history ";
  // Five repeats of the 18-character piece give 90, cut here to 80; the 20 kana bring the line to
  // the 100 characters counted as items below.
  line.resize(80);
  for (int i = 0; i < 20; ++i) line += "あ";
  // One untimed draw fills the glyph cache, keeping the first rasterization out of the loop.
  TextOutA(c.dc, 10, 10, line.data(), static_cast<int>(line.size()));
  for (auto _ : state) TextOutA(c.dc, 10, 10, line.data(), static_cast<int>(line.size()));
  SelectObject(c.dc, old);
  DeleteObject(font);
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_TextLineBuiltin(benchmark::State& state) { TextLine(state, gdi::FontEngineKind::Builtin); }
BENCHMARK(BM_TextLineBuiltin);

void BM_TextLineFreeType(benchmark::State& state) { TextLine(state, gdi::FontEngineKind::FreeType); }
BENCHMARK(BM_TextLineFreeType);

}  // namespace

// The stock main is enough: these benchmarks draw into memory bitmaps and create no window.
BENCHMARK_MAIN();
