// The history file's reader, as the document and its view read a file: the header
// record, then the count and that many texts, each a string record or a wide-text
// record. Any bytes end in texts or in an archive exception; texts read whole are
// written again as the program writes them and read back the same, originals included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/MemFile.h"
#include "listview/HistoryText.h"

namespace {

bool Same(const CHistoryText& a, const CHistoryText& b) {
  const CString& ta = a.GetAnsi();
  const CString& tb = b.GetAnsi();
  if (ta.GetLength() != tb.GetLength() || std::memcmp(ta, tb, static_cast<size_t>(ta.GetLength())) != 0) return false;
  if ((a.GetOriginal() == nullptr) != (b.GetOriginal() == nullptr)) return false;
  return a.GetOriginal() == nullptr || *a.GetOriginal() == *b.GetOriginal();
}

// The texts of a file; FALSE when it does not read.
bool ReadHistory(const BYTE* data, size_t size, std::vector<CHistoryText>& texts) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    CString header;
    ar >> header;
    for (DWORD nLeft = ar.ReadCount(); nLeft > 0; --nLeft) {
      CHistoryText text;
      ar >> text;
      texts.push_back(text);
    }
    ar.Close();
    return true;
  } catch (CException* e) {
    e->Delete();
    texts.clear();
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CHistoryText> texts;
  if (!ReadHistory(data, size, texts)) return 0;
  CMemFile written;
  {
    CArchive ar(&written, CArchive::store);
    ar << CString("Quillet version 1.00");
    ar.WriteCount(static_cast<DWORD>(texts.size()));
    for (const CHistoryText& text : texts) ar << text;
    ar.Close();
  }
  UINT nLength = static_cast<UINT>(written.GetLength());
  BYTE* bytes = written.Detach();
  std::vector<CHistoryText> again;
  bool bRead = ReadHistory(bytes, nLength, again);
  std::free(bytes);
  if (!bRead || again.size() != texts.size()) std::abort();
  for (size_t i = 0; i < texts.size(); ++i)
    if (!Same(texts[i], again[i])) std::abort();
  return 0;
}
