// MultiByteToWideChar, WideCharToMultiByte and the mbcs conversions at the edges.
#include <algorithm>
#include <climits>
#include <cstring>

#include "base/Transcode.h"
#include "base/mbstring.h"
#include "base/winbase.h"

using namespace base::transcode;

namespace {

enum class Page { Cp932, Utf8, Unsupported };

// The ANSI, OEM and thread pages all mean CP932 here, in line with GetACP and GetOEMCP.
Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 932: return Page::Cp932;
    case CP_UTF8: return Page::Utf8;
    default: return Page::Unsupported;
  }
}

// Delivers a conversion the Win32 way: a zero length asks for the size, too small a
// buffer fails with ERROR_INSUFFICIENT_BUFFER. `bound` is the most units the input can
// give; a buffer that large is written without counting first. `convert(sink)` answers
// false on an invalid character when those must fail.
template <class T, class Convert>
int Deliver(T* dst, int dstLen, size_t bound, Convert convert) {
  // Ten CP932 bytes give at most 10 units, so a buffer of 10 is written at once, while one of 8 is
  // counted first. `convert` can therefore run twice and must give the same output both times.
  if (dstLen == 0 || static_cast<size_t>(dstLen) < bound) {
    Counter<T> count;
    if (!convert(count)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    // The result is an int, so a larger count could not be answered.
    if (count.n > static_cast<size_t>(INT_MAX)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (dstLen == 0) return static_cast<int>(count.n);
    if (count.n > static_cast<size_t>(dstLen)) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
  }
  // The writer is given no length; the bound or the count above is what keeps it inside dst.
  Writer<T> out{dst};
  // Reached with invalid input when counting was skipped, so dst may already hold part of the
  // output.
  if (!convert(out)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return static_cast<int>(out.p - dst);
}

// The one negative length accepted is -1, for zero-terminated text. Equal buffers are refused when
// writing, since output would overwrite input not yet read; a size query writes nothing and is
// exempt.
bool BadArguments(const void* src, int srcLen, const void* dst, int dstLen) {
  return !src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst) ||
         (dstLen > 0 && src == dst);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst,
                        int dstLen) {
  Page page = PageOf(codePage);
  if (page == Page::Unsupported || BadArguments(src, srcLen, dst, dstLen)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (page == Page::Utf8 && (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminator is converted and counted like any other character; an explicit length
  // adds none.
  size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
  auto s = reinterpret_cast<const unsigned char*>(src);
  bool strict = flags & MB_ERR_INVALID_CHARS;
  // n is a sufficient bound because no unit comes from less than one byte; a 4-byte UTF-8
  // character gives two units.
  return Deliver(dst, dstLen, n, [&](auto& sink) {
    return page == Page::Cp932 ? Cp932ToUtf16(s, n, strict, sink)
                               : Utf8ToUtf16(s, n, strict, sink);
  });
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst,
                        int dstLen, LPCSTR defaultChar, LPBOOL usedDefault) {
  Page page = PageOf(codePage);
  // A default character, or the question whether one was used, has a meaning for CP932 only.
  if (page == Page::Unsupported || BadArguments(src, srcLen, dst, dstLen) ||
      (page == Page::Utf8 && (defaultChar || usedDefault))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (page == Page::Utf8 && (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  size_t n = 0;
  // The loop steps past the zero before it stops, so n includes the terminator.
  if (srcLen == -1)
    while (src[n++] != 0) {}
  else
    n = static_cast<size_t>(srcLen);

  if (page == Page::Utf8) {
    bool strict = flags & WC_ERR_INVALID_CHARS;
    // A single unit needs at most 3 bytes, and a surrogate pair 4 for its two units, so 3 * n is
    // enough.
    return Deliver(dst, dstLen, 3 * n, [&](auto& sink) { return Utf16ToUtf8(src, n, strict, sink); });
  }
  DefaultChar def;
  if (defaultChar) {
    def.bytes[0] = static_cast<unsigned char>(defaultChar[0]);
    def.len = 1;
    // A lead byte followed by the terminator is taken as a single byte, which keeps the read
    // inside the caller's string.
    if (base::CodePageTable::IsLead(def.bytes[0]) && defaultChar[1] != 0) {
      def.bytes[1] = static_cast<unsigned char>(defaultChar[1]);
      def.len = 2;
    }
  }
  bool noBestFit = flags & WC_NO_BEST_FIT_CHARS;
  bool used = false;
  // This conversion never reports failure: a character CP932 lacks is replaced instead, so only
  // the size checks in Deliver can fail.
  int result = Deliver(dst, dstLen, 2 * n, [&](auto& sink) {
    Utf16ToCp932(src, n, def, noBestFit, used, sink);
    return true;
  });
  // Set after a size query or a failed delivery as well, since it does not depend on the result.
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  return result;
}

namespace mbcs {

// One pass, a block at a time: a block's UTF-8 fits a small buffer, so the output is
// neither counted first nor cleared before it is written.
std::string Utf8FromAnsi(const std::string& cp932) {
  constexpr size_t kBlock = 2048;
  auto s = reinterpret_cast<const unsigned char*>(cp932.data());
  size_t n = cp932.size();
  std::string out;
  // Double-byte text grows from 2 bytes to 3 per character, so 1000 bytes need about 1500. This is
  // only a hint; append still grows the string for halfwidth katakana, at 3 bytes each.
  out.reserve(n + n / 2);
  char buf[3 * kBlock + 8];
  for (size_t at = 0; at < n;) {
    Writer<char> w{buf};
    // The converter answers how many bytes it consumed, and the next block starts there rather
    // than at a fixed step, so a double-byte character is not split.
    at += Cp932ToUtf8(s + at, n - at, kBlock, w);
    out.append(buf, static_cast<size_t>(w.p - buf));
  }
  return out;
}

std::string AnsiFromUtf8(const std::string& utf8) {
  // A valid UTF-8 character is never shorter than its CP932 code: ASCII is 1 byte in both, and
  // kanji take 3 bytes against 2.
  std::string out(utf8.size(), '\0');
  Writer<char> w{out.data()};
  Utf8ToCp932(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), w);
  out.resize(static_cast<size_t>(w.p - out.data()));
  return out;
}

std::u16string Utf16FromAnsi(const std::string& cp932) {
  std::u16string out(cp932.size(), u'\0');
  Writer<char16_t> w{out.data()};
  Cp932ToUtf16(reinterpret_cast<const unsigned char*>(cp932.data()), cp932.size(), false, w);
  out.resize(static_cast<size_t>(w.p - out.data()));
  return out;
}

std::string AnsiFromUtf16(const std::u16string& utf16) {
  std::string out(2 * utf16.size(), '\0');
  Writer<char> w{out.data()};
  bool used = false;
  // Best fits are allowed, and whether the default character was used is dropped.
  Utf16ToCp932(utf16.data(), utf16.size(), DefaultChar{}, false, used, w);
  out.resize(static_cast<size_t>(w.p - out.data()));
  return out;
}

std::string Utf8FromUtf16(const std::u16string& utf16) {
  // Sized for the worst case of 3 bytes per unit, then cut to what was written.
  std::string out(3 * utf16.size(), '\0');
  Writer<char> w{out.data()};
  Utf16ToUtf8(utf16.data(), utf16.size(), false, w);
  out.resize(static_cast<size_t>(w.p - out.data()));
  return out;
}

std::u16string Utf16FromUtf8(const std::string& utf8) {
  std::u16string out(utf8.size(), u'\0');
  Writer<char16_t> w{out.data()};
  Utf8ToUtf16(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), false, w);
  out.resize(static_cast<size_t>(w.p - out.data()));
  return out;
}

}  // namespace mbcs
