/*
 * Keeps an ini file as a list of classified lines, answers lookups from it, edits it in memory and
 * writes it back whole. Load splits the bytes and hands each line to Parse; work inside a section
 * starts with FindSection, whose bounds FindEntry then searches. Save joins the raw text of the
 * lines, so an unedited line keeps its spacing and only its line end may change. Edits reach the
 * disk only through Save, and there is no locking here, so threads that share an object need a
 * lock of their own.
 */
#include "base/ProfileFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/Error.h"
#include "base/ReplacementFile.h"
#include "base/mbstring.h"
#include "base/winbase.h"

namespace base {
namespace {

std::string Trim(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                  reinterpret_cast<const unsigned char*>(b.c_str())) == 0;
}

// Loops because write may take only part of the data. On false, errno holds the reason, which Save
// reads.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno. Without a value here Save could read 0, take the failure
    // for success and commit a short file.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The untrimmed line stays in text for Save, while name and value are trimmed for lookups. " Key =
// a=b " gives name "Key" and value "a=b", as only the first '=' splits. A line such as "=x", or a
// '[' without its ']', keeps the default kind Other: it is written back but never found.
ProfileFile::Line ProfileFile::Parse(const std::string& text) {
  Line line;
  line.text = text;
  std::string t = Trim(text);
  if (t.empty()) {
    line.kind = Kind::Blank;
  } else if (t[0] == ';') {
    line.kind = Kind::Comment;
  } else if (t[0] == '[') {
    // ']' can be the trail byte of a double-byte character.
    ptrdiff_t close = mbcs::FindChar(t.data(), t.size(), ']', 1);
    if (close > 0) {
      line.kind = Kind::Section;
      line.name = Trim(t.substr(1, static_cast<size_t>(close) - 1));
    }
  } else {
    size_t eq = t.find('=');  // below 0x40, so never a trail byte
    if (eq != std::string::npos && !Trim(t.substr(0, eq)).empty()) {
      line.kind = Kind::Entry;
      line.name = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
  }
  return line;
}

// Going through Parse keeps text, name and value in step: for key "a" and value " x" the text is
// "a= x" and the value "x", just as a later Load would read it.
ProfileFile::Line ProfileFile::MakeEntry(const std::string& key, const std::string& value) {
  return Parse(key + "=" + value);
}

int ProfileFile::Load(const std::string& nativePath) {
  lines_.clear();
  FILE* f = std::fopen(nativePath.c_str(), "rb");
  if (!f) return errno;
  std::string data;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool failed = std::ferror(f);
  // Taken before fclose, which may change errno.
  int err = errno;
  std::fclose(f);
  if (failed) return err ? err : EIO;
  size_t at = 0;
  bool first = true;
  while (at < data.size()) {
    size_t nl = data.find('\n', at);
    size_t end = nl == std::string::npos ? data.size() : nl;
    bool cr = end > at && data[end - 1] == '\r';
    // The first line decides the line end for the whole file. A file with no newline at all leaves
    // eol_ as it was.
    if (first && nl != std::string::npos) eol_ = cr ? "\r\n" : "\n";
    first = false;
    lines_.push_back(Parse(data.substr(at, end - at - (cr ? 1 : 0))));
    // Steps over the newline, so a file that ends in one gets no extra blank line. For "a\r\nb"
    // the first line is bytes 0 to 0 with end 2, and the second starts at 3.
    at = end + 1;
  }
  return 0;
}

bool ProfileFile::Save(const std::string& nativePath) const {
  std::string data;
  // Each line gets eol_, also a last line that was read without one.
  for (const Line& line : lines_) data += line.text + eol_;
  ReplacementFile file;
  int err = file.Create(nativePath);
  // When writing fails, Commit is not reached, and the destructor of file discards the temporary
  // file.
  if (err == 0 && !WriteAll(file.Descriptor(), data)) err = errno;
  if (err == 0) err = file.Commit();
  if (err != 0) {
    SetLastError(ErrorForPath(err, nativePath));
    return false;
  }
  return true;
}

// On success the section's lines are header + 1 up to but not including end, comments and blank
// lines among them. On false, header and end are not set and must not be used.
bool ProfileFile::FindSection(const std::string& section, size_t& header, size_t& end) const {
  std::string name = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::Section || !SameName(lines_[i].name, name)) continue;
    header = i;
    end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
    return true;
  }
  return false;
}

