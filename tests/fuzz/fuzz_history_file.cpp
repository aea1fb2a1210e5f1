// The history file's reader, as the document reads a file: the header record, then the
// list's count and its texts. Any bytes end in a list or in an archive exception; a list
// read whole is written again in the shortest forms and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/MemFile.h"
#include "framework/StringList.h"

namespace {

bool SameTexts(const CStringList& a, const CStringList& b) {
  if (a.GetCount() != b.GetCount()) return false;
  POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
  while (pa != nullptr) {
    const CString& ta = a.GetNext(pa);
    const CString& tb = b.GetNext(pb);
    if (ta.GetLength() != tb.GetLength() || std::memcmp(ta, tb, static_cast<size_t>(ta.GetLength())) != 0)
      return false;
  }
  return true;
}

// The texts of a file; FALSE when it does not read.
bool ReadHistory(const BYTE* data, size_t size, CStringList& texts) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    CString header;
    ar >> header;
    texts.Serialize(ar);
    ar.Close();
    return true;
  } catch (CException* e) {
    e->Delete();
    texts.RemoveAll();
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CStringList texts;
  if (!ReadHistory(data, size, texts)) return 0;
  CMemFile written;
  {
    CArchive ar(&written, CArchive::store);
    ar << CString("Quillet version 1.00");
    texts.Serialize(ar);
    ar.Close();
  }
  UINT nLength = static_cast<UINT>(written.GetLength());
  BYTE* bytes = written.Detach();
  CStringList again;
  bool bRead = ReadHistory(bytes, nLength, again);
  std::free(bytes);
  if (!bRead || !SameTexts(texts, again)) std::abort();
  return 0;
}
