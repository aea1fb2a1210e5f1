// STRINGTABLE { id "text" ... }: strings are gathered across tables and written in
// blocks of sixteen when the module is complete.
#include "CompileError.h"
#include "Statements.h"

namespace rescomp {

void ParseStringTable(Parser& p) {
  p.SkipOptions();
  p.OpenBlock();
  while (!p.CloseBlock()) {
    Location where = p.Peek().where;
    uint16_t id = p.Word("string id");
    p.Accept(",");
    Token text = p.ExpectString();
    std::u16string units = p.Text(text);
    if (units.size() > 65535) Fail(text.where, "string too long");
    p.Out().AddString(id, std::move(units), where);
  }
}

}  // namespace rescomp
