// wsprintf: the window system's own printf, with its size prefixes (h, l, I64) and its
// 1024-byte limit. LONG is 32 bits here, so %ld takes an int.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/mbstring.h"
#include "base/winbase.h"

namespace {

// Includes the terminator, so at most 1023 bytes of text reach the caller's buffer.
constexpr size_t kLimit = 1024;

// Measures the text with one vsnprintf call, then writes it straight into the string. The
// conversion must match the type of the argument passed, as the compiler cannot check it here.
void Append(std::string& out, const char* conversion, ...) {
  va_list ap;
  va_start(ap, conversion);
  va_list copy;
  // vsnprintf uses up the list it is given, so measuring works on a copy and leaves ap for the
  // writing pass.
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, conversion, copy);
  va_end(copy);
  if (n > 0) {
    size_t at = out.size();
    // The extra byte takes the terminator vsnprintf writes; the second resize drops it again.
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, conversion, ap);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(ap);
}

std::string Narrow(const WCHAR* s, size_t n) {
  std::u16string wide(s, s + n);
  return mbcs::AnsiFromUtf16(wide);
}

enum class Size { Default, Short, Long, LongLong, Pointer };

// Moves f past the prefix. I64 and I32 have to be tested before the lone I, or %I64d would be read
// as a pointer size followed by the type '6'.
Size ReadSize(const char*& f) {
  if (*f == 'h') {
    ++f;
    return Size::Short;
  }
  if (*f == 'l') {
    ++f;
    if (*f != 'l') return Size::Long;
    ++f;
    return Size::LongLong;
  }
  if (std::strncmp(f, "I64", 3) == 0) {
    f += 3;
    return Size::LongLong;
  }
  if (std::strncmp(f, "I32", 3) == 0) {
    f += 3;
    return Size::Default;
  }
  if (*f == 'I' || *f == 'z') {
    ++f;
    return Size::Pointer;
  }
  return Size::Default;
}

// A '*' is replaced by its argument in digits, so Append needs to pass only the value. A width of
// -8 turns into "-8", which vsnprintf reads as left-aligned in 8.
void ReadNumber(const char*& f, std::string& conversion, va_list& ap) {
  if (*f == '*') {
    conversion += std::to_string(va_arg(ap, int));
    ++f;
    return;
  }
  while (std::isdigit(static_cast<unsigned char>(*f))) conversion += *f++;
}

std::string Format(const char* f, va_list& ap) {
  std::string out;
  while (*f) {
    if (*f != '%') {
      out += *f++;
      continue;
    }
    ++f;
    std::string conversion = "%";
    while (*f && std::strchr("-+ #0", *f)) conversion += *f++;
    ReadNumber(f, conversion, ap);
    if (*f == '.') {
      conversion += *f++;
      ReadNumber(f, conversion, ap);
    }
    Size size = ReadSize(f);
    char type = *f;
    // The format ended inside a conversion, which is dropped: "50%" gives "50".
    if (!type) break;
    ++f;
    switch (type) {
      case 'd':
      case 'i': {
        // va_arg must read the type the caller passed, or the later arguments would be misread.
        // The value is then widened, so one "lld" conversion serves each size.
        long long v = size == Size::LongLong  ? va_arg(ap, long long)
                      : size == Size::Pointer ? va_arg(ap, intptr_t)
                                              : va_arg(ap, int);
        // A short arrives promoted to int and is cut back here: %hd with 65535 gives -1.
        if (size == Size::Short) v = static_cast<short>(v);
        Append(out, (conversion + "lld").c_str(), v);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        unsigned long long v = size == Size::LongLong  ? va_arg(ap, unsigned long long)
                               : size == Size::Pointer ? va_arg(ap, uintptr_t)
                                                       : va_arg(ap, unsigned);
        if (size == Size::Short) v = static_cast<unsigned short>(v);
        Append(out, (conversion + "ll" + type).c_str(), v);
        break;
      }
      case 'p':
        // Flags, width and precision from the format are not applied; the result has 16 upper-case
        // digits.
        Append(out, "%016llX", static_cast<unsigned long long>(
                                   reinterpret_cast<uintptr_t>(va_arg(ap, void*))));
        break;
      case 'c':
      case 'C': {
        // The prefix outranks the letter: %lc is wide and %hC is narrow, while a plain %C is wide.
        bool wide = size == Size::Long || (type == 'C' && size != Size::Short);
        int c = va_arg(ap, int);
        std::string s;
        if (wide) {
          WCHAR w = static_cast<WCHAR>(c);
          s = Narrow(&w, 1);
        } else {
          s.assign(1, static_cast<char>(c));
        }
        // Goes out as a string because one wide character may become two bytes. A zero character
        // therefore adds no byte of its own, only padding.
        Append(out, (conversion + "s").c_str(), s.c_str());
        break;
      }
      case 's':
      case 'S': {
        bool wide = size == Size::Long || (type == 'S' && size != Size::Short);
        std::string s;
        if (wide) {
          const WCHAR* w = va_arg(ap, const WCHAR*);
          size_t n = 0;
          if (w)
            while (w[n]) ++n;
          s = w ? Narrow(w, n) : "(null)";
        } else {
          const char* a = va_arg(ap, const char*);
          s = a ? a : "(null)";
        }
        // The text is already narrowed here, so width and precision count bytes, not wide
        // characters.
        Append(out, (conversion + "s").c_str(), s.c_str());
        break;
      }
      // "%%" ends up here too and gives a single '%'.
      default:
        // An unknown type is written as itself and takes no argument.
        out += type;
        break;
    }
  }
  return out;
}

}  // namespace

int wvsprintfA(LPSTR out, LPCSTR format, va_list args) {
  if (!out || !format) return -1;
  va_list ap;
  // Format advances the list it gets by reference, so it works on a copy and the caller's list
  // stays where it was.
  va_copy(ap, args);
  std::string s = Format(format, ap);
  va_end(ap);
  size_t n = s.size();
  if (n > kLimit - 1) {
    // Never end on half a double-byte character.
    n = 0;
    while (n < s.size()) {
      size_t next = n + mbcs::CharLength(s.data() + n, s.data() + s.size());
      // With 1022 bytes kept and a double-byte character next, next is 1024, over 1023, so the
      // text ends at 1022.
      if (next > kLimit - 1) break;
      n = next;
    }
  }
  std::memcpy(out, s.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

int wsprintfA(LPSTR out, LPCSTR format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = wvsprintfA(out, format, ap);
  va_end(ap);
  return n;
}
