#include "JournalFormat.h"

#include <array>
#include <cstring>
#include <limits>

namespace journal {

namespace {

constexpr std::string_view kMark("QuilJnl\x01", 8);
constexpr std::uint8_t kBaseFromFile = 1;
constexpr std::uint8_t kInsertOriginal = 1;
// Type, payload length, checksum.
constexpr std::size_t kFrame = 1 + 4 + 4;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

void PutUnicode(std::string& out, std::u16string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size() * 2));
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
}

// Reads a payload front to back; any read past its end fails the whole record.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& v) {
    if (bytes_.size() < 1) return false;
    v = static_cast<unsigned char>(bytes_[0]);
    bytes_.remove_prefix(1);
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (bytes_.size() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[i])) << (8 * i);
    bytes_.remove_prefix(4);
    return true;
  }
  bool Index(int& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int>(static_cast<std::int32_t>(u));
    return true;
  }
  bool Text(std::string& text) {
    std::uint32_t n;
    // The length is checked against what is left before anything is allocated.
    if (!U32(n) || n > bytes_.size() || n > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return false;
    text.assign(bytes_.substr(0, n));
    bytes_.remove_prefix(n);
    return true;
  }
  bool Unicode(std::u16string& text) {
    std::string bytes;
    if (!Text(bytes) || bytes.size() % 2 != 0) return false;
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return true;
  }
  std::string_view Rest() {
    std::string_view rest = bytes_;
    bytes_ = {};
    return rest;
  }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

bool ParseFlag(Cursor& c, bool& bFlag) {
  std::uint8_t v;
  if (!c.U8(v) || v > 1) return false;
  bFlag = v != 0;
  return true;
}

// A change record's payload; FALSE for one that does not parse.
bool ParseChange(Type type, Cursor& c, Change& change, bool& bModified) {
  change.type = type;
  switch (type) {
    case Type::Insert: {
      std::uint8_t flags;
      if (!c.Index(change.nIndex) || !c.U8(flags) || (flags & ~kInsertOriginal) != 0 || !c.Text(change.text))
        return false;
      if (flags & kInsertOriginal) {
        std::u16string original;
        if (!c.Unicode(original)) return false;
        change.original = std::move(original);
      }
      return c.AtEnd();
    }
    case Type::Original: {
      std::u16string original;
      if (!c.Index(change.nIndex) || !c.Unicode(original)) return false;
      change.original = std::move(original);
      return c.AtEnd();
    }
    case Type::Delete:
      return c.Index(change.nIndex) && c.AtEnd();
    case Type::Reset:
      return c.AtEnd();
    case Type::Sort:
      return ParseFlag(c, change.bAscending) && c.AtEnd();
    case Type::Modified:
      return ParseFlag(c, bModified) && c.AtEnd();
    default:
      return false;
  }
}

}  // namespace

namespace {

std::uint32_t ChecksumOn(std::uint32_t c, std::string_view bytes) {
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c;
}

}  // namespace

std::uint32_t Checksum(std::string_view bytes) { return ChecksumOn(0xFFFFFFFFu, bytes) ^ 0xFFFFFFFFu; }

void AppendMark(std::string& out) { out.append(kMark); }

