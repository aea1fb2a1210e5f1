// Text of the scripts (UTF-8) turned into what resources hold: UTF-16LE as the
// system's code page CP932 gives it back, so that a string loaded from a resource
// has the bytes of the same literal compiled into the program.
#pragma once

#include <string>

namespace rescomp {

enum class TextError { None, BadUtf8, NotCp932 };

// Decodes UTF-8 to UTF-16; false when the bytes are no UTF-8.
bool Utf16FromUtf8(const std::string& utf8, std::u16string& out);
// The CP932 bytes of a UTF-16 text; false when some character has none.
bool Cp932FromUtf16(const std::u16string& text, std::string& out);
std::u16string Utf16FromCp932(const std::string& cp932);

// UTF-8 to the UTF-16 of its CP932 bytes. On failure `bad` is the first character
// that CP932 lacks.
TextError ResourceText(const std::string& utf8, std::u16string& out, char32_t& bad);
TextError ResourceCp932(const std::string& utf8, std::string& out, char32_t& bad);
std::string Describe(TextError e, char32_t bad);

std::string AsciiUpper(std::string s);

}  // namespace rescomp
