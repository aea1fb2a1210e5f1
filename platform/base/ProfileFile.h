// One profile (ini) file as lines, so that a change rewrites only the lines it
// concerns and keeps every other line, comment and blank line where it was.
#pragma once

#include <string>
#include <vector>

namespace base {

class ProfileFile {
 public:
  // Reads the file. Answers 0, or the errno that kept it from being read (the
  // profile is then empty).
  int Load(const std::string& nativePath);
  // Replaces the file atomically through a ReplacementFile (links followed, owner and
  // mode kept). False, with the Win32 error set, when any step fails; the old file is
  // then untouched.
  bool Save(const std::string& nativePath) const;

  // Section and key names compare without case. The first section and the first key
  // of a name count.
  const std::string* Value(const std::string& section, const std::string& key) const;
  bool HasSection(const std::string& section) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(const std::string& section) const;
  // The section's entries as "key=value".
  std::vector<std::string> Entries(const std::string& section) const;

  // A new key goes after the last entry of its section, a new section at the end.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Each answers whether anything was removed.
  bool Remove(const std::string& section, const std::string& key);
  bool RemoveSection(const std::string& section);

 private:
  enum class Kind { Blank, Comment, Section, Entry, Other };
  struct Line {
    Kind kind = Kind::Other;
    std::string text;
    std::string name;   // of a section or an entry, trimmed
    std::string value;  // of an entry, trimmed
  };

  static Line Parse(const std::string& text);
  static Line MakeEntry(const std::string& key, const std::string& value);
  // The header of the section and the index after its last line; false when absent.
  bool FindSection(const std::string& section, size_t& header, size_t& end) const;
  // The entry's index, or npos.
  size_t FindEntry(size_t header, size_t end, const std::string& key) const;

  std::vector<Line> lines_;
  std::string eol_ = "\n";
};

}  // namespace base
