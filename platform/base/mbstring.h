// Multibyte string functions of the C run time for the ANSI code page (CP932), and path
// splitting. Paths accept both '/' and '\' as separators.
#pragma once

#include <cstddef>
#include <string>

#include "base/wintypes.h"

#define _NLSCMPERROR 0x7FFFFFFF  // what the comparisons answer for a null text

// Single-byte characters by value, double-byte ones as lead * 256 + trail, unsigned; a
// lead byte at the very end counts as the end of the text.
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t count);
// a-z and full-width letters; a double-byte character is never split.
unsigned char* _mbsupr(unsigned char* s);
unsigned char* _mbslwr(unsigned char* s);
unsigned char* _mbsstr(const unsigned char* s, const unsigned char* find);
unsigned char* _mbschr(const unsigned char* s, unsigned int c);
unsigned char* _mbsrchr(const unsigned char* s, unsigned int c);
unsigned char* _mbsinc(const unsigned char* p);
unsigned char* _mbsdec(const unsigned char* start, const unsigned char* p);
size_t _mbslen(const unsigned char* s);
int _ismbblead(unsigned int c);
int _ismbbtrail(unsigned int c);
int _ismbcalnum(unsigned int c);
int _ismbcalpha(unsigned int c);
int _ismbcdigit(unsigned int c);
int _ismbcspace(unsigned int c);
unsigned int _mbctoupper(unsigned int c);
unsigned int _mbctolower(unsigned int c);

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// As _splitpath, into buffers of the sizes given (a null buffer with size 0 is not
// wanted). EINVAL for a null path or a buffer without size; ERANGE, with every
// buffer emptied, when a part does not fit.
typedef int errno_t;
errno_t _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize,
                     char* fname, size_t fnameSize, char* ext, size_t extSize);
void _makepath(char* path, const char* drive, const char* dir, const char* fname,
               const char* ext);

namespace mbcs {

// Search helpers for the framework's string class: byte offsets, -1 when absent; a
// match never starts on a trail byte.
ptrdiff_t Find(const char* s, size_t len, const char* what, size_t whatLen, size_t from);
ptrdiff_t FindChar(const char* s, size_t len, unsigned int c, size_t from);
ptrdiff_t ReverseFindChar(const char* s, size_t len, unsigned int c);
// Byte length of the character at p (1 or 2; 1 for a lead byte at the end).
size_t CharLength(const char* p, const char* end);
// Whether byte p of s starts a character, given a byte `known` (<= p) that does; known
// moves on towards p, so that asking for positions in increasing order stays linear.
bool IsCharStart(const char* s, size_t len, size_t& known, size_t p);

// Conversions at the edges of the system (file names, X11 text, fonts).
std::string Utf8FromAnsi(const std::string& cp932);
std::string AnsiFromUtf8(const std::string& utf8);
std::u16string Utf16FromAnsi(const std::string& cp932);
std::string AnsiFromUtf16(const std::u16string& utf16);
// Ill-formed sequences become U+FFFD.
std::string Utf8FromUtf16(const std::u16string& utf16);
std::u16string Utf16FromUtf8(const std::string& utf8);

}  // namespace mbcs
