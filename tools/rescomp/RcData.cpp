// RCDATA "file" holds the file's bytes. RCDATA { ... } holds its items in order: a
// number as a WORD (a DWORD with an L suffix), "text" as CP932 bytes and L"text" as
// UTF-16LE, neither terminated.
#include "BinaryFile.h"
#include "ByteWriter.h"
#include "CompileError.h"
#include "Statements.h"
#include "Text.h"

namespace rescomp {

void ParseRcData(Parser& p, const ResourceName& name, const Location& where) {
  p.SkipOptions();
  if (p.Peek().kind == TokenKind::String) {
    Token file = p.Next();
    std::string path = p.FilePath(file);
    std::vector<uint8_t> data;
    if (!ReadBinary(path, data)) Fail(file.where, "cannot read '" + path + "'");
    p.Out().Add(kRcData, name, std::move(data), where);
    return;
  }
  p.OpenBlock();
  ByteWriter w;
  while (!p.CloseBlock()) {
    if (p.Peek().kind == TokenKind::String) {
      Token s = p.Next();
      if (s.wide) {
        w.Text(p.Text(s), false);
      } else {
        std::string bytes;
        char32_t bad;
        TextError e = ResourceCp932(s.text, bytes, bad);
        if (e != TextError::None) Fail(s.where, Describe(e, bad));
        w.Append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      }
    } else {
      Location at = p.Peek().where;
      Value v = p.Number();
      if (v.number < -2147483648LL || v.number > 4294967295LL || (!v.isLong && (v.number < -32768 || v.number > 65535)))
        Fail(at, "number " + std::to_string(v.number) + " is out of range");
      if (v.isLong)
        w.Dword(static_cast<uint32_t>(v.number));
      else
        w.Word(static_cast<uint16_t>(v.number));
    }
    p.Accept(",");
  }
  p.Out().Add(kRcData, name, w.Take(), where);
}

}  // namespace rescomp
