// The journal's reader on any bytes: what it takes is a prefix of whole records, which
// reads alike on its own, and what it read, written again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "history/JournalFormat.h"

namespace {

bool Same(const journal::Contents& a, const journal::Contents& b) {
  return a.bHasBase == b.bHasBase && a.path == b.path && a.bFromFile == b.bFromFile && a.changes == b.changes &&
         a.bModified == b.bModified;
}

void Check(bool b) {
  if (!b) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  journal::Contents c = journal::Read(bytes);
  Check(c.nGoodLength <= size);
  Check(c.bDamagedTail == (c.nGoodLength < size));
  Check(c.bHasBase || c.changes.empty());

  journal::Contents good = journal::Read(bytes.substr(0, c.nGoodLength));
  Check(Same(good, c) && !good.bDamagedTail);

  if (!c.bHasBase) return 0;
  std::string again;
  journal::AppendMark(again);
  journal::Append(again, journal::RecordView{journal::Type::Base, 0, c.bFromFile, c.path, std::nullopt});
  for (const journal::Change& ch : c.changes) {
    journal::RecordView r{ch.type, ch.nIndex, ch.bAscending, ch.text, std::nullopt};
    if (ch.original) r.original = *ch.original;
    journal::Append(again, r);
  }
  if (c.bModified) journal::Append(again, journal::RecordView{journal::Type::Modified, 0, true, {}, std::nullopt});
  journal::Contents back = journal::Read(again);
  Check(Same(back, c) && back.nGoodLength == again.size());
  return 0;
}
