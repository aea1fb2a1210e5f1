// The journal's bytes: a mark, then records, each a type byte, a 32-bit payload length,
// the payload and a CRC-32 of the three. The first record names the history the changes
// were made to (a file, or none); the others are the changes of the list and of the
// document's modified flag, in the order they happened. All integers little-endian.
//
// Payloads:
//   base      flags (1: the list starts as the file's texts), then the path (CP932)
//   insert    32-bit index (-1: at the end), flags (1: an original follows), 32-bit
//             length and the CP932 text, then, when flagged, the original: a 32-bit
//             length in bytes and the text in UTF-16LE
//   original  32-bit index, then the original as above: the item is made that text
//   delete    32-bit index
//   reset     nothing
//   sort      1 byte: ascending
//   modified  1 byte: the flag's new value
//
// A journal is read up to its first record that is cut short, fails its checksum or
// does not parse: what follows it is the tail of a write that never finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace journal {

enum class Type : std::uint8_t {
  Base = 'B',
  Insert = 'I',
  Original = 'O',
  Delete = 'D',
  Reset = 'R',
  Sort = 'S',
  Modified = 'M',
};

// One record as written, its texts borrowed from the caller.
struct RecordView {
  Type type;
  int nIndex = 0;       // insert, original, delete
  bool bFlag = false;   // base: from the file; sort: ascending; modified: the value
  std::string_view text;  // insert: the text; base: the path
  std::optional<std::u16string_view> original;  // insert; always for original
};

// One change of the list, as read back.
struct Change {
  Type type;
  int nIndex = 0;
  bool bAscending = false;
  std::string text;
  std::optional<std::u16string> original;

  bool operator==(const Change&) const = default;
};

// What a journal holds.
struct Contents {
  // FALSE when not even the mark and the base record are whole.
  bool bHasBase = false;
  std::string path;     // empty: an untitled history
  bool bFromFile = false;
  std::vector<Change> changes;
  // The document's modified flag after the last change: FALSE after the base.
  bool bModified = false;
  // The bytes up to the end of the last good record, and whether any follow it.
  std::size_t nGoodLength = 0;
  bool bDamagedTail = false;
};

// The records' checksum: CRC-32 (the polynomial of zip and PNG).
std::uint32_t Checksum(std::string_view bytes);

// The mark that begins every journal.
void AppendMark(std::string& out);
void Append(std::string& out, const RecordView& record);
// The same record in three parts, so that a long text is written from where it lies
// rather than copied into the record: what comes before the text is appended to
// `before`, what comes after it (with the checksum) to `after`. A record without a
// text of its own goes whole to `before`.
void AppendAround(std::string& before, std::string& after, const RecordView& record);

Contents Read(std::string_view bytes);

}  // namespace journal
