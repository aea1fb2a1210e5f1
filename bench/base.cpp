/*
 * Times the text routines on inputs of about 50 MB: conversion between the ANSI code page and
 * UTF-8, the Win32 conversion, comparison and search. Each large text is built once, on first use
 * and before the timed loop, and then shared. The byte counts given to the library turn the times
 * into throughput.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "base/mbstring.h"
#include "base/winbase.h"

namespace {

// Clipboard-like text: kanji, kana, half-width kana, ASCII and line breaks.
std::string Repeat(const std::string& piece, size_t bytes) {
  // Whole pieces are added, so the result may run past the request: 10 bytes of a 4-byte piece
  // give 12. The piece must not be empty, or the loop would never end.
  std::string s;
  s.reserve(bytes + piece.size());
  while (s.size() < bytes) s += piece;
  return s;
}

const std::string& JapaneseText() {
  static const std::string text = Repeat(
      "Quilletはクリップボードの履歴を保存し、いつでも貼り付けられるようにします。"
      "ｶﾀｶﾅ ①②③ 表示・ソフト C:\\Program Files\\x.ini 12345\r\n",
      50u << 20);
  return text;
}

const std::string& AsciiText() {
  static const std::string text =
      Repeat("The quick brown fox jumps over the lazy dog. 0123456789\r\n", 50u << 20);
  return text;
}

void BM_Cp932ToUtf8(benchmark::State& state, const std::string& (*text)()) {
  const std::string& in = text();
  // DoNotOptimize keeps the compiler from dropping a conversion whose result is not used.
  for (auto _ : state) benchmark::DoNotOptimize(mbcs::Utf8FromAnsi(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK_CAPTURE(BM_Cp932ToUtf8, Japanese50MB, JapaneseText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cp932ToUtf8, Ascii50MB, AsciiText)->Unit(benchmark::kMillisecond);

// The rate counts UTF-8 input bytes. A kanji mostly takes 3 there against 2 in code page 932, so
// the figures of the two directions are not directly comparable.
void BM_Utf8ToCp932(benchmark::State& state, const std::string& (*text)()) {
  const std::string in = mbcs::Utf8FromAnsi(text());
  for (auto _ : state) benchmark::DoNotOptimize(mbcs::AnsiFromUtf8(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK_CAPTURE(BM_Utf8ToCp932, Japanese50MB, JapaneseText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8ToCp932, Ascii50MB, AsciiText)->Unit(benchmark::kMillisecond);

// The Win32 way: ask for the size, then convert.
void BM_MultiByteToWideChar(benchmark::State& state) {
  const std::string& in = JapaneseText();
  std::u16string out;
  for (auto _ : state) {
    // Without a buffer the call returns the number of UTF-16 units needed.
    int n = MultiByteToWideChar(CP_ACP, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    // Only the first pass has to allocate; later ones find the size unchanged.
    out.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, in.data(), static_cast<int>(in.size()),
                        reinterpret_cast<LPWSTR>(out.data()), n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_MultiByteToWideChar)->Unit(benchmark::kMillisecond);

void BM_MbscmpEqual(benchmark::State& state) {
  // The argument is the length in bytes, from 1024 up to the whole 50 MB.
  const std::string a = JapaneseText().substr(0, static_cast<size_t>(state.range(0)));
  // Equal contents in a separate buffer make the comparison run to the end.
  const std::string b = a;
  for (auto _ : state)
    benchmark::DoNotOptimize(_mbscmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                                     reinterpret_cast<const unsigned char*>(b.c_str())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.size()));
}
BENCHMARK(BM_MbscmpEqual)->Arg(1 << 10)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMicrosecond);

// A search that finds nothing walks the whole text.
void BM_FindAbsent(benchmark::State& state) {
  const std::string& in = JapaneseText();
  const std::string what = "見つからない";
  for (auto _ : state)
    benchmark::DoNotOptimize(mbcs::Find(in.data(), in.size(), what.data(), what.size(), 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_FindAbsent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