namespace {

// The payload's length, so that a record of a long text is laid out in one piece, not
// copied through another or grown by doubling.
std::size_t PayloadSize(const RecordView& record) {
  std::size_t nOriginal = record.original ? 4 + 2 * record.original->size() : 0;
  switch (record.type) {
    case Type::Base: return 1 + record.text.size();
    case Type::Insert: return 4 + 1 + 4 + record.text.size() + nOriginal;
    case Type::Original: return 4 + 4 + 2 * record.original.value_or(std::u16string_view()).size();
    case Type::Delete: return 4;
    case Type::Reset: return 0;
    case Type::Sort:
    case Type::Modified: return 1;
  }
  return 0;
}

// The record whole in out, or, with pAfter, an insert's record without its text: the
// bytes before the text in out, those after it in *pAfter.
void AppendRecord(std::string& out, std::string* pAfter, const RecordView& record) {
  if (record.type != Type::Insert) pAfter = nullptr;
  std::size_t nStart = out.size(), nPayload = PayloadSize(record);
  out.reserve(nStart + kFrame + (pAfter != nullptr ? nPayload - record.text.size() : nPayload));
  PutU8(out, static_cast<std::uint8_t>(record.type));
  PutU32(out, static_cast<std::uint32_t>(nPayload));
  switch (record.type) {
    case Type::Base:
      PutU8(out, record.bFlag ? kBaseFromFile : 0);
      out.append(record.text);
      break;
    case Type::Insert:
      PutU32(out, static_cast<std::uint32_t>(record.nIndex));
      PutU8(out, record.original ? kInsertOriginal : 0);
      if (pAfter != nullptr) {
        // The text stays where it is: the checksum runs over it there.
        PutU32(out, static_cast<std::uint32_t>(record.text.size()));
        std::size_t nAfter = pAfter->size();
        if (record.original) PutUnicode(*pAfter, *record.original);
        std::uint32_t c = ChecksumOn(0xFFFFFFFFu, std::string_view(out).substr(nStart));
        c = ChecksumOn(ChecksumOn(c, record.text), std::string_view(*pAfter).substr(nAfter));
        PutU32(*pAfter, c ^ 0xFFFFFFFFu);
        return;
      }
      PutText(out, record.text);
      if (record.original) PutUnicode(out, *record.original);
      break;
    case Type::Original:
      PutU32(out, static_cast<std::uint32_t>(record.nIndex));
      PutUnicode(out, record.original.value_or(std::u16string_view()));
      break;
    case Type::Delete:
      PutU32(out, static_cast<std::uint32_t>(record.nIndex));
      break;
    case Type::Reset:
      break;
    case Type::Sort:
    case Type::Modified:
      PutU8(out, record.bFlag ? 1 : 0);
      break;
  }
  PutU32(out, Checksum(std::string_view(out).substr(nStart)));
}

}  // namespace

void Append(std::string& out, const RecordView& record) { AppendRecord(out, nullptr, record); }

void AppendAround(std::string& before, std::string& after, const RecordView& record) {
  AppendRecord(before, &after, record);
}

Contents Read(std::string_view bytes) {
  Contents contents;
  if (bytes.substr(0, kMark.size()) != kMark) {
    contents.bDamagedTail = !bytes.empty();
    return contents;
  }
  std::size_t pos = kMark.size();
  contents.nGoodLength = pos;
  while (pos < bytes.size()) {
    std::string_view rest = bytes.substr(pos);
    Cursor frame(rest);
    std::uint8_t type;
    std::uint32_t nPayload;
    // The payload and its checksum must be there before anything is looked at.
    if (!frame.U8(type) || !frame.U32(nPayload) || rest.size() - 5 < static_cast<std::size_t>(nPayload) + 4) break;
    std::string_view record = rest.substr(0, 5 + nPayload);
    Cursor sum(rest.substr(5 + nPayload, 4));
    std::uint32_t nCrc;
    if (!sum.U32(nCrc) || nCrc != Checksum(record)) break;
    Cursor payload(record.substr(5));
    if (!contents.bHasBase) {
      // Nothing counts before the history it was made to is named.
      std::uint8_t flags;
      if (static_cast<Type>(type) != Type::Base || !payload.U8(flags) || (flags & ~kBaseFromFile) != 0) break;
      contents.bFromFile = (flags & kBaseFromFile) != 0;
      contents.path.assign(payload.Rest());
      contents.bHasBase = true;
    } else {
      Change change;
      bool bModified = contents.bModified;
      if (!ParseChange(static_cast<Type>(type), payload, change, bModified)) break;
      if (change.type == Type::Modified)
        contents.bModified = bModified;
      else
        contents.changes.push_back(std::move(change));
    }
    pos += kFrame + nPayload;
    contents.nGoodLength = pos;
  }
  contents.bDamagedTail = contents.nGoodLength < bytes.size();
  return contents;
}

}  // namespace journal