size_t ProfileFile::FindEntry(size_t header, size_t end, const std::string& key) const {
  std::string name = Trim(key);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Entry && SameName(lines_[i].name, name)) return i;
  return std::string::npos;
}

// The pointer leads into lines_, so it holds only until the next Load, Set or removal. Null means
// an absent key; a key with nothing after '=' gives an empty string.
const std::string* ProfileFile::Value(const std::string& section, const std::string& key) const {
  size_t header, end;
  if (!FindSection(section, header, end)) return nullptr;
  size_t i = FindEntry(header, end, key);
  return i == std::string::npos ? nullptr : &lines_[i].value;
}

bool ProfileFile::HasSection(const std::string& section) const {
  size_t header, end;
  return FindSection(section, header, end);
}

std::vector<std::string> ProfileFile::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind != Kind::Section) continue;
    bool seen = false;
    // A section that occurs twice is listed once, in its first spelling. Keys does no such folding
    // and lists a repeated key each time.
    for (const std::string& n : names) seen = seen || SameName(n, line.name);
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> ProfileFile::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  size_t header, end;
  if (FindSection(section, header, end))
    for (size_t i = header + 1; i < end; ++i)
      if (lines_[i].kind == Kind::Entry) keys.push_back(lines_[i].name);
  return keys;
}

std::vector<std::string> ProfileFile::Entries(const std::string& section) const {
  std::vector<std::string> entries;
  size_t header, end;
  if (FindSection(section, header, end))
    for (size_t i = header + 1; i < end; ++i)
      if (lines_[i].kind == Kind::Entry) entries.push_back(lines_[i].name + "=" + lines_[i].value);
  return entries;
}

void ProfileFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  size_t header, end;
  if (!FindSection(section, header, end)) {
    Line head;
    head.kind = Kind::Section;
    head.name = Trim(section);
    head.text = "[" + head.name + "]";
    lines_.push_back(head);
    lines_.push_back(MakeEntry(Trim(key), value));
    return;
  }
  size_t i = FindEntry(header, end, key);
  if (i != std::string::npos) {
    // The key keeps the spelling it has in the file, but spaces around it go: " Name = old"
    // becomes "Name=new".
    lines_[i] = MakeEntry(lines_[i].name, value);
    return;
  }
  // Starts right below the header for a section without entries. Otherwise the new key goes after
  // the last entry and before trailing blank lines: with the header at 0, entries at 1 and 2, a
  // blank at 3 and end at 4, it is inserted at 3.
  size_t after = header + 1;
  for (size_t k = header + 1; k < end; ++k)
    if (lines_[k].kind == Kind::Entry) after = k + 1;
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(after), MakeEntry(Trim(key), value));
}

// Only the first match goes, so a later duplicate of the key in that section then becomes the one
// that Value finds.
bool ProfileFile::Remove(const std::string& section, const std::string& key) {
  size_t header, end;
  if (!FindSection(section, header, end)) return false;
  size_t i = FindEntry(header, end, key);
  if (i == std::string::npos) return false;
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(i));
  return true;
}

bool ProfileFile::RemoveSection(const std::string& section) {
  size_t header, end;
  if (!FindSection(section, header, end)) return false;
  // The range runs to the next header, so comments and blank lines in between go too, even those
  // written just above that header.
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(header),
               lines_.begin() + static_cast<ptrdiff_t>(end));
  return true;
}

}  // namespace base
